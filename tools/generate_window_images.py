#!/usr/bin/env python3
"""Draws the main window's images into styles/img/: the header banner banner2.png and the icons
Help, Idea, Community, Settings, Delete, Save and AI.

Everything is drawn from signed distance functions: each shape tells how far a pixel centre lies
outside it, and a pixel is covered by clamp(0.5 - distance, 0, 1), which antialiases every edge
without supersampling. The wordmark is a monoline alphabet of strokes and arcs drawn here, so the
banner needs no font. Only the standard library is used; the output is deterministic.

The icons are drawn large (96 x 96) and scaled down by the window. Their colours read on the light
and on the dark theme alike (at least 3:1 against both header backgrounds); the save icon is white
because it sits on the filled accent button.

Usage: tools/generate_window_images.py [output folder, default styles/img]
"""

import math
import os
import struct
import sys
import zlib

# --- PNG output -------------------------------------------------------------------------------


def write_png(path, width, height, rgba_rows):
    """Writes 8-bit RGBA rows (lists of bytes) as a PNG file."""
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- Shapes: signed distance in pixels, negative inside --------------------------------------


class Shape:
    def bbox(self):
        raise NotImplementedError

    def distance(self, x, y):
        raise NotImplementedError


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)

    def distance(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r


class Stroke(Shape):
    """A straight stroke with round caps, half_width on each side of the segment."""

    def __init__(self, ax, ay, bx, by, half_width):
        self.a, self.b, self.w = (ax, ay), (bx, by), half_width

    def bbox(self):
        (ax, ay), (bx, by), w = self.a, self.b, self.w
        return (min(ax, bx) - w, min(ay, by) - w, max(ax, bx) + w, max(ay, by) + w)

    def distance(self, x, y):
        (ax, ay), (bx, by) = self.a, self.b
        px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
        length2 = ex * ex + ey * ey
        h = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * ex + py * ey) / length2))
        return math.hypot(px - ex * h, py - ey * h) - self.w


class Arc(Shape):
    """A circular stroke with round caps from angle start to end in degrees, counter-clockwise as
    seen on screen (0 points right, 90 points up)."""

    def __init__(self, cx, cy, r, start, end, half_width):
        self.cx, self.cy, self.r, self.w = cx, cy, r, half_width
        self.start, self.sweep = start % 360.0, end - start
        self.ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a in (start, end)]

    def bbox(self):
        e = self.r + self.w
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)

    def distance(self, x, y):
        angle = math.degrees(math.atan2(self.cy - y, x - self.cx))
        if (angle - self.start) % 360.0 <= self.sweep:
            return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.w
        return min(math.hypot(x - ex, y - ey) for ex, ey in self.ends) - self.w


class Box(Shape):
    """A rectangle with rounded corners, centred at (cx, cy), turned by angle degrees."""

    def __init__(self, cx, cy, half_w, half_h, radius=0.0, angle=0.0):
        self.cx, self.cy, self.hw, self.hh, self.r = cx, cy, half_w, half_h, radius
        self.cos, self.sin = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def bbox(self):
        e = math.hypot(self.hw, self.hh)
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)

    def distance(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        lx, ly = dx * self.cos + dy * self.sin, -dx * self.sin + dy * self.cos
        qx, qy = abs(lx) - (self.hw - self.r), abs(ly) - (self.hh - self.r)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r


class Polygon(Shape):
    def __init__(self, points):
        self.points = points

    def bbox(self):
        xs, ys = [p[0] for p in self.points], [p[1] for p in self.points]
        return (min(xs), min(ys), max(xs), max(ys))

    def distance(self, x, y):
        pts = self.points
        best, sign = float("inf"), 1.0
        j = len(pts) - 1
        for i in range(len(pts)):
            (vx, vy), (ux, uy) = pts[i], pts[j]
            ex, ey, wx, wy = ux - vx, uy - vy, x - vx, y - vy
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, (wx - ex * h) ** 2 + (wy - ey * h) ** 2)
            crossing = (y >= vy, y < uy, ex * wy > ey * wx)
            if all(crossing) or not any(crossing):
                sign = -sign
            j = i
        return sign * math.sqrt(best)


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes

    def bbox(self):
        boxes = [s.bbox() for s in self.shapes]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))

    def distance(self, x, y):
        return min(s.distance(x, y) for s in self.shapes)


