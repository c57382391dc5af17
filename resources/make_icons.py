#!/usr/bin/env python3
"""Draws Tovik's icons and writes them as 16-colour .ico files.

Every picture is 32 x 32 pixels in the standard 16-colour Windows palette, stored as a
4-bit bitmap with an AND mask for the transparent pixels. The program icon also carries a
16 x 16 image for title bars and the task bar.

    python3 make_icons.py [--out DIR] [--preview FILE.png]

--out defaults to the icons/ folder beside this script; tovik.rc, which names every
picture under its resource id, is rewritten beside the script. --preview writes a PNG sheet of
every icon, enlarged, over a checkerboard (transparent pixels show through) and over the
toolbar's button face.
"""

import argparse
import math
import os
import struct
import zlib

SIZE = 32

# The standard 16-colour palette, in its usual index order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)

# A 3 x 5 pixel font for the few letters and digits the icons show.
FONT = {
    "A": ["010", "101", "111", "101", "101"],
    "B": ["110", "101", "110", "101", "110"],
    "E": ["111", "100", "110", "100", "111"],
    "K": ["101", "101", "110", "101", "101"],
    "O": ["010", "101", "101", "101", "010"],
    "T": ["111", "010", "010", "010", "010"],
    "V": ["101", "101", "101", "101", "010"],
    "X": ["101", "101", "010", "101", "101"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["110", "001", "010", "100", "111"],
    "3": ["110", "001", "010", "001", "110"],
    "!": ["1", "1", "1", "0", "1"],
    "'": ["1", "1", "0", "0", "0"],
}


class Canvas:
    """A square of palette indices; None is transparent."""

    def __init__(self, size=SIZE):
        self.size = size
        self.pixels = [[None] * size for _ in range(size)]

    def get(self, x, y):
        if 0 <= x < self.size and 0 <= y < self.size:
            return self.pixels[y][x]
        return None

    def px(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Filled rectangle, corners inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.px(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y0, colour)
        self.line(x0, y1, x1, y1, colour)
        self.line(x0, y0, x0, y1, colour)
        self.line(x1, y0, x1, y1, colour)

    def box(self, x0, y0, x1, y1, fill, edge=BLACK):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def bevel(self, x0, y0, x1, y1, face=SILVER):
        """A raised 3D face: light top-left, dark bottom-right."""
        self.rect(x0, y0, x1, y1, face)
        self.line(x0, y0, x1, y0, WHITE)
        self.line(x0, y0, x0, y1, WHITE)
        self.line(x0, y1, x1, y1, BLACK)
        self.line(x1, y0, x1, y1, BLACK)
        self.line(x0 + 1, y1 - 1, x1 - 1, y1 - 1, GREY)
        self.line(x1 - 1, y0 + 1, x1 - 1, y1 - 1, GREY)

    def line(self, x0, y0, x1, y1, colour):
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.px(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def thick_line(self, x0, y0, x1, y1, colour, width=2):
        for ox in range(width):
            for oy in range(width):
                self.line(x0 + ox, y0 + oy, x1 + ox, y1 + oy, colour)

    def disc(self, cx, cy, r, colour):
        """Filled circle around a centre that may lie between pixels."""
        for y in range(self.size):
            for x in range(self.size):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px(x, y, colour)

    def ring(self, cx, cy, r, colour, width=1.0):
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x - cx, y - cy)
                if r - width < d <= r:
                    self.px(x, y, colour)

    def polygon(self, points, colour):
        """Filled polygon by pixel-centre sampling (even-odd rule)."""
        for y in range(self.size):
            for x in range(self.size):
                if _inside(points, x + 0.5, y + 0.5):
                    self.px(x, y, colour)

    def text(self, x, y, text, colour, scale=1):
        for ch in text:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale,
                                  x + gx * scale + scale - 1, y + gy * scale + scale - 1, colour)
            x += (len(glyph[0]) + 1) * scale

    def outline(self, colour=BLACK):
        """Draws a one-pixel edge around every opaque area, on transparent pixels."""
        edge = []
        for y in range(self.size):
            for x in range(self.size):
                if self.pixels[y][x] is None and any(
                        self.get(x + dx, y + dy) not in (None,)
                        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    edge.append((x, y))
        for x, y in edge:
            self.pixels[y][x] = colour

    def clear(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if 0 <= x < self.size and 0 <= y < self.size:
                    self.pixels[y][x] = None


def _inside(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        if (ay > y) != (by > y):
            cross = ax + (y - ay) * (bx - ax) / (by - ay)
            if x < cross:
                inside = not inside
    return inside


# --- Shared motifs ------------------------------------------------------------------------

def floppy(c, x0, y0, w, body=NAVY):
    """A 3.5-inch disk w pixels square with its top-left corner at (x0, y0)."""
    x1, y1 = x0 + w - 1, y0 + w - 1
    c.box(x0, y0, x1, y1, body)
    cut = max(2, w // 8)
    for i in range(cut):
        c.clear(x1 - cut + 1 + i, y0, x1, y0 + i)
        c.px(x1 - cut + i, y0 + i, BLACK)
    c.px(x1, y0 + cut, BLACK)
    # Metal shutter with its window.
    sx0, sx1 = x0 + w // 4, x0 + w * 3 // 4 - 1
    sy1 = y0 + w * 3 // 8
    c.box(sx0, y0, sx1, sy1, SILVER)
    slot = max(2, w // 8)
    c.rect(sx1 - slot - 1, y0 + 2, sx1 - 2, sy1 - 2, body)
    # Label with two written lines.
    lx0, lx1 = x0 + w // 6, x1 - w // 6
    ly0 = y0 + w // 2
    c.box(lx0, ly0, lx1, y1, WHITE)
    if w >= 14:
        for ly in range(ly0 + 3, y1 - 1, 3):
            c.line(lx0 + 2, ly, lx1 - 2, ly, GREY)


def page(c, x0, y0, x1, y1, fold=6, paper=WHITE, lines=True, line_colour=GREY):
    """A sheet of paper with a folded top-right corner."""
    c.polygon([(x0, y0), (x1 + 1 - fold, y0), (x1 + 1, y0 + fold), (x1 + 1, y1 + 1),
               (x0, y1 + 1)], paper)
    c.line(x0, y0, x1 - fold, y0, BLACK)
    c.line(x0, y0, x0, y1, BLACK)
    c.line(x0, y1, x1, y1, BLACK)
    c.line(x1, y0 + fold, x1, y1, BLACK)
    c.line(x1 - fold, y0, x1, y0 + fold, BLACK)
    c.polygon([(x1 + 1 - fold, y0 + 1), (x1 + 1 - fold, y0 + fold), (x1, y0 + fold)], SILVER)
    c.line(x1 - fold, y0, x1 - fold, y0 + fold, BLACK)
    c.line(x1 - fold, y0 + fold, x1, y0 + fold, BLACK)
    if lines:
        for y in range(y0 + fold + 3, y1 - 2, 3):
            c.line(x0 + 3, y, x1 - 3, y, line_colour)


def clock_face(c, cx, cy, r, rim=NAVY, face=WHITE):
    c.disc(cx, cy, r, rim)
    c.disc(cx, cy, r - 2, face)
    for hour in range(12):
        angle = hour * math.pi / 6
        length = 2 if hour % 3 == 0 else 1
        for k in range(length):
            c.px(cx + (r - 3 - k) * math.sin(angle), cy - (r - 3 - k) * math.cos(angle), BLACK)


def hands(c, cx, cy, hour_angle, minute_angle, r, colour=BLACK):
    def hand(angle, length):
        ex = cx + length * math.sin(math.radians(angle))
        ey = cy - length * math.cos(math.radians(angle))
        c.line(round(cx), round(cy), round(ex), round(ey), colour)
        c.line(round(cx) + 1, round(cy), round(ex) + 1, round(ey), colour)
    hand(hour_angle, r * 0.45)
    hand(minute_angle, r * 0.7)


def triangle_right(c, x0, y0, h, colour, edge=BLACK):
    """A play mark: a triangle h pixels high pointing right."""
    pts = [(x0, y0), (x0 + h * 0.85, y0 + h / 2), (x0, y0 + h)]
    c.polygon(pts, colour)
    c.line(x0, y0, x0, y0 + h - 1, edge)
    c.line(x0, y0, x0 + h * 0.85 - 1, y0 + h / 2 - 0.5, edge)
    c.line(x0, y0 + h - 1, x0 + h * 0.85 - 1, y0 + h / 2, edge)


def window_frame(c, x0, y0, x1, y1, title=NAVY, body=WHITE):
    c.box(x0, y0, x1, y1, body)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 4, title)
    c.line(x0, y0 + 5, x1, y0 + 5, BLACK)


def arrow_down(c, cx, y0, y1, colour, shaft=2, head=5):
    c.rect(cx - shaft // 2, y0, cx - shaft // 2 + shaft - 1, y1 - head, colour)
    c.polygon([(cx - head, y1 - head + 1), (cx + head, y1 - head + 1), (cx, y1 + 1)], colour)


def gear(c, cx, cy, r_outer, r_inner, teeth, colour, hole=None):
    pts = []
    steps = teeth * 4
    for i in range(steps):
        angle = 2 * math.pi * i / steps
        r = r_outer if (i % 4) in (1, 2) else r_inner
        pts.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    c.polygon(pts, colour)
    if hole:
        c.disc(cx - 0.5, cy - 0.5, hole, None)


# --- The icons ---------------------------------------------------------------------------

def icon_open_project():
    c = Canvas()
    # Back of the folder with its tab.
    c.polygon([(2, 8), (11, 8), (13, 10), (27, 10), (27, 27), (2, 27)], OLIVE)
    c.frame(2, 10, 27, 27, BLACK)
    c.line(2, 8, 11, 8, BLACK)
    c.line(2, 8, 2, 10, BLACK)
    c.line(11, 8, 13, 10, BLACK)
    # A sheet sticking out.
    c.box(6, 5, 22, 16, WHITE)
    for y in (8, 11):
        c.line(8, y, 20, y, GREY)
    # Open front leaf, tilted.
    front = [(6, 15), (31, 15), (26, 28), (1, 28)]
    c.polygon(front, YELLOW)
    for a, b in zip(front, front[1:] + front[:1]):
        c.line(a[0], a[1], b[0], b[1], BLACK)
    c.line(7, 16, 29, 16, WHITE)
    return c


def icon_pause():
    c = Canvas()
    clock_face(c, 14.5, 15.5, 13.5)
    hands(c, 14.5, 15.5, 300, 60, 13)
    # Pause bars.
    c.box(19, 19, 22, 30, BLUE)
    c.box(25, 19, 28, 30, BLUE)
    return c


def icon_clock_stopped():
    c = Canvas()
    clock_face(c, 15.5, 15.5, 14.5, rim=GREY, face=SILVER)
    hands(c, 15.5, 15.5, 0, 90, 14)
    # Red stop square.
    c.box(20, 20, 30, 30, RED)
    c.rect(23, 23, 27, 27, WHITE)
    return c


def icon_clock_running():
    c = Canvas()
    clock_face(c, 15.5, 15.5, 14.5, rim=GREEN, face=WHITE)
    hands(c, 15.5, 15.5, 120, 330, 14)
    # Second hand and a green go mark.
    c.line(16, 16, 22, 24, RED)
    c.disc(25, 25, 6, GREEN)
    c.ring(25, 25, 6.2, BLACK, 1.0)
    triangle_right(c, 23, 22, 7, LIME, edge=LIME)
    return c


def icon_save_and_run():
    c = Canvas()
    floppy(c, 1, 1, 22)
    c.disc(23.5, 23.5, 8.5, BLACK)
    c.disc(23.5, 23.5, 7.5, GREEN)
    triangle_right(c, 21, 18, 11, LIME)
    return c


def icon_make_exe():
    c = Canvas()
    window_frame(c, 1, 3, 30, 28)
    c.rect(26, 4, 28, 5, SILVER)
    c.text(4, 9, "EXE", RED, scale=2)
    # A small gear in the corner: the build.
    gear(c, 25.5, 23.5, 5.5, 3.8, 8, GREY, hole=1.5)
    return c


def icon_save_project():
    c = Canvas()
    floppy(c, 9, 1, 22, body=TEAL)
    floppy(c, 1, 9, 22)
    return c


def icon_save_file():
    c = Canvas()
    floppy(c, 2, 2, 28)
    return c


def icon_save_file_as():
    c = Canvas()
    floppy(c, 1, 1, 24)
    # A pencil writing a new name.
    body = [(29, 10), (31, 12), (16, 27), (14, 25)]
    c.polygon(body, YELLOW)
    for a, b in zip(body, body[1:] + body[:1]):
        c.line(a[0], a[1], b[0], b[1], BLACK)
    c.polygon([(14, 25), (16, 27), (12, 29)], WHITE)
    c.px(12, 29, BLACK)
    c.px(13, 28, BLACK)
    c.line(28, 10, 31, 13, RED)
    return c


def icon_save_text():
    c = Canvas()
    page(c, 5, 1, 26, 30, fold=7, lines=False)
    c.text(8, 11, "TXT", NAVY, scale=1)
    for y, x1 in ((19, 23), (22, 21), (25, 23), (28, 18)):
        c.line(8, y, x1, y, BLACK)
    return c


def icon_add_vbx():
    c = Canvas()
    # A chip: the custom-control pack.
    c.box(4, 7, 23, 26, GREY)
    for x in range(6, 23, 4):
        c.rect(x, 3, x + 1, 6, SILVER)
        c.rect(x, 27, x + 1, 30, SILVER)
    c.rect(5, 8, 22, 25, BLACK)
    c.text(6, 14, "VBX", WHITE)
    c.frame(4, 7, 23, 26, GREY)
    # Green plus.
    c.rect(24, 16, 27, 29, BLACK)
    c.rect(19, 21, 31, 24, BLACK)
    c.rect(25, 17, 26, 28, LIME)
    c.rect(20, 22, 30, 23, LIME)
    return c


def icon_configure():
    c = Canvas()
    gear(c, 15.5, 15.5, 14.5, 10.5, 8, GREY)
    gear(c, 15.5, 15.5, 13.5, 9.5, 8, SILVER)
    c.disc(15.5, 15.5, 5, GREY)
    c.disc(15.5, 15.5, 3.5, None)
    c.ring(15.5, 15.5, 5.2, BLACK)
    c.outline(BLACK)
    return c


def icon_time_reports():
    c = Canvas()
    page(c, 1, 1, 24, 30, fold=6, lines=False)
    # Bars of a report.
    for x, top, colour in ((4, 20, BLUE), (9, 14, RED), (14, 17, GREEN)):
        c.box(x, top, x + 3, 27, colour)
    c.line(3, 28, 21, 28, BLACK)
    clock_face(c, 23.5, 9.5, 8.5)
    hands(c, 23.5, 9.5, 90, 0, 8)
    return c


def icon_code_library():
    c = Canvas()
    # Three book spines on a shelf.
    for x0, x1, colour, band in ((2, 8, RED, YELLOW), (9, 15, BLUE, WHITE),
                                 (16, 22, GREEN, YELLOW)):
        c.box(x0, 4, x1, 27, colour)
        c.rect(x0 + 1, 7, x1 - 1, 8, band)
        c.rect(x0 + 1, 22, x1 - 1, 23, band)
    # A leaning fourth book.
    lean = [(23, 9), (27, 6), (31, 26), (27, 28)]
    c.polygon(lean, PURPLE)
    for a, b in zip(lean, lean[1:] + lean[:1]):
        c.line(a[0], a[1], b[0], b[1], BLACK)
    c.rect(0, 28, 31, 30, OLIVE)
    c.frame(0, 28, 31, 30, BLACK)
    return c


def icon_back_up():
    c = Canvas()
    # Files go down into a storage box.
    page(c, 9, 0, 22, 12, fold=4, lines=False)
    arrow_down(c, 16, 9, 20, GREEN, shaft=4, head=5)
    c.polygon([(2, 19), (29, 19), (31, 23), (0, 23)], SILVER)
    c.box(1, 22, 30, 30, GREY)
    c.box(11, 25, 20, 28, SILVER)
    c.line(0, 23, 31, 23, BLACK)
    c.line(2, 19, 29, 19, BLACK)
    c.line(2, 19, 0, 23, BLACK)
    c.line(29, 19, 31, 23, BLACK)
    arrow_down(c, 16, 8, 20, GREEN, shaft=4, head=5)
    c.line(14, 8, 17, 8, BLACK)
    return c


def icon_form_sizer():
    c = Canvas()
    window_frame(c, 1, 1, 22, 20)
    c.frame(0, 0, 31, 31, BLACK)
    c.frame(1, 1, 30, 30, SILVER)
    # Dashed outline of the larger screen size.
    for i in range(0, 32, 2):
        c.px(i, 0, GREY)
        c.px(31, i, GREY)
        c.px(i, 31, GREY)
        c.px(0, i, GREY)
    c.clear(1, 1, 30, 30)
    window_frame(c, 1, 1, 20, 18)
    # Diagonal stretch arrow.
    c.thick_line(13, 11, 27, 25, RED)
    c.polygon([(29, 29), (21, 28), (28, 21)], RED)
    c.polygon([(12, 10), (19, 11), (13, 17)], RED)
    return c


def icon_message_box():
    c = Canvas()
    window_frame(c, 0, 3, 31, 28, title=NAVY, body=SILVER)
    # Warning sign.
    c.polygon([(9, 7), (17, 22), (1, 22)], BLACK)
    c.polygon([(9, 9), (15.5, 21), (2.5, 21)], YELLOW)
    c.text(8, 12, "!", BLACK)
    c.rect(8, 12, 9, 16, BLACK)
    c.rect(8, 18, 9, 19, BLACK)
    # Message lines and the OK button.
    c.line(19, 10, 28, 10, BLACK)
    c.line(19, 13, 26, 13, BLACK)
    c.bevel(18, 18, 29, 25)
    c.text(20, 19, "OK", BLACK)
    return c


def icon_remark_header():
    c = Canvas()
    page(c, 3, 1, 28, 30, fold=6, lines=False)
    # A green comment block above the code, as the header looks in the editor.
    c.text(6, 9, "'", GREEN, scale=2)
    for y, x1 in ((9, 22), (12, 20), (15, 23)):
        c.line(10, y, x1, y, GREEN)
        c.line(10, y + 1, x1, y + 1, GREEN)
    for y, x1 in ((21, 24), (24, 20), (27, 22)):
        c.line(6, y, x1, y, NAVY)
    return c


def icon_revision_history():
    c = Canvas()
    page(c, 2, 1, 23, 30, fold=6, lines=False)
    for y, label in ((9, "1"), (15, "2"), (21, "3")):
        c.text(5, y, label, MAROON)
        c.line(9, y + 2, 20, y + 2, GREY)
    # Circular "back in time" arrow.
    c.disc(24, 23, 7.5, WHITE)
    c.ring(24, 23, 7.5, BLACK, 1.0)
    c.ring(24, 23, 5.6, BLUE, 2.0)
    c.rect(19, 17, 23, 22, WHITE)
    c.polygon([(17, 20), (23, 20), (20, 24)], BLUE)
    hands(c, 24, 23, 0, 90, 6, colour=BLACK)
    return c


def clipboard(c, x0, y0, x1, y1):
    c.box(x0, y0 + 2, x1, y1, OLIVE)
    c.box(x0 + 2, y0 + 5, x1 - 2, y1 - 2, WHITE)
    mid = (x0 + x1) // 2
    c.box(mid - 5, y0, mid + 5, y0 + 5, SILVER)
    c.rect(mid - 2, y0 + 1, mid + 2, y0 + 2, GREY)


def icon_view_clipboard():
    c = Canvas()
    clipboard(c, 1, 0, 22, 30)
    for y in (10, 13, 16, 19, 22, 25):
        c.line(5, y, 18, y, GREY)
    # Magnifying glass.
    c.thick_line(24, 24, 30, 30, MAROON, width=3)
    c.disc(20, 20, 7, BLACK)
    c.disc(20, 20, 5.6, CYAN)
    c.line(17, 17, 19, 15, WHITE)
    c.px(16, 19, WHITE)
    return c


def icon_print_clipboard():
    c = Canvas()
    clipboard(c, 6, 0, 25, 16)
    for y in (9, 12):
        c.line(10, y, 21, y, GREY)
    # Printer body with the sheet coming out.
    c.polygon([(3, 14), (28, 14), (31, 19), (0, 19)], SILVER)
    c.line(3, 14, 28, 14, BLACK)
    c.line(3, 14, 0, 19, BLACK)
    c.line(28, 14, 31, 19, BLACK)
    c.box(0, 19, 31, 27, GREY)
    c.line(1, 20, 30, 20, SILVER)
    c.px(27, 23, LIME)
    c.px(28, 23, LIME)
    c.box(6, 24, 25, 31, WHITE)
    c.line(9, 27, 22, 27, BLACK)
    c.line(9, 29, 19, 29, BLACK)
    return c


def icon_exit():
    c = Canvas()
    # A door frame, the door swung open, and an arrow going out.
    c.box(3, 1, 18, 30, BLACK)
    c.rect(4, 2, 17, 29, WHITE)
    door = [(4, 1), (13, 4), (13, 31), (4, 30)]
    c.polygon(door, MAROON)
    for a, b in zip(door, door[1:] + door[:1]):
        c.line(a[0], a[1], b[0], b[1], BLACK)
    c.rect(11, 16, 11, 18, YELLOW)
    c.rect(15, 13, 24, 18, BLACK)
    c.polygon([(23, 8), (31, 15.5), (23, 23)], BLACK)
    c.rect(16, 14, 24, 17, RED)
    c.polygon([(24, 10), (30, 15.5), (24, 21)], RED)
    return c


def icon_program():
    c = Canvas()
    # A toolbar strip with a big T, the mark of the program.
    c.box(0, 2, 31, 29, NAVY)
    c.rect(1, 3, 30, 5, BLUE)
    for x in range(2, 30, 7):
        c.bevel(x, 20, x + 5, 27)
    c.frame(3, 6, 28, 12, BLACK)
    c.rect(4, 7, 27, 11, YELLOW)
    c.rect(13, 12, 18, 18, YELLOW)
    c.line(12, 12, 12, 19, BLACK)
    c.line(19, 12, 19, 19, BLACK)
    c.line(12, 19, 19, 19, BLACK)
    return c


def shrink(c, size):
    """Nearest-neighbour reduction, for the program's small icon."""
    small = Canvas(size)
    step = c.size // size
    for y in range(size):
        for x in range(size):
            counts = {}
            for dy in range(step):
                for dx in range(step):
                    v = c.pixels[y * step + dy][x * step + dx]
                    counts[v] = counts.get(v, 0) + 1
            small.pixels[y][x] = max(counts, key=lambda k: (counts[k], k is not None))
    return small


# Output file names and resource names, in the toolbar's order.
BUTTONS = [
    ("b01_open_project", icon_open_project),
    ("b02_pause_clock", icon_pause),
    ("b03_save_and_run", icon_save_and_run),
    ("b04_make_exe", icon_make_exe),
    ("b05_save_project", icon_save_project),
    ("b06_save_file", icon_save_file),
    ("b07_save_file_as", icon_save_file_as),
    ("b08_save_as_text", icon_save_text),
    ("b09_add_vbx", icon_add_vbx),
    ("b10_configure", icon_configure),
    ("b11_time_reports", icon_time_reports),
    ("b12_code_library", icon_code_library),
    ("b13_back_up", icon_back_up),
    ("b14_form_sizer", icon_form_sizer),
    ("b15_message_box", icon_message_box),
    ("b16_remark_header", icon_remark_header),
    ("b17_revision_history", icon_revision_history),
    ("b18_view_clipboard", icon_view_clipboard),
    ("b19_print_clipboard", icon_print_clipboard),
    ("b20_exit", icon_exit),
]
OTHERS = [
    ("clock_stopped", icon_clock_stopped),
    ("clock_running", icon_clock_running),
    ("tovik", icon_program),
]


# --- File formats ------------------------------------------------------------------------

def _dib(c):
    """BITMAPINFOHEADER, palette, 4-bit colour rows and 1-bit AND rows, bottom-up."""
    n = c.size
    header = struct.pack("<IiiHHIIiiII", 40, n, n * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colour_rows, mask_rows = [], []
    colour_stride = ((n * 4 + 31) // 32) * 4
    mask_stride = ((n + 31) // 32) * 4
    for y in range(n - 1, -1, -1):
        row = c.pixels[y]
        packed = bytearray(colour_stride)
        mask = bytearray(mask_stride)
        for x, v in enumerate(row):
            index = 0 if v is None else v
            if x % 2 == 0:
                packed[x // 2] |= index << 4
            else:
                packed[x // 2] |= index
            if v is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        colour_rows.append(bytes(packed))
        mask_rows.append(bytes(mask))
    return header + palette + b"".join(colour_rows) + b"".join(mask_rows)


def ico_bytes(images):
    data = [_dib(c) for c in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, dib in zip(images, data):
        out += struct.pack("<BBBBHHII", c.size, c.size, 16, 0, 1, 4, len(dib), offset)
        offset += len(dib)
    return out + b"".join(data)


def png_bytes(width, height, rgb_rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(row) for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def preview(canvases, path, zoom=4, columns=6):
    """Each icon twice: enlarged over a checkerboard, and at true size on the button face."""
    cell_w, cell_h = SIZE * zoom + 8, SIZE * zoom + SIZE + 16
    rows = (len(canvases) + columns - 1) // columns
    width, height = columns * cell_w, rows * cell_h
    img = [[(0xE0, 0xE0, 0xE0)] * width for _ in range(height)]
    for i, c in enumerate(canvases):
        ox, oy = (i % columns) * cell_w + 4, (i // columns) * cell_h + 4
        for y in range(SIZE * zoom):
            for x in range(SIZE * zoom):
                v = c.pixels[y // zoom][x // zoom]
                if v is None:
                    dark = ((x // 8) + (y // 8)) % 2
                    img[oy + y][ox + x] = (0x99, 0x99, 0x99) if dark else (0xFF, 0xFF, 0xFF)
                else:
                    img[oy + y][ox + x] = PALETTE[v]
        by = oy + SIZE * zoom + 6
        for y in range(SIZE):
            for x in range(SIZE):
                v = c.pixels[y][x]
                img[by + y][ox + x] = PALETTE[SILVER] if v is None else PALETTE[v]
    rgb = [[channel for px in row for channel in px] for row in img]
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rgb))


def rc_text():
    """tovik.rc: every picture as an ICON resource under its id from ResourceIds.h."""
    lines = [
        "// The program's icon, the toolbar's twenty button pictures and the two clock pictures.",
        "// Written by make_icons.py together with the images; the ids come from ResourceIds.h.",
        '#include "ResourceIds.h"',
        "",
        'TOVIK_ICON_PROGRAM ICON "icons/tovik.ico"',
        "",
        "// The toolbar buttons, left to right.",
    ]
    for n, (name, _) in enumerate(BUTTONS, start=1):
        lines.append(f'TOVIK_PICTURE_BUTTON_BASE + {n} ICON "icons/{name}.ico"')
    lines += [
        "",
        'TOVIK_PICTURE_CLOCK_STOPPED ICON "icons/clock_stopped.ico"',
        'TOVIK_PICTURE_CLOCK_RUNNING ICON "icons/clock_running.ico"',
        "",
    ]
    return "\r\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "icons"))
    parser.add_argument("--preview")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    drawn = []
    for name, draw in BUTTONS + OTHERS:
        c = draw()
        images = [c, shrink(c, 16)] if name == "tovik" else [c]
        with open(os.path.join(args.out, name + ".ico"), "wb") as f:
            f.write(ico_bytes(images))
        drawn.append(c)
    with open(os.path.join(here, "tovik.rc"), "w", newline="") as f:
        f.write(rc_text())
    if args.preview:
        preview(drawn, args.preview)


if __name__ == "__main__":
    main()
