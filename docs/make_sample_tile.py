#!/usr/bin/env python3
"""Writes docs/sample.tile: a 20x20 picture file of eight-pointed stars in the default
palette. Every shape is measured on the torus, so opposite edges of the tile meet without
a seam. Usage: python3 docs/make_sample_tile.py > docs/sample.tile"""
import sys

GROUND = 124                # dark cyan
STAR, STAR_EDGE = 92, 116   # cream, dark gold
HEART = 32                  # blue
CROSS, CROSS_EDGE = 76, 56  # light cyan, light blue


def torus(a, b):
    """Distance from a to b along one side of the tile, across its edge if shorter."""
    d = abs(a - b) % 20
    return min(d, 20 - d)


def colour(x, y):
    cx, cy = x + 0.5, y + 0.5
    ax, ay = torus(cx, 10), torus(cy, 10)  # from the middle of the tile
    bx, by = torus(cx, 0), torus(cy, 0)    # from its corners
    star = min(max(ax, ay), (ax + ay) / 2 ** 0.5)  # a square and a diamond laid over it
    cross = min(max(bx, 3 * by), max(3 * bx, by))
    if ax + ay < 3.0:
        return HEART
    if star < 5.8:
        return STAR
    if star < 6.8:
        return STAR_EDGE
    if cross < 3.5:
        return CROSS
    if cross < 4.5:
        return CROSS_EDGE
    return GROUND


pixels = bytes(colour(x, y) for y in range(20) for x in range(20))
sys.stdout.buffer.write(bytes([20, 0, 20, 0]) + pixels)
