#!/usr/bin/env python3
"""Draws the program's pictures: icons, image strips, the menu banner and
the animations. Standard library only; the outputs are committed beside
this script, so the build never runs it.

    python3 ui/art/make_art.py [output folder]   (default: ui/art)

Every picture is drawn once in unit coordinates (0..1 across its cell) and
rendered with 4 x 4 supersampling at each size it is needed in. Strips get
magenta (255, 0, 255) where nothing is drawn; the icons keep their alpha.
"""

import math
import os
import struct
import sys

SUB = 4  # supersampling per axis
MAGENTA = (255, 0, 255)

# The palette: one blue family for the product, the usual state colours.
BLUE = (30, 120, 215)
BLUE_LIGHT = (95, 175, 245)
BLUE_DARK = (15, 70, 150)
GREEN = (40, 165, 70)
GREEN_DARK = (25, 115, 45)
RED = (215, 50, 45)
RED_DARK = (150, 25, 25)
YELLOW = (245, 185, 30)
YELLOW_DARK = (175, 120, 10)
GREY = (140, 145, 150)
GREY_DARK = (90, 95, 100)
GREY_LIGHT = (205, 208, 212)
WHITE = (255, 255, 255)
PAPER = (250, 250, 245)
ORANGE = (240, 140, 30)
SKIN = (245, 200, 160)


# ---------------------------------------------------------------- canvas

class Canvas:
    """Straight-alpha RGBA pixels as floats; shapes are composited over."""

    def __init__(self, width, height, scale=None):
        self.w = width
        self.h = height
        # Unit coordinates map to the smaller side (cells are square).
        self.scale = scale if scale is not None else min(width, height)
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(width)] for _ in range(height)]

    def fill(self, inside, color, box=(0.0, 0.0, 1.0, 1.0), opacity=1.0):
        """inside(x, y) in unit coordinates; color an RGB tuple or a
        function of (x, y) giving one."""
        s = self.scale
        x0 = max(0, int(math.floor(box[0] * s)) - 1)
        y0 = max(0, int(math.floor(box[1] * s)) - 1)
        x1 = min(self.w, int(math.ceil(box[2] * s)) + 1)
        y1 = min(self.h, int(math.ceil(box[3] * s)) + 1)
        step = 1.0 / SUB
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(SUB):
                    v = (py + (sy + 0.5) * step) / s
                    for sx in range(SUB):
                        u = (px + (sx + 0.5) * step) / s
                        if inside(u, v):
                            hits += 1
                if not hits:
                    continue
                a = opacity * hits / (SUB * SUB)
                c = color((px + 0.5) / s, (py + 0.5) / s) if callable(color) else color
                self.blend(px, py, c, a)

    def blend(self, x, y, c, a):
        r, g, b, da = self.px[y][x]
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = lambda src, dst: (src * a + dst * da * (1 - a)) / oa
        self.px[y][x] = (mix(c[0], r), mix(c[1], g), mix(c[2], b), oa)

    def rgba(self, x, y):
        r, g, b, a = self.px[y][x]
        return (int(round(r)), int(round(g)), int(round(b)), int(round(a * 255)))


# ---------------------------------------------------------------- shapes

def circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, w):
    lo, hi = (r - w / 2) ** 2, (r + w / 2) ** 2
    return (lambda x, y: lo <= (x - cx) ** 2 + (y - cy) ** 2 <= hi), (cx - r - w, cy - r - w, cx + r + w, cy + r + w)


def ellipse_ring(cx, cy, a, b, w):
    def inside(x, y):
        if a <= 0 or b <= 0:
            return False
        d = math.sqrt(((x - cx) / a) ** 2 + ((y - cy) / b) ** 2)
        return abs(d - 1) * min(a, b) <= w / 2
    return inside, (cx - a - w, cy - b - w, cx + a + w, cy + b + w)


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if radius <= 0:
            return True
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside, (x0, y0, x1, y1)


