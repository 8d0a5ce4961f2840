#!/usr/bin/env python3
"""Draws the pictures of the riddle levels and their hints as 512x512 PNG files.

Run from anywhere: python3 content/LevelPictures/make_pictures.py [--out FOLDER] [name ...]
With names, only those pictures are drawn again; with --out they go to that folder instead of
beside this script. Every picture is a list of flat shapes described by signed distance
functions, filled with one-pixel anti-aliasing, with the drawing kit of content/drawing.py.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from drawing import (Canvas, arc, box, capsule, circle, ellipse, intersect, output_folder,  # noqa: E402
                     polygon, rgb, subtract, union, write_png)

SIZE = 512
HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- colours

INK = rgb('3B3355')
SHADOW = rgb('3B3355', 0.12)
SILHOUETTE = rgb('4A4468')
WHITE = rgb('FFFFFF')
CREAM = rgb('FFF4D6')
RED = rgb('E8505B')
DARK_RED = rgb('B83844')
ORANGE = rgb('F59E42')
DARK_ORANGE = rgb('D97A1E')
YELLOW = rgb('F9D648')
GOLD = rgb('E8B33A')
GREEN = rgb('6CC76C')
DARK_GREEN = rgb('3E9A4E')
BLUE = rgb('4A90E2')
LIGHT_BLUE = rgb('9FD3F5')
PURPLE = rgb('8E6CCF')
PINK = rgb('F49AC1')
BROWN = rgb('A0683C')
DARK_BROWN = rgb('6E4526')
GREY = rgb('B8BCC8')
DARK_GREY = rgb('6B7080')
SKIN = rgb('F6C9A0')
CHEEK = rgb('F28C8C', 0.6)

TILE = {
    'riddle': rgb('EEE8FF'),
    'missing': rgb('E3F5EA'),
    'find': rgb('FFF0DE'),
    'sum': rgb('E2F0FF'),
    'hint': rgb('FFF7D1'),
}

# ---------------------------------------------------------------- pen


class Pen:
    """Draws in a local 100x100 frame placed on the canvas at (ox, oy) with scale s.

    With `flat` set every shape takes that one colour: the silhouette of a riddle's answer."""

    def __init__(self, canvas, ox=0.0, oy=0.0, s=SIZE / 100.0, flat=None):
        self.canvas, self.ox, self.oy, self.s, self.flat = canvas, ox, oy, s, flat

    def at(self, cx, cy, scale):
        """A pen whose whole 100x100 frame fits a square of `scale` local units centred at
        (cx, cy) of this pen."""
        s = self.s * scale / 100.0
        return Pen(self.canvas, self.X(cx) - 50.0 * s, self.Y(cy) - 50.0 * s, s, self.flat)

    def X(self, x):
        return self.ox + x * self.s

    def Y(self, y):
        return self.oy + y * self.s

    def L(self, v):
        return v * self.s

    def paint(self, shape, colour):
        if self.flat is not None and colour[3] > 0.3:
            colour = self.flat
        elif self.flat is not None:
            return
        self.canvas.fill(shape, colour)

    # Local-unit shape makers.
    def circle(self, cx, cy, r):
        return circle(self.X(cx), self.Y(cy), self.L(r))

    def ellipse(self, cx, cy, rx, ry, angle=0.0):
        return ellipse(self.X(cx), self.Y(cy), self.L(rx), self.L(ry), angle)

    def box(self, x0, y0, x1, y1, r=0.0, angle=0.0):
        return box(self.X(x0), self.Y(y0), self.X(x1), self.Y(y1), self.L(r), angle)

    def capsule(self, x0, y0, x1, y1, r):
        return capsule(self.X(x0), self.Y(y0), self.X(x1), self.Y(y1), self.L(r))

    def polygon(self, points):
        return polygon([(self.X(x), self.Y(y)) for x, y in points])

    def arc(self, cx, cy, r, width, a0, a1):
        return arc(self.X(cx), self.Y(cy), self.L(r), self.L(width), a0, a1)

    # Shorthands that paint at once.
    def C(self, cx, cy, r, colour):
        self.paint(self.circle(cx, cy, r), colour)

    def E(self, cx, cy, rx, ry, colour, angle=0.0):
        self.paint(self.ellipse(cx, cy, rx, ry, angle), colour)

    def B(self, x0, y0, x1, y1, colour, r=0.0, angle=0.0):
        self.paint(self.box(x0, y0, x1, y1, r, angle), colour)

    def K(self, x0, y0, x1, y1, r, colour):
        self.paint(self.capsule(x0, y0, x1, y1, r), colour)

    def P(self, points, colour):
        self.paint(self.polygon(points), colour)

    def A(self, cx, cy, r, width, a0, a1, colour):
        self.paint(self.arc(cx, cy, r, width, a0, a1), colour)


