"""The drawing kit of the content scripts: colours, shapes as signed distance functions, canvases
and the PNG writer. Standard library only.

A shape is a pair (sdf, bbox): sdf(x, y) gives the signed distance in pixels from the point to
the shape's edge (negative inside, and never less than the distance to the box outside it), and
bbox = (x0, y0, x1, y1) bounds the inside. A canvas only visits the pixels near the box, so a box
may be larger than the shape but never smaller.

The scripts that use it: LevelPictures/make_pictures.py, resources/game_screen/make_sprites.py and
resources/splash/make_logos.py. Each takes --out FOLDER to write its files somewhere else than
beside itself; scripts/check_drawings draws all three into a temporary folder and compares the
files with the committed ones byte for byte.
"""

import math
import os
import struct
import zlib

# ---------------------------------------------------------------- colours


def rgb(hex_text, alpha=1.0):
    """A colour as (r, g, b, a) floats from 0 to 1, from its hexadecimal text."""
    hex_text = hex_text.lstrip('#')
    return (int(hex_text[0:2], 16) / 255.0, int(hex_text[2:4], 16) / 255.0,
            int(hex_text[4:6], 16) / 255.0, alpha)


# ---------------------------------------------------------------- shapes


def circle(cx, cy, r):
    def sdf(x, y):
        return math.hypot(x - cx, y - cy) - r
    return sdf, (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    irx, iry = 1.0 / rx, 1.0 / ry

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        px, py = dx * ca + dy * sa, -dx * sa + dy * ca
        k0 = math.hypot(px * irx, py * iry)
        if k0 < 1e-9:
            return -min(rx, ry)
        k1 = math.hypot(px * irx * irx, py * iry * iry)
        return k0 * (k0 - 1.0) / k1
    m = max(rx, ry)
    return sdf, (cx - m, cy - m, cx + m, cy + m)


def box(x0, y0, x1, y1, r=0.0, angle=0.0):
    """A rectangle with corners rounded by r, turned by angle degrees about its centre."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = abs(x1 - x0) / 2.0 - r, abs(y1 - y0) / 2.0 - r
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        px, py = abs(dx * ca + dy * sa) - hx, abs(-dx * sa + dy * ca) - hy
        outside = math.hypot(max(px, 0.0), max(py, 0.0))
        return outside + min(max(px, py), 0.0) - r
    m = math.hypot(hx + r, hy + r)
    return sdf, (cx - m, cy - m, cx + m, cy + m)


def capsule(x0, y0, x1, y1, r):
    """A segment with round ends, r thick on each side."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - r
    return sdf, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r)


def polygon(points):
    pts = list(points)

    def sdf(x, y):
        best = float('inf')
        inside = False
        xj, yj = pts[-1]
        for xi, yi in pts:
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9)))
            d = (wx - ex * t) ** 2 + (wy - ey * t) ** 2
            if d < best:
                best = d
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            xj, yj = xi, yi
        d = math.sqrt(best)
        return -d if inside else d
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return sdf, (min(xs), min(ys), max(xs), max(ys))


def arc(cx, cy, r, width, a0, a1):
    """A stroke along a circle from angle a0 to a1 (degrees, clockwise on screen)."""
    hw = width / 2.0
    start, end = math.radians(a0), math.radians(a1)
    span = (end - start) % (2 * math.pi) or 2 * math.pi
    caps = [(cx + r * math.cos(start), cy + r * math.sin(start)),
            (cx + r * math.cos(end), cy + r * math.sin(end))]

    def sdf(x, y):
        a = (math.atan2(y - cy, x - cx) - start) % (2 * math.pi)
        if a <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - hw
        return min(math.hypot(x - px, y - py) for px, py in caps) - hw
    m = r + hw
    return sdf, (cx - m, cy - m, cx + m, cy + m)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


def strokes(segments, half_width):
    """Round-capped strokes along ((ax, ay), (bx, by)) segments, half_width thick on each
    side."""
    xs = [p[0] for s in segments for p in s]
    ys = [p[1] for s in segments for p in s]
    bounds = (min(xs) - half_width, min(ys) - half_width, max(xs) + half_width,
              max(ys) + half_width)

    def sdf(x, y):
        return min(segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in segments) - half_width
    return sdf, bounds