class Minus(Shape):
    def __init__(self, shape, hole):
        self.shape, self.hole = shape, hole

    def bbox(self):
        return self.shape.bbox()

    def distance(self, x, y):
        return max(self.shape.distance(x, y), -self.hole.distance(x, y))


class Outline(Shape):
    """The border of a shape, half_width on each side of its edge."""

    def __init__(self, shape, half_width):
        self.shape, self.w = shape, half_width

    def bbox(self):
        x0, y0, x1, y1 = self.shape.bbox()
        return (x0 - self.w, y0 - self.w, x1 + self.w, y1 + self.w)

    def distance(self, x, y):
        return abs(self.shape.distance(x, y)) - self.w


# --- Canvas --------------------------------------------------------------------------------------


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def linear_gradient(x0, y0, c0, x1, y1, c1):
    """A paint that runs from colour c0 at (x0, y0) to c1 at (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def paint(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return tuple(a + (b - a) * t for a, b in zip(c0, c1))

    return paint


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]  # premultiplied

    def fill(self, shape, paint):
        """Composites the shape over the canvas in a colour or a paint function of (x, y)."""
        x0, y0, x1, y1 = shape.bbox()
        for py in range(max(0, int(y0) - 2), min(self.height, int(math.ceil(y1)) + 2)):
            for px in range(max(0, int(x0) - 2), min(self.width, int(math.ceil(x1)) + 2)):
                x, y = px + 0.5, py + 0.5
                cover = max(0.0, min(1.0, 0.5 - shape.distance(x, y)))
                if cover <= 0.0:
                    continue
                r, g, b, a = paint(x, y) if callable(paint) else paint
                a *= cover
                dst = self.pixels[py * self.width + px]
                keep = 1.0 - a
                dst[0], dst[1], dst[2], dst[3] = r * a + dst[0] * keep, g * a + dst[1] * keep, b * a + dst[2] * keep, a + dst[3] * keep

    def rows(self):
        for py in range(self.height):
            row = []
            for px in range(self.width):
                r, g, b, a = self.pixels[py * self.width + px]
                if a <= 0.0:
                    row += (0, 0, 0, 0)
                else:
                    row += (round(min(1.0, r / a) * 255), round(min(1.0, g / a) * 255), round(min(1.0, b / a) * 255), round(a * 255))
            yield row

    def save(self, path):
        write_png(path, self.width, self.height, self.rows())


# --- Icons (96 x 96, strokes 7 px wide) --------------------------------------------------------

ICON = 96
LINE = 3.5  # half the stroke width
VIOLET = hex_colour("#7A6CF0")  # header icons: 3:1 or more on white and on the dark header
RED = hex_colour("#E5484D")
WHITE = hex_colour("#FFFFFF")


def icon_help():
    c = Canvas(ICON, ICON)
    c.fill(Arc(48, 48, 38, 0, 360, LINE), VIOLET)
    question = Union(Arc(48, 37, 12, -90, 160, LINE), Stroke(48, 49, 48, 56, LINE))
    c.fill(question, VIOLET)
    c.fill(Circle(48, 69, 4.6), VIOLET)
    return c


def icon_idea():
    c = Canvas(ICON, ICON)
    bulb = Union(
        Arc(48, 42, 24, -50, 230, LINE),
        Stroke(32.6, 60.4, 36, 68, LINE),
        Stroke(63.4, 60.4, 60, 68, LINE),
        Stroke(36, 68, 60, 68, LINE),
        Stroke(39, 78, 57, 78, LINE),
        Stroke(43, 87, 53, 87, LINE),
    )
    c.fill(bulb, VIOLET)
    c.fill(Arc(48, 42, 12, 100, 170, LINE * 0.8), VIOLET)  # the glint inside the glass
    for angle in (30, 90, 150):
        a = math.radians(angle)
        c.fill(Stroke(48 + 31 * math.cos(a), 42 - 31 * math.sin(a), 48 + 38 * math.cos(a), 42 - 38 * math.sin(a), LINE * 0.8), VIOLET)
    return c


def icon_community():
    c = Canvas(ICON, ICON)
    # The person behind stands to the right and is cut away where the front person stands.
    front = Union(Circle(38, 36, 14.5 + LINE), Box(38, 76, 30 + LINE, 22 + LINE, 20))
    behind = Union(Arc(64, 32, 11, 0, 360, LINE), Arc(64, 72, 21, 10, 90, LINE))
    c.fill(Minus(behind, front), VIOLET)
    c.fill(Arc(38, 36, 14.5, 0, 360, LINE), VIOLET)
    c.fill(Arc(38, 82, 25, 0, 180, LINE), VIOLET)
    c.fill(Stroke(13, 82, 63, 82, LINE), VIOLET)
    return c


def icon_settings():
    c = Canvas(ICON, ICON)
    teeth = [Box(48, 48, 7.5, 38, 3.5, angle) for angle in range(0, 180, 45)]
    gear = Minus(Union(Circle(48, 48, 30), *teeth), Circle(48, 48, 23))
    c.fill(gear, VIOLET)
    c.fill(Arc(48, 48, 10, 0, 360, LINE), VIOLET)
    return c


def icon_delete(colour=RED):
    c = Canvas(ICON, ICON)
    can = Union(
        Stroke(16, 26, 80, 26, LINE),
        Arc(48, 20, 9, 0, 180, LINE),
        Stroke(39, 20, 39, 26, LINE),
        Stroke(57, 20, 57, 26, LINE),
        Stroke(24, 34, 28, 82, LINE),
        Stroke(72, 34, 68, 82, LINE),
        Stroke(28, 82, 68, 82, LINE),
        Stroke(40, 42, 41, 72, LINE),
        Stroke(56, 42, 55, 72, LINE),
    )
    c.fill(can, colour)
    return c


def icon_save():
    c = Canvas(ICON, ICON)
    body = Polygon([(14, 14), (66, 14), (82, 30), (82, 82), (14, 82)])
    c.fill(Outline(body, LINE), WHITE)
    c.fill(Box(44, 27, 15, 9, 2), WHITE)  # the shutter
    c.fill(Outline(Box(48, 64, 21, 11, 3), LINE), WHITE)  # the label
    return c


def sparkle(cx, cy, r):
    """A four-pointed star whose sides curve in towards the centre."""
    points = []
    for k in range(96):
        t = 2 * math.pi * k / 96
        c, s = math.cos(t), math.sin(t)
        points.append((cx + r * math.copysign(abs(c) ** 3.4, c), cy + r * math.copysign(abs(s) ** 3.4, s)))
    return Polygon(points)


def icon_ai():
    c = Canvas(ICON, ICON)
    paint = linear_gradient(10, 10, hex_colour("#8B7CFF"), 86, 86, hex_colour("#D85AD8"))
    c.fill(sparkle(40, 55, 36), paint)
    c.fill(sparkle(74, 21, 16), paint)
    return c


# --- Banner: mark and wordmark, drawn at twice the header's 62 px -------------------------------

BANNER_H = 124
MARK = 104
WORD_LINE = 5.2  # half the stroke width of the wordmark
CAP, XH, DESC = 54.0, 38.0, 15.0
WORD_COLOUR = hex_colour("#6D5DF5")  # 4.6:1 on the light header, 3.6:1 on the dark one (large text)


class Pen:
    """Writes monoline letters: x runs right from the letter's left edge, y runs up from the
    baseline; the canvas gets them on baseline `base`."""

    def __init__(self, base, x):
        self.base, self.x, self.parts = base, x, []

    def p(self, x, y):
        return (self.x + x, self.base - y)

    def line(self, x0, y0, x1, y1):
        (ax, ay), (bx, by) = self.p(x0, y0), self.p(x1, y1)
        self.parts.append(Stroke(ax, ay, bx, by, WORD_LINE))

    def arc(self, cx, cy, r, start, end):
        x, y = self.p(cx, cy)
        self.parts.append(Arc(x, y, r, start, end, WORD_LINE))

    def dot(self, x, y, r):
        cx, cy = self.p(x, y)
        self.parts.append(Circle(cx, cy, r))

    def advance(self, width, gap=13.0):
        self.x += width + gap


def letter_s(pen, height):
    """An S of two stacked bowls; height is the letter's full height."""
    r = height / 4
    w = r * 2.1
    pen.arc(w / 2, height - r, r, 25, 270)
    pen.arc(w / 2, r, r, -155, 90)
    pen.advance(w)


