#!/usr/bin/env python3
"""Writes the page's icon at one size as an 8-bit indexed PNG, from what web_icon_pixels
drew: SIZE x SIZE palette indices, then the 768 bytes of the palette in 6-bit components,
widened as the editor widens them for the screen ((v << 2) | (v >> 4)).

usage: icon_png.py PIXELS SIZE OUT.png
"""
import os
import struct
import sys
import zlib


def chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def indexed_png(size, pixels, palette):
    rows = b"".join(b"\0" + pixels[y * size:(y + 1) * size] for y in range(size))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)) +
            chunk(b"PLTE", bytes(((v & 63) << 2) | ((v & 63) >> 4) for v in palette)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    source, size, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(source, "rb") as drawn:
        data = drawn.read()
    if len(data) != size * size + 768:
        sys.exit(f"icon_png: {source} holds {len(data)} bytes, not a {size}x{size} icon and "
                 "its palette")
    with open(out + ".partial", "wb") as png:
        png.write(indexed_png(size, data[:size * size], data[size * size:]))
    os.replace(out + ".partial", out)


if __name__ == "__main__":
    main()
