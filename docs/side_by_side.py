#!/usr/bin/env python3
"""Puts indexed PNGs of one height and one palette side by side, 8 pixels of colour 0
between them, keeping the indices and the palette: docs/layouts.png is four sheets of
tesselcraft-convert joined so. Needs Python's PIL (Debian: python3-pil).
Usage: python3 docs/side_by_side.py OUT.png IN.png..."""
import sys

from PIL import Image

GAP = 8

sheets = [Image.open(path) for path in sys.argv[2:]]
width = sum(sheet.width for sheet in sheets) + GAP * (len(sheets) - 1)
joined = Image.new("P", (width, sheets[0].height), 0)
joined.putpalette(sheets[0].getpalette())
left = 0
for sheet in sheets:
    joined.paste(sheet, (left, 0))
    left += sheet.width + GAP
joined.save(sys.argv[1], optimize=True)
