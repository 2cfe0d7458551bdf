"""Cage skins: the cage box, three platforms, a pair of pillars, a decoration and the shop tile.

Frame of a cage (520 x 200): closed end on the left, open end on the right, roof on top.
The four seats are equal slots between SEAT_X0 and SEAT_X1 with the cats' feet on
FLOOR_Y. Only the roof, the closed wall and thin back bars are painted; between the bars the
cage is transparent, so it reads the same drawn behind the cats or over them.
Platforms (520 x 48) are seen a little from above: a top face and a front face. Placed at
cage y = PLATFORM_Y their foot line (PLATFORM_FOOT) meets the cage floor.
"""

import math
import os

from svgkit import (INK, OUTLINE, SHADOW, Doc, crescent, el, ellipse_pts, f, filled, group, heart_d, line,
                    poly_d, round_poly, scallop, smooth_closed, smooth_open, star_pts)

CAGE_W, CAGE_H = 520, 200
FLOOR_Y = 170
SEAT_X0, SEAT_X1 = 44, 516
PLATFORM_Y = 152           # platform's top edge in cage units
PLATFORM_FOOT = 18         # foot line inside the platform file

THEMES = {
    1: "wooden cattery",
    2: "candy shop",
    3: "garden",
    4: "starry night",
}


def seat_centres():
    w = (SEAT_X1 - SEAT_X0) / 4
    return [SEAT_X0 + w * (i + 0.5) for i in range(4)]


# ---------------------------------------------------------------- cage bodies

def bars(xs, top, bottom, fill, width=9, stroke=INK, extra=None):
    out = []
    for x in xs:
        d = f"M{f(x)} {f(top)}V{f(bottom)}"
        out.append(line(d, stroke, width + 5))
        out.append(line(d, fill, width))
        if extra:
            out.append(extra(x, top, bottom))
    return "".join(out)


def bar_xs(w):
    # one bar between neighbouring seats: reads as stalls of a cage and never crosses a cat
    x0, x1 = SEAT_X0, w - 4
    n = max(2, round((x1 - x0) / 118))
    step = (x1 - x0) / n
    return [x0 + step * i for i in range(1, n)]


def cage_wood(d, w=CAGE_W):
    wood, wood_d, light = "#c98a55", "#a8693f", "#e6b884"
    out = []
    xs = bar_xs(w)
    out.append(line(f"M{SEAT_X0} 52H{w - 10}", INK, 12))
    out.append(line(f"M{SEAT_X0} 52H{w - 10}", light, 7))
    out.append(bars(xs, 44, FLOOR_Y, light, 8))
    # closed end: a plank wall with a heart window
    wall = round_poly([(6, 34), (46, 34), (46, 178), (6, 178)], 6)
    planks = line("M19 38V176M33 38V176", wood_d, 3, opacity=0.7)
    knots = el("ellipse", cx=26, cy=150, rx=3, ry=5, fill=wood_d, opacity=0.7)
    hole = el("path", d=heart_d(26, 88, 10), fill="#5a3424")
    out.append(crescent(d, wall, wood, [planks, knots, hole], off=(-6, -6), shade=0.18))
    # roof: beam with a row of round shingles hanging under it
    beam = round_poly([(0, 10), (w - 2, 10), (w - 2, 36), (0, 36)], 9)
    tiles = []
    n = 13
    sw = (w - 10) / n
    for i in range(n):
        x = 5 + i * sw
        tiles.append(filled(f"M{f(x)} 30Q{f(x + sw / 2)} {f(58)} {f(x + sw)} 30Z", "#d9664e", INK, 4.5))
    out.append("".join(tiles))
    grain = line(f"M14 20H{w * 0.4}M{w * 0.5} 26H{w - 16}", wood_d, 3, opacity=0.6)
    out.append(crescent(d, beam, "#b87647", [grain], off=(-5, -6), shade=0.2))
    out.append(el("rect", x=10, y=14, width=w * 0.55, height=4, rx=2, fill="#ffffff", opacity=0.28))
    # pegs where the beam meets the wall
    out.append(filled(smooth_closed(ellipse_pts(26, 23, 5, 5, 10)), "#7c4a2c", INK, 3))
    out.append(filled(smooth_closed(ellipse_pts(w - 22, 23, 5, 5, 10)), "#7c4a2c", INK, 3))
    return "".join(out)


