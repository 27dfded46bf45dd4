"""The pixels of a PNG: 8-bit RGB or RGBA as Chromium writes screenshots, or 8-bit indexed
with its palette as the icons are written; not interlaced."""
import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _read(data, colour_types):
    """(width, height, channels, palette, rows), each row the bytes of one line."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, chunks, palette = 8, [], None
    width = height = channels = None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in colour_types and interlace == 0, "unexpected PNG kind"
            channels = {2: 3, 3: 1, 6: 4}[colour]
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            chunks.append(body)
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                row[i] = (row[i] + _paeth(left, up, corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, channels, palette, rows


def decode(data):
    """(width, height, channels, rows) of an RGB or RGBA image."""
    width, height, channels, _, rows = _read(data, (2, 6))
    return width, height, channels, rows


def decode_indexed(data):
    """(width, height, palette, rows) of an indexed image: each row its pixels' indices."""
    width, height, _, palette, rows = _read(data, (3,))
    return width, height, palette, rows