def line(x0, y0, x1, y1, w):
    """A stroke with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (w / 2) ** 2
    return inside, (min(x0, x1) - w, min(y0, y1) - w, max(x0, x1) + w, max(y0, y1) + w)


def polyline(points, w):
    parts = [line(*points[i], *points[i + 1], w) for i in range(len(points) - 1)]
    return union(*parts)


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def arc(cx, cy, r, w, start, end):
    """Degrees, clockwise on screen (y points down), start < end."""
    lo, hi = (r - w / 2) ** 2, (r + w / 2) ** 2

    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not lo <= d <= hi:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx))
        while angle < start:
            angle += 360
        return angle <= end
    return inside, (cx - r - w, cy - r - w, cx + r + w, cy + r + w)


def union(*shapes):
    tests = [s[0] for s in shapes]
    boxes = [s[1] for s in shapes]
    return (lambda x, y: any(t(x, y) for t in tests)), (
        min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


def intersect(a, b):
    return (lambda x, y: a[0](x, y) and b[0](x, y)), a[1]


def minus(a, b):
    return (lambda x, y: a[0](x, y) and not b[0](x, y)), a[1]


def arrow_head(tipx, tipy, angle, size):
    """A triangle pointing in the direction (degrees, screen)."""
    a = math.radians(angle)
    back = (tipx - math.cos(a) * size, tipy - math.sin(a) * size)
    side = (-math.sin(a) * size * 0.75, math.cos(a) * size * 0.75)
    return polygon([(tipx, tipy), (back[0] + side[0], back[1] + side[1]), (back[0] - side[0], back[1] - side[1])])


def vertical_gradient(top, bottom, y0=0.0, y1=1.0):
    def color(x, y):
        t = max(0.0, min(1.0, (y - y0) / ((y1 - y0) or 1)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
    return color


def draw(c, shape, color, opacity=1.0):
    c.fill(shape[0], color, shape[1], opacity)


# ---------------------------------------------------------------- motifs

def globe(c, cx, cy, r, body=(BLUE_LIGHT, BLUE), edge=BLUE_DARK, lines=WHITE):
    draw(c, circle(cx, cy, r), vertical_gradient(body[0], body[1], cy - r, cy + r))
    inner = circle(cx, cy, r * 0.93)
    w = max(r * 0.11, 0.045)
    for shape in (ellipse_ring(cx, cy, r * 0.5, r, w), line(cx - r, cy, cx + r, cy, w)):
        draw(c, intersect(shape, inner), lines, 0.75)
    draw(c, ring(cx, cy, r, max(r * 0.1, 0.05)), edge)


def round_arrows(c, cx, cy, r, w, color, phase=0.0, head=None):
    """Two arcs chasing each other clockwise around the centre."""
    head = head or w * 1.9
    for k in (0, 180):
        start = phase + k + 20
        end = phase + k + 140
        draw(c, arc(cx, cy, r, w, start, end), color)
        a = math.radians(end)
        tip_angle = end + 90
        tx, ty = cx + math.cos(a) * r, cy + math.sin(a) * r
        ta = math.radians(tip_angle)
        draw(c, arrow_head(tx + math.cos(ta) * head * 0.55, ty + math.sin(ta) * head * 0.55, tip_angle, head), color)


def badge(c, color, dark, mark):
    """A state disc at the lower right with a white mark."""
    cx, cy, r = 0.72, 0.72, 0.27
    draw(c, circle(cx, cy, r + 0.04), WHITE)
    draw(c, circle(cx, cy, r), vertical_gradient(color, dark, cy - r, cy + r))
    w = 0.085
    if mark == "check":
        draw(c, polyline([(cx - 0.13, cy + 0.0), (cx - 0.03, cy + 0.1), (cx + 0.13, cy - 0.1)], w), WHITE)
    elif mark == "cross":
        draw(c, line(cx - 0.1, cy - 0.1, cx + 0.1, cy + 0.1, w), WHITE)
        draw(c, line(cx + 0.1, cy - 0.1, cx - 0.1, cy + 0.1, w), WHITE)
    elif mark == "minus":
        draw(c, line(cx - 0.12, cy, cx + 0.12, cy, w), WHITE)
    elif mark == "pause":
        draw(c, line(cx - 0.06, cy - 0.1, cx - 0.06, cy + 0.1, w), WHITE)
        draw(c, line(cx + 0.06, cy - 0.1, cx + 0.06, cy + 0.1, w), WHITE)


def person(c, cx, cy, s, shirt=BLUE, dark=BLUE_DARK):
    draw(c, intersect(circle(cx, cy + 0.62 * s, 0.42 * s), rect(0, 0, 1, cy + 0.5 * s)),
         vertical_gradient(shirt, dark, cy + 0.2 * s, cy + 0.5 * s))
    draw(c, circle(cx, cy - 0.12 * s, 0.24 * s), SKIN)
    draw(c, ring(cx, cy - 0.12 * s, 0.24 * s, 0.06), (190, 130, 90))


def window_frame(c, title=BLUE):
    draw(c, rect(0.08, 0.14, 0.92, 0.86, 0.06), GREY_DARK)
    draw(c, rect(0.14, 0.32, 0.86, 0.80), PAPER)
    draw(c, rect(0.12, 0.17, 0.88, 0.30), title)


def pencil(c):
    draw(c, polygon([(0.2, 0.8), (0.28, 0.58), (0.72, 0.14), (0.88, 0.3), (0.44, 0.74)]), YELLOW)
    draw(c, polygon([(0.72, 0.14), (0.88, 0.3), (0.8, 0.38), (0.64, 0.22)]), RED)
    draw(c, polygon([(0.2, 0.8), (0.28, 0.58), (0.44, 0.74)]), SKIN)
    draw(c, polygon([(0.2, 0.8), (0.235, 0.7), (0.3, 0.765)]), GREY_DARK)


def gear(c, cx, cy, r, color=GREY, dark=GREY_DARK):
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        angle = math.atan2(dy, dx)
        tooth = (math.cos(angle * 8) > 0.2)
        outer = r if tooth else r * 0.78
        return r * 0.36 <= d <= outer
    draw(c, (inside, (cx - r, cy - r, cx + r, cy + r)), vertical_gradient(color, dark, cy - r, cy + r))


def magnifier(c, color=BLUE_DARK):
    draw(c, circle(0.42, 0.42, 0.25), (215, 235, 250))
    draw(c, ring(0.42, 0.42, 0.25, 0.1), color)
    draw(c, line(0.6, 0.6, 0.84, 0.84, 0.16), color)


def plug(c, color, dark):
    draw(c, rect(0.22, 0.32, 0.62, 0.68, 0.08), vertical_gradient(color, dark, 0.32, 0.68))
    draw(c, line(0.62, 0.41, 0.84, 0.41, 0.08), GREY_DARK)
    draw(c, line(0.62, 0.59, 0.84, 0.59, 0.08), GREY_DARK)
    draw(c, line(0.08, 0.5, 0.22, 0.5, 0.1), dark)


def bar_chart(c):
    draw(c, rect(0.12, 0.5, 0.3, 0.86), BLUE)
    draw(c, rect(0.4, 0.28, 0.58, 0.86), GREEN)
    draw(c, rect(0.68, 0.14, 0.86, 0.86), ORANGE)
    draw(c, line(0.08, 0.88, 0.92, 0.88, 0.06), GREY_DARK)


def document(c, x0, y0, x1, y1):
    draw(c, rect(x0, y0, x1, y1, 0.04), GREY_DARK)
    draw(c, rect(x0 + 0.05, y0 + 0.05, x1 - 0.05, y1 - 0.05), PAPER)
    for k in range(3):
        y = y0 + 0.18 + k * 0.14
        if y < y1 - 0.1:
            draw(c, line(x0 + 0.12, y, x1 - 0.12, y, 0.05), BLUE_LIGHT)


# ---------------------------------------------------------------- menu images

def img_sleep(c):
    draw(c, minus(circle(0.48, 0.52, 0.36), circle(0.66, 0.38, 0.3)), vertical_gradient(YELLOW, YELLOW_DARK))
    draw(c, polyline([(0.62, 0.14), (0.84, 0.14), (0.62, 0.34), (0.84, 0.34)], 0.07), BLUE_DARK)


def img_help(c):
    draw(c, circle(0.5, 0.5, 0.42), vertical_gradient(BLUE_LIGHT, BLUE_DARK))
    draw(c, arc(0.5, 0.38, 0.15, 0.11, 180, 400), WHITE)
    draw(c, line(0.5, 0.55, 0.5, 0.6, 0.11), WHITE)
    draw(c, circle(0.5, 0.76, 0.065), WHITE)


def img_connect(c):
    plug(c, GREEN, GREEN_DARK)


def img_disconnect(c):
    plug(c, GREY_LIGHT, GREY)
    draw(c, line(0.2, 0.82, 0.82, 0.2, 0.1), RED)


def img_cancel(c):
    draw(c, circle(0.5, 0.5, 0.42), vertical_gradient(RED, RED_DARK))
    draw(c, line(0.34, 0.34, 0.66, 0.66, 0.12), WHITE)
    draw(c, line(0.66, 0.34, 0.34, 0.66, 0.12), WHITE)


def img_identity(c):
    person(c, 0.5, 0.5, 0.9)


def img_update(c):
    round_arrows(c, 0.5, 0.5, 0.32, 0.12, GREEN, phase=-10)


def img_setup(c):
    gear(c, 0.5, 0.5, 0.44)


def img_assistant(c):
    draw(c, line(0.16, 0.86, 0.6, 0.42, 0.12), GREY_DARK)
    star = []
    for k in range(10):
        rr = 0.26 if k % 2 == 0 else 0.11
        a = math.radians(-90 + k * 36)
        star.append((0.66 + math.cos(a) * rr, 0.34 + math.sin(a) * rr))
    draw(c, polygon(star), vertical_gradient(YELLOW, ORANGE, 0.1, 0.6))


def img_open(c):
    window_frame(c)


def img_close(c):
    window_frame(c, GREY)
    draw(c, line(0.36, 0.44, 0.64, 0.7, 0.1), RED)
    draw(c, line(0.64, 0.44, 0.36, 0.7, 0.1), RED)


def img_exit(c):
    draw(c, arc(0.5, 0.54, 0.32, 0.12, -55, 235), RED)
    draw(c, line(0.5, 0.12, 0.5, 0.5, 0.12), RED)


def img_install(c):
    draw(c, rect(0.12, 0.62, 0.88, 0.88, 0.06), GREY)
    draw(c, line(0.5, 0.1, 0.5, 0.5, 0.16), GREEN)
    draw(c, arrow_head(0.5, 0.72, 90, 0.3), GREEN)


def img_details(c):
    magnifier(c)


def img_home(c):
    globe(c, 0.5, 0.5, 0.42)


def img_copy(c):
    document(c, 0.1, 0.08, 0.6, 0.7)
    document(c, 0.4, 0.3, 0.9, 0.92)


def img_comment(c):
    pencil(c)


def img_delete(c):
    draw(c, line(0.22, 0.22, 0.78, 0.78, 0.18), RED)
    draw(c, line(0.78, 0.22, 0.22, 0.78, 0.18), RED)


def img_statistics(c):
    bar_chart(c)


def img_language(c):
    draw(c, rect(0.08, 0.1, 0.92, 0.7, 0.14), vertical_gradient(BLUE_LIGHT, BLUE))
    draw(c, polygon([(0.26, 0.66), (0.5, 0.66), (0.22, 0.9)]), BLUE)
    draw(c, polyline([(0.32, 0.6), (0.5, 0.2), (0.68, 0.6)], 0.09), WHITE)
    draw(c, line(0.4, 0.46, 0.6, 0.46, 0.08), WHITE)


def img_network(c):
    globe(c, 0.5, 0.5, 0.42, (GREY_LIGHT, GREY), GREY_DARK)


def img_dialup(c):
    # A desk telephone: the handset across the top, the dial on the body.
    draw(c, polygon([(0.24, 0.46), (0.76, 0.46), (0.9, 0.88), (0.1, 0.88)]), vertical_gradient(GREY_LIGHT, GREY, 0.46, 0.88))
    draw(c, polyline([(0.12, 0.4), (0.2, 0.2), (0.8, 0.2), (0.88, 0.4)], 0.14), GREY_DARK)
    draw(c, ring(0.5, 0.66, 0.13, 0.07), GREY_DARK)


def img_adapter(c):
    draw(c, rect(0.08, 0.24, 0.92, 0.72, 0.06), vertical_gradient(GREEN, GREEN_DARK))
    for k in range(4):
        draw(c, rect(0.18 + k * 0.18, 0.72, 0.28 + k * 0.18, 0.86), YELLOW_DARK)
    draw(c, rect(0.2, 0.36, 0.46, 0.58), GREY_DARK)


def img_router(c):
    draw(c, rect(0.08, 0.5, 0.92, 0.84, 0.08), vertical_gradient(BLUE_LIGHT, BLUE_DARK, 0.5, 0.84))
    draw(c, line(0.26, 0.5, 0.2, 0.14, 0.08), GREY_DARK)
    draw(c, line(0.74, 0.5, 0.8, 0.14, 0.08), GREY_DARK)
    for k in range(3):
        draw(c, circle(0.28 + k * 0.14, 0.67, 0.045), GREEN)


MENU_IMAGES = [
    img_sleep,        # 0 the mode entries
    img_help,         # 1 help
    img_connect,      # 2 connect
    img_disconnect,   # 3 disconnect
    img_cancel,       # 4 cancel
    img_identity,     # 5 identities
    img_update,       # 6 update
    img_setup,        # 7 setup
    img_assistant,    # 8 account assistant
    img_open,         # 9 open
    img_close,        # 10 close
    img_exit,         # 11 exit
    img_install,      # 12 install
    img_details,      # 13 details
    img_home,         # 14 home page
    img_copy,         # 15 copy address
    img_comment,      # 16 add comments
    img_delete,       # 17 delete
    img_statistics,   # 18 statistics
    img_language,     # 19 language
    img_network,      # 20 connection of no known kind
    img_dialup,       # 21 dial-up entry
    img_adapter,      # 22 network adapter
    img_router,       # 23 demand-dial interface
]


# ---------------------------------------------------------------- status, toolbar, tabs, identities

def st_none(c):
    draw(c, ring(0.5, 0.5, 0.32, 0.12), GREY)


def st_updating(c):
    round_arrows(c, 0.5, 0.5, 0.3, 0.13, BLUE, phase=-10, head=0.24)


def st_ok(c):
    draw(c, circle(0.5, 0.5, 0.42), vertical_gradient(GREEN, GREEN_DARK))
    draw(c, polyline([(0.3, 0.52), (0.44, 0.66), (0.7, 0.36)], 0.12), WHITE)


def st_failed(c):
    img_cancel(c)


def st_ignored(c):
    draw(c, circle(0.5, 0.5, 0.42), vertical_gradient(GREY_LIGHT, GREY))
    draw(c, line(0.3, 0.5, 0.7, 0.5, 0.13), WHITE)


def st_hold(c):
    draw(c, circle(0.5, 0.5, 0.42), vertical_gradient(YELLOW, YELLOW_DARK))
    draw(c, line(0.4, 0.32, 0.4, 0.68, 0.13), WHITE)
    draw(c, line(0.6, 0.32, 0.6, 0.68, 0.13), WHITE)


STATUS_IMAGES = [st_none, st_updating, st_ok, st_failed, st_ignored, st_hold]


def pin(c, pressed, color=RED, dark=RED_DARK):
    if pressed:
        draw(c, line(0.5, 0.56, 0.5, 0.92, 0.09), GREY_DARK)
        draw(c, rect(0.24, 0.46, 0.76, 0.58, 0.04), dark)
        draw(c, rect(0.34, 0.12, 0.66, 0.5, 0.06), vertical_gradient(color, dark, 0.12, 0.5))
    else:
        draw(c, line(0.44, 0.56, 0.08, 0.56, 0.09), GREY_DARK)
        draw(c, rect(0.42, 0.24, 0.54, 0.76, 0.04), dark)
        draw(c, rect(0.5, 0.34, 0.88, 0.66, 0.06), vertical_gradient(color, dark, 0.34, 0.66))


def tb_cancel(c):
    img_cancel(c)


def tb_details(c):
    magnifier(c)


def tb_pin(c):
    pin(c, False)


def tb_pinned(c):
    pin(c, True)


TOOLBAR_IMAGES = [tb_cancel, tb_details, tb_pin, tb_pinned]


def tab_status(c):
    globe(c, 0.5, 0.5, 0.42)


def tab_log(c):
    document(c, 0.16, 0.08, 0.84, 0.92)


def tab_statistics(c):
    bar_chart(c)


def tab_details(c):
    magnifier(c)


TAB_IMAGES = [tab_status, tab_log, tab_statistics, tab_details]


def id_person(c):
    person(c, 0.5, 0.5, 0.9)


def id_current(c):
    person(c, 0.42, 0.5, 0.84)
    draw(c, circle(0.74, 0.74, 0.24), WHITE)
    draw(c, circle(0.74, 0.74, 0.2), GREEN)
    draw(c, polyline([(0.64, 0.75), (0.71, 0.82), (0.84, 0.67)], 0.08), WHITE)


def id_global(c):
    person(c, 0.42, 0.5, 0.84, GREY, GREY_DARK)
    draw(c, circle(0.74, 0.74, 0.25), WHITE)
    globe(c, 0.74, 0.74, 0.21)


def id_add(c):
    person(c, 0.42, 0.5, 0.84)
    draw(c, circle(0.74, 0.74, 0.24), WHITE)
    draw(c, circle(0.74, 0.74, 0.2), GREEN)
    draw(c, line(0.64, 0.74, 0.84, 0.74, 0.08), WHITE)
    draw(c, line(0.74, 0.64, 0.74, 0.84, 0.08), WHITE)


IDENTITY_IMAGES = [id_person, id_current, id_global, id_add]


# ---------------------------------------------------------------- setup tree

def tree_identity(c):
    person(c, 0.5, 0.5, 0.9)


def tree_list(c):
    # A server: two stacked units with their lights.
    for top in (0.12, 0.52):
        draw(c, rect(0.14, top, 0.86, top + 0.36, 0.06), vertical_gradient(GREY_LIGHT, GREY, top, top + 0.36))
        draw(c, rect(0.14, top, 0.86, top + 0.36, 0.06), GREY_DARK, 0.25)
        draw(c, circle(0.28, top + 0.18, 0.06), GREEN)
        draw(c, line(0.44, top + 0.18, 0.76, top + 0.18, 0.06), GREY_DARK)


def tree_account(c):
    # A key.
    draw(c, minus(circle(0.32, 0.5, 0.22), circle(0.26, 0.5, 0.07)), vertical_gradient(YELLOW, YELLOW_DARK, 0.28, 0.72))
    draw(c, line(0.5, 0.5, 0.92, 0.5, 0.12), YELLOW_DARK)
    draw(c, line(0.78, 0.5, 0.78, 0.68, 0.1), YELLOW_DARK)
    draw(c, line(0.9, 0.5, 0.9, 0.64, 0.1), YELLOW_DARK)


def tree_host(c):
    # A computer screen with the globe on it.
    draw(c, rect(0.08, 0.1, 0.92, 0.72, 0.06), GREY_DARK)
    draw(c, rect(0.14, 0.16, 0.86, 0.66), (215, 235, 250))
    globe(c, 0.5, 0.41, 0.22)
    draw(c, rect(0.4, 0.72, 0.6, 0.82), GREY)
    draw(c, rect(0.24, 0.82, 0.76, 0.9, 0.03), GREY_DARK)


def tree_email(c):
    draw(c, rect(0.08, 0.22, 0.92, 0.78, 0.05), GREY_DARK)
    draw(c, rect(0.12, 0.26, 0.88, 0.74), PAPER)
    draw(c, polyline([(0.12, 0.28), (0.5, 0.56), (0.88, 0.28)], 0.07), BLUE)


def tree_entry(c):
    # A directory card: a person beside the lines of its attributes.
    draw(c, rect(0.06, 0.18, 0.94, 0.82, 0.06), GREY_DARK)
    draw(c, rect(0.1, 0.22, 0.9, 0.78), PAPER)
    person(c, 0.3, 0.5, 0.42, GREEN, GREEN_DARK)
    for k in range(3):
        draw(c, line(0.52, 0.36 + k * 0.14, 0.82, 0.36 + k * 0.14, 0.06), BLUE_LIGHT)


def tree_file(c):
    document(c, 0.16, 0.08, 0.7, 0.92)
    draw(c, circle(0.7, 0.68, 0.24), vertical_gradient(GREEN, GREEN_DARK, 0.44, 0.92))
    draw(c, line(0.7, 0.82, 0.7, 0.58, 0.09), WHITE)
    draw(c, arrow_head(0.7, 0.52, -90, 0.2), WHITE)


def tree_zone(c):
    # Three name servers joined: the zone's records.
    nodes = [(0.5, 0.2), (0.2, 0.78), (0.8, 0.78)]
    for (x0, y0), (x1, y1) in ((nodes[0], nodes[1]), (nodes[0], nodes[2]), (nodes[1], nodes[2])):
        draw(c, line(x0, y0, x1, y1, 0.07), GREY_DARK)
    for x, y in nodes:
        draw(c, circle(x, y, 0.17), vertical_gradient(BLUE_LIGHT, BLUE_DARK, y - 0.17, y + 0.17))


def tree_excluded(c):
    # Overlay: a small red cross in the lower-left corner.
    for color, w in ((WHITE, 0.2), (RED, 0.12)):
        draw(c, line(0.08, 0.56, 0.44, 0.92, w), color)
        draw(c, line(0.44, 0.56, 0.08, 0.92, w), color)


SERVICE_TREE_IMAGES = [
    tree_identity,   # 0 identity, the root
    tree_list,       # 1 server list, service
    tree_account,    # 2 account
    tree_host,       # 3 dynamic DNS host
    img_dialup,      # 4 a dial-up connection
    tree_email,      # 5 e-mail address
    tree_entry,      # 6 directory entry
    tree_file,       # 7 FTP file
    tree_zone,       # 8 DNS zone
    tree_excluded,   # 9 overlay "excluded"
]


# ---------------------------------------------------------------- assistants

def wizard_header(size):
    """The interior pages' header picture: the program's mark on the
    header's white."""
    c = render(icon_program, size)

    def over_white(r, g, b, a):
        k = a / 255.0
        return tuple(int(round(v * k + 255 * (1 - k))) for v in (r, g, b))
    return [[over_white(*c.rgba(x, y)) for x in range(size)] for y in range(size)]