def write_word(pen, text):
    for ch in text:
        if ch == "Z":
            w = CAP * 0.66
            pen.line(0, CAP, w, CAP)
            pen.line(w, CAP, 0, 0)
            pen.line(0, 0, w, 0)
            pen.advance(w)
        elif ch == "S":
            letter_s(pen, CAP)
        elif ch == "s":
            letter_s(pen, XH)
        elif ch == "u":
            r = XH * 0.46
            pen.line(0, XH, 0, r)
            pen.arc(r, r, r, 180, 360)
            pen.line(2 * r, XH, 2 * r, 0)
            pen.advance(2 * r)
        elif ch == "n":
            r = XH * 0.46
            pen.line(0, XH, 0, 0)
            pen.arc(r, XH - r, r, 0, 180)
            pen.line(2 * r, XH - r, 2 * r, 0)
            pen.advance(2 * r)
        elif ch in "bp":
            r = XH / 2
            if ch == "b":
                pen.line(0, CAP, 0, 0)
            else:
                pen.line(0, XH, 0, -DESC)
            pen.arc(r, r, r, 0, 360)
            pen.advance(2 * r)
        elif ch == "i":
            pen.line(0, XH, 0, 0)
            pen.dot(0, XH + 13, WORD_LINE * 1.25)
            pen.advance(0)
        elif ch == "e":
            r = XH / 2
            pen.line(0, r, 2 * r, r)
            pen.arc(r, r, r, 0, 315)
            pen.advance(2 * r)
        elif ch == "t":
            r = XH * 0.36
            pen.line(0, CAP * 0.9, 0, r)
            pen.arc(r, r, r, 180, 290)
            pen.line(-r * 0.8, XH, r * 1.3, XH)
            pen.advance(r * 1.3, 10.0)
        elif ch == " ":
            pen.advance(6.0)
        else:
            raise ValueError("no letter for " + ch)


