"""Backgrounds 1-4, one per cage skin, and their shop previews.

The board sits in the middle of the portrait screen, so the middle band stays calm and low
in contrast; the detail lives at the top (behind the level label and the top buttons) and
at the bottom (behind the button row). Each scene is drawn for any height, so the 240 x 240
preview is the same scene drawn square and scaled down.
"""

import math
import os
import random

from svgkit import (INK, SHADOW, Doc, crescent, el, ellipse_pts, f, filled, group, heart_d, line, poly_d,
                    round_poly, scallop, smooth_closed, smooth_open, star_pts)
from cages import flower

W = 1080
# Beside the picture a screen of another shape shows its edge rows and columns stretched, so only
# bands that run across the whole picture may touch its edges; small things keep this far off.
EDGE = 8


def inside(x, y, a, H=1920):
    """How far from (x, y) towards angle a (radians, y down) before the picture's margin."""
    c, s = math.cos(a), math.sin(a)
    t = [((W - EDGE) - x) / c if c > 1e-9 else (EDGE - x) / c if c < -1e-9 else math.inf,
         ((H - EDGE) - y) / s if s > 1e-9 else (EDGE - y) / s if s < -1e-9 else math.inf]
    return min(t)

SOFT = 4  # outline width of background props: thinner than characters so they stay behind


def soft_filled(d, fill, **kw):
    return filled(d, fill, "#6b4536", SOFT, **kw)


# ---------------------------------------------------------------- 1: cosy cattery room

def room(d, H):
    out = []
    g = d.linear([(0, "#fbe9d2"), (0.5, "#f8e2c6"), (1, "#f3d5b2")])
    out.append(el("rect", width=W, height=H, fill=g))
    # wallpaper: broad soft stripes with a tiny paw print between them
    for x in range(0, W, 120):
        out.append(el("rect", x=x, y=0, width=60, height=H, fill="#ffffff", opacity=0.16))
    paws = []
    for i, y in enumerate(range(320, H - 380, 170)):
        for x in range(90 if i % 2 else 150, W, 240):
            paws.append(paw(x, y, 9, "#e8c9a4"))
    out.append(group(paws, opacity=0.7))
    # top: crown moulding and bunting
    out.append(el("rect", x=0, y=0, width=W, height=46, fill="#b87647"))
    out.append(el("rect", x=0, y=46, width=W, height=12, fill="#9a5f37"))
    out.append(line("M0 58H1080", "#6b4536", SOFT))
    out.append(hanging_plant(d, 80, 58, 70))
    out.append(hanging_plant(d, 1000, 58, 40))
    out.append(bunting(d, 150, 70, 930, 70, ["#f28b82", "#ffd27a", "#9fd7c3", "#b9a7e8", "#ffb5c9"], n=10))
    out.append(bunting(d, 200, 190, 880, 190, ["#ffd27a", "#9fd7c3", "#f28b82", "#ffb5c9", "#b9a7e8"], n=8,
                       size=44))
    # bottom: wainscot, skirting, floorboards, a rug, yarn balls, a cushion
    wy = H - 360
    out.append(el("rect", x=0, y=wy, width=W, height=360, fill="#d9a36e"))
    for x in range(20, W, 180):
        out.append(el("rect", x=x, y=wy + 30, width=140, height=150, rx=12, fill="#e8b985",
                      stroke="#b87647", stroke_width=5))
    out.append(el("rect", x=0, y=wy - 16, width=W, height=20, fill="#b87647"))
    out.append(line(f"M0 {wy - 16}H1080", "#6b4536", SOFT))
    fy = H - 150
    out.append(el("rect", x=0, y=fy, width=W, height=150, fill="#c0804c"))
    out.append(line(f"M0 {fy}H1080", "#6b4536", SOFT))
    out.append(line("".join(f"M0 {y}H1080" for y in range(fy + 40, H, 42)), "#a8693f", 3, opacity=0.6))
    out.append(line("".join(f"M{x} {fy + (x // 7) % 40}v38" for x in range(60, W, 190)), "#a8693f", 3, opacity=0.6))
    rug = smooth_closed(ellipse_pts(540, H - 70, 330, 52, 40))
    out.append(soft_filled(rug, "#e98a7a"))
    out.append(el("path", d=smooth_closed(ellipse_pts(540, H - 70, 280, 38, 40)), fill="none", stroke="#fff1e4",
                  stroke_width=6, stroke_dasharray="18 14"))
    out.append(yarn(d, 150, H - 100, 46, "#8fc7e8"))  # its top just under the banner strip
    out.append(yarn(d, 240, H - 86, 32, "#f6b7cf"))
    out.append(line(f"M270 {H - 70}C320 {H - 40} 380 {H - 90} 430 {H - 60}", "#f6b7cf", 5))
    out.append(cushion(d, 900, H - 96))
    return "".join(out)