def wizard_watermark(width, height):
    """The exterior pages' left picture: the product's blue, lighter at the
    top, with the mark and arrows that circle it."""
    c = blue_ground(width, height)
    mark = Canvas(width, width)
    globe(mark, 0.5, 0.5, 0.28, (WHITE, BLUE_LIGHT), WHITE, BLUE)
    round_arrows(mark, 0.5, 0.5, 0.38, 0.06, ORANGE, phase=-30, head=0.12)
    paste(c, mark, 0, int(height * 0.18))
    # Faint circles below: addresses spreading out.
    for k in range(3):
        circles = Canvas(width, height, scale=width)
        draw(circles, ring(0.5, 1.55, 0.35 + k * 0.18, 0.018), WHITE, 0.35 - k * 0.08)
        paste(c, circles, 0, 0)
    return [[tuple(int(round(v)) for v in c.rgba(x, y)[:3]) for x in range(width)] for y in range(height)]


# ---------------------------------------------------------------- icons

def icon_program(c):
    globe(c, 0.5, 0.5, 0.3)
    round_arrows(c, 0.5, 0.5, 0.39, 0.09, ORANGE, phase=-30, head=0.16)


def tray_icon(state):
    def paint(c):
        if state == "offline":
            globe(c, 0.42, 0.42, 0.4, (GREY_LIGHT, GREY), GREY_DARK)
        else:
            globe(c, 0.42, 0.42, 0.4)
        color, dark, mark = {
            "online": (GREEN, GREEN_DARK, "check"),
            "offline": (GREY, GREY_DARK, "minus"),
            "failed": (RED, RED_DARK, "cross"),
            "disabled": (YELLOW, YELLOW_DARK, "pause"),
        }[state]
        badge(c, color, dark, mark)
    return paint