def star_points(cx, cy, outer, inner, n=5, turn=-90.0):
    pts = []
    for k in range(2 * n):
        radius = outer if k % 2 == 0 else inner
        a = math.radians(turn + k * 180.0 / n)
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def tile(canvas, kind):
    pen = Pen(canvas)
    pen.B(2, 2, 98, 98, TILE[kind], r=12)


def ground_shadow(pen, cx, cy, rx, ry=3.5):
    pen.E(cx, cy, rx, ry, SHADOW)


# ---------------------------------------------------------------- icons
# Each icon draws itself inside the pen's 100x100 frame, roughly within 10..90.


def icon_clock(p, hands=True):
    ground_shadow(p, 50, 90, 26)
    p.C(50, 50, 36, RED)
    p.C(50, 50, 29, CREAM)
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 23 if k % 3 else 21
        p.K(50 + r0 * math.cos(a), 50 + r0 * math.sin(a), 50 + 26 * math.cos(a),
            50 + 26 * math.sin(a), 1.4 if k % 3 else 2.0, INK)
    if hands:
        p.K(50, 50, 50, 30, 2.6, INK)
        p.K(50, 50, 63, 56, 2.6, INK)
    p.C(50, 50, 3.5, INK if hands else DARK_GREY)
    for side in (-1, 1):
        p.paint(intersect(p.circle(50 + side * 24, 20, 12),
                          p.box(50 + side * 24 - 14, 6, 50 + side * 24 + 14, 22, angle=side * 40)),
                RED)
        p.K(50 + side * 22, 80, 50 + side * 30, 90, 3, RED)


def icon_egg(p):
    ground_shadow(p, 50, 89, 20)
    p.E(50, 54, 25, 33, CREAM)
    p.E(40, 42, 5, 9, WHITE, angle=20)


def icon_candle(p):
    ground_shadow(p, 50, 90, 24)
    p.E(50, 86, 24, 6, GREY)
    p.B(37, 40, 63, 86, PINK, r=3)
    p.B(44, 40, 50, 86, rgb('FFFFFF', 0.35))
    p.E(50, 40, 13, 3.5, rgb('F7B5D2'))
    p.K(50, 40, 50, 32, 1.2, INK)
    p.paint(union(p.circle(50, 24, 7), p.polygon([(43.5, 22), (50, 8), (56.5, 22)])), ORANGE)
    p.paint(union(p.circle(50, 26, 3.8), p.polygon([(46.3, 25), (50, 15), (53.7, 25)])), YELLOW)


def icon_umbrella(p, colour=BLUE, handle=True):
    canopy = intersect(p.circle(50, 50, 38), p.box(10, 10, 90, 50))
    scallops = [p.circle(x, 50, 9.5) for x in (21, 40, 60, 79)]
    p.paint(subtract(canopy, *scallops), colour)
    p.paint(intersect(p.ellipse(50, 50, 12, 38), subtract(canopy, *scallops)),
            rgb('FFFFFF', 0.3))
    p.K(50, 12, 50, 8, 2.2, INK)
    if handle:
        p.K(50, 46, 50, 80, 2.2, INK)
        p.A(43, 80, 7, 4.4, 0, 180, INK)


def icon_sponge(p):
    ground_shadow(p, 50, 82, 32)
    # Real holes, so that the riddle's silhouette shows them too.
    holes = [p.circle(cx, cy, r) for cx, cy, r in (
        (30, 56, 4.5), (46, 64, 3.2), (62, 54, 5), (74, 66, 3.5), (38, 70, 2.6), (56, 70, 2.8),
        (26, 68, 2.4), (70, 50, 2.2))]
    p.paint(subtract(p.box(16, 34, 84, 78, r=8, angle=-6), *holes), YELLOW)
    p.paint(union(*holes), rgb('C99A1E', 0.3))
    p.B(16, 30, 84, 42, GREEN, r=5, angle=-6)


def icon_piano(p):
    ground_shadow(p, 50, 86, 38)
    p.B(10, 30, 90, 80, DARK_BROWN, r=5)
    p.B(10, 26, 90, 40, BROWN, r=4)
    p.B(14, 44, 86, 76, WHITE, r=2)
    for k in range(1, 8):
        x = 14 + k * 9
        p.K(x, 45, x, 75, 0.5, GREY)
    for k in (0, 1, 3, 4, 5):
        x = 14 + (k + 1) * 9
        p.B(x - 3, 44, x + 3, 62, INK, r=1)
    p.K(20, 80, 20, 88, 2.5, DARK_BROWN)
    p.K(80, 80, 80, 88, 2.5, DARK_BROWN)


def icon_bottle(p):
    ground_shadow(p, 50, 90, 20)
    body = union(p.box(33, 42, 67, 89, r=8), p.ellipse(50, 44, 17, 10), p.box(43, 18, 57, 44))
    p.paint(body, rgb('7CCB8F'))
    p.B(33, 56, 67, 74, CREAM)
    p.B(40, 60, 60, 64, GREEN, r=1.5)
    p.B(42, 66, 58, 69, GREEN, r=1.2)
    p.B(41, 11, 59, 21, RED, r=2)
    p.B(37, 46, 41, 86, rgb('FFFFFF', 0.35), r=2)


