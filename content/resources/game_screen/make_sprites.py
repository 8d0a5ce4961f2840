#!/usr/bin/env python3
"""Draws the game screen's sprites and icons as PNG files next to this script.

Run from anywhere: python3 content/resources/game_screen/make_sprites.py [--out FOLDER] [name ...]
With names, only those sprites are drawn again; with --out they go to that folder instead of
beside this script. Every sprite is a list of flat shapes described by signed distance
functions, filled with anti-aliased edges (and a soft edge for shadows and glows), with the
drawing kit of content/drawing.py.

Sprites that carry a colour of the palette come in a light and a dark file ("card_light.png",
"card_dark.png"); white sprites are masks that the screens tint. Nine-slice sprites keep their
corners inside the borders listed in SLICES (left, top, right, bottom, in pixels), which the game
reads from the same table in its code.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
from drawing import (Canvas, arc, box, capsule, circle, output_folder, polygon, rgb,  # noqa: E402
                     ring, rotate, subtract, union, write_png)

HERE = os.path.dirname(os.path.abspath(__file__))


# The palette of the look: one colour per role and look.
PALETTE = {
    'light': {
        'card': rgb('FFFFFF'),
        'shadow': rgb('D9D3C7'),
        'ink': rgb('1F2430'),
        'muted': rgb('6B7280'),
        'accent': rgb('1C73FF'),
        'success': rgb('2FA866'),
        'wrong': rgb('E13939'),
        'booster': rgb('F5A623'),
    },
    'dark': {
        'card': rgb('232938'),
        'shadow': rgb('0C0E14'),
        'ink': rgb('E8EAF0'),
        'muted': rgb('9AA3B2'),
        'accent': rgb('4C8DFF'),
        'success': rgb('45C27F'),
        'wrong': rgb('FF5C5C'),
        'booster': rgb('F5B443'),
    },
}

WHITE = rgb('FFFFFF')
BULB = rgb('FFD54A')
BULB_GLOW = rgb('FFF1B8')
SKIN = rgb('F6C9A0')

# ---------------------------------------------------------------- nine-slice sprites
# A card or key is its face with a shadow 6 pixels below it: the face fills the sprite's width
# and its top, the shadow shows only under the face's lower edge.

SHADOW_DROP = 6


def raised(width, height, radius, face, shadow):
    def draw():
        c = Canvas(width, height)
        face_bottom = height - SHADOW_DROP
        c.fill(box(0.5, SHADOW_DROP + 0.5, width - 0.5, height - 0.5, radius), shadow, soft=3.0)
        c.fill(box(0, 0, width, face_bottom, radius), face)
        return c
    return draw


def pill(width, height):
    def draw():
        c = Canvas(width, height)
        r = height / 2.0
        c.fill(capsule(r, r, width - r, r, r), WHITE)
        return c
    return draw


def glow(size, radius, width):
    def draw():
        c = Canvas(size, size)
        inset = 12
        outline = box(inset, inset, size - inset, size - inset, radius)
        c.fill(ring(outline, width + 10), rgb('FFFFFF', 0.35), soft=10.0)
        c.fill(ring(outline, width), WHITE)
        return c
    return draw


def wave_ring(size, width):
    def draw():
        c = Canvas(size, size)
        h = size / 2.0
        c.fill(ring(circle(h, h, h - width), width), WHITE)
        return c
    return draw


def dot(size):
    def draw():
        c = Canvas(size, size)
        h = size / 2.0
        c.fill(circle(h, h, h - 1), WHITE)
        return c
    return draw


# Borders of the nine-slice sprites: left, top, right, bottom in pixels.
SLICES = {
    'card': (40, 40, 40, 46),
    'key': (24, 24, 24, 30),
    'pill': (50, 48, 50, 48),
    'glow': (44, 44, 44, 44),
}

# ---------------------------------------------------------------- icons
# Icons are 128x128; each draws in a 100x100 frame scaled onto the canvas.

ICON = 128


def frame(c):
    s = ICON / 100.0
    return lambda v: v * s


def icon_gear(colour):
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        teeth = [rotate(box(u(43), u(6), u(57), u(24), u(3)), u(50), u(50), k * 45)
                 for k in range(8)]
        body = union(circle(u(50), u(50), u(32)), *teeth)
        c.fill(subtract(body, circle(u(50), u(50), u(13))), colour)
        return c
    return draw


def icon_back(colour):
    """Backspace: a key outline pointing left with a cross in it."""
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        outline = polygon([(u(8), u(50)), (u(32), u(22)), (u(90), u(22)), (u(90), u(78)),
                           (u(32), u(78))])
        c.fill(ring(outline, u(7)), colour)
        c.fill(capsule(u(47), u(38), u(71), u(62), u(4)), colour)
        c.fill(capsule(u(71), u(38), u(47), u(62), u(4)), colour)
        return c
    return draw


def icon_skip(colour):
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        c.fill(polygon([(u(14), u(22)), (u(50), u(50)), (u(14), u(78))]), colour)
        c.fill(polygon([(u(48), u(22)), (u(84), u(50)), (u(48), u(78))]), colour)
        c.fill(box(u(82), u(22), u(92), u(78), u(3)), colour)
        return c
    return draw


def icon_send(colour):
    """An arrow pointing right."""
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        c.fill(capsule(u(18), u(50), u(76), u(50), u(6)), colour)
        c.fill(capsule(u(52), u(24), u(80), u(50), u(6)), colour)
        c.fill(capsule(u(52), u(76), u(80), u(50), u(6)), colour)
        return c
    return draw


def icon_revert(colour):
    """A curved arrow that comes back round to the left and points down."""
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        c.fill(arc(u(56), u(54), u(28), u(11), 180, 70), colour)
        c.fill(polygon([(u(12), u(46)), (u(44), u(46)), (u(28), u(70))]), colour)
        return c
    return draw


def icon_checkmark(colour):
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        c.fill(capsule(u(16), u(52), u(40), u(76), u(8)), colour)
        c.fill(capsule(u(40), u(76), u(86), u(26), u(8)), colour)
        return c
    return draw


def icon_arrow(colour, pointing):
    """A thick arrow for the hint arrows, pointing left or right."""
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        points = [(92, 50), (52, 88), (52, 64), (8, 64), (8, 36), (52, 36), (52, 12)]
        if pointing == 'left':
            points = [(100 - x, y) for x, y in points]
        c.fill(polygon([(u(x), u(y)) for x, y in points]), colour)
        return c
    return draw


def icon_chevron(colour):
    """A chevron pointing left: the settings pages' way back."""
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        c.fill(capsule(u(62), u(18), u(32), u(50), u(8)), colour)
        c.fill(capsule(u(32), u(50), u(62), u(82), u(8)), colour)
        return c
    return draw