# ---------------------------------------------------------------- banner

# Letters of the product name as strokes in a box one unit high (y down,
# base line at 1, x-height at 0.35) and as wide as given.
def letter_strokes(ch, w):
    if ch == "Q":
        return [ellipse_ring(0.42, 0.5, 0.36, 0.46, w), line(0.55, 0.78, 0.86, 1.05, w)], 0.9
    if ch == "u":
        return [line(0.08, 0.38, 0.08, 0.74, w), arc(0.34, 0.74, 0.26, w, 0, 180),
                line(0.6, 0.38, 0.6, 1.0, w)], 0.7
    if ch == "o":
        return [ellipse_ring(0.34, 0.68, 0.27, 0.31, w)], 0.7
    if ch == "r":
        return [line(0.08, 0.38, 0.08, 1.0, w), arc(0.36, 0.7, 0.28, w, 200, 290)], 0.5
    if ch == "v":
        return [polyline([(0.04, 0.38), (0.32, 1.0), (0.6, 0.38)], w)], 0.66
    if ch == "e":
        return [line(0.1, 0.68, 0.6, 0.68, w * 0.9), arc(0.35, 0.68, 0.28, w, 40, 360)], 0.7
    if ch == "x":
        return [line(0.06, 0.38, 0.58, 1.0, w), line(0.58, 0.38, 0.06, 1.0, w)], 0.66
    raise ValueError(ch)