def cage_candy(d, w=CAGE_W):
    pink, cream, mint = "#ff8fb8", "#fff4f8", "#8fe0c8"
    out = []
    xs = bar_xs(w)

    def cane(x, top, bottom):
        # candy-cane stripes as a dashed overlay along the bar
        return el("path", d=f"M{f(x)} {f(top)}V{f(bottom)}", stroke="#ff6fa3", stroke_width=8,
                  stroke_dasharray="7 9", fill="none")
    out.append(line(f"M{SEAT_X0} 54H{w - 10}", INK, 12))
    out.append(line(f"M{SEAT_X0} 54H{w - 10}", "#c9a6ef", 7))
    out.append(bars(xs, 46, FLOOR_Y, cream, 8, extra=cane))
    wall = round_poly([(6, 36), (46, 36), (46, 178), (6, 178)], 14)
    dots = "".join(el("circle", cx=x, cy=y, r=4.5, fill="#ffffff", opacity=0.9)
                   for x, y in ((18, 60), (34, 80), (18, 104), (34, 128), (18, 150), (34, 168)))
    out.append(crescent(d, wall, mint, [dots], off=(-6, -6), shade=0.16))
    # striped awning with a scalloped hem
    n = 12
    sw = (w - 4) / n
    hem = []
    for i in range(n):
        x = 2 + i * sw
        col = pink if i % 2 == 0 else cream
        hem.append(filled(f"M{f(x)} 12H{f(x + sw)}V36Q{f(x + sw / 2)} 62 {f(x)} 36Z", col, INK, 4.5))
    out.append("".join(hem))
    top = round_poly([(0, 6), (w, 6), (w, 24), (0, 24)], 9)
    out.append(crescent(d, top, "#ff6fa3", [el("rect", x=8, y=9, width=w - 16, height=4, rx=2, fill="#ffffff",
                                                     opacity=0.4)], off=(-4, -5), shade=0.18))
    # gumdrops on the roof line
    for x, c in ((30, "#ffd45c"), (w - 26, "#9fd6ff")):
        out.append(filled(f"M{x - 10} 14Q{x - 10} 0 {x} 0Q{x + 10} 0 {x + 10} 14Z", c, INK, 4))
    return "".join(out)


def cage_garden(d, w=CAGE_W):
    green, green_d, bamboo = "#6cbf5b", "#4e9a45", "#b7d46a"
    out = []
    xs = bar_xs(w)

    def nodes(x, top, bottom):
        return "".join(line(f"M{f(x - 5)} {f(y)}H{f(x + 5)}", INK, 3) for y in range(int(top) + 30, int(bottom) - 10, 40))
    out.append(line(f"M{SEAT_X0} 56H{w - 10}", INK, 12))
    out.append(line(f"M{SEAT_X0} 56H{w - 10}", "#a9c85e", 7))
    out.append(bars(xs, 46, FLOOR_Y, bamboo, 8, extra=nodes))
    # closed end: a white trellis panel with a little flower
    wall = round_poly([(6, 36), (46, 36), (46, 178), (6, 178)], 6)
    lattice = line("".join(f"M6 {y}L46 {y + 40}M46 {y}L6 {y + 40}" for y in range(20, 180, 40)), "#d8c8a8", 4)
    out.append(crescent(d, wall, "#fff6e4", [lattice], off=(-6, -6), shade=0.15))
    out.append(flower(26, 120, 9, "#ff8fa8"))
    # roof: a leafy hedge
    pts = []
    n = 16
    for i in range(n + 1):
        pts.append((w - 2 - i * (w - 4) / n, 38 + (4 if i % 2 else 0)))
    pts += [(2, 30), (2, 14)]
    pts += [(2 + i * (w - 4) / n, 6 + (3 if i % 2 else 0)) for i in range(n + 1)]
    pts += [(w - 2, 14), (w - 2, 30)]
    hedge = scallop(pts, 0.35)
    leaves = "".join(el("ellipse", cx=x, cy=y, rx=8, ry=4.5, fill=green_d, opacity=0.8, transform=f"rotate({r} {x} {y})")
                     for x, y, r in ((60, 22, -20), (130, 28, 25), (200, 18, -10), (270, 26, 20), (340, 20, -25),
                                     (410, 27, 15), (470, 20, -15)) if x < w - 20)
    out.append(crescent(d, hedge, green, [leaves], off=(-5, -6), shade=0.2))
    for x, c in ((90, "#fff3f6"), (230, "#ffd45c"), (380, "#ff8fa8")):
        if x < w - 30:
            out.append(flower(x, 16, 7, c))
    return "".join(out)