def icon_moon(colour):
    """A crescent moon: the dark-mode switch."""
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        c.fill(subtract(circle(u(48), u(52), u(36)), circle(u(66), u(38), u(30))), colour)
        return c
    return draw


def rays(size, count):
    """The win screen's burst: wedges from the centre that fade towards the edge."""
    def draw():
        c = Canvas(size, size)
        h = size / 2.0
        half_width = math.pi / count / 2.0
        for k in range(count):
            a = 2.0 * math.pi * k / count
            points = [(h, h)]
            for side in (-1, 1):
                t = a + side * half_width
                points.append((h + h * math.cos(t), h + h * math.sin(t)))
            wedge = polygon([points[0], points[1], points[2]])
            c.fill(subtract(wedge, circle(h, h, h * 0.12)), rgb('FFFFFF', 0.9))
        # The wedges fade out towards the rim.
        for i in range(size * size):
            x, y = i % size + 0.5, i // size + 0.5
            fade = max(0.0, 1.0 - (math.hypot(x - h, y - h) / h) ** 2)
            c.r[i] *= fade
            c.g[i] *= fade
            c.b[i] *= fade
            c.a[i] *= fade
        return c
    return draw


def tangent_point(px, py, cx, cy, r, side):
    """Where a line from (px, py) touches the circle, on the left (-1) or right (+1) side."""
    dx, dy = cx - px, cy - py
    d = math.hypot(dx, dy)
    a = math.atan2(dy, dx) + side * math.asin(r / d)
    t = math.sqrt(d * d - r * r)
    return px + t * math.cos(a), py + t * math.sin(a)


