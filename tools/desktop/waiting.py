"""Waiting for what can be seen, within limits: nothing here sleeps for a guessed time."""

import contextlib
import signal
import time


class StepFailed(Exception):
    pass


class StepTimeout(BaseException):
    """A step's own time limit ran out. Not an Exception, so that no wait inside the step
    takes it for a passing failure of what it polls."""


@contextlib.contextmanager
def time_limit(seconds):
    """Raises StepTimeout in the body once `seconds` (whole) have passed."""
    def over(*_):
        raise StepTimeout(f"took longer than {seconds} s")
    old = signal.signal(signal.SIGALRM, over)
    signal.alarm(seconds)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, old)


def wait_for(what, probe, timeout=10.0, interval=0.1):
    """Polls `probe` until it returns something true and returns that; raises StepFailed
    naming `what` and the last value seen once `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Exception as e:  # a window or process going away while looked at
            last = e
        if last and not isinstance(last, Exception):
            return last
        if time.monotonic() >= deadline:
            raise StepFailed(f"{what}: not within {timeout:g} s (last seen: {last!r})")
        time.sleep(interval)


def steady(read):
    """A probe for wait_for: once `read` gives the same true value twice running, that value.
    For what settles rather than arrives, such as the picture an animation ends on."""
    previous = []

    def probe():
        value = read()
        if previous and previous[0] == value:
            return value
        previous[:] = [value]
        return None
    return probe


def holds(probe, ok, seconds, interval=0.1):
    """Reads `probe` every `interval` for `seconds`: the first value `ok` rejects, else the
    last one read. For what must stay so where nothing marks the moment it could change."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if not ok(value) or time.monotonic() >= deadline:
            return value
        time.sleep(interval)
