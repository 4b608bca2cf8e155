#!/usr/bin/env python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Draws the library's icons and writes them as XPM 3 source text.

The drawings live here, not in the generated files: change a picture in this script and run it again from any
directory (python3 tools/icons/make_icons.py); it rewrites, relative to the repository root,

  include/ZARN/IO/Qt_widget_xpm_icons.h   declarations of the general icons for host programs
  src/ZARNQt3/Qt_widget_xpm_icons.cpp     the general icons, exported
  src/ZARNQt3/Kinetic_<name>.xpm.h        one kinetic button image each
  src/ZARNQt3/Qt_help_window_icons_p.h    the help window's three toolbar images

With --check it writes nothing and exits 1, naming each file that differs from what the drawings give; the
test suite runs it so, so that a hand edit of a generated file, or a drawing changed without running the
script, is caught.

Only the standard library is used. Every image is drawn pixel by pixel on a grid of colour keys; the
kinetic symbols are drawn by area coverage (supersampled) and the coverage is quantised to the image's greys.
Before anything is written every image is checked: its size, that each pixel is a key of its table and that
each colour of the table is used, so a dead colour or a stray key cannot reach the sources.
"""

import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

NONE = "None"
BLACK = "black"


class Image:
    """One XPM image: a table of (key, colour) and a grid of keys, every key one character."""

    def __init__(self, name, w, h, colours, background=None, doc=""):
        self.name, self.w, self.h, self.colours, self.doc = name, w, h, list(colours), doc
        self.keys = {k: c for k, c in self.colours}
        if background is None:
            background = next(k for k, c in self.colours if c == NONE)
        self.grid = [[background] * w for _ in range(h)]

    # ---- pixels
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def put(self, x, y, k):
        x, y = int(round(x)), int(round(y))
        if self.inside(x, y):
            self.grid[y][x] = k

    def get(self, x, y):
        return self.grid[y][x] if self.inside(x, y) else None

    def pixels(self):
        for y in range(self.h):
            for x in range(self.w):
                yield x, y

    # ---- shapes; a pixel (x, y) is the unit square whose centre is (x + 0.5, y + 0.5)
    def fill(self, pred, k):
        """Sets every pixel whose centre satisfies pred(cx, cy)."""
        for x, y in self.pixels():
            if pred(x + 0.5, y + 0.5):
                self.grid[y][x] = k

    def rect(self, x0, y0, x1, y1, k):
        """Outline of the pixels x0..x1, y0..y1 (inclusive)."""
        for x in range(x0, x1 + 1):
            self.put(x, y0, k)
            self.put(x, y1, k)
        for y in range(y0, y1 + 1):
            self.put(x0, y, k)
            self.put(x1, y, k)

    def box(self, x0, y0, x1, y1, k):
        """The filled block of pixels x0..x1, y0..y1 (inclusive)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, k)

    def line(self, x0, y0, x1, y1, k, dash=None):
        """Bresenham line between pixel centres; dash = (on, off) lengths in pixels."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err, n = dx + dy, 0
        while True:
            if dash is None or n % (dash[0] + dash[1]) < dash[0]:
                self.put(x0, y0, k)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy
            n += 1

    def poly(self, pts, k, closed=True):
        for i in range(len(pts) - (0 if closed else 1)):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
            self.line(ax, ay, bx, by, k)

    def fill_poly(self, pts, k):
        """Fills the polygon whose corners are pixel centres (so it meets its own outline drawn by poly)."""
        shifted = [(x + 0.5, y + 0.5) for x, y in pts]
        self.fill(lambda x, y: in_polygon(shifted, x, y), k)

    def thick(self, x0, y0, x1, y1, width, k):
        """A segment of the given width between pixel centres, with round ends."""
        r = width / 2.0
        self.fill(lambda x, y: seg_dist(x - 0.5, y - 0.5, x0, y0, x1, y1) <= r, k)

    def disc(self, cx, cy, r, k):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, k)

    def ring(self, cx, cy, r, width, k):
        self.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2.0, k)

    def dot(self, x, y, size, k):
        """A square point mark of size x size pixels around pixel (x, y); even sizes extend right and down."""
        lo = -((size - 1) // 2)
        for dy in range(lo, lo + size):
            for dx in range(lo, lo + size):
                self.put(x + dx, y + dy, k)

    def round_dot(self, x, y, k, ring=None):
        """A 4x4 point mark without corners (a round point at 32 pixels), pixels x-1..x+2; ring outlines it."""
        for dy in range(-1, 3):
            for dx in range(-1, 3):
                corner = dx in (-1, 2) and dy in (-1, 2)
                if not corner:
                    edge = dx in (-1, 2) or dy in (-1, 2)
                    self.put(x + dx, y + dy, ring if (ring and edge) else k)

    def outline(self, ink, body, k, diagonal=False):
        """Gives key k to the pixels with a key in body that touch a pixel not in ink | body."""
        inside = set(ink) | set(body)
        marks = []
        for x, y in self.pixels():
            if self.grid[y][x] in body:
                nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
                if diagonal:
                    nb += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
                if any(self.get(x + dx, y + dy) not in inside for dx, dy in nb):
                    marks.append((x, y))
        for x, y in marks:
            self.grid[y][x] = k

    def art(self, rows, x0=0, y0=0, mapping=None, skip=" "):
        """Pastes a picture given as strings; characters in skip leave the pixel alone."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch not in skip:
                    self.put(x0 + i, y0 + j, mapping.get(ch, ch) if mapping else ch)

    def mirrored(self, name, doc=""):
        other = Image(name, self.w, self.h, self.colours, doc=doc)
        other.grid = [list(reversed(row)) for row in self.grid]
        return other

    # ---- output
    def check(self):
        assert len(self.grid) == self.h and all(len(r) == self.w for r in self.grid), self.name
        keys = [k for k, _ in self.colours]
        assert len(set(keys)) == len(keys), "duplicate key in " + self.name
        assert all(len(k) == 1 and k not in '"\\' for k in keys), self.name
        used = {k for row in self.grid for k in row}
        stray = used - set(keys)
        assert not stray, "%s uses keys %r outside its table" % (self.name, sorted(stray))
        dead = [c for k, c in self.colours if k not in used]
        assert not dead, "%s does not use its colours %r" % (self.name, dead)

    def xpm_lines(self):
        self.check()
        lines = ["%d %d %d 1" % (self.w, self.h, len(self.colours))]
        lines += ["%s c %s" % (k, c) for k, c in self.colours]
        lines += ["".join(r) for r in self.grid]
        return lines


def in_polygon(pts, x, y):
    inside = False
    n = len(pts)
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
        if (ay > y) != (by > y):
            if x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
    return inside


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    L = vx * vx + vy * vy
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / L))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


# =====================================================================================================
# Navigation: the standard toolbar's buttons and the pan and focus cursors
# =====================================================================================================