def text_shape(text, w=0.16, gap=0.1):
    """The text laid out from x = 0; answers the shape and its width."""
    tests = []
    x = 0.0
    for ch in text:
        strokes, width = letter_strokes(ch, w)
        for test, _ in strokes:
            tests.append((lambda t, dx: (lambda u, v: t(u - dx, v)))(test, x))
        x += width + gap
    return (lambda u, v: any(t(u, v) for t in tests)), x - gap


def blue_ground(width, height):
    """A canvas filled in pixels with the product's blue, lighter at the
    top and darker at the bottom."""
    c = Canvas(width, height, scale=1)
    for y in range(height):
        t = y / (height - 1)
        col = tuple(BLUE_LIGHT[i] + (BLUE_DARK[i] - BLUE_LIGHT[i]) * t for i in range(3))
        for x in range(width):
            c.px[y][x] = (col[0], col[1], col[2], 1.0)
    return c


def paste(c, picture, left, top):
    """Composites another canvas over c with its top left corner there."""
    for y in range(picture.h):
        for x in range(picture.w):
            r, g, b, a = picture.px[y][x]
            if a > 0:
                c.blend(left + x, top + y, (r, g, b), a)


def banner(width, height):
    # Darker at the bottom, where the name is.
    c = blue_ground(width, height)
    # The name reads bottom to top: text x runs up the banner.
    size = width * 0.78            # pixels per text unit (cap height)
    test, length = text_shape("Quorvex")
    bottom = height - width - 3
    left = (width - size * 1.05) / 2

    def inside(px, py):
        u = (bottom - py) / size
        v = (px - left) / size
        return -0.2 <= u <= length + 0.2 and test(u, v)
    c.fill(inside, WHITE, (0, bottom - (length + 0.3) * size, width, height))
    # The globe mark below the name.
    g = Canvas(width, width)
    globe(g, 0.5, 0.5, 0.36, (WHITE, BLUE_LIGHT), WHITE, BLUE)
    paste(c, g, 0, height - width)
    return c