def icon_heart(look):
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        red = PALETTE[look]['wrong']
        tip = (u(50), u(88))
        left = tangent_point(tip[0], tip[1], u(31), u(38), u(21), -1)
        right = tangent_point(tip[0], tip[1], u(69), u(38), u(21), +1)
        heart = union(circle(u(31), u(38), u(21)), circle(u(69), u(38), u(21)),
                      polygon([left, tip, right, (u(50), u(34))]))
        c.fill(heart, red)
        c.fill(circle(u(28), u(32), u(7)), rgb('FFFFFF', 0.45))
        return c
    return draw


def icon_video(look):
    """The rewarded-ad badge: a camera on a round badge of the booster colour."""
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        c.fill(circle(u(50), u(50), u(48)), PALETTE[look]['booster'])
        c.fill(box(u(20), u(34), u(62), u(66), u(7)), WHITE)
        c.fill(polygon([(u(64), u(50)), (u(82), u(36)), (u(82), u(64))]), WHITE)
        return c
    return draw


def icon_bulb(look):
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        ink = PALETTE[look]['ink']
        c.fill(circle(u(50), u(40), u(34)), BULB_GLOW)
        c.fill(union(circle(u(50), u(40), u(25)),
                     polygon([(u(33), u(55)), (u(67), u(55)), (u(61), u(70)), (u(39), u(70))])),
               BULB)
        c.fill(box(u(38), u(72), u(62), u(80), u(3)), ink)
        c.fill(box(u(41), u(82), u(59), u(90), u(3)), ink)
        c.fill(arc(u(50), u(40), u(14), u(5), 200, 260), rgb('FFFFFF', 0.8))
        return c
    return draw


def icon_hand(look):
    """A pointing hand, the finger up, as the tutorial shows it below a key."""
    def draw():
        c = Canvas(ICON, ICON)
        u = frame(c)
        ink = PALETTE[look]['ink']
        finger = capsule(u(44), u(14), u(44), u(56), u(9))
        palm = box(u(30), u(46), u(78), u(90), u(14))
        knuckles = union(capsule(u(58), u(48), u(58), u(58), u(8)),
                         capsule(u(70), u(52), u(70), u(62), u(7.5)))
        thumb = capsule(u(24), u(62), u(34), u(74), u(8))
        hand = union(finger, palm, knuckles, thumb)
        c.fill(ring(hand, u(6)), ink)
        c.fill(hand, SKIN)
        return c
    return draw


# ---------------------------------------------------------------- the list

SPRITES = {}
for look in ('light', 'dark'):
    colours = PALETTE[look]
    SPRITES['card_' + look] = raised(112, 112 + SHADOW_DROP, 36, colours['card'], colours['shadow'])
    SPRITES['key_' + look] = raised(64, 64 + SHADOW_DROP, 20, colours['card'], colours['shadow'])
    SPRITES['heart_' + look] = icon_heart(look)
    SPRITES['video_' + look] = icon_video(look)
    SPRITES['bulb_' + look] = icon_bulb(look)
    SPRITES['hand_' + look] = icon_hand(look)

SPRITES['pill'] = pill(112, 96)
SPRITES['glow'] = glow(112, 28, 6)
SPRITES['ring'] = wave_ring(128, 6)
SPRITES['dot'] = dot(64)
SPRITES['gear'] = icon_gear(WHITE)
SPRITES['back'] = icon_back(WHITE)
SPRITES['skip'] = icon_skip(WHITE)
SPRITES['send'] = icon_send(WHITE)
SPRITES['revert'] = icon_revert(WHITE)
SPRITES['checkmark'] = icon_checkmark(WHITE)
SPRITES['arrow_left'] = icon_arrow(WHITE, 'left')
SPRITES['arrow_right'] = icon_arrow(WHITE, 'right')
SPRITES['chevron'] = icon_chevron(WHITE)
SPRITES['moon'] = icon_moon(WHITE)
SPRITES['rays'] = rays(512, 16)


def main(folder, names):
    for name in names or sorted(SPRITES):
        canvas = SPRITES[name]()
        write_png(folder, name + '.png', canvas.png())
        print(name + '.png')


if __name__ == '__main__':
    out, names = output_folder(sys.argv[1:], HERE)
    unknown = [n for n in names if n not in SPRITES]
    if unknown:
        sys.exit('unknown sprites: ' + ', '.join(unknown))
    main(out, names)