def wordmark_width(text):
    pen = Pen(0, 0)
    write_word(pen, text)
    return pen.x


def banner():
    word = "Zub Snippets"
    left = 8
    word_x = left + MARK + 26 + WORD_LINE
    width = int(math.ceil(word_x + wordmark_width(word) - 13 + WORD_LINE + 8))
    c = Canvas(width, BANNER_H)
    top = (BANNER_H - MARK) / 2
    mid = top + MARK / 2
    badge = linear_gradient(left, top, hex_colour("#8B7CFF"), left + MARK, top + MARK, hex_colour("#5B4FD6"))
    c.fill(Box(left + MARK / 2, mid, MARK / 2, MARK / 2, 28), badge)
    # The mark: a plus that opens a snippet, three lines of text beside and under it.
    w = 6.5
    c.fill(Union(Stroke(left + 33, mid - 28, left + 33, mid - 2, w), Stroke(left + 20, mid - 15, left + 46, mid - 15, w)), WHITE)
    lines = Union(
        Stroke(left + 58, mid - 15, left + 82, mid - 15, w),
        Stroke(left + 22, mid + 13, left + 82, mid + 13, w),
        Stroke(left + 22, mid + 32, left + 64, mid + 32, w),
    )
    c.fill(lines, hex_colour("#FFFFFF", 0.82))
    pen = Pen(mid + CAP / 2, word_x)
    write_word(pen, word)
    c.fill(Union(*pen.parts), WORD_COLOUR)
    return c


IMAGES = {
    "banner2.png": banner,
    "Help.png": icon_help,
    "Idea.png": icon_idea,
    "Community.png": icon_community,
    "Settings.png": icon_settings,
    "Delete.png": icon_delete,
    "Save.png": icon_save,
    "AI.png": icon_ai,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "styles", "img")
    os.makedirs(out, exist_ok=True)
    for name, draw in IMAGES.items():
        draw().save(os.path.join(out, name))
        print("wrote", os.path.join(out, name))


if __name__ == "__main__":
    main()