# ---------------------------------------------------------------- files

def render(paint, size, scale=None):
    c = Canvas(size, size, scale)
    paint(c)
    return c


def strip_pixels(cells, cell_w, cell_h):
    """Cells side by side as RGB rows; magenta where nothing (or almost
    nothing) is drawn, the rest made opaque over a light menu colour."""
    width = cell_w * len(cells)
    rows = []
    for y in range(cell_h):
        row = []
        for cell in cells:
            for x in range(cell_w):
                r, g, b, a = cell.rgba(x, y)
                if a < 90:
                    row.append(MAGENTA)
                else:
                    k = a / 255.0
                    row.append(tuple(int(round(v * k + 245 * (1 - k))) for v in (r, g, b)))
        rows.append(row)
    return width, rows


def grayed(rows):
    out = []
    for row in rows:
        new = []
        for p in row:
            if p == MAGENTA:
                new.append(p)
            else:
                lum = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]
                v = int(round(150 + lum * 0.35))
                new.append((v, v, v))
        out.append(new)
    return out


def hot(rows):
    out = []
    for row in rows:
        out.append([p if p == MAGENTA else tuple(min(255, int(v * 1.12 + 12)) for v in p) for p in row])
    return out


def write_bmp24(path, width, rows):
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line_bytes = bytearray()
        for r, g, b in row:
            line_bytes += bytes((b, g, r))
        line_bytes += bytes(stride - len(line_bytes))
        data += line_bytes
    header = struct.pack("<IiiHHIIiiII", 40, width, len(rows), 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 14 + len(header)))
        f.write(header)
        f.write(data)


