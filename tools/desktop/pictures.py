"""Pictures of the screen as the X server holds it, saved as PNG with no library beyond zlib."""

import math
import os
import struct
import zlib

from .waiting import StepFailed


class Screenshot:
    """The pixels of one rectangle of the screen, `rect` = (x, y, width, height), as RGB rows
    from top to bottom."""

    def __init__(self, rect, rgb):
        self.rect, self.rgb = rect, rgb

    def __eq__(self, other):
        return isinstance(other, Screenshot) and (self.rect, self.rgb) == (other.rect, other.rgb)

    def colours(self, within=None):
        """Some of the colours shown: every 97th pixel, or of the part inside the screen
        rectangle `within` a grid of some ten thousand. Enough to tell drawn from not drawn."""
        if within is None:
            return {bytes(self.rgb[i:i + 3]) for i in range(0, len(self.rgb), 3 * 97)}
        left, top, w, h = self.rect
        x0, y0 = max(left, within[0]), max(top, within[1])
        x1, y1 = min(left + w, within[0] + within[2]), min(top + h, within[1] + within[3])
        step = max(1, math.isqrt(max(0, (x1 - x0) * (y1 - y0)) // 10000))
        return {bytes(self.rgb[i:i + 3]) for y in range(y0, y1, step)
                for i in range(3 * ((y - top) * w + x0 - left), 3 * ((y - top) * w + x1 - left),
                               3 * step)}

    def save(self, path):
        write_png(path, self.rect[2], self.rect[3], self.rgb)


def bounds(rects, screen_size, margin):
    """The smallest rectangle round `rects` with `margin` more on every side, inside the
    screen; all of the screen without any."""
    width, height = screen_size
    if not rects:
        return (0, 0, width, height)
    left = max(0, min(r[0] for r in rects) - margin)
    top = max(0, min(r[1] for r in rects) - margin)
    right = min(width, max(r[0] + r[2] for r in rects) + margin)
    bottom = min(height, max(r[1] + r[3] for r in rects) + margin)
    return (left, top, right - left, bottom - top)


def read_screen(xdisplay, rect):
    """A Screenshot of `rect` read from the root window of python3-xlib's `xdisplay`."""
    from Xlib import X
    screen = xdisplay.screen()
    bits = {f.depth: f.bits_per_pixel for f in xdisplay.display.info.pixmap_formats}
    if bits.get(screen.root_depth) != 32 or xdisplay.display.info.image_byte_order != X.LSBFirst:
        raise StepFailed(f"cannot read a {screen.root_depth}-bit screen of "
                         f"{bits.get(screen.root_depth)} bits a pixel")
    left, top, w, h = rect
    data = screen.root.get_image(left, top, w, h, X.ZPixmap, 0xFFFFFFFF).data
    rgb = bytearray(w * h * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]  # from B G R x
    return Screenshot(rect, rgb)


def write_png(path, width, height, rgb):
    """An 8-bit RGB PNG of `rgb` (rows top to bottom, no padding)."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    stride = width * 3
    rows = b"".join(b"\0" + bytes(rgb[i:i + stride]) for i in range(0, height * stride, stride))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