def magnifier(img, cx, cy, r, handle_to, glass="w", shade="l", handle="g"):
    """A lens of radius r around (cx, cy) with a black rim and a handle towards handle_to (lower right)."""
    img.disc(cx, cy, r, glass)
    # The lower right of the glass is shaded, the upper left keeps a white glint: reads as a curved lens.
    img.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= (r - 0.5) ** 2
             and (x - cx + 2.5) ** 2 + (y - cy + 2.5) ** 2 > (r + 0.8) ** 2, shade)
    img.ring(cx, cy, r + 0.6, 2.2, "#")
    hx, hy = handle_to
    k = (r + 1.6) / math.sqrt(2.0)
    x0, y0 = cx + k, cy + k
    img.fill(lambda x, y: seg_dist(x, y, x0, y0, hx, hy) <= 2.6 and (x - cx) ** 2 + (y - cy) ** 2 > (r + 1.2) ** 2, "#")
    img.fill(lambda x, y: seg_dist(x, y, x0 + 0.8, y0 + 0.8, hx - 0.6, hy - 0.6) <= 1.3
             and (x - cx) ** 2 + (y - cy) ** 2 > (r + 2.2) ** 2, handle)


def zoom_icon(name, sign):
    img = Image(name, 32, 32, [("#", BLACK), ("g", "#808080"), ("l", "#c0c0c0"), ("w", "white"), (".", NONE)])
    magnifier(img, 12.5, 12.5, 9.0, (28.5, 28.5))
    img.box(8, 11, 16, 13, "#")          # the minus, 9 x 3
    if sign == "+":
        img.box(11, 8, 13, 16, "#")      # and the bar of the plus
    return img