def icon_stamp(p):
    ground_shadow(p, 50, 88, 30)
    edge = p.box(20, 16, 80, 84, r=1)
    holes = []
    for k in range(7):
        t = 20 + k * 10
        holes += [p.circle(t, 16, 3.2), p.circle(t, 84, 3.2)]
    for k in range(8):
        t = 16 + k * 9.7
        holes += [p.circle(20, t, 3.2), p.circle(80, t, 3.2)]
    p.paint(subtract(edge, *holes), WHITE)
    p.B(27, 23, 73, 77, LIGHT_BLUE, r=2)
    p.C(50, 50, 13, RED)
    heart = union(p.circle(44, 46, 7), p.circle(56, 46, 7),
                  p.polygon([(37.5, 48.5), (62.5, 48.5), (50, 62)]))
    p.paint(heart, WHITE)
    p.B(30, 66, 46, 71, BLUE, r=1.5)


def icon_house(p, door=True):
    ground_shadow(p, 50, 89, 38)
    p.B(58, 16, 68, 36, DARK_RED)
    p.B(22, 44, 78, 86, CREAM)
    p.P([(14, 48), (50, 16), (86, 48)], RED)
    p.B(28, 52, 42, 66, LIGHT_BLUE, r=1.5)
    p.K(35, 52, 35, 66, 0.8, WHITE)
    p.K(28, 59, 42, 59, 0.8, WHITE)
    if door:
        p.B(52, 58, 68, 86, BROWN, r=2)
        p.C(64, 73, 1.6, GOLD)
    p.B(16, 85, 84, 89, GREEN, r=2)


def icon_cup(p, handle=True, colour=BLUE):
    ground_shadow(p, 50, 86, 30)
    p.E(50, 82, 30, 5, GREY)
    if handle:
        p.A(72, 52, 10, 6, -90, 90, colour)
    body = intersect(p.ellipse(48, 42, 26, 38), p.box(10, 36, 90, 90))
    p.paint(body, colour)
    p.E(48, 37, 26, 6, rgb('FFFFFF', 0.9))
    p.E(48, 38, 22, 4, rgb('A0683C'))
    p.E(36, 55, 3, 10, rgb('FFFFFF', 0.35), angle=10)


def icon_bicycle(p, front=True):
    ground_shadow(p, 50, 84, 42)

    def wheel(cx):
        p.A(cx, 64, 16, 4, 0, 360, INK)
        for k in range(6):
            a = math.radians(k * 30)
            p.K(cx - 14 * math.cos(a), 64 - 14 * math.sin(a), cx + 14 * math.cos(a),
                64 + 14 * math.sin(a), 0.5, DARK_GREY)
        p.C(cx, 64, 2.2, DARK_GREY)
    wheel(26)
    if front:
        wheel(74)
    frame = [(26, 64, 44, 64), (44, 64, 62, 42), (62, 42, 36, 42), (36, 42, 26, 64),
             (36, 42, 44, 64), (62, 42, 74, 64), (36, 42, 33, 34), (62, 42, 60, 30)]
    for x0, y0, x1, y1 in frame:
        p.K(x0, y0, x1, y1, 2, RED)
    p.K(27, 33, 39, 33, 2.6, INK)
    p.K(55, 30, 66, 28, 2.2, INK)
    p.C(44, 64, 3.5, DARK_GREY)


def icon_face(p, nose=True):
    p.C(50, 52, 34, SKIN)
    p.paint(subtract(intersect(p.circle(50, 52, 35), p.box(10, 10, 90, 40)),
                     p.ellipse(50, 48, 30, 16)), DARK_BROWN)
    p.C(38, 50, 4, INK)
    p.C(62, 50, 4, INK)
    p.C(39.5, 48.5, 1.3, WHITE)
    p.C(63.5, 48.5, 1.3, WHITE)
    p.E(31, 62, 5, 3, CHEEK)
    p.E(69, 62, 5, 3, CHEEK)
    if nose:
        p.E(50, 60, 4.5, 6, rgb('E8A77C'))
    p.A(50, 64, 11, 3.2, 25, 155, DARK_RED)


def icon_table(p, legs=4):
    ground_shadow(p, 50, 86, 40)
    back_legs = [(28, 46), (72, 46)]
    front_legs = [(18, 58), (82, 58)]
    if legs < 4:
        front_legs = front_legs[:1]
    for x, y in back_legs:
        p.B(x - 2.5, y, x + 2.5, y + 26, DARK_BROWN, r=1)
    p.P([(24, 36), (76, 36), (88, 52), (12, 52)], BROWN)
    p.B(12, 52, 88, 58, DARK_BROWN, r=1)
    for x, y in front_legs:
        p.B(x - 3, y, x + 3, y + 28, BROWN, r=1)