def icon_image(c):
    """One 32-bit icon image: BITMAPINFOHEADER, BGRA rows, AND mask."""
    n = c.w
    header = struct.pack("<IiiHHIIiiII", 40, n, n * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    mask_stride = ((n + 31) // 32) * 4
    for y in reversed(range(n)):
        bits = bytearray(mask_stride)
        for x in range(n):
            r, g, b, a = c.rgba(x, y)
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + mask


def write_ico(path, paint, sizes=(16, 32, 48)):
    images = [icon_image(render(paint, n)) for n in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def median_cut(colors, count):
    """A palette of at most count colours for the (colour, weight) pairs."""
    boxes = [list(colors)]
    while len(boxes) < count:
        boxes.sort(key=lambda b: -max(max(c[0][i] for c in b) - min(c[0][i] for c in b) for i in range(3)) if len(b) > 1 else 0)
        box = boxes[0]
        if len(box) < 2:
            break
        channel = max(range(3), key=lambda i: max(c[0][i] for c in box) - min(c[0][i] for c in box))
        box.sort(key=lambda c: c[0][channel])
        half = len(box) // 2
        boxes[0:1] = [box[:half], box[half:]]
    palette = []
    for box in boxes:
        total = sum(w for _, w in box)
        palette.append(tuple(int(round(sum(c[i] * w for c, w in box) / total)) for i in range(3)))
    return palette


def write_avi(path, frames, fps, bits):
    """An uncompressed AVI the animation control plays: one video stream of
    BI_RGB frames, 24 or 8 bits per pixel (with one palette for all)."""
    w, h = len(frames[0][0]), len(frames[0])
    palette = []
    if bits == 8:
        weights = {}
        for frame in frames:
            for row in frame:
                for p in row:
                    weights[p] = weights.get(p, 0) + 1
        # The first pixel's colour (the background) keeps an exact entry,
        # since a transparent animation takes it as its see-through colour.
        background = frames[0][0][0]
        rest = [(p, wgt) for p, wgt in weights.items() if p != background]
        palette = [background] + (median_cut(rest, 255) if len(rest) > 255 else [p for p, _ in rest])
        cache = {}

        def index(p):
            if p not in cache:
                cache[p] = min(range(len(palette)),
                               key=lambda i: sum((palette[i][k] - p[k]) ** 2 for k in range(3)))
            return cache[p]
    stride = ((w * bits // 8) + 3) & ~3
    payloads = []
    for frame in frames:
        data = bytearray()
        for row in reversed(frame):
            line_bytes = bytearray()
            for p in row:
                line_bytes += bytes((index(p),)) if bits == 8 else bytes((p[2], p[1], p[0]))
            line_bytes += bytes(stride - len(line_bytes))
            data += line_bytes
        payloads.append(bytes(data))
    size = len(payloads[0])

    def chunk(fourcc, data):
        pad = b"\0" if len(data) % 2 else b""
        return fourcc + struct.pack("<I", len(data)) + data + pad

    def listed(kind, data):
        return chunk(b"LIST", kind + data)

    avih = struct.pack("<IIIIIIIIII4I", 1000000 // fps, size * fps, 0, 0x10, len(frames), 0, 1, size, w, h, 0, 0, 0, 0)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, fps, 0, len(frames), size, 0xFFFFFFFF, 0,
                                           0, 0, w, h)
    colors = bytearray()
    for r, g, b in palette:
        colors += bytes((b, g, r, 0))
    strf = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, size, 0, 0, len(palette), len(palette)) + colors
    hdrl = listed(b"hdrl", chunk(b"avih", avih) + listed(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_body = b""
    index_entries = b""
    for data in payloads:
        # Offsets count from the "movi" type field.
        index_entries += b"00db" + struct.pack("<III", 0x10, 4 + len(movi_body), len(data))
        movi_body += chunk(b"00db", data)
    body = b"AVI " + hdrl + listed(b"movi", movi_body) + chunk(b"idx1", index_entries)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def animation_frames(paint_frame, size, count, background):
    frames = []
    for k in range(count):
        c = Canvas(size, size)
        paint_frame(c, k / count)
        rows = []
        for y in range(size):
            row = []
            for x in range(size):
                r, g, b, a = c.rgba(x, y)
                k2 = a / 255.0
                row.append(tuple(int(round(v * k2 + background[i] * (1 - k2))) for i, v in enumerate((r, g, b))))
            rows.append(row)
        frames.append(rows)
    return frames


def updating_frame(c, t):
    globe(c, 0.5, 0.5, 0.27)
    round_arrows(c, 0.5, 0.5, 0.4, 0.09, ORANGE, phase=t * 360, head=0.17)


def wait_frame(c, t):
    round_arrows(c, 0.5, 0.5, 0.33, 0.13, BLUE, phase=t * 360, head=0.25)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)

    def bmp(name, width, rows):
        write_bmp24(os.path.join(out, name), width, rows)

    write_ico(os.path.join(out, "Quorvex.ico"), icon_program)
    for state in ("online", "offline", "failed", "disabled"):
        write_ico(os.path.join(out, "Tray%s.ico" % state.capitalize()), tray_icon(state))

    for size, normal, gray in ((16, "MenuSmall.bmp", "MenuSmallGrayed.bmp"), (27, "MenuLarge.bmp", "MenuLargeGrayed.bmp")):
        width, rows = strip_pixels([render(p, size) for p in MENU_IMAGES], size, size)
        bmp(normal, width, rows)
        bmp(gray, width, grayed(rows))

    b = banner(24, 256)
    bmp("MenuBanner.bmp", 24, [[b.rgba(x, y)[:3] for x in range(24)] for y in range(256)])

    width, rows = strip_pixels([render(p, 16) for p in STATUS_IMAGES], 16, 16)
    bmp("StatusImages.bmp", width, rows)
    width, rows = strip_pixels([render(p, 16) for p in TOOLBAR_IMAGES], 16, 16)
    bmp("Toolbar.bmp", width, rows)
    bmp("ToolbarHot.bmp", width, hot(rows))
    bmp("ToolbarDisabled.bmp", width, grayed(rows))
    width, rows = strip_pixels([render(p, 16) for p in TAB_IMAGES], 16, 16)
    bmp("Tabs.bmp", width, rows)
    width, rows = strip_pixels([render(p, 16) for p in IDENTITY_IMAGES], 16, 16)
    bmp("Identities.bmp", width, rows)
    width, rows = strip_pixels([render(p, 16) for p in SERVICE_TREE_IMAGES], 16, 16)
    bmp("ServiceTree.bmp", width, rows)
    bmp("WizardHeader.bmp", 49, wizard_header(49))
    bmp("WizardWatermark.bmp", 164, wizard_watermark(164, 314))

    face = (240, 240, 240)   # the dialog colour behind a transparent animation
    updating = animation_frames(updating_frame, 32, 12, face)
    write_avi(os.path.join(out, "Updating.avi"), updating, 12, 24)
    write_avi(os.path.join(out, "Updating256.avi"), updating, 12, 8)
    write_avi(os.path.join(out, "Wait.avi"), animation_frames(wait_frame, 32, 12, face), 12, 8)


if __name__ == "__main__":
    main()