def zoomin_rect():
    img = Image("zoomin_rect_xpm", 32, 32, [("#", BLACK), ("m", "magenta"), ("g", "#808080"), ("l", "#c0c0c0"),
                                            ("w", "white"), (".", NONE)])
    # The region being dragged: a dashed outline, magenta dashes with black gaps as the rubber band shows.
    for x in range(1, 26):
        for y in (2, 21):
            img.put(x, y, "m" if (x // 3) % 2 == 0 else "#")
    for y in range(2, 22):
        for x in (1, 25):
            img.put(x, y, "m" if (y // 3) % 2 == 0 else "#")
    magnifier(img, 17.5, 17.5, 6.5, (29.5, 29.5))
    img.box(15, 17, 20, 18, "#")
    img.box(17, 15, 18, 20, "#")
    return img


def focus():
    """Crosshair over a target: the 'focus on point' button."""
    img = Image("focus_xpm", 32, 32, [("#", BLACK), (".", NONE)])
    img.ring(16.0, 16.0, 10.5, 1.6, "#")
    img.ring(16.0, 16.0, 5.0, 1.4, "#")
    for a in range(1, 31):
        if not 11 <= a <= 20:
            img.put(a, 15, "#")
            img.put(a, 16, "#")
            img.put(15, a, "#")
            img.put(16, a, "#")
    img.box(15, 15, 16, 16, "#")
    return img


def focus_frame(n, radius):
    """A frame of the focus tool's animated cursor and its mask.

    The frame is a black ring with a centre mark, the ink bordered by white so that it shows on dark and light
    drawings; the mask is the same shape filled (black where the cursor is opaque). Frames 1 to 3 shrink the ring:
    the cursor seems to close in on its point.
    """
    frame = Image("focus%d_xpm" % n, 32, 32, [("#", BLACK), (".", "white")], background=".")
    mask = Image("focus%d_mask_xpm" % n, 32, 32, [("#", BLACK), (".", "white")], background=".")
    c = 16.0
    frame.ring(c, c, radius, 2.0, "#")
    frame.box(15, 12, 16, 19, "#")
    frame.box(12, 15, 19, 16, "#")
    for x, y in frame.pixels():
        ink = frame.get(x, y) == "#"
        near = any(frame.get(x + dx, y + dy) == "#" for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        if ink or near:
            mask.put(x, y, "#")
    return frame, mask


# The hands of the pan tool. A hand is a map of labelled parts (fingers, thumb, palm); the contour is inked
# where a part meets the outside, and one line separates neighbouring fingers (inked on the right-hand finger's
# side) down to where they join the palm, so that palm and fingers read as one hand.

def capsule(ax, ay, bx, by, r):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= r


def finger(x0, x1, top, bottom):
    """Columns x0..x1 from row top down to row bottom, the top corners cut off: a rounded fingertip."""
    return lambda x, y: x0 <= x <= x1 and top <= y <= bottom and not (y == top and x in (x0, x1))


def render_hand(img, fingers, thumb, palm, ox, oy, fill, ink, shade=None, crease=None, thumb_line_to=0,
                thumb_over=False):
    """thumb_over: the thumb lies in front of the palm (a fist) and is outlined all round."""
    label = {}
    for x, y in img.pixels():
        px, py = x - ox, y - oy
        for i, f in enumerate(fingers):
            if f(px, py):
                label[(x, y)] = i
                break
        else:
            if thumb_over and thumb(px + 0.5, py + 0.5):
                label[(x, y)] = "thumb"
            elif palm(px, py):
                label[(x, y)] = "palm"
            elif thumb(px + 0.5, py + 0.5):
                label[(x, y)] = "thumb"
    nfingers = len(fingers)
    for (x, y), part in label.items():
        out = any((x + dx, y + dy) not in label for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        left = label.get((x - 1, y))
        between = isinstance(part, int) and isinstance(left, int) and left != part
        # The thumb stands apart from the index finger above the ball of the thumb.
        thumb_edge = part == "thumb" and label.get((x + 1, y)) not in (None, "thumb") and y - oy <= thumb_line_to
        if thumb_over and part == "thumb":
            thumb_edge = any(label.get((x + dx, y + dy)) != "thumb" for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        img.put(x, y, ink if (out or between or thumb_edge) else fill)
    if shade:
        # The right-hand side of each finger and of the palm in shade: light from the upper left.
        for (x, y), part in label.items():
            if img.get(x, y) == fill and img.get(x + 1, y) == ink and img.get(x - 1, y) == fill:
                img.put(x, y, shade)
    if crease:
        # Each finger line fades out into the palm.
        for (x, y), part in label.items():
            if part == "palm" and img.get(x, y) in (fill, shade) and img.get(x, y - 1) == ink \
                    and label.get((x, y - 1)) not in (None, "palm") and y - oy > 3:
                img.put(x, y, crease)
    return label


def open_hand(img, fill, ink, shade=None, crease=None):
    """The open hand, palm to the viewer, fingers up, thumb spread to the left; centred on the image."""
    fingers = [finger(8, 11, 5, 15), finger(12, 15, 2, 15), finger(16, 19, 3, 15), finger(20, 24, 7, 15)]
    palm = lambda x, y: 8 <= x <= 24 and 12 <= y <= 27 and not (y >= 24 and (x < 8 + (y - 23) or x > 24 - (y - 24)))
    thumb = capsule(9.5, 21.0, 3.2, 13.6, 2.2)
    return render_hand(img, fingers, thumb, palm, 2, 1, fill, ink, shade, crease, thumb_line_to=17)


def hand(name, colours, fill, shade, crease):
    img = Image(name, 32, 32, colours)
    open_hand(img, fill, "#", shade, crease)
    return img


def holddown():
    """The closed hand: the back of a fist, knuckles at the top, the curled fingertips along the palm and the
    thumb folded across in front."""
    img = Image("holddown_xpm", 32, 32, [("#", BLACK), ("l", "#c0c0c0"), ("w", "white"), (".", NONE)])
    fingers = [finger(7, 11, 9, 16), finger(12, 15, 8, 16), finger(16, 19, 8, 16), finger(20, 24, 9, 16)]
    palm = lambda x, y: 7 <= x <= 24 and 11 <= y <= 25 and not (y >= 22 and (x < 7 + (y - 21) or x > 24 - (y - 22)))
    thumb = capsule(6.5, 19.0, 14.5, 20.0, 2.0)
    render_hand(img, fingers, thumb, palm, 1, 0, "w", "#", "l", None, thumb_over=True)
    # Where the fingertips curl under, the fingers end in a line.
    for x in range(9, 26):
        if img.get(x, 17) in ("w", "l"):
            img.put(x, 17, "#")
    return img


# The arrow pointer at three sizes. Its edges run at slopes 0, 1 and 2 only, so that they step cleanly on the
# pixel grid at every size; the corners are pixel indices.
POINTER_LARGE = [(0, 0), (0, 22), (5, 17), (9, 25), (12, 24), (8, 16), (16, 16)]
POINTER_MEDIUM = [(0, 0), (0, 15), (4, 11), (7, 17), (9, 16), (6, 10), (10, 10)]
POINTER_SMALL = [(0, 0), (0, 11), (3, 8), (5, 12), (7, 11), (5, 7), (7, 7)]


def shape_mask(w, h, corners):
    """The pixels of a polygon whose corners are pixel centres: its outline and the pixels inside it."""
    scratch = Image("scratch", w, h, [(".", NONE), ("o", BLACK)])
    scratch.poly(corners, "o")
    edge = {(x, y) for x, y in scratch.pixels() if scratch.get(x, y) == "o"}
    inner = {(x, y) for x, y in scratch.pixels() if (x, y) not in edge and in_polygon(corners, x, y)}
    return edge, inner


def arrow_pointer(img, x0, y0, corners, body, ink=None, shadow=None):
    """The usual arrow pointer with its tip at pixel (x0, y0): all body, or body outlined with ink."""
    pts = [(x0 + x, y0 + y) for x, y in corners]
    edge, inner = shape_mask(img.w, img.h, pts)
    if shadow:
        for x, y in edge | inner:
            img.put(x + 2, y + 2, shadow)
    for x, y in inner:
        img.put(x, y, body)
    for x, y in edge:
        img.put(x, y, ink or body)


def arrow():
    img = Image("arrow_xpm", 32, 32, [("#", BLACK), ("g", "#808080"), (".", NONE)])
    arrow_pointer(img, 8, 3, POINTER_LARGE, "#", shadow="g")
    return img


def arrow_small():
    img = Image("arrow_small_xpm", 16, 16, [(".", NONE), ("#", "#000000")])
    arrow_pointer(img, 4, 1, POINTER_SMALL, "#")
    return img


def history_arrow(name, colours, forward):
    """A fat arrow pointing left (back) or right (forward): blue, lit from above, with a trail of visited
    places behind it and a soft shadow."""
    img = Image(name, 32, 32, colours)
    shape = [(3.0, 15.5), (15.0, 4.0), (15.0, 10.5), (28.0, 10.5), (28.0, 20.5), (15.0, 20.5), (15.0, 27.0)]
    img.fill(lambda x, y: in_polygon([(px + 1.5, py + 1.5) for px, py in shape], x, y), "l")
    img.fill(lambda x, y: in_polygon(shape, x, y), "b")
    img.outline([], ["b"], " ")
    # Light from above: the upper edges of the blue body are cyan.
    marks = [(x, y) for x, y in img.pixels() if img.get(x, y) == "b" and img.get(x, y - 1) == " "]
    marks += [(x, y) for x, y in img.pixels() if img.get(x, y) == "b" and img.get(x - 1, y) == " " and y < 15]
    for x, y in marks:
        img.put(x, y, "c")
    if "w" in img.keys:
        img.box(17, 12, 19, 12, "w")
        img.put(8, 11, "w")
    # The places passed: three magenta steps on the shaft.
    for x in (18, 22, 26):
        img.box(x, 14, x + 1, 16, "m")
    if forward:
        img = img.mirrored(name)
    return img


def history_arrow_small(name, forward):
    img = Image(name, 16, 16, [(".", NONE), ("#", "#000000")])
    shape = [(1.5, 8.0), (8.0, 2.0), (8.0, 5.5), (14.5, 5.5), (14.5, 10.5), (8.0, 10.5), (8.0, 14.0)]
    img.fill(lambda x, y: in_polygon(shape, x, y), "#")
    if forward:
        img = img.mirrored(name)
    return img


def mouse_coord():
    """A mouse with its cable and the letters x and y: the coordinate display of the status bar."""
    img = Image("mouse_coord_xpm", 32, 32, [("#", BLACK), (".", NONE)])
    body = lambda x, y: (abs(x - 10.0) / 6.5) ** 2.4 + (abs(y - 20.0) / 9.5) ** 2.4 <= 1.0
    img.fill(body, "#")
    img.fill(lambda x, y: (abs(x - 10.0) / 5.0) ** 2.4 + (abs(y - 20.0) / 8.0) ** 2.4 <= 1.0, ".")
    img.line(4, 17, 16, 17, "#")        # the buttons
    img.line(10, 11, 10, 17, "#")
    img.line(10, 10, 10, 6, "#")        # the cable
    img.line(10, 6, 12, 3, "#")
    img.line(12, 3, 15, 2, "#")
    x_glyph = ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"]
    y_glyph = ["#...#", "#...#", ".#.#.", ".#.#.", "..#..", "..#..", ".#...", "#...."]
    img.art(x_glyph, 19, 6, skip=".")
    img.art(y_glyph, 26, 14, skip=".")
    return img


# =====================================================================================================
# Geometry tools for host programs
# =====================================================================================================

def triangulation(name, size, colours):
    img = Image(name, size, size, colours)
    if size == 32:
        v = [(3, 27), (12, 29), (27, 26), (29, 12), (21, 3), (7, 5), (2, 14), (14, 16), (20, 19), (11, 9)]
        tri = [(0, 1, 7), (0, 6, 7), (1, 7, 8), (1, 2, 8), (2, 3, 8), (3, 7, 8), (3, 4, 7), (4, 9, 7),
               (4, 5, 9), (5, 6, 9), (6, 9, 7)]
        mark = lambda x, y: img.dot(x, y, 3, "#")
    else:
        v = [(1, 13), (6, 14), (14, 13), (14, 6), (10, 1), (3, 2), (1, 7), (7, 8)]
        tri = [(0, 1, 7), (0, 6, 7), (1, 2, 7), (2, 3, 7), (3, 4, 7), (4, 5, 7), (5, 6, 7)]
        mark = lambda x, y: img.dot(x, y, 2, "#")
    for a, b, c in tri:
        img.poly([v[a], v[b], v[c]], "b")
    for x, y in v:
        mark(x, y)
    return img


def constrained(name, size, colours):
    """A triangulation in which one chain of edges is forced (the constraint, red and thick)."""
    img = Image(name, size, size, colours)
    edge = "g" if "g" in img.keys else " "
    vert = "#" if "#" in img.keys else " "
    if size == 32:
        v = [(2, 28), (13, 29), (29, 27), (29, 11), (20, 2), (5, 4), (2, 16), (10, 18), (21, 16), (13, 8)]
        tri = [(0, 1, 7), (0, 6, 7), (1, 2, 8), (1, 7, 8), (2, 3, 8), (3, 4, 8), (4, 9, 8), (7, 9, 8),
               (4, 5, 9), (5, 6, 9), (6, 7, 9)]
        for a, b, c in tri:
            img.poly([v[a], v[b], v[c]], edge)
        for a, b in ((6, 7), (7, 8), (8, 3)):
            img.thick(*v[a], *v[b], 2.2, "r")
        for x, y in v:
            img.dot(x, y, 3, vert)
    else:
        v = [(1, 14), (7, 14), (14, 13), (14, 5), (9, 1), (2, 2), (1, 8), (6, 9), (11, 8)]
        tri = [(0, 1, 7), (0, 6, 7), (1, 2, 8), (1, 7, 8), (2, 3, 8), (3, 4, 8), (4, 7, 8), (4, 5, 7), (5, 6, 7)]
        for a, b, c in tri:
            img.poly([v[a], v[b], v[c]], edge)
        for a, b in ((6, 7), (7, 8), (8, 3)):
            img.line(*v[a], *v[b], "r")
        for x, y in v:
            img.dot(x, y, 2, vert)
    return img


def voronoi(name, size, colours):
    """Sites and the edges of their Voronoi diagram, computed here: a pixel lies on an edge where its two
    nearest sites are almost equally far."""
    img = Image(name, size, size, colours)
    if size == 32:
        sites = [(6, 7), (19, 5), (27, 15), (9, 20), (20, 22), (15, 13), (4, 29), (28, 29)]
        width, mark = 0.55, lambda x, y: img.dot(x, y, 3, "#")
    else:
        sites = [(3, 3), (11, 2), (14, 9), (4, 11), (10, 13), (8, 7)]
        width, mark = 0.45, lambda x, y: img.dot(x, y, 2, "#")
    centre = min(range(len(sites)), key=lambda i: math.hypot(sites[i][0] - size / 2, sites[i][1] - size / 2))
    for x, y in img.pixels():
        px, py = x + 0.5, y + 0.5
        d = sorted((math.hypot(px - sx - 0.5, py - sy - 0.5), i) for i, (sx, sy) in enumerate(sites))
        if d[1][0] - d[0][0] < width * 2:
            img.put(x, y, "r")
        elif "f" in img.keys and d[0][1] == centre:
            img.put(x, y, "f")
    for x, y in sites:
        mark(x, y)
    return img


def points(name, size, colours):
    img = Image(name, size, size, colours)
    if size == 32:
        for x, y in [(5, 6), (14, 4), (25, 7), (9, 14), (20, 13), (28, 18), (4, 23), (15, 21), (23, 26), (11, 28)]:
            img.round_dot(x, y, "#")
    else:
        # Each point casts a grey shadow: a scatter of small dots still reads as points, not as noise.
        for x, y in [(2, 2), (8, 1), (12, 4), (4, 7), (10, 8), (1, 12), (7, 12), (13, 12)]:
            img.box(x + 1, y + 1, x + 2, y + 2, "g")
            img.box(x, y, x + 1, y + 1, "#")
    return img


def point(name, size, colours):
    """One point being placed: a round red point with a black rim and a shadow."""
    img = Image(name, size, size, colours)
    ink = "#" if "#" in img.keys else " "
    c, r, drop = (15.0, 8.5, 2) if size == 32 else (7.5, 4.6, 1)
    img.disc(c + drop, c + drop, r, "g")
    img.disc(c, c, r, "r")
    img.outline([], ["r"], ink)
    return img


def line(name, size, colours):
    """A straight line through two points."""
    img = Image(name, size, size, colours)
    ink = "#" if "#" in img.keys else " "
    if size == 32:
        img.thick(1, 27, 30, 4, 2.0, "b")
        img.dot(8, 21, 4, ink)
        img.dot(22, 11, 4, ink)
    else:
        img.line(0, 13, 15, 2, "b")
        img.rect(3, 9, 5, 11, ink)
        img.rect(10, 4, 12, 6, ink)
        img.put(4, 10, "w")
        img.put(11, 5, "w")
    return img


def circle(name, size, colours):
    """A circle with its centre and a radius."""
    img = Image(name, size, size, colours)
    ink = "#" if "#" in img.keys else " "
    radius = "g" if "g" in img.keys else ink
    if size == 32:
        img.ring(16.0, 16.0, 12.5, 2.2, "r")
        img.line(16, 16, 24, 7, radius)
        img.dot(16, 16, 3, ink)
    else:
        img.ring(8.0, 8.0, 6.3, 1.3, "r")
        img.line(8, 8, 12, 4, radius)
        img.dot(7, 7, 2, ink)
    return img


def polygon(name, size, colours):
    """A simple polygon: filled pale, its edges blue, its corners black."""
    img = Image(name, size, size, colours)
    ink = "#" if "#" in img.keys else " "
    if size == 32:
        v = [(3, 22), (7, 5), (17, 11), (27, 3), (29, 20), (19, 28), (13, 19)]
        img.fill_poly(v, "y")
        img.poly(v, "b")
        for x, y in v:
            img.dot(x, y, 3, ink)
    else:
        v = [(1, 11), (3, 2), (8, 6), (13, 1), (14, 10), (9, 14), (6, 9)]
        img.fill_poly(v, "y")
        img.poly(v, "b")
        for x, y in v:
            img.dot(x, y, 2, ink)
    return img


def show_polygon(name, size, colours):
    """A polygon shown as a solid area: green, outlined black, corners as white handles."""
    img = Image(name, size, size, colours)
    if size == 32:
        v = [(3, 24), (6, 6), (16, 12), (26, 4), (29, 22), (18, 29)]
        img.fill_poly(v, "f")
        img.poly(v, "#")
        img.thick(*v[0], *v[1], 1.8, "#")
        for x, y in v:
            img.dot(x, y, 4, "#")
            img.dot(x, y, 2, "w")
    else:
        v = [(1, 12), (3, 3), (8, 6), (13, 2), (14, 11), (9, 14)]
        img.fill_poly(v, "f")
        img.poly(v, "#")
        for x, y in v:
            img.put(x, y, "w")
    return img


def convex_pieces(name, size, colours, diagonals):
    """A U-shaped polygon (two reflex corners) cut into convex pieces by diagonals (pairs of corner indices),
    drawn in the colour of key d; the polygon is filled with key f where the table has it."""
    img = Image(name, size, size, colours)
    if size == 32:
        pts = [(2, 4), (12, 2), (13, 18), (19, 17), (20, 3), (30, 5), (28, 29), (4, 28)]
    else:
        pts = [(1, 2), (6, 1), (6, 9), (9, 8), (10, 1), (15, 2), (14, 14), (2, 14)]
    if "f" in img.keys:
        img.fill_poly(pts, "f")
    for a, b in diagonals:
        if size == 32:
            img.thick(*pts[a], *pts[b], 1.4, "d")
        else:
            img.line(*pts[a], *pts[b], "d")
    img.poly(pts, "#")
    return img


# The same polygon cut two ways: the quick approximation leaves a piece more than the optimal partition.
def greene(name, size, colours):
    return convex_pieces(name, size, colours, [(2, 7), (3, 6), (2, 6)])


def optimal_convex(name, size, colours):
    return convex_pieces(name, size, colours, [(2, 7), (3, 6)])


def ymonotone(name, size, colours):
    """A polygon monotone in y (each chain only goes down), with the horizontal line that meets it twice."""
    img = Image(name, size, size, colours)
    if size == 32:
        v = [(15, 1), (25, 7), (20, 12), (28, 18), (22, 24), (17, 30), (9, 25), (4, 19), (10, 13), (3, 7)]
        y = 16
    else:
        v = [(8, 0), (13, 4), (10, 6), (14, 9), (9, 15), (4, 12), (1, 9), (5, 6), (1, 3)]
        y = 8
    if "f" in img.keys:
        img.fill_poly(v, "f")
    for x in range(size):
        if x % 3 != 2:
            img.put(x, y, "r")
    img.poly(v, "#")
    if size == 32:
        for x, yy in v:
            img.dot(x, yy, 2, "#")
    return img


def enclosing(name, size, colours, shape):
    """Points and the smallest rectangle or parallelogram around them (the points' hull in grey where the
    table has a grey)."""
    img = Image(name, size, size, colours)
    if size == 32:
        if shape == "rect":
            # A rectangle turned by 30 degrees, twice as long as wide.
            c, u, v = (16.0, 16.0), (math.cos(math.pi / 6), math.sin(math.pi / 6)), (-0.5, math.cos(math.pi / 6))
            frame = [(int(round(c[0] + a * 14.5 * u[0] + b * 7.5 * v[0])), int(round(c[1] + a * 14.5 * u[1] + b * 7.5 * v[1])))
                     for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
            pts = [(6, 10), (14, 9), (26, 15), (24, 23), (9, 17), (15, 14), (19, 19)]
        else:
            frame = [(2, 7), (19, 2), (30, 25), (13, 30)]
            pts = [(8, 8), (18, 5), (26, 22), (14, 26), (6, 13), (16, 14), (19, 19)]
        img.fill_poly(frame, "f")
        hull = pts[:5]
        img.poly(hull, "g")
        for i in range(4):
            img.thick(*frame[i], *frame[(i + 1) % 4], 1.6, "b")
        for x, y in pts:
            img.dot(x, y, 3, "#")
    else:
        if shape == "rect":
            frame = [(1, 5), (10, 0), (15, 9), (6, 14)]
            pts = [(4, 6), (9, 3), (12, 9), (7, 11), (8, 7)]
        else:
            frame = [(1, 3), (9, 1), (15, 13), (7, 15)]
            pts = [(4, 4), (8, 3), (12, 12), (8, 13), (7, 8)]
        img.poly(frame, "b")
        for x, y in pts:
            img.dot(x, y, 2, "#")
    return img


def alpha_shape(name, size, colours):
    """A point set and its alpha shape: a boundary that follows the points into their bay."""
    img = Image(name, size, size, colours)
    if size == 32:
        ring = [(4, 26), (3, 14), (7, 4), (17, 3), (27, 5), (28, 13), (18, 13), (14, 17), (18, 21), (28, 20),
                (28, 28), (15, 29)]
        inner = [(9, 11), (9, 21), (15, 8), (21, 8)]
        for i in range(len(ring)):
            img.thick(*ring[i], *ring[(i + 1) % len(ring)], 1.5, "r")
        for x, y in ring + inner:
            img.dot(x, y, 3, "#")
    else:
        ring = [(2, 13), (1, 7), (3, 2), (8, 1), (14, 2), (14, 6), (9, 7), (8, 9), (14, 10), (14, 14), (8, 14)]
        for i in range(len(ring)):
            img.line(*ring[i], *ring[(i + 1) % len(ring)], "r")
        for x, y in ring + [(5, 5), (5, 10)]:
            img.put(x, y, "#")
    return img


def nearest_vertex(name, size, colours):
    """Vertices, a query point (red cross) and the segment to its nearest vertex, which is ringed red;
    the small form shows the triangulation the vertices belong to in grey."""
    img = Image(name, size, size, colours)
    if size == 32:
        v = [(4, 4), (26, 3), (29, 29), (3, 27), (10, 12)]
        q = (22, 17)
        if "g" in img.keys:
            for a, b in ((0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (1, 4), (2, 4), (3, 4)):
                img.line(*v[a], *v[b], "g")
        near = min(v, key=lambda p: math.hypot(p[0] - q[0], p[1] - q[1]))
        img.line(*q, *near, "r")
        img.ring(near[0] + 0.5, near[1] + 0.5, 3.8, 1.3, "r")
        for x, y in v:
            img.dot(x, y, 3, "#")
        for d in range(-3, 4):
            img.put(q[0] + d, q[1], "r")
            img.put(q[0], q[1] + d, "r")
            img.put(q[0] + d, q[1] + 1, "r")
            img.put(q[0] + 1, q[1] + d, "r")
    else:
        v = [(2, 2), (13, 2), (14, 14), (2, 14), (6, 6)]
        q = (10, 9)
        for a, b in ((0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (1, 4), (2, 4), (3, 4)):
            img.line(*v[a], *v[b], "g")
        near = min(v, key=lambda p: math.hypot(p[0] - q[0], p[1] - q[1]))
        img.line(*q, *near, "r")
        for x, y in v:
            img.dot(x, y, 2, "#")
        for d in (-1, 0, 1):
            img.put(q[0] + d, q[1], "r")
            img.put(q[0], q[1] + d, "r")
    return img


def movepoint(name, size, colours):
    """A point with arrows in the four directions: drag it anywhere."""
    img = Image(name, size, size, colours)
    c = size // 2
    if size == 32:
        arm = 12
        for d in range(-arm, arm + 1):
            img.put(c + d, c, "#")
            img.put(c, c + d, "#")
        for t in range(1, 5):
            for s in (-1, 1):
                img.put(c - arm + t, c + s * t, "#")
                img.put(c + arm - t, c + s * t, "#")
                img.put(c + s * t, c - arm + t, "#")
                img.put(c + s * t, c + arm - t, "#")
        img.disc(c + 0.5, c + 0.5, 4.2, "r")
        img.outline([], ["r"], "#")
    else:
        arm = 7
        for d in range(-arm, arm):
            img.put(c + d, c, "#")
            img.put(c, c + d, "#")
        for t in (1, 2):
            for s in (-1, 1):
                img.put(c - arm + t, c + s * t, "#")
                img.put(c + arm - 1 - t, c + s * t, "#")
                img.put(c + s * t, c - arm + t, "#")
                img.put(c + s * t, c + arm - 1 - t, "#")
        img.box(c - 1, c - 1, c + 1, c + 1, "r")
    return img


def iso_rectangle(name, inset, colours):
    """An axis-parallel rectangle with its two defining corners marked."""
    img = Image(name, 16, 16, colours)
    x0, y0, x1, y1 = inset, inset + 2, 15 - inset, 13 - inset
    img.box(x0, y0, x1, y1, "f")
    img.rect(x0, y0, x1, y1, "b")
    img.box(x0, y1 - 1, x0 + 1, y1, "#")
    img.box(x1 - 1, y0, x1, y0 + 1, "#")
    return img


def notool(name, corners, tip):
    img = Image(name, 32, 32, [(".", NONE), ("#", BLACK), ("w", "white")])
    arrow_pointer(img, tip[0], tip[1], corners, "w", ink="#")
    return img


def demoicon():
    """A yellow triangulated patch: the family's demo programs in a window list."""
    img = Image("demoicon_xpm", 16, 16, [(".", NONE), ("y", "#FFFF00"), ("#", "#000000")])
    v = [(1, 13), (7, 1), (14, 12), (7, 9)]
    img.fill_poly(v[:3], "y")
    img.poly(v[:3], "#")
    for a in (0, 1, 2):
        img.line(*v[a], *v[3], "#")
    return img


# =====================================================================================================
# The kinetic main window's playback buttons (greyscale) and its printer
# =====================================================================================================

def greys(n):
    """n greys from black to #cccccc, equal steps: the shades an edge can take against a light toolbar."""
    return ["#%02x%02x%02x" % ((round(0xCC * i / (n - 1)),) * 3) for i in range(n)]


GREY_KEYS = "abcdefghijklmnopqrstuvwxyz"


def kinetic(name, size, ngreys, shapes, ss=16, top=0x00):
    """Renders the union of the shapes (predicates on the image's coordinates) by area coverage.

    The body runs from grey at its top to black at its bottom (lit from above, like the toolbar's other
    buttons); an edge pixel mixes the body with #cccccc by its coverage, and an uncovered pixel is transparent.
    Each value is then put on the nearest of the image's greys. With one grey the symbol is a plain black
    bitmap."""
    shades = greys(ngreys) if ngreys > 1 else ["#000000"]
    colours = [(".", NONE)] + list(zip(GREY_KEYS, shades))
    img = Image(name, size, size, colours)
    cover = {}
    for x, y in img.pixels():
        hit = 0
        for j in range(ss):
            for i in range(ss):
                sx, sy = x + (i + 0.5) / ss, y + (j + 0.5) / ss
                if any(s(sx, sy) for s in shapes):
                    hit += 1
        if hit:
            cover[(x, y)] = hit / (ss * ss)
    rows = [y for (_, y), c in cover.items() if c > 0.5]
    y0, y1 = min(rows), max(rows)
    for (x, y), cov in cover.items():
        if ngreys == 1:
            if cov >= 0.5:
                img.put(x, y, GREY_KEYS[0])
            continue
        if cov <= 0.01:
            continue
        body = top * max(0.0, min(1.0, (y1 - y) / float(max(1, y1 - y0))))
        value = body * cov + 0xCC * (1.0 - cov)
        level = min(ngreys - 1, int(round(value / 0xCC * (ngreys - 1))))
        img.put(x, y, GREY_KEYS[level])
    return img


def tri(*pts):
    return lambda x, y: in_polygon(list(pts), x, y)


def bar(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def kinetic_images():
    N = 27
    images = [
        ("play", kinetic("play_xpm", N, 8, [tri((7.0, 5.0), (7.0, 22.0), (21.5, 13.5))])),
        ("pause", kinetic("pause_xpm", N, 1, [bar(7, 6, 11, 21), bar(16, 6, 20, 21)])),
        ("stop", kinetic("stop_xpm", N, 1, [bar(7, 7, 20, 20)])),
        ("play_to", kinetic("play_to_xpm", N, 10, [tri((4.0, 5.5), (4.0, 21.5), (17.6, 13.5)),
                                                   bar(18.6, 5.5, 22.0, 21.5)])),
        ("play_through", kinetic("play_through_xpm", N, 9, [tri((2.0, 6.0), (2.0, 21.0), (12.7, 13.5)),
                                                            bar(13.0, 5.0, 15.0, 22.0),
                                                            tri((16.5, 8.5), (16.5, 18.5), (25.0, 13.5))])),
        ("reverse", kinetic("reverse_xpm", N, 20, [
            # A U-turn: the run goes right, turns round and comes back.
            bar(4.0, 5.5, 15.5, 9.0), bar(11.0, 17.5, 15.5, 21.0),
            lambda x, y: x >= 15.5 and abs(math.hypot(x - 15.5, y - 13.25) - 5.8) <= 1.75,
            tri((11.5, 13.5), (11.5, 25.0), (3.0, 19.25))])),
        ("faster", kinetic("faster_xpm", N, 9, [tri((3.0, 6.0), (3.0, 21.0), (13.6, 13.5)),
                                                tri((13.0, 6.0), (13.0, 21.0), (24.2, 13.5))])),
        ("slower", kinetic("slower_xpm", N, 9, [tri((24.0, 6.0), (24.0, 21.0), (13.4, 13.5)),
                                                tri((14.0, 6.0), (14.0, 21.0), (2.8, 13.5))])),
        ("print", printer()),
    ]
    return images


def printer():
    """A small printer with a sheet coming out and its lamp lit."""
    img = Image("print_xpm", 16, 14, [("#", "#000000"), ("d", "#848284"), ("l", "#c6c3c6"), ("y", "#ffff00"),
                                      ("w", "#ffffff"), (".", NONE)])
    img.art([
        "...##########...",
        "...#wwwwwwww#...",
        "...#wddddddw#...",
        "...#wwwwwwww#...",
        "...#wddddwww#...",
        ".##############.",
        "#wwwwwwwwwwwwww#",
        "#lllllllllllyyl#",
        "#llllllllllllll#",
        "#dddddddddddddd#",
        "#d############d#",
        "#d#wwwwwwwwww#d#",
        "###wddddddddw###",
        "..############..",
    ])
    return img


# =====================================================================================================
# The help window's toolbar
# =====================================================================================================

def help_arrow(name, forward):
    """A grey arrow in relief (white light from the upper left, dark grey shade): back or forward."""
    img = Image(name, 16, 16, [("#", "#000000"), ("w", "#ffffff"), ("g", "#808080"), ("l", "#c0c0c0"), (".", NONE)])
    shape = [(1.5, 8.0), (8.0, 1.5), (8.0, 5.0), (14.5, 5.0), (14.5, 11.0), (8.0, 11.0), (8.0, 14.5)]
    img.fill(lambda x, y: in_polygon(shape, x, y), "l")
    img.outline([], ["l"], "#")
    for x, y in list(img.pixels()):
        if img.get(x, y) == "l":
            up, left = img.get(x, y - 1), img.get(x - 1, y)
            down, right = img.get(x, y + 1), img.get(x + 1, y)
            if up == "#" or (left == "#" and y <= 8):
                img.put(x, y, "w")
            elif down == "#" or (right == "#" and y > 8):
                img.put(x, y, "g")
    if forward:
        # Mirrored, the light would come from the right: swap the relief back after turning the arrow.
        img = img.mirrored(name)
        for x, y in list(img.pixels()):
            k = img.get(x, y)
            if k in "wg":
                left, up = img.get(x - 1, y), img.get(x, y - 1)
                img.put(x, y, "w" if (up == "#" or (left == "#" and y <= 8)) else "g")
    return img


def home():
    img = Image("homeb", 16, 16, [("#", "#000000"), ("w", "#ffffff"), ("l", "#c0c0c0"), (".", NONE)])
    img.art([
        "................",
        ".......##..##...",
        "......#ll#.##...",
        ".....#llll###...",
        "....#llllll##...",
        "...#llllllll#...",
        "..#llllllllll#..",
        ".#llllllllllll#.",
        "####wwwwwwww####",
        "...#wwwwwwww#...",
        "...#w###ww##w#..",
        "...#w#l#ww##w#..",
        "...#w#l#wwwww#..",
        "...#w#l#wwwww#..",
        "...#w#l#wwwww#..",
        "...###########..",
    ])
    return img


# =====================================================================================================
# The general set, in the order of the public header
# =====================================================================================================

K = [(".", NONE), ("#", BLACK)]


def general_images():
    big_opaque = lambda *rest: [(" ", "opaque")] + list(rest)
    imgs = []

    def add(img, doc):
        img.doc = doc
        imgs.append(img)

    add(alpha_shape("alpha_shape_xpm", 32, K + [("r", "red")]), "alpha shape of a point set")
    add(alpha_shape("alpha_shape_small_xpm", 16, K + [("r", "red")]), "alpha shape, small")
    add(arrow(), "arrow pointer: switches the navigation tools off")
    add(arrow_small(), "arrow pointer, small")
    add(history_arrow("back_xpm", big_opaque(("b", "blue"), ("c", "cyan"), ("m", "magenta"), ("l", "#c0c0c0"),
                                             (".", NONE)), False), "back in the view history")
    add(history_arrow_small("back_small_xpm", False), "back in the view history, small")
    add(history_arrow("forward_xpm", big_opaque(("b", "blue"), ("c", "cyan"), ("m", "magenta"), ("l", "#c0c0c0"),
                                                ("w", "white"), (".", NONE)), True), "forward in the view history")
    add(history_arrow_small("forward_small_xpm", True), "forward in the view history, small")
    add(circle("circle_xpm", 32, big_opaque(("r", "red"), (".", NONE))), "circle")
    add(circle("circle_small_xpm", 16, K + [("r", "red"), ("g", "#808080")]), "circle, small")
    add(constrained("constrained_xpm", 32, big_opaque(("r", "red"), (".", NONE))), "constrained triangulation")
    add(constrained("constrained_small_xpm", 16, K + [("g", "#808080"), ("r", "red")]),
        "constrained triangulation, small")
    add(greene("greene_approx_xpm", 32, K + [("d", "blue")]), "quick convex partition of a polygon")
    add(greene("greene_approx_small_xpm", 16, K + [("d", "blue"), ("f", "#c0c0c0")]),
        "quick convex partition, small")
    iso = K + [("b", "blue"), ("f", "#c0c0c0")]
    add(iso_rectangle("iso_rectangle_xpm", 0, iso), "axis-parallel rectangle (16 pixels like its small form)")
    add(iso_rectangle("iso_rectangle_small_xpm", 2, iso), "axis-parallel rectangle, small")
    add(line("line_xpm", 32, big_opaque(("b", "blue"), (".", NONE))), "line through two points")
    add(line("line_small_xpm", 16, K + [("b", "blue"), ("w", "white")]), "line, small")
    encl = K + [("g", "#808080"), ("b", "blue"), ("f", "#d0e0ff")]
    add(enclosing("min_parallelogram_xpm", 32, encl, "para"), "smallest parallelogram around points")
    add(enclosing("min_parallelogram_small_xpm", 16, K + [("b", "blue")], "para"), "smallest parallelogram, small")
    add(enclosing("min_rectangle_xpm", 32, encl, "rect"), "smallest rectangle around points")
    add(enclosing("min_rectangle_small_xpm", 16, K + [("b", "blue")], "rect"), "smallest rectangle, small")
    add(movepoint("movepoint_xpm", 32, K + [("r", "red")]), "move a point")
    add(movepoint("movepoint_small_xpm", 16, K + [("r", "red")]), "move a point, small")
    add(nearest_vertex("nearest_vertex_xpm", 32, K + [("r", "red")]), "nearest vertex of a query point")
    add(nearest_vertex("nearest_vertex_small_xpm", 16, K + [("r", "red"), ("g", "#808080")]),
        "nearest vertex, small")
    add(notool("notool_xpm", POINTER_LARGE, (8, 3)), "no tool: the plain pointer")
    add(notool("notool_small_xpm", POINTER_MEDIUM, (11, 7)), "no tool, the smaller pointer (32 pixels like its large form)")
    add(optimal_convex("optimal_convex_xpm", 32, K + [("d", "red")]), "optimal convex partition of a polygon")
    add(optimal_convex("optimal_convex_small_xpm", 16, K + [("d", "red"), ("f", "#c0c0c0")]),
        "optimal convex partition, small")
    add(point("point_xpm", 32, big_opaque(("r", "red"), ("g", "#808080"), (".", NONE))), "insert a point")
    add(point("point_small_xpm", 16, K + [("r", "red"), ("g", "#808080")]), "insert a point, small")
    add(points("points_xpm", 32, K), "a point set")
    add(points("points_small_xpm", 16, K + [("g", "#808080")]), "a point set, small")
    add(polygon("polygon_xpm", 32, big_opaque(("b", "blue"), ("y", "#ffff80"), (".", NONE))), "polygon")
    add(polygon("polygon_small_xpm", 16, K + [("b", "blue"), ("y", "#ffff80")]), "polygon, small")
    sp = K + [("f", "#00a000"), ("w", "white")]
    add(show_polygon("show_polygon_xpm", 32, sp), "polygon shown filled")
    add(show_polygon("show_polygon_small_xpm", 16, sp), "polygon shown filled, small")
    add(triangulation("triangulation_xpm", 32, K + [("b", "blue")]), "triangulation")
    add(triangulation("triangulation_small_xpm", 16, K + [("b", "blue")]), "triangulation, small")
    add(voronoi("voronoi_xpm", 32, K + [("r", "red")]), "Voronoi diagram")
    add(voronoi("voronoi_small_xpm", 16, K + [("r", "red"), ("f", "#ffd8d8")]), "Voronoi diagram, small")
    add(ymonotone("ymonotone_xpm", 32, K + [("r", "red")]), "y-monotone polygon")
    add(ymonotone("ymonotone_small_xpm", 16, K + [("r", "red"), ("f", "#c0c0c0")]), "y-monotone polygon, small")
    add(zoom_icon("zoomin_xpm", "+"), "zoom in (scale by 2)")
    add(zoom_icon("zoomout_xpm", "-"), "zoom out (scale by 1/2)")
    add(zoomin_rect(), "zoom to a dragged rectangle")
    add(focus(), "focus on a point")
    add(hand("hand_xpm", [("#", BLACK), ("g", "#808080"), ("l", "#c0c0c0"), ("w", "white"), (".", NONE)],
             "w", "l", "g"), "open hand: pan tool button and cursor (hot spot at the centre)")
    add(holddown(), "closed hand: the pan tool's cursor while dragging")
    add(mouse_coord(), "mouse with x and y: the coordinate display")
    frames = [focus_frame(n, r) for n, r in ((1, 12.0), (2, 8.5), (3, 5.0))]
    for n, (f, _) in enumerate(frames, 1):
        add(f, "focus cursor, frame %d" % n)
    for n, (_, m) in enumerate(frames, 1):
        add(m, "mask of focus cursor frame %d (black: opaque)" % n)
    add(hand("handtool_xpm", [(".", NONE), ("#", BLACK), ("s", "#ffd8b0")], "s", None, None), "hand tool")
    add(demoicon(), "demo program icon")
    return imgs


# =====================================================================================================
# Writing the sources
# =====================================================================================================

GENERATED = "// Generated by tools/icons/make_icons.py: change the drawings there and run it again."


def c_array(img, decl):
    body = ",\n".join('    "%s"' % line for line in img.xpm_lines())
    return "%s[] = {\n%s\n};\n" % (decl, body)


# With --check nothing is written: the files that the drawings would change are listed, and main() fails.
CHECK = "--check" in sys.argv[1:]
stale = []


def write(path, text):
    full = os.path.join(ROOT, path)
    old = open(full).read() if os.path.exists(full) else None
    if old == text:
        return
    if CHECK:
        stale.append(path)
        return
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
    print("wrote", path)


def main():
    if any(a != "--check" for a in sys.argv[1:]):
        print("usage: make_icons.py [--check]", file=sys.stderr)
        return 2
    general = general_images()
    assert len(general) == 59, len(general)
    kin = kinetic_images()
    helps = [help_arrow("backb", False), help_arrow("forwardb", True), home()]
    for img in general + [k for _, k in kin] + helps:
        img.check()

    spdx = "// SPDX-License-Identifier: LGPL-3.0-or-later\n"

    decls = "\n".join("/// %dx%d, %d colours: %s.\nextern ZARN_QT3_EXPORT const char* const %s[];"
                      % (i.w, i.h, len(i.colours), i.doc, i.name) for i in general)
    write("include/ZARN/IO/Qt_widget_xpm_icons.h", spdx +
          "/*!\n"
          "  \\file Qt_widget_xpm_icons.h\n"
          "  \\brief The general icon set: XPM images compiled into the library, for its own toolbar buttons and\n"
          "  cursors and for host programs' toolbars.\n"
          "\n"
          "  Hand an array to QPixmap's XPM constructor: `QPixmap(zoomin_xpm)`. The names are global (no\n"
          "  namespace). A \"_small\" name is the 16-pixel form of the icon without it, except that iso_rectangle is\n"
          "  16 pixels in both forms and notool 32 pixels in both forms.\n"
          "*/\n"
          "#ifndef ZARN_IO_QT_WIDGET_XPM_ICONS_H\n#define ZARN_IO_QT_WIDGET_XPM_ICONS_H\n\n"
          "#include <ZARN/IO/zarn_qt3_export.h>\n\n" + decls + "\n\n#endif\n")

    write("src/ZARNQt3/Qt_widget_xpm_icons.cpp", spdx + GENERATED + "\n"
          "// The header's extern declarations give these const arrays external linkage and export them.\n"
          "#include <ZARN/IO/Qt_widget_xpm_icons.h>\n\n" +
          "\n".join(c_array(i, "const char* const " + i.name) for i in general))

    for short, img in kin:
        guard = "ZARN_KINETIC_%s_XPM_H" % short.upper()
        write("src/ZARNQt3/Kinetic_%s.xpm.h" % short, spdx + GENERATED + "\n"
              "// The kinetic main window's \"%s\" button image; reached through ZARN::Kinetic::internal::%s.\n"
              "#ifndef %s\n#define %s\n\nnamespace ZARN {\nnamespace Kinetic {\nnamespace internal {\n"
              "namespace pixmaps {\n\n%s\n} // namespace pixmaps\n} // namespace internal\n"
              "} // namespace Kinetic\n} // namespace ZARN\n\n#endif\n"
              % (short.replace("_", " ").capitalize(), img.name, guard, guard,
                 c_array(img, "static const char* const " + img.name)))

    write("src/ZARNQt3/Qt_help_window_icons_p.h", spdx + GENERATED + "\n"
          "// The help window's toolbar images (back, forward, home); private to the help window's source.\n"
          "#ifndef ZARN_QT_HELP_WINDOW_ICONS_P_H\n#define ZARN_QT_HELP_WINDOW_ICONS_P_H\n\n" +
          "\n".join(c_array(i, "static const char* const " + i.name) for i in helps) +
          "\n#endif\n")

    for path in stale:
        print("out of date:", path, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