def paw(x, y, r, c):
    return (el("ellipse", cx=x, cy=y + r * 0.6, rx=r * 1.2, ry=r, fill=c) +
            "".join(el("circle", cx=x + dx * r, cy=y + dy * r, r=r * 0.45, fill=c)
                    for dx, dy in ((-1.2, -0.6), (-0.45, -1.25), (0.45, -1.25), (1.2, -0.6))))


def bunting(d, x0, y0, x1, y1, cols, n=11, size=54):
    out = []
    sag = 60
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2 + sag
    rope = f"M{x0} {y0}Q{cx} {cy + sag} {x1} {y1}"
    out.append(line(rope, "#8a5a3c", 4))
    for i in range(n):
        t = (i + 0.5) / n
        # point on the quadratic
        px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cx + t * t * x1
        py = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * (cy + sag) + t * t * y1
        tri = round_poly([(px - size / 2, py), (px + size / 2, py), (px, py + size * 1.1)], 6)
        out.append(soft_filled(tri, cols[i % len(cols)]))
        out.append(el("circle", cx=px, cy=py + size * 0.35, r=5, fill="#ffffff", opacity=0.6))
    return "".join(out)


def hanging_plant(d, x, y, length):
    """A pot on three cords with trailing vines of round leaves."""
    py = y + length
    out = [line(f"M{x - 34} {py}L{x} {y}L{x + 34} {py}M{x} {y}V{py}", "#8a5a3c", 3)]
    rnd = random.Random(x)
    for i, dx in enumerate((-30, -12, 8, 28)):
        L = rnd.uniform(90, 170)
        pts = [(x + dx, py + 20)]
        for j in range(1, 5):
            pts.append((x + dx + math.sin(j * 1.3 + i) * 10 + dx * 0.2 * j, py + 20 + L * j / 4))
        out.append(line(smooth_open(pts), "#4e9a45", 4))
        for j in range(1, 5):
            lx, ly = pts[j]
            s = 1 if j % 2 else -1
            r = 40 + s * 60
            if not EDGE <= lx + 22 * math.cos(math.radians(r)) <= W - EDGE:
                r = 180 - r  # a leaf across the side would be stretched into a line beside a wide screen
            out.append(group(soft_filled("M0 0C4 -10 16 -12 20 -4C16 6 6 6 0 0Z", "#7cc65e"),
                             transform=f"translate({f(lx)} {f(ly)}) rotate({f(r)})"))
    pot = round_poly([(x - 40, py), (x + 40, py), (x + 30, py + 56), (x - 30, py + 56)], 10)
    out.append(soft_filled(pot, "#e98a7a"))
    out.append(el("rect", x=x - 46, y=py - 6, width=92, height=16, rx=8, fill="#d9705f", stroke="#6b4536",
                  stroke_width=SOFT))
    for lx, r in ((x - 20, -40), (x + 4, -5), (x + 24, 35)):
        out.append(group(soft_filled("M0 0C6 -14 24 -16 30 -6C24 8 8 8 0 0Z", "#6cbf5b"),
                         transform=f"translate({lx} {py - 4}) rotate({r - 90})"))
    return "".join(out)