def icon_teapot(p, spout=True):
    ground_shadow(p, 50, 86, 30)
    p.A(74, 54, 11, 6, -80, 80, PURPLE)
    if spout:
        p.P([(28, 62), (10, 38), (16, 34), (34, 54)], PURPLE)
        p.C(13, 36, 3.5, PURPLE)
    p.paint(intersect(p.circle(50, 58, 27), p.box(10, 30, 90, 84)), PURPLE)
    p.E(50, 84, 20, 3, rgb('6E52A8'))
    p.E(50, 34, 17, 4, rgb('6E52A8'))
    p.paint(intersect(p.circle(50, 34, 12), p.box(30, 20, 70, 34)), PURPLE)
    p.C(50, 21, 3.5, PURPLE)
    p.C(42, 60, 4, WHITE)
    p.C(56, 66, 3, WHITE)
    p.C(58, 52, 2.4, WHITE)


def icon_ladder(p, missing=None):
    ground_shadow(p, 50, 92, 26)
    p.K(34, 8, 30, 90, 3, ORANGE)
    p.K(66, 8, 70, 90, 3, ORANGE)
    for k in range(6):
        if k == missing:
            continue
        y = 18 + k * 13
        t = (y - 8) / 82.0
        p.K(34 - 4 * t, y, 66 + 4 * t, y, 2.4, DARK_ORANGE)


def icon_apple(p, colour=RED):
    ground_shadow(p, 50, 88, 26)
    p.paint(union(p.circle(38, 56, 24), p.circle(62, 56, 24), p.circle(50, 64, 24)), colour)
    p.K(50, 34, 53, 20, 2.2, DARK_BROWN)
    p.E(62, 24, 10, 5, GREEN, angle=-25)
    p.E(36, 48, 4, 8, rgb('FFFFFF', 0.35), angle=25)


def icon_pear(p):
    ground_shadow(p, 50, 88, 24)
    p.paint(union(p.circle(50, 66, 23), p.ellipse(50, 42, 13, 20)), rgb('B7D957'))
    p.K(50, 24, 53, 12, 2.2, DARK_BROWN)
    p.E(61, 18, 9, 4.5, GREEN, angle=-25)
    p.E(41, 60, 4, 8, rgb('FFFFFF', 0.35), angle=20)


def icon_star(p, colour=YELLOW):
    p.P(star_points(50, 53, 40, 17), colour)


def icon_heart(p, colour=RED):
    p.paint(union(p.circle(35, 40, 18), p.circle(65, 40, 18),
                  p.polygon([(18.5, 47), (81.5, 47), (50, 84)])), colour)
    p.E(32, 36, 5, 7, rgb('FFFFFF', 0.3), angle=30)


def icon_cloud(p, colour=WHITE):
    p.paint(union(p.circle(32, 61, 16), p.circle(50, 49, 20), p.circle(68, 59, 17),
                  p.box(20, 59, 82, 75, r=8)), rgb('D5DCEB'))
    p.paint(union(p.circle(32, 58, 16), p.circle(50, 46, 20), p.circle(68, 56, 17),
                  p.box(20, 56, 82, 72, r=8)), colour)


def icon_sheep(p):
    p.K(38, 70, 38, 84, 2.6, INK)
    p.K(62, 70, 62, 84, 2.6, INK)
    icon_cloud(p)
    p.E(78, 52, 9, 11, INK, angle=-15)
    p.C(80, 49, 1.6, WHITE)
    p.E(72, 44, 4, 2.2, INK, angle=-40)


def icon_leaf(p, colour=GREEN):
    p.paint(intersect(p.circle(30, 70, 44), p.circle(70, 30, 44)), colour)
    p.K(22, 78, 72, 28, 1.4, DARK_GREEN)
    p.K(14, 86, 24, 76, 1.8, DARK_GREEN)


def icon_fish(p, colour=ORANGE):
    p.P([(70, 50), (90, 34), (90, 66)], colour)
    p.E(46, 50, 30, 19, colour)
    p.P([(40, 32), (56, 22), (58, 34)], colour)
    p.C(28, 46, 4, WHITE)
    p.C(27, 46, 2.2, INK)
    p.A(42, 50, 9, 1.6, -60, 60, rgb('FFFFFF', 0.5))


def icon_mushroom(p):
    p.B(40, 48, 60, 84, CREAM, r=6)
    cap = intersect(p.ellipse(50, 52, 38, 36), p.box(10, 10, 90, 52))
    p.paint(cap, RED)
    p.E(50, 52, 38, 4, rgb('D9A27A'))
    for cx, cy, r in ((36, 34, 5), (58, 26, 4), (66, 42, 4.5), (46, 44, 3)):
        p.C(cx, cy, r, WHITE)