def cage_night(d, w=CAGE_W):
    navy, navy_d, gold = "#3c4580", "#2c3366", "#f2c14e"
    out = []
    xs = bar_xs(w)
    out.append(line(f"M{SEAT_X0} 52H{w - 10}", INK, 11))
    out.append(line(f"M{SEAT_X0} 52H{w - 10}", gold, 6))
    out.append(bars(xs, 44, FLOOR_Y, gold, 6))
    wall = round_poly([(6, 34), (46, 34), (46, 178), (6, 178)], 8)
    window = el("circle", cx=26, cy=90, r=13, fill="#fff0a8")
    moon = el("path", d="M24 80A11 11 0 1 0 35 96A9 9 0 1 1 24 80Z", fill="#f2b33e")
    sparkles = "".join(el("path", d=poly_d(star_pts(x, y, 4.5, 1.8, n=4)), fill="#ffe58a")
                       for x, y in ((16, 140), (34, 158), (20, 166)))
    out.append(crescent(d, wall, navy, [window, moon, sparkles], off=(-6, -6), shade=0.2))
    out.append(el("circle", cx=26, cy=90, r=13, fill="none", stroke=gold, stroke_width=4))
    # roof: a navy band with a gold trim and a few stars
    roof = round_poly([(0, 8), (w, 8), (w, 38), (0, 38)], 12)
    stars = "".join(el("path", d=poly_d(star_pts(x, 23, 6, 2.6)), fill="#ffe58a")
                    for x in range(40, w - 20, 70))
    trim = el("rect", x=0, y=31, width=w, height=7, fill=gold)
    out.append(crescent(d, roof, navy, [trim, stars], off=(-5, -6), shade=0.2))
    # small tassels hanging from the trim
    for x in range(70, w - 20, 70):
        out.append(line(f"M{x} 38V48", INK, 6) + line(f"M{x} 38V48", gold, 3) +
                   filled(smooth_closed(ellipse_pts(x, 51, 4, 4, 8)), gold, INK, 3))
    return "".join(out)


CAGES = {1: cage_wood, 2: cage_candy, 3: cage_garden, 4: cage_night}


def flower(x, y, r, petal, centre="#ffd45c"):
    petals = "".join(el("circle", cx=x + r * 0.75 * math.cos(a * 2 * math.pi / 5 - 1.57),
                        cy=y + r * 0.75 * math.sin(a * 2 * math.pi / 5 - 1.57), r=r * 0.55, fill=petal, stroke=INK,
                        stroke_width=2.5) for a in range(5))
    return petals + el("circle", cx=x, cy=y, r=r * 0.42, fill=centre, stroke=INK, stroke_width=2.5)


# ---------------------------------------------------------------- platforms

PLATFORMS = {
    # (top face, front face, pattern painter name)
    1: [("#e2a86c", "#b7743f", "planks"), ("#d9c09a", "#a88a60", "planks"), ("#e07c62", "#b35a44", "cushion")],
    2: [("#ffc2da", "#ff8fb8", "frosting"), ("#b8f0dd", "#6fd0b4", "frosting"), ("#d49a6a", "#9c6238", "frosting")],
    3: [("#8fd46f", "#6aa94e", "grass"), ("#c79a62", "#94693c", "log"), ("#a8dc7c", "#7fb45a", "flowers")],
    4: [("#8c7ad6", "#6656b2", "stars"), ("#5b67b8", "#3e4890", "stars"), ("#f3f0ff", "#c9c3ea", "cloud")],
}