def yarn(d, x, y, r, c):
    ball = smooth_closed(ellipse_pts(x, y, r, r, 24))
    wraps = line(f"M{x - r * 0.8} {y - r * 0.3}Q{x} {y - r * 1.1} {x + r * 0.7} {y + r * 0.5}"
                 f"M{x - r * 0.9} {y + r * 0.2}Q{x} {y - r * 0.6} {x + r * 0.9} {y + r * 0.1}"
                 f"M{x - r * 0.5} {y + r * 0.8}Q{x + r * 0.1} {y} {x + r * 0.3} {y - r * 0.9}", "#ffffff", 3,
                 opacity=0.6)
    return crescent(d, ball, c, [wraps], off=(-r * 0.25, -r * 0.25), shade=0.15, width=SOFT, stroke="#6b4536")


def cushion(d, x, y):
    c = smooth_closed([(x - 130, y + 20), (x - 120, y - 30), (x - 60, y - 44), (x + 60, y - 44), (x + 120, y - 30),
                       (x + 130, y + 20), (x + 100, y + 44), (x - 100, y + 44)])
    dots = "".join(el("circle", cx=x + dx, cy=y + dy, r=6, fill="#fff1e4", opacity=0.8)
                   for dx, dy in ((-80, -10), (-30, 10), (20, -14), (70, 8), (-50, 30), (40, 30)))
    return crescent(d, c, "#9fc7e8", [dots], off=(-12, -10), shade=0.15, width=SOFT, stroke="#6b4536")


# ---------------------------------------------------------------- 2: candy land

