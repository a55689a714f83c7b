#!/usr/bin/env python3
"""Writes the program icon ui/win32/resources/Qorvex_Vantoro.ico: a small ruled table with a sky-blue
header row and column, at 16, 32 and 48 pixels, 32-bit colour with alpha. Pure Python, no imaging library."""
import struct
import sys
from pathlib import Path

SKY = (166, 202, 240)
WHITE = (255, 255, 255)
LINE = (40, 40, 40)
PEN = (200, 30, 30)


def pixel(size, x, y):
    """Colour (r, g, b, a) of the icon at (x, y), y counted from the top."""
    margin = max(1, size // 16)
    inner = size - 2 * margin
    if not (margin <= x < size - margin and margin <= y < size - margin):
        return (0, 0, 0, 0)
    u = (x - margin) / inner
    v = (y - margin) / inner
    cols = [0.0, 0.28, 0.64, 1.0]
    rows = [0.0, 0.25, 0.5, 0.75, 1.0]
    line = 1.0 / inner
    if any(abs(u - c) < line for c in cols) or any(abs(v - r) < line for r in rows) or u >= 1 - line or v >= 1 - line:
        return LINE + (255,)
    # A pen stroke across the edited cell.
    if 0.64 < u < 1.0 and 0.5 < v < 0.75 and abs((v - 0.5) - (u - 0.64) * 0.5) < 1.5 / inner:
        return PEN + (255,)
    if u < cols[1] or v < rows[1]:
        return SKY + (255,)
    return WHITE + (255,)


def image(size):
    rows = []
    for y in reversed(range(size)):  # bottom-up, as bitmaps are stored
        rows.append(b"".join(struct.pack("BBBB", b, g, r, a) for (r, g, b, a) in (pixel(size, x, y) for x in range(size))))
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main(target):
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    Path(target).write_bytes(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).resolve().parent.parent / "ui/win32/resources/Qorvex_Vantoro.ico"))