def platform(k, i, w=CAGE_W):
    top, front, kind = PLATFORMS[k][i - 1]
    d = Doc(w, 48)
    body = round_poly([(4, 6), (w - 4, 6), (w - 4, 42), (4, 42)], 10)
    parts = [el("rect", x=0, y=22, width=w, height=26, fill=front)]
    parts.append(el("rect", x=0, y=0, width=w, height=23, fill=top))
    if kind == "planks":
        parts.append(line("".join(f"M{x} 6V22" for x in range(70, w, 96)), front, 3, opacity=0.8))
        parts.append(line("".join(f"M{x} 24V42" for x in range(40, w, 96)), INK, 3, opacity=0.35))
        parts.append(line(f"M10 14H{w * 0.3}M{w * 0.45} 16H{w * 0.7}", front, 2.5, opacity=0.5))
    elif kind == "cushion":
        parts.append(line("".join(f"M{x} 8V21" for x in range(60, w, 80)), front, 3, opacity=0.7))
        parts.append("".join(el("circle", cx=x, cy=33, r=3.5, fill="#fff1e6", opacity=0.9) for x in range(30, w, 40)))
    elif kind == "frosting":
        drip = "M0 20" + "".join(
            f"Q{x + 12} 40 {x + 24} 24Q{x + 30} 20 {x + 36} 22" for x in range(0, w, 36)) + f"V0H0Z"
        parts.append(el("rect", x=0, y=0, width=w, height=22, fill=top))
        parts.append(el("path", d=drip, fill=top))
        cols = ["#ff6fa3", "#ffd45c", "#7fc8ff", "#ffffff", "#9fe07a"]
        parts.append("".join(
            el("rect", x=x, y=8 + (x * 7) % 9, width=8, height=3, rx=1.5, fill=cols[(x // 23) % 5],
               transform=f"rotate({(x * 37) % 180 - 90} {x + 4} {9 + (x * 7) % 9})") for x in range(14, w - 10, 23)))
    elif kind == "grass":
        blades = "".join(f"M{x} 22L{x + 5} 10L{x + 10} 22" for x in range(4, w - 8, 16))
        parts.append(el("path", d=blades, fill="#a8e07e"))
        parts.append("".join(el("circle", cx=x, cy=34, r=2.5, fill="#4f8a3a", opacity=0.6) for x in range(24, w, 52)))
    elif kind == "log":
        parts.append(line(f"M10 12H{w * 0.4}M{w * 0.5} 16H{w - 20}", front, 3, opacity=0.6))
        parts.append(line(f"M20 32H{w * 0.35}M{w * 0.55} 36H{w - 30}", INK, 2.5, opacity=0.3))
        parts.append(el("ellipse", cx=w - 30, cy=32, rx=8, ry=6, fill="#e3c08a", stroke=INK, stroke_width=2.5))
        parts.append(el("path", d=f"M40 6Q48 -2 58 6Z", fill="#8fd46f"))
    elif kind == "flowers":
        parts.append("".join(flower(x, 14, 5.5, ["#ff8fa8", "#ffffff", "#ffd45c"][(x // 60) % 3]) for x in range(30, w, 60)))
    elif kind == "stars":
        parts.append("".join(el("path", d=poly_d(star_pts(x, 14 if (x // 45) % 2 else 10, 5, 2.2)), fill="#ffe58a")
                             for x in range(24, w, 45)))
        parts.append(line(f"M4 24H{w - 4}", "#f2c14e", 3))
    elif kind == "cloud":
        puffs = "".join(el("circle", cx=x, cy=12 + (x % 3) * 2, r=12, fill="#ffffff") for x in range(20, w, 34))
        parts.append(puffs)
    # the front face edge light and the soft shadow under the top lip
    parts.append(el("rect", x=0, y=23, width=w, height=4, fill=SHADOW, opacity=0.15))
    parts.append(el("rect", x=8, y=8, width=w * 0.5, height=3, rx=1.5, fill="#ffffff", opacity=0.35))
    cp = d.clip(body)
    d.add(group(parts, clip_path=cp))
    d.add(line(f"M6 23H{w - 6}", INK, 3, opacity=0.55))
    d.add(el("path", d=body, fill="none", stroke=INK, stroke_width=OUTLINE, stroke_linejoin="round"))
    return d


# ---------------------------------------------------------------- pillars

def pillar(k, side):
    d = Doc(90, 1400)
    s = 1 if side == "left" else -1
    cx = 45
    if k == 1:
        # a turned wooden post with rope bindings
        post = round_poly([(28, 40), (62, 40), (62, 1370), (28, 1370)], 6)
        grain = line("M38 80V600M52 420V1100M40 900V1340", "#a8693f", 3, opacity=0.6)
        d.add(crescent(d, post, "#c98a55", [grain], off=(-8, 0), shade=0.18))
        for y in (260, 700, 1140):
            d.add(filled(round_poly([(24, y), (66, y), (66, y + 26), (24, y + 26)], 6), "#e8cf98"))
            d.add(line(f"M28 {y + 9}H62M28 {y + 17}H62", "#c4a46a", 2.5))
        d.add(crescent(d, round_poly([(18, 1356), (72, 1356), (76, 1394), (14, 1394)], 8), "#a8693f", [], off=(-6, -4)))
        knob = smooth_closed(ellipse_pts(45, 30, 24, 22, 20))
        d.add(crescent(d, knob, "#b87647", [], off=(-7, -7), shade=0.2))
        d.add(el("ellipse", cx=37, cy=22, rx=7, ry=4, fill="#ffffff", opacity=0.35))
        # a heart tag hanging from the first binding
        hy = 300
        d.add(line(f"M{cx + s * 18} {hy - 14}L{cx + s * 26} {hy + 12}", INK, 3))
        d.add(filled(heart_d(cx + s * 26, hy + 24, 11), "#e8564a", INK, 4))
    elif k == 2:
        # a candy-cane pole with a swirl lollipop on top
        post = round_poly([(30, 90), (60, 90), (60, 1380), (30, 1380)], 14)
        stripes = "".join(el("path", d=f"M20 {y}L70 {y - 40}L70 {y - 22}L20 {y + 18}Z", fill="#ff6fa3")
                          for y in range(60, 1440, 48))
        d.add(crescent(d, post, "#fff4f8", [stripes], off=(-6, 0), shade=0.14))
        lolly = smooth_closed(ellipse_pts(45, 50, 40, 40, 28))
        d.add(crescent(d, lolly, "#8fd9ff", [_swirl(45, 50)], off=(-7, -7), shade=0.16))
        bow_y = 110
        d.add(filled(round_poly([(45, bow_y), (45 - 28, bow_y - 16), (45 - 24, bow_y + 14)], 5), "#ffd45c"))
        d.add(filled(round_poly([(45, bow_y), (45 + 28, bow_y - 16), (45 + 24, bow_y + 14)], 5), "#ffd45c"))
        d.add(filled(smooth_closed(ellipse_pts(45, bow_y, 7, 7, 10)), "#f2b33e"))
        for y, c in ((560, "#ffd45c"), (980, "#9fe07a")):
            d.add(_wrapped_sweet(45 + s * 2, y, c))
    elif k == 3:
        # a garden stake with a vine winding round it
        post = round_poly([(32, 30), (58, 30), (58, 1390), (32, 1390)], 6)
        d.add(crescent(d, post, "#c79a62", [line("M40 60V700M50 500V1300", "#94693c", 3, opacity=0.6)],
                       off=(-6, 0), shade=0.16))
        pts = []
        for i in range(0, 58):
            y = 40 + i * 24
            pts.append((cx + s * 22 * math.sin(i * 0.55), y))
        vine = smooth_open(pts)
        d.add(line(vine, INK, 11))
        d.add(line(vine, "#5aa94e", 6))
        for i in range(2, 58, 3):
            x, y = pts[i]
            side_ = 1 if (i // 3) % 2 else -1
            d.add(_leaf(x + side_ * 12, y, side_ * 35 + 90))
        for i in (8, 26, 44):
            x, y = pts[i]
            d.add(flower(x, y, 11, ["#ff8fa8", "#fff3f6", "#ffd45c"][(i // 18) % 3]))
    else:
        # a dark pole wound with glowing fairy lights, a star on top
        post = round_poly([(36, 70), (54, 70), (54, 1390), (36, 1390)], 8)
        d.add(crescent(d, post, "#4a5290", [], off=(-5, 0), shade=0.2))
        pts = []
        for i in range(0, 70):
            y = 80 + i * 19
            pts.append((cx + s * 26 * math.sin(i * 0.5), y))
        d.add(line(smooth_open(pts), "#2a2f5a", 3))
        cols = ["#ffe58a", "#ff9fc8", "#9fe0ff", "#b6f59a"]
        for j, i in enumerate(range(1, 70, 3)):
            x, y = pts[i]
            d.add(el("circle", cx=x, cy=y + 4, r=12, fill=cols[j % 4], opacity=0.25))
            d.add(filled(smooth_closed(ellipse_pts(x, y + 4, 6, 7.5, 10)), cols[j % 4], INK, 3))
        d.add(el("circle", cx=45, cy=42, r=40, fill="#ffe58a", opacity=0.2))
        d.add(crescent(d, round_poly(star_pts(45, 42, 36, 16), 3), "#ffd45c", [], off=(-6, -6), shade=0.15))
    return d


def _swirl(cx, cy):
    pts = []
    for i in range(60):
        a = i * 0.35
        r = 2 + i * 0.55
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return line(smooth_open(pts), "#ffffff", 6)


def _wrapped_sweet(x, y, c):
    body = smooth_closed(ellipse_pts(x, y, 20, 15, 16))
    l = round_poly([(x - 16, y), (x - 34, y - 13), (x - 34, y + 13)], 4)
    r = round_poly([(x + 16, y), (x + 34, y - 13), (x + 34, y + 13)], 4)
    return (filled(l, c) + filled(r, c) + filled(body, c) +
            line(f"M{x - 8} {y - 12}Q{x - 2} {y} {x - 8} {y + 12}M{x + 4} {y - 13}Q{x + 10} {y} {x + 4} {y + 13}",
                 "#ffffff", 3, opacity=0.8))


def _leaf(x, y, angle):
    d = "M0 0C6 -10 20 -10 28 0C20 10 6 10 0 0Z"
    return group(filled(d, "#6cbf5b", INK, 3.5) + line("M3 0H22", "#4e9a45", 2.5),
                 transform=f"translate({f(x)} {f(y)}) rotate({f(angle)}) translate(-14 0)")


# ---------------------------------------------------------------- decorations

def decor(k):
    d = Doc(90, 90)
    if k == 1:
        # a round wooden badge with a paw print, hung on a nail
        disc = smooth_closed(ellipse_pts(45, 48, 34, 34, 24))
        paw = (el("ellipse", cx=45, cy=58, rx=12, ry=10, fill="#7c4a2c") +
               "".join(el("ellipse", cx=x, cy=y, rx=5, ry=6, fill="#7c4a2c")
                       for x, y in ((29, 44), (38, 35), (52, 35), (61, 44))))
        d.add(crescent(d, disc, "#e6b884", [el("circle", cx=45, cy=48, r=27, fill="none", stroke="#c98a55",
                                                 stroke_width=3), paw], off=(-6, -6), shade=0.18))
        d.add(filled(smooth_closed(ellipse_pts(45, 12, 5, 5, 10)), "#8a94a8", INK, 3))
    elif k == 2:
        # a swirl lollipop
        d.add(line("M45 52L45 86", INK, 10) + line("M45 52L45 86", "#fff4f8", 5))
        disc = smooth_closed(ellipse_pts(45, 38, 32, 32, 24))
        d.add(crescent(d, disc, "#ff8fb8", [_swirl(45, 38).replace('stroke-width="6"', 'stroke-width="5"')],
                       off=(-6, -6), shade=0.15))
        d.add(el("ellipse", cx=33, cy=24, rx=8, ry=4, fill="#ffffff", opacity=0.6, transform="rotate(-35 33 24)"))
    elif k == 3:
        # a big daisy with two leaves
        d.add(_leaf(30, 70, 150) + _leaf(60, 70, 30))
        petals = "".join(
            filled(f"M45 44C{f(45 + 10 * math.cos(a - 0.5))} {f(44 + 10 * math.sin(a - 0.5))} "
                   f"{f(45 + 34 * math.cos(a - 0.25))} {f(44 + 34 * math.sin(a - 0.25))} {f(45 + 36 * math.cos(a))} {f(44 + 36 * math.sin(a))}"
                   f"C{f(45 + 34 * math.cos(a + 0.25))} {f(44 + 34 * math.sin(a + 0.25))} {f(45 + 10 * math.cos(a + 0.5))} "
                   f"{f(44 + 10 * math.sin(a + 0.5))} 45 44Z", "#fff7fa", INK, 3.5)
            for a in [i * 2 * math.pi / 8 for i in range(8)])
        d.add(petals)
        d.add(crescent(d, smooth_closed(ellipse_pts(45, 44, 12, 12, 14)), "#ffc93c", [], off=(-3, -3), shade=0.2,
                       width=4))
    else:
        # a plump gold star with a smile
        d.add(el("circle", cx=45, cy=46, r=42, fill="#ffe58a", opacity=0.22))
        st = round_poly(star_pts(45, 48, 38, 18), 5)
        d.add(crescent(d, st, "#ffd45c", [], off=(-6, -6), shade=0.16))
        d.add(el("circle", cx=38, cy=46, r=3, fill=INK) + el("circle", cx=52, cy=46, r=3, fill=INK))
        d.add(line("M40 54Q45 58 50 54", INK, 3))
        d.add(el("ellipse", cx=33, cy=53, rx=4, ry=2.5, fill="#ff8fa0", opacity=0.6) +
              el("ellipse", cx=57, cy=53, rx=4, ry=2.5, fill="#ff8fa0", opacity=0.6))
    return d


# ---------------------------------------------------------------- shop tile

TILE_BACK = {1: ("#fbe6cc", "#f2cfa6"), 2: ("#ffe3f0", "#f9c6de"), 3: ("#e2f5d4", "#c5e8b0"), 4: ("#d9dcf7", "#b7bdea")}


def tile(k):
    d = Doc(240, 240)
    a, b = TILE_BACK[k]
    g = d.linear([(0, a), (1, b)])
    d.add(el("rect", x=8, y=8, width=224, height=224, rx=36, fill=g))
    d.add(el("ellipse", cx=120, cy=188, rx=96, ry=12, fill=SHADOW, opacity=0.12))
    # a two-seat cage at 0.72 scale with its platform and decoration
    w = 280
    inner = Doc(w, 200)
    cage = CAGES[k](inner, w)
    plat = platform(k, 1, w)
    pid = d.uid("p")
    # the platform's clip id comes from its own doc: rename it so it cannot clash with ours
    pbody = "\n".join(plat.body).replace("url(#c", f"url(#{pid}c")
    pdefs = "".join(plat.defs).replace('id="c', f'id="{pid}c')
    d.defs.append(pdefs)
    d.defs.extend(inner.defs)
    k_ = 0.72
    ox, oy = (240 - w * k_) / 2, 40
    d.add(group(cage, transform=f"translate({f(ox)} {f(oy)}) scale({k_})"))
    d.add(group(pbody, transform=f"translate({f(ox)} {f(oy + PLATFORM_Y * k_)}) scale({k_})"))
    dec = decor(k)
    did = d.uid("q")
    d.defs.append("".join(dec.defs).replace('id="', f'id="{did}'))
    d.add(group("\n".join(dec.body).replace("url(#", f"url(#{did}"),
                transform=f"translate({f(ox - 4)} {f(oy - 30)}) scale(0.62)"))
    d.add(el("rect", x=8, y=8, width=224, height=224, rx=36, fill="none", stroke="#ffffff", stroke_width=4,
             opacity=0.7))
    return d


def write_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for k in CAGES:
        d = Doc(CAGE_W, CAGE_H)
        d.add(CAGES[k](d))
        d.save(os.path.join(out_dir, f"cage_{k}.svg"))
        for i in (1, 2, 3):
            platform(k, i).save(os.path.join(out_dir, f"platform_{k}_{i}.svg"))
        for side in ("left", "right"):
            pillar(k, side).save(os.path.join(out_dir, f"pillar_{k}_{side}.svg"))
        decor(k).save(os.path.join(out_dir, f"decor_{k}.svg"))
        tile(k).save(os.path.join(out_dir, f"tile_{k}.svg"))


if __name__ == "__main__":
    import sys
    write_all(sys.argv[1] if len(sys.argv) > 1 else "assets/art/cages")
