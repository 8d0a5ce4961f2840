#!/usr/bin/env python3
"""Draws the two logos of the start-up splash as PNG files next to this script.

  maker_logo.png  the maker's mark: an accent tile with a white V, the name below it
  game_logo.png   the game's name on a row of letter tiles, one of them lit in the accent

Run from anywhere: python3 content/resources/splash/make_logos.py
Standard library only: letters are strokes (round-capped segments) on a unit grid, shapes are
signed distance functions, filled with one-pixel anti-aliasing and written with zlib and
struct. Colours follow the game's light palette.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def rgb(hex_text, alpha=1.0):
    hex_text = hex_text.lstrip('#')
    return (int(hex_text[0:2], 16) / 255.0, int(hex_text[2:4], 16) / 255.0,
            int(hex_text[4:6], 16) / 255.0, alpha)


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


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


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

# ---------------------------------------------------------------- shapes


def rounded_box(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return sdf, (x0, y0, x1, y1)


def strokes(segments, half_width):
    xs = [p[0] for s in segments for p in s]
    ys = [p[1] for s in segments for p in s]
    bounds = (min(xs) - half_width, min(ys) - half_width, max(xs) + half_width,
              max(ys) + half_width)

    def sdf(x, y):
        return min(segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in segments) - half_width
    return sdf, bounds

# ---------------------------------------------------------------- canvas


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, colour):
        sdf, (x0, y0, x1, y1) = shape
        for y in range(max(0, int(y0) - 1), min(self.height, int(y1) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.width, int(x1) + 2)):
                coverage = max(0.0, min(1.0, 0.5 - sdf(x + 0.5, y + 0.5)))
                if coverage <= 0:
                    continue
                alpha = colour[3] * coverage
                p = self.pixels[y * self.width + x]
                out_alpha = alpha + p[3] * (1 - alpha)
                for i in range(3):
                    p[i] = ((colour[i] * alpha + p[i] * p[3] * (1 - alpha)) / out_alpha
                            if out_alpha > 0 else 0.0)
                p[3] = out_alpha

    def save(self, name):
        rows = b''
        for y in range(self.height):
            row = bytearray([0])
            for x in range(self.width):
                row.extend(int(round(max(0.0, min(1.0, c)) * 255))
                           for c in self.pixels[y * self.width + x])
            rows += bytes(row)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I',
                                                                      zlib.crc32(body) & 0xffffffff)
        png = (b'\x89PNG\r\n\x1a\n' +
               chunk(b'IHDR', struct.pack('>IIBBBBB', self.width, self.height, 8, 6, 0, 0, 0)) +
               chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
        with open(os.path.join(HERE, name), 'wb') as out:
            out.write(png)

# ---------------------------------------------------------------- logos


def centred_word(canvas, word, baseline, height, half_width, gap, colour):
    widths = [letter_width(c, height) for c in word]
    total = sum(widths) + gap * (len(word) - 1)
    x = (canvas.width - total) / 2
    for letter, width in zip(word, widths):
        canvas.fill(strokes(word_segments(letter, x, baseline, height), half_width), colour)
        x += width + gap


def maker_logo():
    canvas = Canvas(760, 440)
    # The mark: a soft shadow below an accent tile holding a white V.
    canvas.fill(rounded_box(280, 26, 480, 226, 44), SHADOW)
    canvas.fill(rounded_box(280, 14, 480, 214, 44), ACCENT)
    canvas.fill(strokes(word_segments('V', 380 - 0.4 * 110, 169, 110), 14), WHITE)
    centred_word(canvas, 'VORTANEL', 390, 84, 7.5, 22, INK)
    canvas.save('maker_logo.png')


def game_logo():
    word = 'MORVASSEL'
    tile, gap, radius = 104, 12, 22
    canvas = Canvas(len(word) * tile + (len(word) - 1) * gap + 8, tile + 20)
    for i, letter in enumerate(word):
        x0 = 4 + i * (tile + gap)
        lit = letter == 'V'
        canvas.fill(rounded_box(x0, 12, x0 + tile, 12 + tile, radius), SHADOW)
        canvas.fill(rounded_box(x0, 4, x0 + tile, 4 + tile, radius), ACCENT if lit else CARD)
        height = 60
        width = letter_width(letter, height)
        segments = word_segments(letter, x0 + (tile - width) / 2, 4 + tile / 2 + height / 2, height)
        canvas.fill(strokes(segments, 6.5), WHITE if lit else INK)
    canvas.save('game_logo.png')


if __name__ == '__main__':
    maker_logo()
    game_logo()