def icon_moon(p, colour=YELLOW):
    p.paint(subtract(p.circle(48, 50, 34), p.circle(64, 40, 28)), colour)


def icon_banana(p):
    p.A(50, 8, 50, 20, 38, 142, YELLOW)
    p.A(50, 8, 57, 5, 50, 130, GOLD)
    p.K(88, 38, 94, 30, 3.5, DARK_BROWN)
    p.C(11, 39, 3.5, DARK_BROWN)


def icon_strawberry(p):
    p.paint(union(p.circle(35, 44, 20), p.circle(65, 44, 20),
                  p.polygon([(16.5, 50), (83.5, 50), (50, 86)])), RED)
    for cx, cy in ((36, 48), (50, 44), (64, 48), (43, 60), (57, 60), (50, 72), (30, 38),
                   (70, 38)):
        p.E(cx, cy, 1.2, 2, YELLOW)
    p.P(star_points(50, 28, 18, 7, n=5, turn=90), GREEN)
    p.K(50, 24, 52, 14, 2, DARK_GREEN)


def icon_orange(p):
    p.C(50, 54, 32, ORANGE)
    p.E(60, 24, 10, 5, GREEN, angle=-20)
    p.K(50, 24, 50, 20, 2, DARK_BROWN)
    p.E(38, 44, 4, 7, rgb('FFFFFF', 0.3), angle=30)


def icon_pumpkin(p):
    for cx, rx in ((30, 16), (70, 16), (40, 17), (60, 17), (50, 18)):
        p.E(cx, 56, rx, 28, ORANGE if cx != 50 else rgb('F7AE5A'))
    for cx in (40, 60):
        p.E(cx, 56, 1.2, 24, DARK_ORANGE)
    p.B(46, 20, 54, 32, DARK_GREEN, r=2, angle=8)


def icon_sun(p):
    for k in range(8):
        a = math.radians(k * 45)
        p.K(50 + 28 * math.cos(a), 50 + 28 * math.sin(a), 50 + 40 * math.cos(a),
            50 + 40 * math.sin(a), 4, ORANGE)
    p.C(50, 50, 22, YELLOW)
    p.C(42, 47, 2.4, INK)
    p.C(58, 47, 2.4, INK)
    p.A(50, 53, 8, 2.4, 20, 160, INK)


def icon_flower(p, petals=PINK, centre=YELLOW):
    p.K(50, 50, 50, 90, 2.6, DARK_GREEN)
    p.E(60, 76, 10, 4.5, GREEN, angle=-30)
    for k in range(6):
        a = math.radians(k * 60)
        p.C(50 + 13 * math.cos(a), 40 + 13 * math.sin(a), 10, petals)
    p.C(50, 40, 9, centre)


def icon_sunflower(p):
    p.K(50, 48, 50, 92, 3, DARK_GREEN)
    p.E(36, 74, 12, 5, GREEN, angle=30)
    p.E(64, 66, 12, 5, GREEN, angle=-30)
    for k in range(12):
        a = math.radians(k * 30)
        p.E(50 + 20 * math.cos(a), 38 + 20 * math.sin(a), 10, 5, YELLOW, angle=k * 30)
    p.C(50, 38, 15, DARK_BROWN)
    for k in range(6):
        a = math.radians(k * 60 + 30)
        p.C(50 + 8 * math.cos(a), 38 + 8 * math.sin(a), 1.8, BROWN)


def icon_starfish(p):
    p.paint(union(polygon_rounded(p, star_points(50, 54, 40, 20)), p.circle(50, 54, 18)),
            rgb('F98B6C'))
    for k in range(5):
        a = math.radians(-90 + k * 72)
        for t in (12, 20, 28):
            p.C(50 + t * math.cos(a), 54 + t * math.sin(a), 1.8, rgb('FFD2C2'))
    p.C(44, 50, 2.5, INK)
    p.C(56, 50, 2.5, INK)
    p.A(50, 55, 5, 2, 20, 160, INK)


def polygon_rounded(p, points, radius=4.0):
    # A polygon grown outwards by a radius: softer tips for the starfish.
    sdf, bbox = p.polygon(points)
    rr = p.L(radius) * 0.6

    def rounded(x, y):
        return sdf(x, y) - rr
    return rounded, (bbox[0] - rr, bbox[1] - rr, bbox[2] + rr, bbox[3] + rr)


def icon_raincloud(p):
    for cx, cy in ((32, 74), (50, 82), (68, 74), (41, 90), (59, 90)):
        p.paint(union(p.circle(cx, cy, 4), p.polygon([(cx - 3.6, cy - 1.5), (cx, cy - 10),
                                                      (cx + 3.6, cy - 1.5)])), BLUE)
    p.paint(union(p.circle(32, 46, 16), p.circle(50, 34, 20), p.circle(68, 44, 17),
                  p.box(20, 44, 82, 60, r=8)), GREY)