def candy(d, H):
    out = []
    g = d.linear([(0, "#ffd9ea"), (0.45, "#f7e3ff"), (1, "#dff5f0")])
    out.append(el("rect", width=W, height=H, fill=g))
    # calm middle: a few big soft clouds and faint sprinkles
    rnd = random.Random(2)
    for (cx, cy, s) in ((180, H * 0.32, 1.0), (860, H * 0.45, 1.2), (300, H * 0.62, 0.9)):
        out.append(cloud(cx, cy, s, "#ffffff", 0.45))
    spr = []
    cols = ["#ff9ec4", "#9fd7ff", "#ffe08a", "#b9f0c9", "#d6b8ff"]
    for i in range(70):
        x, y = rnd.uniform(EDGE, W - EDGE - 16), rnd.uniform(260, H - 420)
        spr.append(el("rect", x=x, y=y, width=16, height=6, rx=3, fill=cols[i % 5],
                      transform=f"rotate({rnd.uniform(0, 180):.0f} {x + 8:.0f} {y + 3:.0f})"))
    out.append(group(spr, opacity=0.45))
    # top: icing dripping from the top edge, with sprinkles on it
    drip = f"M{-EDGE} {-EDGE}H{W + EDGE}V90"  # its outline runs outside the picture
    x = W + EDGE
    i = 0
    while x > 0:
        w = 70 + (i * 37) % 50
        depth = 40 + (i * 53) % 90
        drip += f"C{x - 10} {90 + depth} {x - w + 10} {90 + depth} {x - w} 90"
        x -= w
        i += 1
    drip += "Z"
    out.append(el("path", d=drip, fill="#ff8fb8", stroke="#6b4536", stroke_width=SOFT))
    out.append(el("rect", x=0, y=0, width=W, height=30, fill="#ffffff", opacity=0.25))
    out.append("".join(el("rect", x=x, y=24 + (x * 13) % 50, width=18, height=7, rx=3.5, fill=cols[(x // 60) % 5],
                          transform=f"rotate({(x * 29) % 180} {x + 9} {27 + (x * 13) % 50})") for x in range(20, W, 46)))
    for x, c in ((160, "#ffe08a"), (520, "#9fd7ff"), (900, "#b9f0c9")):
        out.append(line(f"M{x} 90V190", "#6b4536", 3))
        out.append(wrapped(x, 220, c, 1.3))
    # bottom: layered candy hills with lollipops and gumdrops
    out.append(hills(H - 330, "#ffc2da", 1, amp=60))
    out.append(hills(H - 230, "#b8f0dd", 2, amp=50))
    out.append(lolly(d, 130, H - 300, "#ff8fb8", 80))
    out.append(lolly(d, 950, H - 340, "#9fd7ff", 70))
    out.append(lolly(d, 780, H - 250, "#ffe08a", 50))
    out.append(hills(H - 150, "#fff1f7", 3, amp=40))
    for x, c in ((260, "#ff8fb8"), (420, "#9fe07a"), (640, "#ffd45c"), (880, "#c9a6ef")):
        out.append(gumdrop(x, H - 90, c))
    return "".join(out)


def cloud(cx, cy, s, c, op):
    pts = [(cx - 160 * s, cy + 30 * s), (cx - 130 * s, cy - 20 * s), (cx - 60 * s, cy - 50 * s), (cx + 20 * s, cy - 60 * s),
           (cx + 100 * s, cy - 30 * s), (cx + 160 * s, cy + 30 * s)]
    d = scallop(pts + [(cx + 60 * s, cy + 40 * s), (cx - 60 * s, cy + 40 * s)], 0.25)
    return el("path", d=d, fill=c, opacity=op)


def wrapped(x, y, c, k=1.0):
    body = smooth_closed(ellipse_pts(x, y, 26 * k, 20 * k, 16))
    l = round_poly([(x - 20 * k, y), (x - 46 * k, y - 18 * k), (x - 46 * k, y + 18 * k)], 5)
    r = round_poly([(x + 20 * k, y), (x + 46 * k, y - 18 * k), (x + 46 * k, y + 18 * k)], 5)
    return (soft_filled(l, c) + soft_filled(r, c) + soft_filled(body, c) +
            line(f"M{x - 8 * k} {y - 16 * k}Q{x} {y} {x - 8 * k} {y + 16 * k}", "#ffffff", 4, opacity=0.8))


def hills(y, c, seed, amp=50):
    rnd = random.Random(seed)
    pts = [(-40, y + 40)]
    x = -40
    while x < W + 80:
        x += rnd.uniform(160, 260)
        pts.append((x, y - rnd.uniform(0.3, 1.0) * amp))
        x += rnd.uniform(100, 160)
        pts.append((x, y + rnd.uniform(0, 0.3) * amp))
    top = smooth_open(pts)
    d = top + f"L{W + 80} {y + 800}L-40 {y + 800}Z"
    return el("path", d=d, fill=c, stroke="#6b4536", stroke_width=SOFT)


def lolly(d, x, y, c, r):
    out = [line(f"M{x} {y}V{y + 260}", "#6b4536", 16), line(f"M{x} {y}V{y + 260}", "#fff4f8", 10)]
    disc = smooth_closed(ellipse_pts(x, y, r, r, 28))
    pts = []
    for i in range(70):
        a = i * 0.33
        rr = 3 + i * r / 75
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    sw = line(smooth_open(pts), "#ffffff", r * 0.12)
    out.append(crescent(d, disc, c, [sw], off=(-r * 0.15, -r * 0.15), shade=0.14, width=SOFT, stroke="#6b4536"))
    return "".join(out)


def gumdrop(x, y, c):
    d = f"M{x - 40} {y + 26}Q{x - 44} {y - 40} {x} {y - 42}Q{x + 44} {y - 40} {x + 40} {y + 26}Z"
    sugar = "".join(el("circle", cx=x + dx, cy=y + dy, r=3, fill="#ffffff", opacity=0.8)
                    for dx, dy in ((-20, -10), (0, -24), (16, -4), (-6, 8), (24, 14)))
    return soft_filled(d, c) + sugar


# ---------------------------------------------------------------- 3: garden

def garden(d, H):
    out = []
    g = d.linear([(0, "#bfe7fb"), (0.35, "#dff3f6"), (0.7, "#e7f6dc"), (1, "#d6efc2")])
    out.append(el("rect", width=W, height=H, fill=g))
    # sun with soft rays in the top-left corner (the light of every picture comes from there)
    rays = []
    for i in range(12):
        a = math.radians(i * 30 + 8)
        # as long as the picture's edges allow: a ray across an edge would be stretched into
        # stripes beside the picture on a screen of another shape
        reach = min(420, *(inside(130, 150, a + da) for da in (-0.12, 0.12)))
        rays.append(f"M130 150L{130 + math.cos(a - 0.12) * reach:.0f} {150 + math.sin(a - 0.12) * reach:.0f}"
                    f"L{130 + math.cos(a + 0.12) * reach:.0f} {150 + math.sin(a + 0.12) * reach:.0f}Z")
    out.append(el("path", d="".join(rays), fill="#fff6c8", opacity=0.35))
    out.append(el("circle", cx=130, cy=150, r=96, fill="#fff1a8", opacity=0.6))
    out.append(soft_filled(smooth_closed(ellipse_pts(130, 150, 70, 70, 28)), "#ffd86a"))
    out.append(cloud(640, 170, 0.9, "#ffffff", 0.9))
    out.append(cloud(930, 300, 0.6, "#ffffff", 0.8))
    out.append(cloud(300, H * 0.4, 1.1, "#ffffff", 0.35))
    out.append(cloud(840, H * 0.58, 1.0, "#ffffff", 0.3))
    # a blossom branch across the top right
    out.append(branch(d))
    # bottom: far hills, picket fence, hedge with flowers, grass
    out.append(hills(H - 420, "#bfe3a6", 7, amp=70))
    fence_y = H - 330
    pickets = []
    for x in range(-20, W + 40, 64):
        pickets.append(round_poly([(x, fence_y + 190), (x, fence_y + 20), (x + 22, fence_y), (x + 44, fence_y + 20),
                                   (x + 44, fence_y + 190)], 4))
    out.append(el("rect", x=0, y=fence_y + 50, width=W, height=22, fill="#fffaf0", stroke="#6b4536",
                  stroke_width=SOFT))
    out.append(el("rect", x=0, y=fence_y + 130, width=W, height=22, fill="#fffaf0", stroke="#6b4536",
                  stroke_width=SOFT))
    out.append(el("path", d="".join(pickets), fill="#fffaf0", stroke="#6b4536", stroke_width=SOFT))
    out.append(hedge_row(d, H - 200, 3))
    out.append(el("rect", x=0, y=H - 90, width=W, height=90, fill="#7cc65e"))
    out.append(line(f"M0 {H - 90}H1080", "#6b4536", SOFT))
    blades = "".join(f"M{x} {H - 90}l10 -26l10 26" for x in range(0, W, 30))
    out.append(el("path", d=blades, fill="#7cc65e"))
    out.append(line("".join(f"M{x} {H - 90}l10 -26l10 26" for x in range(0, W, 30)), "#6b4536", 3, opacity=0.6))
    for x, y in ((180, H - 40), (470, H - 30), (760, H - 46), (990, H - 30)):
        out.append(flower(x, y, 14, ["#ff8fa8", "#fff3f6", "#ffd45c", "#b9a7e8"][x % 4]))
    out.append(butterfly(860, H - 560, "#ffb5c9"))
    out.append(butterfly(220, H - 620, "#9fd7ff", -15))
    return "".join(out)


def branch(d):
    # it comes in through the corner: a limb across a side or the top would be stretched into
    # a pole beside the picture on a screen of another shape
    limb = "M1120 -40C1080 0 1010 58 920 74C860 84 800 104 740 90C680 80 640 60 600 70"
    out = [line(limb, "#6b4536", 20), line(limb, "#a8774f", 13),
           line("M860 96C840 140 800 160 770 170", "#6b4536", 12), line("M860 96C840 140 800 160 770 170", "#a8774f", 7)]
    for x, y, r in ((640, 66, 20), (720, 92, 30), (800, 96, -20), (900, 82, 10), (960, 66, 35), (780, 168, 50),
                    (1040, 34, 160)):
        out.append(group(soft_filled("M0 0C8 -14 30 -14 40 0C30 14 8 14 0 0Z", "#7cc65e") +
                         line("M4 0H32", "#5aa94e", 3), transform=f"translate({x} {y}) rotate({r}) translate(0 0)"))
    for x, y in ((680, 110, ), (760, 60), (860, 130), (960, 100), (1006, 56), (820, 190)):
        out.append(flower(x, y, 16, "#ffc4d6"))
    return "".join(out)


def hedge_row(d, y, seed):
    rnd = random.Random(seed)
    pts = [(W + 20, y + 200), (-20, y + 200)]
    x = -20
    top = []
    while x < W + 40:
        top.append((x, y + rnd.uniform(-20, 10)))
        x += rnd.uniform(70, 110)
    shape = scallop([(-20, y + 200)] + top + [(W + 20, y + 200)], 0.35)
    out = [crescent(d, shape, "#5fb455", [], off=(0, -14), shade=0.12, width=SOFT, stroke="#6b4536")]
    for i in range(10):
        out.append(flower(60 + i * 105 + rnd.uniform(-20, 20), y + 40 + rnd.uniform(-10, 40), 11,
                          ["#ff8fa8", "#fff3f6", "#ffd45c"][i % 3]))
    return "".join(out)


def butterfly(x, y, c, r=10):
    wing = (soft_filled(f"M{x} {y}C{x - 40} {y - 50} {x - 60} {y - 10} {x - 30} {y + 10}Z", c) +
            soft_filled(f"M{x} {y}C{x + 40} {y - 50} {x + 60} {y - 10} {x + 30} {y + 10}Z", c) +
            soft_filled(f"M{x} {y}C{x - 30} {y + 10} {x - 30} {y + 36} {x - 10} {y + 30}Z", c) +
            soft_filled(f"M{x} {y}C{x + 30} {y + 10} {x + 30} {y + 36} {x + 10} {y + 30}Z", c))
    body = line(f"M{x} {y - 14}V{y + 24}", "#6b4536", 7) + line(f"M{x} {y - 14}l-8 -14M{x} {y - 14}l8 -14", "#6b4536", 3)
    return group(wing + body, transform=f"rotate({r} {x} {y})")


# ---------------------------------------------------------------- 4: starry night

def night(d, H):
    out = []
    g = d.linear([(0, "#232a5e"), (0.5, "#3a417f"), (1, "#57508f")])
    out.append(el("rect", width=W, height=H, fill=g))
    rnd = random.Random(4)
    # stars: bright near the top, faint in the middle where the board is
    st = []
    for i in range(140):
        y = rnd.uniform(0, H - 300)
        x = rnd.uniform(EDGE + 5, W - EDGE - 5)
        bright = 1.0 if y < 420 else 0.35
        r = rnd.uniform(2, 5)
        st.append(el("circle", cx=f(x), cy=f(y), r=f(r), fill="#fff6d6", opacity=f(bright * rnd.uniform(0.5, 1.0))))
    out.append("".join(st))
    for x, y, r in ((260, 120, 20), (560, 260, 14), (760, 90, 16), (120, 330, 12), (980, 420, 12)):
        out.append(filled(round_poly(star_pts(x, y, r, r * 0.45), 2), "#ffe58a", "#2a2f5a", 3))
    # moon in the top right with a soft halo
    out.append(el("circle", cx=900, cy=190, r=170, fill="#fff3c4", opacity=0.08))
    out.append(el("circle", cx=900, cy=190, r=120, fill="#fff3c4", opacity=0.12))
    moon = "M930 110A90 90 0 1 0 980 260A74 74 0 1 1 930 110Z"
    out.append(filled(moon, "#ffe9a3", "#2a2f5a", SOFT))
    out.append(el("circle", cx=850, cy=210, r=10, fill="#f2d27a", opacity=0.7))
    out.append(el("circle", cx=880, cy=250, r=6, fill="#f2d27a", opacity=0.7))
    out.append(cloud(300, H * 0.42, 1.2, "#8f93d6", 0.18))
    out.append(cloud(820, H * 0.6, 1.0, "#8f93d6", 0.15))
    # bottom: hills, little houses with warm windows, fireflies
    out.append(hills(H - 380, "#3e4486", 11, amp=70).replace('stroke="#6b4536"', 'stroke="#2a2f5a"'))
    for x, w, h, roof in ((60, 150, 170, "#a8566a"), (250, 120, 220, "#6b5aa8"), (640, 170, 150, "#4f7fb0"),
                          (860, 140, 200, "#a8566a")):
        out.append(house(x, H - 300, w, h, roof))
    out.append(hills(H - 170, "#2c3168", 12, amp=40).replace('stroke="#6b4536"', 'stroke="#1e2350"'))
    for i in range(16):
        x, y = rnd.uniform(30, W - 30), rnd.uniform(H - 600, H - 60)
        out.append(el("circle", cx=f(x), cy=f(y), r=12, fill="#fff3a0", opacity=0.2))
        out.append(el("circle", cx=f(x), cy=f(y), r=4.5, fill="#fff7c4"))
    return "".join(out)


def house(x, base, w, h, roof):
    top = base - h
    out = [el("rect", x=x, y=top, width=w, height=h + 40, fill="#2f356e", stroke="#1e2350", stroke_width=SOFT)]
    out.append(filled(round_poly([(x - 16, top + 4), (x + w / 2, top - w * 0.45), (x + w + 16, top + 4)], 8), roof,
                      "#1e2350", SOFT))
    out.append(el("rect", x=x + w * 0.68, y=top - w * 0.42, width=22, height=50, fill="#2f356e", stroke="#1e2350",
                  stroke_width=SOFT))
    for i in range(2):
        wx = x + 22 + i * (w - 74)
        out.append(el("rect", x=wx, y=top + 30, width=30, height=36, rx=6, fill="#ffd77a", stroke="#1e2350",
                      stroke_width=3))
        out.append(el("rect", x=wx - 6, y=top + 24, width=42, height=48, rx=10, fill="#ffd77a", opacity=0.2))
    return "".join(out)


# ---------------------------------------------------------------- bands above the scenes
# A window taller than the screen shows a band above the scene: each band carries on what the
# scene's top edge is (a ceiling over the room's beam, more icing, more sky, more night), its
# bottom row matching the scene's top row so the two meet without a seam. Nothing in a band
# comes near its bottom edge, where it meets the scene, nor is a big landmark (no second sun
# or moon): only the ground the scene's own top stands on.

BAND_H = 960


def room_band(d, H):
    out = [el("rect", width=W, height=H, fill="#b87647")]
    # ceiling boards running across, a seam and a grain line on each, darker away from the room
    for i, y in enumerate(range(H - 46, -60, -64)):
        out.append(el("rect", x=0, y=y - 64, width=W, height=64, fill="#c2834f" if i % 2 else "#b87647"))
        out.append(line(f"M0 {y - 64}H{W}", "#9a5f37", 4))
        out.append(line(f"M{(i * 170) % 300} {y - 30}h{220 + (i * 37) % 120}", "#a8693f", 3, opacity=0.5))
    shade = d.linear([(0, "#000000", 0.22), (1, "#000000", 0)])
    out.append(el("rect", width=W, height=H - 46, fill=shade))
    return "".join(out)


def candy_band(d, H):
    g = d.linear([(0, "#ffc6dd"), (1, "#ffa9c9")])
    out = [el("rect", width=W, height=H, fill=g)]
    rnd = random.Random(12)
    cols = ["#ff9ec4", "#9fd7ff", "#ffe08a", "#b9f0c9", "#d6b8ff", "#ffffff"]
    spr = []
    for i in range(150):
        x, y = rnd.uniform(EDGE, W - EDGE - 18), rnd.uniform(EDGE, H - 40)
        spr.append(el("rect", x=f(x), y=f(y), width=18, height=7, rx=3.5, fill=cols[i % 6],
                      transform=f"rotate({rnd.uniform(0, 180):.0f} {x + 9:.0f} {y + 3:.0f})"))
    out.append(group(spr, opacity=0.8))
    return "".join(out)


def garden_band(d, H):
    g = d.linear([(0, "#94d2f4"), (1, "#bfe7fb")])
    out = [el("rect", width=W, height=H, fill=g)]
    for (cx, cy, s, op) in ((230, H * 0.3, 0.8, 0.7), (760, H * 0.55, 1.0, 0.6), (480, H * 0.12, 0.6, 0.5)):
        out.append(cloud(cx, cy, s, "#ffffff", op))
    return "".join(out)


def night_band(d, H):
    g = d.linear([(0, "#161b45"), (1, "#232a5e")])
    out = [el("rect", width=W, height=H, fill=g)]
    rnd = random.Random(14)
    st = []
    for i in range(120):
        x, y = rnd.uniform(EDGE + 5, W - EDGE - 5), rnd.uniform(EDGE, H - 30)
        st.append(el("circle", cx=f(x), cy=f(y), r=f(rnd.uniform(2, 5)), fill="#fff6d6",
                     opacity=f(rnd.uniform(0.45, 1.0))))
    out.append("".join(st))
    for x, y, r in ((180, 240, 16), (620, 120, 20), (900, 520, 14), (380, 700, 12)):
        out.append(filled(round_poly(star_pts(x, y, r, r * 0.45), 2), "#ffe58a", "#2a2f5a", 3))
    return "".join(out)


BANDS = {1: room_band, 2: candy_band, 3: garden_band, 4: night_band}


def band(k, H=BAND_H):
    d = Doc(W, H)
    cp = d.clip(f"M0 0H{W}V{H}H0Z")
    d.add(group(BANDS[k](d, H), clip_path=cp))
    return d


SCENES = {1: room, 2: candy, 3: garden, 4: night}


def background(k, H=1920):
    d = Doc(W, H)
    cp = d.clip(f"M0 0H{W}V{H}H0Z")
    d.add(group(SCENES[k](d, H), clip_path=cp))
    return d


def preview(k):
    """The scene drawn square (same detail at top and bottom, short calm middle) at 240 x 240."""
    d = Doc(240, 240)
    cp = d.clip(round_poly([(0, 0), (240, 0), (240, 240), (0, 240)], 34))
    inner = SCENES[k](d, 1080)
    d.add(group(group(inner, transform=f"scale({240 / 1080:.5f})"), clip_path=cp))
    d.add(el("path", d=round_poly([(3, 3), (237, 3), (237, 237), (3, 237)], 32), fill="none", stroke="#ffffff",
             stroke_width=5, opacity=0.7))
    return d


def write_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for k in SCENES:
        background(k).save(os.path.join(out_dir, f"bg_{k}.svg"))
        preview(k).save(os.path.join(out_dir, f"bg_{k}_preview.svg"))
        band(k).save(os.path.join(out_dir, f"bg_{k}_band.svg"))


if __name__ == "__main__":
    import sys
    write_all(sys.argv[1] if len(sys.argv) > 1 else "assets/art/backgrounds")