def ring(shape, width):
    """The band of the given width along the outline of a shape, centred on it."""
    fn, (x0, y0, x1, y1) = shape
    h = width / 2.0

    def sdf(x, y):
        return abs(fn(x, y)) - width / 2.0
    return sdf, (x0 - h, y0 - h, x1 + h, y1 + h)


def union(*shapes):
    fns = [s[0] for s in shapes]

    def sdf(x, y):
        return min(f(x, y) for f in fns)
    return sdf, (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
                 max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))


def subtract(shape, *holes):
    fa = shape[0]
    fns = [h[0] for h in holes]

    def sdf(x, y):
        return max(fa(x, y), max(-f(x, y) for f in fns))
    return sdf, shape[1]


def intersect(a, b):
    fa, fb = a[0], b[0]

    def sdf(x, y):
        return max(fa(x, y), fb(x, y))
    return sdf, (max(a[1][0], b[1][0]), max(a[1][1], b[1][1]),
                 min(a[1][2], b[1][2]), min(a[1][3], b[1][3]))


def rotate(shape, cx, cy, degrees):
    """The shape turned by degrees about (cx, cy)."""
    fn, (x0, y0, x1, y1) = shape
    ca, sa = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        return fn(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)
    # The box's corners carried the other way round, since the distance at (x, y) is read at the
    # point turned back.
    corners = [(cx + (px - cx) * ca - (py - cy) * sa, cy + (px - cx) * sa + (py - cy) * ca)
               for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
    xs = [p[0] for p in corners]
    ys = [p[1] for p in corners]
    return sdf, (min(xs), min(ys), max(xs), max(ys))


# ---------------------------------------------------------------- the PNG writer


def encode_png(width, height, raw):
    """An 8-bit RGBA PNG from its raw rows, each a filter byte (0) and width * 4 bytes."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def write_png(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data)


def output_folder(argv, default):
    """The folder after --out in the arguments (the rest are returned as they are), else the
    default."""
    rest = list(argv)
    if '--out' in rest:
        at = rest.index('--out')
        if at + 1 >= len(rest):
            raise SystemExit('--out needs a folder')
        folder = rest[at + 1]
        del rest[at:at + 2]
        os.makedirs(folder, exist_ok=True)
        return folder, rest
    return default, rest


# ---------------------------------------------------------------- canvases


class Canvas:
    """Premultiplied RGBA floats of a width x height picture, rows from the top, one list per
    channel. Shapes paint over what is there."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        n = width * height
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def fill(self, shape, colour, soft=1.0):
        """Paints the shape; its edge fades over `soft` pixels (1: plain anti-aliasing)."""
        sdf, (bx0, by0, bx1, by1) = shape
        cr, cg, cb, ca = colour
        half = soft / 2.0
        grow = int(math.ceil(half))
        x0, y0 = max(0, int(bx0) - grow), max(0, int(by0) - grow)
        x1, y1 = min(self.w, int(bx1) + 1 + grow), min(self.h, int(by1) + 1 + grow)
        r, g, b, a = self.r, self.g, self.b, self.a
        for y in range(y0, y1):
            row = y * self.w
            py = y + 0.5
            for x in range(x0, x1):
                d = sdf(x + 0.5, py)
                if d >= half:
                    continue
                cover = ca if d <= -half else ca * (half - d) / soft
                keep = 1.0 - cover
                i = row + x
                r[i] = cr * cover + r[i] * keep
                g[i] = cg * cover + g[i] * keep
                b[i] = cb * cover + b[i] * keep
                a[i] = cover + a[i] * keep

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for i in range(y * self.w, (y + 1) * self.w):
                alpha = self.a[i]
                if alpha <= 0.0:
                    raw += b'\x00\x00\x00\x00'
                    continue
                raw.append(min(255, int(self.r[i] / alpha * 255.0 + 0.5)))
                raw.append(min(255, int(self.g[i] / alpha * 255.0 + 0.5)))
                raw.append(min(255, int(self.b[i] / alpha * 255.0 + 0.5)))
                raw.append(min(255, int(alpha * 255.0 + 0.5)))
        return encode_png(self.w, self.h, raw)


class StraightCanvas:
    """Straight (not premultiplied) RGBA floats per pixel, each channel rounded to the nearest
    byte when written: the splash logos were drawn this way, and their files stay as they are."""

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

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                raw.extend(int(round(max(0.0, min(1.0, c)) * 255))
                           for c in self.pixels[y * self.width + x])
        return encode_png(self.width, self.height, raw)