def icon_bow(p):
    p.P([(50, 50), (14, 28), (14, 72)], RED)
    p.P([(50, 50), (86, 28), (86, 72)], RED)
    p.P([(46, 54), (36, 86), (44, 84), (50, 60)], DARK_RED)
    p.P([(54, 54), (64, 86), (56, 84), (50, 60)], DARK_RED)
    p.B(42, 42, 58, 58, DARK_RED, r=4)


def icon_rainbow(p):
    colours = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE]
    for k, colour in enumerate(colours):
        p.A(50, 70, 40 - k * 5, 5.4, 180, 360, colour)
    icon_cloud(p.at(16, 72, 34))
    icon_cloud(p.at(84, 72, 34))


def icon_snowflake(p):
    for k in range(6):
        a = math.radians(k * 60)
        ex, ey = 50 + 38 * math.cos(a), 50 + 38 * math.sin(a)
        p.K(50, 50, ex, ey, 2.6, BLUE)
        for t, side in ((22, 9), (31, 7)):
            bx, by = 50 + t * math.cos(a), 50 + t * math.sin(a)
            for turn in (-45, 45):
                b = a + math.radians(turn)
                p.K(bx, by, bx + side * math.cos(b), by + side * math.sin(b), 2.2, BLUE)
    p.C(50, 50, 5, BLUE)


def icon_man(p):
    p.C(50, 22, 11, SKIN)
    p.paint(intersect(p.circle(50, 21, 12), p.box(30, 8, 70, 19)), DARK_BROWN)
    p.B(36, 36, 64, 66, GREEN, r=8)
    p.K(38, 42, 26, 60, 4, GREEN)
    p.K(62, 42, 74, 60, 4, GREEN)
    p.C(26, 61, 4, SKIN)
    p.C(74, 61, 4, SKIN)
    p.K(43, 64, 42, 88, 5, BLUE)
    p.K(57, 64, 58, 88, 5, BLUE)
    p.C(46, 22, 1.6, INK)
    p.C(54, 22, 1.6, INK)
    p.A(50, 24, 4, 1.4, 20, 160, INK)


def icon_snowman(p):
    ground_shadow(p, 50, 92, 26)
    p.C(50, 70, 22, WHITE)
    p.C(50, 38, 16, WHITE)
    p.B(32, 24, 68, 27, INK, r=1.5)
    p.B(38, 6, 62, 26, INK, r=2)
    p.B(38, 20, 62, 23, RED)
    p.C(44, 36, 2, INK)
    p.C(56, 36, 2, INK)
    p.P([(49, 40), (49, 44), (62, 43)], ORANGE)
    p.B(34, 50, 66, 56, RED, r=3)
    p.B(56, 50, 62, 66, RED, r=2)
    for y in (64, 72, 80):
        p.C(50, y, 2.2, INK)
    p.K(30, 62, 14, 50, 1.6, DARK_BROWN)
    p.K(70, 62, 86, 50, 1.6, DARK_BROWN)


def icon_cake(p):
    ground_shadow(p, 50, 86, 38)
    p.E(50, 82, 38, 6, GREY)
    p.B(16, 46, 84, 80, rgb('F2C6A0'), r=4)
    p.B(16, 58, 84, 64, PINK)
    p.paint(union(p.box(14, 40, 86, 50, r=5), p.circle(24, 50, 5), p.circle(40, 51, 5),
                  p.circle(58, 50, 5), p.circle(76, 51, 5)), WHITE)
    p.C(50, 36, 6, RED)
    p.K(50, 30, 53, 24, 1.2, DARK_GREEN)


def icon_cupcake(p):
    ground_shadow(p, 50, 88, 26)
    p.P([(26, 54), (74, 54), (66, 86), (34, 86)], LIGHT_BLUE)
    for x in (38, 46, 54, 62):
        p.K(x, 56, x - 1 + (x - 50) * 0.15, 84, 0.9, BLUE)
    p.paint(union(p.ellipse(50, 48, 28, 12), p.ellipse(50, 38, 20, 10), p.ellipse(50, 30, 11, 7)),
            PINK)
    p.C(50, 18, 6, RED)
    for cx, cy, c in ((38, 44, YELLOW), (58, 40, GREEN), (46, 34, BLUE), (64, 48, WHITE)):
        p.E(cx, cy, 2.6, 1.2, c, angle=30)


def icon_butter(p):
    ground_shadow(p, 50, 82, 40)
    p.E(50, 74, 40, 9, rgb('D6E2F2'))
    p.P([(22, 50), (58, 42), (80, 52), (44, 62)], rgb('FFE79A'))
    p.P([(22, 50), (44, 62), (44, 74), (22, 62)], rgb('F3CF5A'))
    p.P([(44, 62), (80, 52), (80, 64), (44, 74)], YELLOW)


