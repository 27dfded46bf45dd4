#!/usr/bin/env python3
"""Writes docs/brick.tile: a 20x20 picture file of running-bond bricks in the default
palette, the second tile of the sheet pictured in docs/files.md. Usage:
python3 docs/make_brick_tile.py > docs/brick.tile"""
import sys

MORTAR = 7                   # light grey
BRICK, BRICK_LIGHT = 112, 42  # brown, a lighter red along each brick's top


def colour(x, y):
    row, within = divmod(y, 5)
    if within == 4:
        return MORTAR
    # every other course is offset by half a brick, so the bond runs across the tile edge
    if (x + 5 * (row % 2)) % 10 == 9:
        return MORTAR
    return BRICK_LIGHT if within == 0 else BRICK


pixels = bytes(colour(x, y) for y in range(20) for x in range(20))
sys.stdout.buffer.write(bytes([20, 0, 20, 0]) + pixels)
