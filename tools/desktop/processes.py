"""Processes started on the desktop, found in /proc, and ended with everything they started."""

import os
import signal
import subprocess
import time

from .waiting import StepFailed, wait_for


def die_with_parent():
    """Run in each started child: the kernel ends it if the caller is killed outright, when
    no clean-up of ours can run."""
    import ctypes
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def end_on_signals():
    """SIGTERM and SIGINT (a time-out of the test runner, Ctrl+C) unwind through the clean-up."""
    def leave(signum, _frame):
        raise SystemExit(128 + signum)
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, leave)


def pid_alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            # A zombie has ended; only its parent's wait is missing.
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def exe_of(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def processes_of(executable):
    """Pids whose /proc/PID/exe is `executable` (the deleted marker aside)."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit() and pid_alive(int(entry)):
            exe = exe_of(int(entry))
            if exe and exe.removesuffix(" (deleted)") == executable:
                found.append(int(entry))
    return sorted(found)


class Program:
    """One started copy of a program, with the log of what it wrote."""

    def __init__(self, process, log_path, executable):
        self.process = process
        self.pid = process.pid
        self.log_path = log_path
        self.executable = executable

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def wait(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"pid {self.pid} still runs after {timeout:g} s")


class Foreign:
    """A process the caller did not start itself but must end, such as a copy a program
    relaunched. It runs in its own session, which the relaunch gave it."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if not pid_alive(self.pid):
            self.returncode = 0
        return self.returncode

    def wait(self, timeout=None):
        wait_for(f"pid {self.pid} ends", lambda: not pid_alive(self.pid), timeout or 10)
        return 0

    def send_signal(self, sig):
        try:
            os.kill(self.pid, sig)
        except ProcessLookupError:
            pass


def end_process(p):
    """Ends a started process and everything in its process group: politely, then firmly. A
    process started here leads its own group (its pid is the group's id), so the group holds
    only what it started in turn, such as a relaunch shell."""
    group = None if isinstance(p, Foreign) else p.pid
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if group is not None:
            try:
                os.killpg(group, sig)
            except ProcessLookupError:
                group = None
        if group is None and p.poll() is None:
            p.send_signal(sig)
        deadline = time.monotonic() + 3.0
        while time.monotonic() < deadline:
            if p.poll() is not None and (group is None or not _group_alive(group)):
                return
            time.sleep(0.05)


def _group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except (ProcessLookupError, PermissionError):
        return False