def icon_fly(p):
    p.E(36, 38, 16, 10, rgb('CFEAF8', 0.9), angle=-30)
    p.E(64, 38, 16, 10, rgb('CFEAF8', 0.9), angle=30)
    p.E(50, 58, 11, 18, DARK_GREY)
    p.C(50, 36, 9, INK)
    p.C(45, 33, 3.5, RED)
    p.C(55, 33, 3.5, RED)
    for side in (-1, 1):
        for y in (52, 60, 68):
            p.K(50 + side * 9, y, 50 + side * 20, y + 6, 1.2, INK)


def icon_butterfly(p):
    p.E(32, 36, 18, 22, ORANGE, angle=-20)
    p.E(68, 36, 18, 22, ORANGE, angle=20)
    p.E(35, 66, 13, 15, PURPLE, angle=20)
    p.E(65, 66, 13, 15, PURPLE, angle=-20)
    for cx, cy, r in ((30, 32, 6), (70, 32, 6), (36, 66, 4.5), (64, 66, 4.5)):
        p.C(cx, cy, r, YELLOW)
    p.E(50, 52, 5, 26, INK)
    p.K(48, 28, 40, 12, 1.2, INK)
    p.K(52, 28, 60, 12, 1.2, INK)
    p.C(40, 12, 2.4, INK)
    p.C(60, 12, 2.4, INK)


def icon_key(p):
    p.paint(subtract(p.circle(28, 50, 18), p.circle(28, 50, 7)), GOLD)
    p.B(40, 45, 88, 55, GOLD, r=2)
    p.B(70, 55, 77, 66, GOLD, r=1)
    p.B(80, 55, 86, 63, GOLD, r=1)
    p.A(28, 50, 13, 2.2, 200, 250, rgb('FFFFFF', 0.5))


def icon_hole(p):
    p.E(50, 66, 40, 16, rgb('8B5A36'))
    p.E(50, 64, 32, 11, INK)


def icon_keyhole(p):
    ground_shadow(p, 50, 90, 30)
    p.B(24, 10, 76, 88, GOLD, r=10)
    p.B(28, 14, 72, 84, YELLOW, r=8)
    p.paint(union(p.circle(50, 42, 9), p.polygon([(44, 46), (56, 46), (60, 70), (40, 70)])),
            INK)
    for cy in (20, 78):
        p.C(50, cy, 2.4, GOLD)


def icon_pan(p):
    ground_shadow(p, 42, 80, 34)
    p.K(70, 56, 94, 40, 4, DARK_BROWN)
    p.E(42, 58, 34, 22, DARK_GREY)
    p.E(42, 55, 30, 17, rgb('4A4E5C'))
    p.E(34, 50, 8, 3, rgb('FFFFFF', 0.25), angle=-10)


def icon_pancakes(p):
    ground_shadow(p, 50, 86, 40)
    p.E(50, 80, 40, 7, rgb('D6E2F2'))
    for k in range(4):
        y = 72 - k * 9
        p.E(50, y, 32, 8, rgb('E8A85A'))
        p.E(50, y - 2, 31, 6.5, rgb('F6CB86'))
    p.paint(union(p.ellipse(50, 43, 24, 5.5), p.capsule(30, 44, 28, 56, 3),
                  p.capsule(64, 45, 66, 54, 3)), rgb('B5651D'))
    p.B(43, 34, 57, 42, rgb('FFE79A'), r=2)


def icon_envelope(p):
    ground_shadow(p, 50, 82, 38)
    p.B(12, 26, 88, 78, WHITE, r=4)
    p.P([(12, 30), (50, 58), (88, 30), (88, 26), (12, 26)], rgb('E4E6EE'))
    p.K(14, 30, 50, 56, 1, GREY)
    p.K(86, 30, 50, 56, 1, GREY)
    p.B(68, 32, 82, 48, RED, r=1)


def question_badge(canvas):
    pen = Pen(canvas)
    pen.C(82, 18, 11, YELLOW)
    pen.A(82, 15, 4.6, 2.8, 180, 45, INK)
    pen.K(85.2, 18.3, 82, 21, 1.4, INK)
    pen.C(82, 26, 1.7, INK)


def plus_sign(pen):
    pen.B(47, 43, 53, 57, INK, r=1.5)
    pen.B(43, 47, 57, 53, INK, r=1.5)


# ---------------------------------------------------------------- pictures


def riddle(icon):
    def shadow(canvas):
        tile(canvas, 'riddle')
        icon(Pen(canvas, flat=SILHOUETTE).at(48, 54, 78))
        question_badge(canvas)

    def answer(canvas):
        tile(canvas, 'riddle')
        icon(Pen(canvas).at(48, 54, 78))
    return shadow, answer


def missing(draw_without, draw_with):
    def without(canvas):
        tile(canvas, 'missing')
        draw_without(Pen(canvas).at(50, 52, 84))

    def whole(canvas):
        tile(canvas, 'missing')
        draw_with(Pen(canvas).at(50, 52, 84))
    return without, whole


