#!/usr/bin/env python3
"""Draws the two logos of the start-up splash as PNG files next to this script.

  maker_logo.png  the maker's mark: an accent tile with a white V, the name below it
  game_logo.png   the game's name on a row of letter tiles, one of them lit in the accent

Run from anywhere: python3 content/resources/splash/make_logos.py [--out FOLDER]
With --out the logos go to that folder instead of beside this script. Letters are strokes
(round-capped segments) on a unit grid, filled with one-pixel anti-aliasing with the drawing kit
of content/drawing.py. Colours follow the game's light palette.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from drawing import StraightCanvas, box, output_folder, rgb, strokes, write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

INK = rgb('1F2430')
CARD = rgb('FFFFFF')
SHADOW = rgb('D9D3C7')
ACCENT = rgb('1C73FF')
WHITE = rgb('FFFFFF')

# ---------------------------------------------------------------- letters
# Each letter is a list of polylines on a grid where x runs 0..width and y runs 0..1 upwards.


def arc_points(cx, cy, rx, ry, a0, a1, steps=14):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / steps),
             cy + ry * math.sin(a0 + (a1 - a0) * i / steps)) for i in range(steps + 1)]


LETTERS = {
    'V': (0.8, [[(0, 1), (0.4, 0), (0.8, 1)]]),
    'O': (0.85, [arc_points(0.425, 0.5, 0.425, 0.5, 0, 2 * math.pi, 40)]),
    'R': (0.72, [[(0, 0), (0, 1), (0.42, 1)] + arc_points(0.42, 0.75, 0.27, 0.25, math.pi / 2,
                                                             -math.pi / 2) + [(0, 0.5)],
                 [(0.34, 0.5), (0.72, 0)]]),
    'T': (0.76, [[(0, 1), (0.76, 1)], [(0.38, 1), (0.38, 0)]]),
    'A': (0.82, [[(0, 0), (0.41, 1), (0.82, 0)], [(0.15, 0.36), (0.67, 0.36)]]),
    'N': (0.74, [[(0, 0), (0, 1), (0.74, 0), (0.74, 1)]]),
    'E': (0.62, [[(0.62, 1), (0, 1), (0, 0), (0.62, 0)], [(0, 0.5), (0.5, 0.5)]]),
    'L': (0.6, [[(0, 1), (0, 0), (0.6, 0)]]),
    'M': (0.92, [[(0, 0), (0, 1), (0.46, 0.3), (0.92, 1), (0.92, 0)]]),
    'S': (0.66, [arc_points(0.33, 0.75, 0.31, 0.25, 0.15 * math.pi, 1.5 * math.pi, 18) +
                 arc_points(0.33, 0.25, 0.31, 0.25, 0.5 * math.pi, -0.85 * math.pi, 18)]),
}


def word_segments(letter, x0, baseline, height):
    """The letter's segments in pixels, its bottom-left at (x0, baseline), y growing downwards."""
    _, strokes = LETTERS[letter]
    segments = []
    for line in strokes:
        points = [(x0 + x * height, baseline - y * height) for x, y in line]
        segments.extend(zip(points, points[1:]))
    return segments


def letter_width(letter, height):
    return LETTERS[letter][0] * height

# ---------------------------------------------------------------- logos


def centred_word(canvas, word, baseline, height, half_width, gap, colour):
    widths = [letter_width(c, height) for c in word]
    total = sum(widths) + gap * (len(word) - 1)
    x = (canvas.width - total) / 2
    for letter, width in zip(word, widths):
        canvas.fill(strokes(word_segments(letter, x, baseline, height), half_width), colour)
        x += width + gap


def maker_logo():
    canvas = StraightCanvas(760, 440)
    # The mark: a soft shadow below an accent tile holding a white V.
    canvas.fill(box(280, 26, 480, 226, 44), SHADOW)
    canvas.fill(box(280, 14, 480, 214, 44), ACCENT)
    canvas.fill(strokes(word_segments('V', 380 - 0.4 * 110, 169, 110), 14), WHITE)
    centred_word(canvas, 'VORTANEL', 390, 84, 7.5, 22, INK)
    return canvas


def game_logo():
    word = 'MORVASSEL'
    tile, gap, radius = 104, 12, 22
    canvas = StraightCanvas(len(word) * tile + (len(word) - 1) * gap + 8, tile + 20)
    for i, letter in enumerate(word):
        x0 = 4 + i * (tile + gap)
        lit = letter == 'V'
        canvas.fill(box(x0, 12, x0 + tile, 12 + tile, radius), SHADOW)
        canvas.fill(box(x0, 4, x0 + tile, 4 + tile, radius), ACCENT if lit else CARD)
        height = 60
        width = letter_width(letter, height)
        segments = word_segments(letter, x0 + (tile - width) / 2, 4 + tile / 2 + height / 2, height)
        canvas.fill(strokes(segments, 6.5), WHITE if lit else INK)
    return canvas


if __name__ == '__main__':
    out, _ = output_folder(sys.argv[1:], HERE)
    write_png(out, 'maker_logo.png', maker_logo().png())
    write_png(out, 'game_logo.png', game_logo().png())