def grid(common, odd, size, odd_cell):
    cells = size * size
    step = 84.0 / size

    def centre(k):
        return 8 + step * (k % size + 0.5), 8 + step * (k // size + 0.5)

    def plain(canvas):
        tile(canvas, 'find')
        pen = Pen(canvas)
        for k in range(cells):
            cx, cy = centre(k)
            (odd if k == odd_cell else common)(pen.at(cx, cy, step * 0.92))

    def found(canvas):
        plain(canvas)
        cx, cy = centre(odd_cell)
        Pen(canvas).A(cx, cy, step * 0.5, 2.2, 0, 360, RED)
    return plain, found


def picture_sum(first, second, whole_icon):
    def parts(canvas):
        tile(canvas, 'sum')
        pen = Pen(canvas)
        first(pen.at(24, 50, 40))
        plus_sign(pen)
        second(pen.at(76, 50, 40))

    def whole(canvas):
        tile(canvas, 'sum')
        whole_icon(Pen(canvas).at(50, 52, 84))
    return parts, whole


def hint(icon):
    def draw(canvas):
        tile(canvas, 'hint')
        icon(Pen(canvas).at(50, 52, 80))
    return draw


PICTURES = {}


def add(prefix, pair, suffix):
    PICTURES[prefix] = pair[0]
    PICTURES[prefix + suffix] = pair[1]


for name, icon in (('clock', icon_clock), ('egg', icon_egg), ('candle', icon_candle),
                   ('umbrella', icon_umbrella), ('sponge', icon_sponge), ('piano', icon_piano),
                   ('bottle', icon_bottle), ('stamp', icon_stamp)):
    shadow, answer = riddle(icon)
    PICTURES['riddle_' + name + '_shadow'] = shadow
    PICTURES['riddle_' + name] = answer

add('missing_house', missing(lambda p: icon_house(p, door=False), icon_house), '_whole')
add('missing_cup', missing(lambda p: icon_cup(p, handle=False), icon_cup), '_whole')
add('missing_bicycle', missing(lambda p: icon_bicycle(p, front=False), icon_bicycle), '_whole')
add('missing_face', missing(lambda p: icon_face(p, nose=False), icon_face), '_whole')
add('missing_table', missing(lambda p: icon_table(p, legs=3), icon_table), '_whole')
add('missing_teapot', missing(lambda p: icon_teapot(p, spout=False), icon_teapot), '_whole')
add('missing_clock', missing(lambda p: icon_clock(p, hands=False), icon_clock), '_whole')
add('missing_ladder', missing(lambda p: icon_ladder(p, missing=3), icon_ladder), '_whole')

add('find_pear', grid(icon_apple, icon_pear, 3, 5), '_found')
add('find_heart', grid(icon_star, icon_heart, 3, 7), '_found')
add('find_sheep', grid(icon_cloud, icon_sheep, 3, 2),
    '_found')
add('find_fish', grid(icon_leaf, lambda p: icon_fish(p, GREEN), 3, 4), '_found')
add('find_mushroom', grid(lambda p: icon_umbrella(p, RED), icon_mushroom, 3, 6), '_found')
add('find_banana', grid(icon_moon, icon_banana, 4, 9), '_found')
add('find_strawberry', grid(icon_heart, icon_strawberry, 4, 6), '_found')
add('find_pumpkin', grid(icon_orange, icon_pumpkin, 4, 13), '_found')

add('sum_sunflower', picture_sum(icon_sun, icon_flower, icon_sunflower), '_whole')
add('sum_starfish', picture_sum(icon_star, icon_fish, icon_starfish), '_whole')
add('sum_rainbow', picture_sum(icon_raincloud, icon_bow, icon_rainbow), '_whole')
add('sum_snowman', picture_sum(icon_snowflake, icon_man, icon_snowman), '_whole')
add('sum_cupcake', picture_sum(icon_cup, icon_cake, icon_cupcake), '_whole')
add('sum_butterfly', picture_sum(icon_butter, icon_fly, icon_butterfly), '_whole')
add('sum_keyhole', picture_sum(icon_key, icon_hole, icon_keyhole), '_whole')
add('sum_pancake', picture_sum(icon_pan, icon_cake, icon_pancakes), '_whole')

PICTURES['hint_pan'] = hint(icon_pan)
PICTURES['hint_raincloud'] = hint(icon_raincloud)
PICTURES['hint_envelope'] = hint(icon_envelope)


def main(folder, names):
    for name in names or sorted(PICTURES):
        canvas = Canvas(SIZE, SIZE)
        PICTURES[name](canvas)
        write_png(folder, name + '.png', canvas.png())
        print(name + '.png')


if __name__ == '__main__':
    out, names = output_folder(sys.argv[1:], HERE)
    unknown = [n for n in names if n not in PICTURES]
    if unknown:
        sys.exit('unknown pictures: ' + ', '.join(unknown))
    main(out, names)
