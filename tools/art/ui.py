"""Interface pictures: round game buttons, shop parts, panels, result screen, settings icons.

All of them carry no text (the engine draws text on top), share the character outline and
light from the top-left. Buttons have a darker lip under the face so they read as pressable.
"""

import math
import os

from svgkit import (INK, OUTLINE, SHADOW, Doc, crescent, el, ellipse_pts, f, filled, group, heart_d, line, lerp,
                    poly_d, round_poly, scallop, smooth_closed, smooth_open, star_pts)

WHITE = "#ffffff"
CREAM = "#fff8ee"

# button faces: (face, lip)
GREEN = ("#7cc65e", "#4f9a3e")
BLUE = ("#5aa9e6", "#3a7cc0")
ORANGE = ("#f7a440", "#d07a22")
PINK = ("#ff8fb8", "#e0628f")
PURPLE = ("#a58be0", "#7a62bb")
TEAL = ("#5cc6c0", "#3a9a95")
RED = ("#f0635a", "#c4433c")
YELLOW = ("#ffd24a", "#e0a82a")
GREY = ("#bdb5ad", "#958c84")


# ---------------------------------------------------------------- shared pieces

def round_face(d, cx, cy, r, colours, lip=8):
    face, dark = colours
    g = d.linear([(0, _mix(face, "#ffffff", 0.25)), (1, face)])
    out = [el("circle", cx=cx, cy=cy + lip, r=r, fill=dark, stroke=INK, stroke_width=OUTLINE),
           el("circle", cx=cx, cy=cy, r=r, fill=g, stroke=INK, stroke_width=OUTLINE),
           el("path", d=f"M{f(cx - r * 0.62)} {f(cy - r * 0.42)}A{f(r * 0.75)} {f(r * 0.75)} 0 0 1 {f(cx + r * 0.1)} {f(cy - r * 0.74)}",
              fill="none", stroke="#ffffff", stroke_width=r * 0.12, stroke_linecap="round", opacity=0.55)]
    return "".join(out)


def pill(d, x, y, w, h, colours, lip=10, r=None):
    face, dark = colours
    r = h / 2 if r is None else r
    g = d.linear([(0, _mix(face, "#ffffff", 0.28)), (0.55, face), (1, face)])
    out = [el("rect", x=x, y=y + lip, width=w, height=h, rx=r, fill=dark, stroke=INK, stroke_width=OUTLINE),
           el("rect", x=x, y=y, width=w, height=h, rx=r, fill=g, stroke=INK, stroke_width=OUTLINE),
           el("rect", x=x + r * 0.6, y=y + h * 0.14, width=w - r * 1.2, height=h * 0.16, rx=h * 0.08, fill="#ffffff",
              opacity=0.45)]
    return "".join(out)


def _mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


def arc_arrow(cx, cy, r, width, a0, a1, head=1.9):
    """A thick arc from angle a0 to a1 (degrees, y down) ending in an arrow head."""
    n = 28
    outer, inner = [], []
    sweep = a1 - a0
    # leave room for the head at the end
    head_deg = math.degrees(width * 1.1 / r) * (1 if sweep > 0 else -1)
    a_end = a1 - head_deg
    for i in range(n + 1):
        a = math.radians(a0 + (a_end - a0) * i / n)
        outer.append((cx + (r + width / 2) * math.cos(a), cy + (r + width / 2) * math.sin(a)))
        inner.append((cx + (r - width / 2) * math.cos(a), cy + (r - width / 2) * math.sin(a)))
    ae = math.radians(a_end)
    tip_a = math.radians(a1)
    hw = width * head / 2
    p_out = (cx + (r + hw) * math.cos(ae), cy + (r + hw) * math.sin(ae))
    p_in = (cx + (r - hw) * math.cos(ae), cy + (r - hw) * math.sin(ae))
    # the tip sits on the arc's centre line, a little beyond a1 along the tangent
    tip = (cx + r * math.cos(tip_a), cy + r * math.sin(tip_a))
    t = (-math.sin(tip_a), math.cos(tip_a)) if sweep > 0 else (math.sin(tip_a), -math.cos(tip_a))
    tip = (tip[0] + t[0] * width * 0.35, tip[1] + t[1] * width * 0.35)
    pts = outer + [p_out, tip, p_in] + inner[::-1]
    radii = [0] * len(outer) + [3, 4, 3] + [0] * len(inner)
    radii[0] = radii[-1] = width * 0.45
    return round_poly(pts, radii)


def icon(d, path_d, fill=WHITE, width=OUTLINE):
    return filled(path_d, fill, INK, width)


def gear_d(cx, cy, r_out, r_in, teeth=8, hole=None):
    pts = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        w = math.pi / teeth * 0.55
        for da, rr in ((-w * 1.25, r_in), (-w * 0.7, r_out), (w * 0.7, r_out), (w * 1.25, r_in)):
            pts.append((cx + rr * math.cos(a + da), cy + rr * math.sin(a + da)))
    d = round_poly(pts, 3)
    if hole:
        d += smooth_closed(ellipse_pts(cx, cy, hole, hole, 20)[::-1])
    return d


def play_d(cx, cy, s):
    return round_poly([(cx - s * 0.7, cy - s), (cx + s, cy), (cx - s * 0.7, cy + s)], s * 0.25)


def mini_cage(cx, cy, w, h, fill=WHITE, bar=None):
    """The game's cage in small: roof beam, closed wall on the left, bars, a floor plank."""
    x0, y0 = cx - w / 2, cy - h / 2
    out = [line("".join(f"M{f(x0 + w * k)} {f(y0 + h * 0.2)}V{f(y0 + h * 0.8)}" for k in (0.45, 0.72)), INK, 13),
           line("".join(f"M{f(x0 + w * k)} {f(y0 + h * 0.2)}V{f(y0 + h * 0.8)}" for k in (0.45, 0.72)), bar or fill, 5),
           filled(round_poly([(x0, y0 + h * 0.1), (x0 + w * 0.24, y0 + h * 0.1), (x0 + w * 0.24, y0 + h * 0.9),
                              (x0, y0 + h * 0.9)], 6), fill),
           filled(round_poly([(x0 - 6, y0), (x0 + w + 4, y0), (x0 + w + 4, y0 + h * 0.24), (x0 - 6, y0 + h * 0.24)], 7),
                  fill),
           filled(round_poly([(x0 - 6, y0 + h * 0.78), (x0 + w + 4, y0 + h * 0.78), (x0 + w + 4, y0 + h),
                              (x0 - 6, y0 + h)], 7), fill)]
    return "".join(out)


def cat_head_d(cx, cy, s):
    """A cat face silhouette (for tab icons)."""
    pts = [(cx - s, cy + s * 0.1), (cx - s * 0.95, cy - s * 0.95), (cx - s * 0.45, cy - s * 0.55),
           (cx + s * 0.45, cy - s * 0.55), (cx + s * 0.95, cy - s * 0.95), (cx + s, cy + s * 0.1),
           (cx + s * 0.8, cy + s * 0.7), (cx, cy + s * 0.85), (cx - s * 0.8, cy + s * 0.7)]
    return round_poly(pts, [s * 0.4, s * 0.15, s * 0.3, s * 0.3, s * 0.15, s * 0.4, s * 0.5, s * 0.5, s * 0.5])


def cat_face_details(cx, cy, s, col=INK):
    return (el("ellipse", cx=cx - s * 0.38, cy=cy + s * 0.05, rx=s * 0.11, ry=s * 0.15, fill=col) +
            el("ellipse", cx=cx + s * 0.38, cy=cy + s * 0.05, rx=s * 0.11, ry=s * 0.15, fill=col) +
            el("circle", cx=cx - s * 0.41, cy=cy - s * 0.02, r=s * 0.045, fill="#ffffff") +
            el("circle", cx=cx + s * 0.35, cy=cy - s * 0.02, r=s * 0.045, fill="#ffffff") +
            filled(round_poly([(cx - s * 0.1, cy + s * 0.25), (cx + s * 0.1, cy + s * 0.25), (cx, cy + s * 0.36)], 2),
                   "#f28b9c", col, 2.5) +
            line(f"M{f(cx)} {f(cy + s * 0.35)}Q{f(cx - s * 0.05)} {f(cy + s * 0.5)} {f(cx - s * 0.18)} {f(cy + s * 0.45)}"
                 f"M{f(cx)} {f(cy + s * 0.35)}Q{f(cx + s * 0.05)} {f(cy + s * 0.5)} {f(cx + s * 0.18)} {f(cy + s * 0.45)}",
                 col, 3))


def paw_print(cx, cy, s, col):
    return (el("ellipse", cx=cx, cy=cy + s * 0.35, rx=s * 0.55, ry=s * 0.45, fill=col) +
            "".join(el("ellipse", cx=cx + dx * s, cy=cy + dy * s, rx=s * 0.2, ry=s * 0.26, fill=col)
                    for dx, dy in ((-0.62, -0.2), (-0.24, -0.62), (0.24, -0.62), (0.62, -0.2))))


def letters_ad(cx, cy, h, col, width):
    """The letters A and D drawn as strokes (pictures carry no text elements)."""
    w = h * 0.62
    ax = cx - w * 0.65
    dx = cx + w * 0.2
    a = (f"M{f(ax - w / 2)} {f(cy + h / 2)}L{f(ax)} {f(cy - h / 2)}L{f(ax + w / 2)} {f(cy + h / 2)}"
         f"M{f(ax - w * 0.27)} {f(cy + h * 0.14)}H{f(ax + w * 0.27)}")
    dd = (f"M{f(dx)} {f(cy - h / 2)}V{f(cy + h / 2)}H{f(dx + w * 0.25)}"
          f"Q{f(dx + w * 0.95)} {f(cy + h / 2)} {f(dx + w * 0.95)} {f(cy)}Q{f(dx + w * 0.95)} {f(cy - h / 2)} {f(dx + w * 0.25)} {f(cy - h / 2)}Z")
    return line(a + dd, col, width)


# ---------------------------------------------------------------- game buttons 170 x 170

def button(name, colours, icon_fn):
    d = Doc(170, 170)
    d.add(el("ellipse", cx=85, cy=160, rx=64, ry=8, fill=SHADOW, opacity=0.18))
    d.add(round_face(d, 85, 78, 72, colours))
    d.add(icon_fn(d, 85, 78))
    return d


def ic_addcage(d, cx, cy):
    return (mini_cage(cx - 8, cy - 4, 82, 62) +
            el("circle", cx=cx + 34, cy=cy + 28, r=21, fill="#ffd24a", stroke=INK, stroke_width=OUTLINE) +
            line(f"M{cx + 34} {cy + 18}v20M{cx + 24} {cy + 28}h20", INK, 6))


def ic_undo(d, cx, cy):
    return icon(d, arc_arrow(cx + 4, cy + 6, 30, 20, 80, -170))


def ic_restart(d, cx, cy):
    return icon(d, arc_arrow(cx, cy + 2, 31, 18, -50, 245))


def ic_skip(d, cx, cy):
    a = round_poly([(cx - 44, cy - 28), (cx - 8, cy), (cx - 44, cy + 28)], 6)
    b = round_poly([(cx - 12, cy - 28), (cx + 24, cy), (cx - 12, cy + 28)], 6)
    bar = round_poly([(cx + 28, cy - 28), (cx + 42, cy - 28), (cx + 42, cy + 28), (cx + 28, cy + 28)], 5)
    return icon(d, a) + icon(d, b) + icon(d, bar)


def ic_settings(d, cx, cy):
    return icon(d, gear_d(cx, cy, 44, 32, 8, hole=13))


def ic_shop(d, cx, cy):
    body = round_poly([(cx - 36, cy - 16), (cx + 36, cy - 16), (cx + 42, cy + 40), (cx - 42, cy + 40)], 8)
    handle = f"M{cx - 18} {cy - 14}V{cy - 26}Q{cx - 18} {cy - 44} {cx} {cy - 44}Q{cx + 18} {cy - 44} {cx + 18} {cy - 26}V{cy - 14}"
    return (line(handle, INK, 15) + line(handle, WHITE, 6) + icon(d, body) +
            paw_print(cx, cy + 12, 16, "#ff8fb8"))


BUTTONS = {
    "btn_addcage": (GREEN, ic_addcage),
    "btn_undo": (BLUE, ic_undo),
    "btn_skip": (PURPLE, ic_skip),
    "btn_settings": (TEAL, ic_settings),
    "btn_shop": (PINK, ic_shop),
    "btn_restart": (ORANGE, ic_restart),
}


# ---------------------------------------------------------------- small marks

def badge():
    d = Doc(64, 64)
    d.add(el("circle", cx=32, cy=34, r=26, fill="#c4433c", stroke=INK, stroke_width=5))
    d.add(el("circle", cx=32, cy=31, r=26, fill="#f0635a", stroke=INK, stroke_width=5))
    d.add(el("ellipse", cx=24, cy=20, rx=9, ry=5, fill="#ffffff", opacity=0.5, transform="rotate(-30 24 20)"))
    return d


def ad_mark():
    d = Doc(64, 64)
    scr = round_poly([(6, 12), (58, 12), (58, 52), (6, 52)], 10)
    d.add(el("rect", x=6, y=15, width=52, height=40, rx=10, fill="#d08a1c", stroke=INK, stroke_width=5))
    d.add(filled(scr, "#ffc93c", INK, 5))
    d.add(filled(play_d(34, 32, 11), WHITE, INK, 4))
    d.add(el("rect", x=12, y=17, width=22, height=4, rx=2, fill="#ffffff", opacity=0.6))
    return d


def check():
    d = Doc(80, 80)
    d.add(el("circle", cx=40, cy=43, r=33, fill="#4f9a3e", stroke=INK, stroke_width=OUTLINE))
    d.add(el("circle", cx=40, cy=39, r=33, fill="#7cc65e", stroke=INK, stroke_width=OUTLINE))
    tick = "M22 40L35 53L58 27"
    d.add(line(tick, INK, 17) + line(tick, WHITE, 8))
    return d


def close():
    d = Doc(110, 110)
    d.add(round_face(d, 55, 51, 46, RED, lip=6))
    x = "M38 34L72 68M72 34L38 68"
    d.add(line(x, INK, 22) + line(x, WHITE, 11))
    return d


def scroll_arrow(up):
    """The Licences card's page buttons: an orange round face with a chevron."""
    d = Doc(110, 110)
    d.add(round_face(d, 55, 51, 46, ORANGE, lip=6))
    v = "M33 61L55 39L77 61" if up else "M33 41L55 63L77 41"
    d.add(line(v, INK, 22) + line(v, WHITE, 11))
    return d


def padlock():
    d = Doc(96, 96)
    shackle = "M28 46V32Q28 12 48 12Q68 12 68 32V46"
    d.add(line(shackle, INK, 18) + line(shackle, "#b7bccb", 8))
    body = round_poly([(14, 42), (82, 42), (82, 88), (14, 88)], 14)
    d.add(crescent(d, body, "#ffc93c", [el("rect", x=14, y=42, width=68, height=8, fill="#ffffff", opacity=0.35)],
                   off=(-6, -6), shade=0.2))
    d.add(filled("M48 56A7 7 0 0 1 52 69L54 78H42L44 69A7 7 0 0 1 48 56Z", "#6b4536", INK, 2))
    return d


def sparkle():
    d = Doc(120, 120)
    d.add(el("circle", cx=60, cy=60, r=44, fill="#fff6c8", opacity=0.35))
    big = round_poly(star_pts(60, 60, 54, 13, n=4), 4)
    d.add(filled(big, "#fff3a6", INK, 5))
    d.add(el("path", d=round_poly(star_pts(60, 60, 30, 8, n=4), 3), fill="#ffffff"))
    d.add(filled(round_poly(star_pts(96, 26, 14, 4, n=4), 2), "#ffffff", INK, 3.5))
    return d


def hand():
    """Pointing hand: the index fingertip is at FINGERTIP, the rest trails down to the right."""
    d = Doc(160, 200)
    skin, skin_d = "#ffe2cc", "#eeb894"
    parts = []
    # drawn upright with the fingertip at (0, 0), then turned so the finger points up-left
    finger = round_poly([(-15, 0), (15, 0), (15, 92), (-15, 92)], [15, 15, 4, 4])
    palm = smooth_closed([(-20, 70), (10, 62), (44, 64), (70, 74), (78, 104), (70, 136), (40, 150), (0, 148),
                          (-22, 128)])
    curled = "".join(
        filled(round_poly([(x - 13, y), (x + 13, y), (x + 13, y + 42), (x - 13, y + 42)], 13), skin, INK, OUTLINE)
        for x, y in ((26, 58), (50, 64), (70, 76)))
    thumb = round_poly([(-6, 136), (-30, 104), (-26, 88), (-12, 90), (8, 116)], [10, 12, 10, 10, 10])
    cuff = round_poly([(-16, 138), (76, 130), (80, 166), (-12, 174)], 10)
    parts.append(crescent(d, palm, skin, [], off=(-8, -6), shade=0.12))
    parts.append(curled)
    parts.append(crescent(d, finger, skin, [el("ellipse", cx=-2, cy=13, rx=8, ry=6, fill="#fff3ea", opacity=0.9)],
                          off=(-6, -4), shade=0.1))
    parts.append(line("M-8 58H6M-8 30H4", skin_d, 3.5))
    parts.append(crescent(d, thumb, skin, [], off=(-5, -4), shade=0.1))
    parts.append(crescent(d, cuff, "#5aa9e6", [line("M-8 146L74 139", "#ffffff", 5, opacity=0.6)], off=(-5, -5),
                          shade=0.15))
    d.add(group(parts, transform=f"translate({FINGERTIP[0]} {FINGERTIP[1]}) rotate(-22) scale(0.92)"))
    return d


FINGERTIP = (34, 10)   # where the tip of the index finger touches, in hand.svg units


def undo_item():
    d = Doc(240, 240)
    d.add(el("circle", cx=120, cy=120, r=112, fill="#ffe9a8", opacity=0.5))
    d.add(el("ellipse", cx=120, cy=222, rx=80, ry=10, fill=SHADOW, opacity=0.15))
    d.add(round_face(d, 120, 108, 92, BLUE, lip=12))
    d.add(icon(d, arc_arrow(126, 112, 42, 28, 80, -170)))
    # three pips: the three extra undos
    for i in range(3):
        x = 84 + i * 36
        d.add(el("circle", cx=x, cy=206, r=13, fill="#ffd24a", stroke=INK, stroke_width=5))
        d.add(el("circle", cx=x - 4, cy=202, r=4, fill="#ffffff", opacity=0.7))
    return d


# ---------------------------------------------------------------- shop

def tab_icon(kind):
    d = Doc(200, 130)
    if kind == "cat":
        head = cat_head_d(100, 72, 60)
        d.add(crescent(d, head, "#f7a440", [el("ellipse", cx=100, cy=104, rx=26, ry=14, fill="#fff3e2"),
                                             filled(round_poly([(52, 40), (50, 16), (74, 32)], 4), "#f7a9b4", None),
                                             filled(round_poly([(148, 40), (150, 16), (126, 32)], 4), "#f7a9b4", None)],
                       off=(-7, -7), shade=0.14))
        d.add(cat_face_details(100, 76, 60))
    elif kind == "cage":
        d.add(mini_cage(100, 66, 140, 96, fill="#e6b884"))
        d.add(el("path", d=heart_d(69, 66, 8), fill="#a8693f"))
    else:
        frame = round_poly([(40, 16), (160, 16), (160, 116), (40, 116)], 12)
        cp = d.clip(frame)
        inside = group([el("rect", x=40, y=16, width=120, height=100, fill="#bfe7fb"),
                        el("circle", cx=72, cy=44, r=12, fill="#ffd86a", stroke=INK, stroke_width=3),
                        filled("M30 120L76 70L108 100L128 82L170 120Z", "#7cc65e", INK, 4)], clip_path=cp)
        d.add(inside)
        d.add(el("path", d=frame, fill="none", stroke=INK, stroke_width=OUTLINE))
        d.add(el("path", d=round_poly([(48, 24), (152, 24), (152, 108), (48, 108)], 8), fill="none",
                 stroke="#ffffff", stroke_width=3, opacity=0.6))
    return d


def tab_plate(on):
    d = Doc(300, 150)
    colours = ("#ffb347", "#e08a2a") if on else ("#e9ddd0", "#cbbcad")
    face, dark = colours
    shape = round_poly([(10, 146), (10, 30), (290, 30), (290, 146)], [4, 26, 26, 4])
    if on:
        shape = round_poly([(8, 146), (8, 10), (292, 10), (292, 146)], [4, 28, 28, 4])
    g = d.linear([(0, _mix(face, "#ffffff", 0.3)), (1, face)])
    d.add(el("path", d=shape, fill=g, stroke=INK, stroke_width=OUTLINE, stroke_linejoin="round"))
    top = 22 if on else 42
    d.add(el("rect", x=34, y=top, width=232, height=10, rx=5, fill="#ffffff", opacity=0.45 if on else 0.35))
    return d


def dot(on):
    d = Doc(36, 36)
    if on:
        d.add(el("circle", cx=18, cy=18, r=13, fill="#ffb347", stroke=INK, stroke_width=4.5))
        d.add(el("circle", cx=14, cy=14, r=4, fill="#ffffff", opacity=0.7))
    else:
        d.add(el("circle", cx=18, cy=18, r=10, fill="#e9ddd0", stroke="#a8968a", stroke_width=4))
    return d


def tile_plate(opaque=False):
    d = Doc(280, 300)
    body = round_poly([(6, 6), (274, 6), (274, 286), (6, 286)], 36)
    if opaque:
        d.add(el("path", d=body, fill="#2e2230", opacity=0.55))
        return d
    d.add(el("path", d=round_poly([(6, 16), (274, 16), (274, 296), (6, 296)], 36), fill="#d9c3ab", stroke=INK,
             stroke_width=OUTLINE))
    g = d.linear([(0, "#fffaf2"), (1, "#fbecd9")])
    d.add(el("path", d=body, fill=g, stroke=INK, stroke_width=OUTLINE))
    d.add(el("path", d=round_poly([(22, 22), (258, 22), (258, 234), (22, 234)], 26), fill="#f6e3cc", opacity=0.8))
    d.add(el("rect", x=40, y=30, width=120, height=8, rx=4, fill="#ffffff", opacity=0.8))
    return d


def btn_claim(mark=True):
    d = Doc(220, 90)
    d.add(pill(d, 6, 6, 208, 70, GREEN, lip=8))
    if mark:
        # the play-video mark sits at the left; the engine writes the word to its right
        scr = round_poly([(22, 20), (74, 20), (74, 58), (22, 58)], 10)
        d.add(filled(scr, "#ffc93c", INK, 4.5))
        d.add(filled(play_d(50, 39, 10), WHITE, INK, 3.5))
    return d


# ---------------------------------------------------------------- panels and result screen

def panel(w, h, header):
    d = Doc(w, h)
    r = 56
    card = round_poly([(8, 8), (w - 8, 8), (w - 8, h - 26), (8, h - 26)], r)
    d.add(el("path", d=round_poly([(8, 26), (w - 8, 26), (w - 8, h - 8), (8, h - 8)], r), fill=SHADOW, opacity=0.22))
    cp = d.clip(card)
    g = d.linear([(0, "#ffb86b"), (1, "#ff9a76")])
    inner = [el("rect", width=w, height=h, fill=CREAM),
             el("rect", width=w, height=header, fill=g),
             el("rect", x=0, y=header - 14, width=w, height=14, fill="#e5805c"),
             # a soft scallop hem under the header band
             el("path", d="M0 " + f(header) + "".join(
                 f"Q{f(x + 30)} {f(header + 26)} {f(x + 60)} {f(header)}" for x in range(0, w, 60)) + f"V{header - 2}H0Z",
                fill="#e5805c"),
             el("rect", x=r + 20, y=24, width=w * 0.4, height=12, rx=6, fill="#ffffff", opacity=0.4)]
    for i, x in enumerate(range(70, w - 40, 150)):
        inner.append(paw_print(x, header * 0.5 + (12 if i % 2 else -12), 16, "#ffffff"))
    inner.append(el("rect", x=36, y=header + 40, width=w - 72, height=h - header - 100, rx=36, fill="#f8ead8"))
    d.add(group([group(inner[:5]), group(inner[5:-1], opacity=0.22), inner[-1]], clip_path=cp))
    d.add(el("path", d=card, fill="none", stroke=INK, stroke_width=8, stroke_linejoin="round"))
    return d


def ribbon():
    d = Doc(760, 180)
    red, dark, fold = "#ff6f91", "#d94c70", "#a8324f"
    # tails behind, then the folds, then the band
    ltail = round_poly([(14, 70), (130, 70), (130, 156), (14, 156), (52, 113)], [6, 6, 6, 6, 4])
    rtail = round_poly([(746, 70), (630, 70), (630, 156), (746, 156), (708, 113)], [6, 6, 6, 6, 4])
    d.add(filled(ltail, dark) + filled(rtail, dark))
    d.add(filled("M104 130L150 130L150 156Z", fold, INK, 5) + filled("M656 130L610 130L610 156Z", fold, INK, 5))
    band = "M96 28Q380 2 664 28L664 132Q380 106 96 132Z"
    g = d.linear([(0, "#ff8fab"), (1, red)])
    d.add(filled(band, g, INK, OUTLINE))
    d.add(line("M120 44Q380 20 640 44", "#ffffff", 7, opacity=0.45))
    d.add(line("M120 118Q380 94 640 118", dark, 4, opacity=0.6))
    for x in (130, 630):
        d.add(filled(round_poly(star_pts(x, 78, 14, 6), 2), "#ffd24a", INK, 3.5))
    return d


def btn_plain(colours):
    d = Doc(440, 150)
    d.add(el("rect", x=20, y=126, width=400, height=18, rx=9, fill=SHADOW, opacity=0.16))
    d.add(pill(d, 8, 8, 424, 120, colours, lip=12))
    return d


def bar_frame():
    d = Doc(620, 70)
    d.add(el("rect", x=4, y=4, width=612, height=62, rx=31, fill="#7a4e3a", stroke=INK, stroke_width=OUTLINE))
    d.add(el("rect", x=12, y=12, width=596, height=46, rx=23, fill="#5a3628"))
    d.add(el("rect", x=12, y=12, width=596, height=10, rx=5, fill=SHADOW, opacity=0.35))
    return d


def bar_fill():
    d = Doc(600, 50)
    g = d.linear([(0, "#b6f07a"), (0.5, "#7cc65e"), (1, "#5aa94e")])
    d.add(el("rect", x=2, y=2, width=596, height=46, rx=23, fill=g))
    # diagonal candy stripes, then the shine
    cp = d.clip(round_poly([(2, 2), (598, 2), (598, 48), (2, 48)], 23))
    stripes = "".join(f"M{x} 50L{x + 26} 0H{x + 46}L{x + 20} 50Z" for x in range(-30, 620, 52))
    d.add(group([el("path", d=stripes, fill="#ffffff", opacity=0.18),
                 el("rect", x=16, y=8, width=568, height=9, rx=4.5, fill="#ffffff", opacity=0.5)], clip_path=cp))
    return d


def confetti():
    import random
    d = Doc(1080, 600)
    rnd = random.Random(9)
    cols = ["#ff6f91", "#ffd24a", "#5aa9e6", "#7cc65e", "#a58be0", "#ffb347", "#5cc6c0"]
    out = []
    cx, cy = 540, 330
    for i in range(90):
        a = rnd.uniform(0, 2 * math.pi)
        # more pieces far out, few in the middle where the ribbon sits
        r = 200 + rnd.random() ** 0.7 * 380
        x, y = cx + math.cos(a) * r * 1.05, cy + math.sin(a) * r * 0.55
        if not (10 < x < 1070 and 10 < y < 590):
            continue
        c = cols[i % len(cols)]
        kind = i % 4
        rot = math.degrees(a) + rnd.uniform(-40, 40)
        if kind == 0:
            out.append(el("rect", x=f(x - 15), y=f(y - 8), width=30, height=16, rx=4, fill=c, stroke=INK, stroke_width=3.5,
                          transform=f"rotate({f(rot)} {f(x)} {f(y)})"))
        elif kind == 1:
            out.append(el("circle", cx=f(x), cy=f(y), r=f(rnd.uniform(8, 12)), fill=c, stroke=INK, stroke_width=3.5))
        elif kind == 2:
            s = rnd.uniform(13, 20)
            out.append(filled(round_poly(star_pts(x, y, s, s * 0.45, rot_deg=rot), 2), c, INK, 3.5))
        else:
            sq = f"M{f(x - 22)} {f(y)}q11 -15 22 0t22 0"
            out.append(group(line(sq, INK, 12) + line(sq, c, 6), transform=f"rotate({f(rot)} {f(x)} {f(y)})"))
    d.add("".join(out))
    return d


def gift_burst():
    d = Doc(700, 700)
    g = d.radial([(0, "#fff6c8", 0.95), (0.55, "#ffe07a", 0.55), (1, "#ffd24a", 0)], cx=350, cy=350, r=350,
                 units="userSpaceOnUse")
    rays = []
    n = 16
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n * 0.9
        rays.append(f"M350 350L{f(350 + 360 * math.cos(a0))} {f(350 + 360 * math.sin(a0))}"
                    f"L{f(350 + 360 * math.cos(a1))} {f(350 + 360 * math.sin(a1))}Z")
    d.add(el("circle", cx=350, cy=350, r=340, fill=g, opacity=0.45))
    d.add(el("path", d="".join(rays), fill=g))
    d.add(el("circle", cx=350, cy=350, r=160, fill="#fffbe6", opacity=0.5))
    for x, y, s in ((150, 170, 22), (560, 140, 16), (590, 520, 24), (120, 540, 14), (350, 80, 12)):
        d.add(el("path", d=round_poly(star_pts(x, y, s, s * 0.3, n=4), 2), fill="#ffffff", opacity=0.9))
    return d


# ---------------------------------------------------------------- settings icons 150 x 150

def setting_icon(kind, on=True):
    d = Doc(150, 150)
    colours = {"music": PURPLE, "sound": BLUE, "vibrate": ORANGE, "noads": RED}[kind] if on else GREY
    d.add(round_face(d, 75, 70, 62, colours, lip=8))
    fill = WHITE if on else "#ece7e2"
    ink = INK
    cx, cy = 75, 70
    if kind == "music":
        stems = f"M{cx - 14} {cy + 22}V{cy - 28}L{cx + 26} {cy - 36}V{cy + 14}"
        d.add(line(stems, ink, 15) + line(stems, fill, 6))
        d.add(filled(smooth_closed(ellipse_pts(cx - 22, cy + 24, 13, 10, 16)), fill, ink, 5))
        d.add(filled(smooth_closed(ellipse_pts(cx + 18, cy + 16, 13, 10, 16)), fill, ink, 5))
        d.add(line(f"M{cx - 12} {cy - 22}L{cx + 24} {cy - 30}", ink, 4))
    elif kind == "sound":
        spk = round_poly([(cx - 40, cy - 14), (cx - 22, cy - 14), (cx, cy - 34), (cx, cy + 34), (cx - 22, cy + 14),
                          (cx - 40, cy + 14)], 5)
        d.add(filled(spk, fill, ink, 5))
        waves = f"M{cx + 12} {cy - 14}Q{cx + 22} {cy} {cx + 12} {cy + 14}M{cx + 22} {cy - 28}Q{cx + 42} {cy} {cx + 22} {cy + 28}"
        d.add(line(waves, ink, 13) + line(waves, fill, 5))
    elif kind == "vibrate":
        ph = round_poly([(cx - 18, cy - 34), (cx + 18, cy - 34), (cx + 18, cy + 34), (cx - 18, cy + 34)], 9)
        d.add(filled(ph, fill, ink, 5))
        d.add(el("rect", x=cx - 10, y=cy - 24, width=20, height=38, rx=4, fill=_mix(colours[0], "#ffffff", 0.5)))
        d.add(el("circle", cx=cx, cy=cy + 24, r=3.5, fill=ink))
        zz = (f"M{cx - 28} {cy - 20}l-8 7l8 7l-8 7l8 7M{cx + 28} {cy - 20}l8 7l-8 7l8 7l-8 7")
        d.add(line(zz, ink, 11) + line(zz, fill, 4))
    elif kind == "noads":
        scr = round_poly([(cx - 38, cy - 28), (cx + 38, cy - 28), (cx + 38, cy + 28), (cx - 38, cy + 28)], 10)
        d.add(filled(scr, fill, ink, 5))
        d.add(letters_ad(cx, cy, 28, colours[1], 6))
    if kind == "noads":
        # a "no" sign over the screen: ring and bar, white with the outline
        ring = f"M{cx - 30} {cy - 30}L{cx + 30} {cy + 30}"
        d.add(el("circle", cx=cx, cy=cy, r=44, fill="none", stroke=ink, stroke_width=17))
        d.add(line(ring, ink, 17))
        d.add(el("circle", cx=cx, cy=cy, r=44, fill="none", stroke="#ffffff", stroke_width=8))
        d.add(line(ring, "#ffffff", 8))
    if not on:
        slash = f"M{cx - 42} {cy - 42}L{cx + 42} {cy + 42}"
        d.add(line(slash, ink, 18) + line(slash, "#7a6d66", 9))
    return d


def level_plate():
    d = Doc(420, 110)
    d.add(el("rect", x=8, y=20, width=404, height=84, rx=42, fill="#a8693f", stroke=INK, stroke_width=OUTLINE))
    g = d.linear([(0, "#fff4e2"), (1, "#f7dcb8")])
    d.add(el("rect", x=8, y=8, width=404, height=84, rx=42, fill=g, stroke=INK, stroke_width=OUTLINE))
    d.add(el("rect", x=40, y=18, width=200, height=8, rx=4, fill="#ffffff", opacity=0.8))
    for x in (40, 380):
        d.add(paw_print(x, 52, 14, "#e9b98a"))
    return d


def toast():
    d = Doc(600, 110)
    d.add(el("rect", x=6, y=6, width=588, height=98, rx=49, fill="#3a2a30", opacity=0.78))
    d.add(el("rect", x=6, y=6, width=588, height=98, rx=49, fill="none", stroke="#ffffff", stroke_width=4, opacity=0.35))
    return d


def moves_notice():
    """The plate of the no-moves notice: a slim cream label above the button row, with three tags
    pointing down at the buttons that help (extra cage, undo, restart), 242 units apart."""
    d = Doc(700, 140)
    for cx in (108, 350, 592):
        d.add(el("path", d=f"M{cx - 22} 98L{cx + 22} 98L{cx} 134Z", fill="#f7dcb8", stroke=INK,
                 stroke_width=OUTLINE, stroke_linejoin="round"))
    d.add(el("rect", x=8, y=16, width=684, height=92, rx=36, fill="#a8693f", stroke=INK, stroke_width=OUTLINE))
    g = d.linear([(0, "#fff8ee"), (1, "#f7e2c4")])
    d.add(el("rect", x=8, y=8, width=684, height=92, rx=36, fill=g, stroke=INK, stroke_width=OUTLINE))
    d.add(el("rect", x=44, y=16, width=220, height=7, rx=3.5, fill="#ffffff", opacity=0.8))
    for x in (44, 656):
        d.add(paw_print(x, 50, 12, "#ecc9a3"))
    return d


def write_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)

    def save(name, doc):
        doc.save(os.path.join(out_dir, name + ".svg"))

    for name, (col, fn) in BUTTONS.items():
        save(name, button(name, col, fn))
    save("badge", badge())
    save("ad_mark", ad_mark())
    save("hand", hand())
    save("padlock", padlock())
    save("undo_item", undo_item())
    save("check", check())
    save("close", close())
    save("arrow_up", scroll_arrow(True))
    save("arrow_down", scroll_arrow(False))
    for k in ("cat", "cage", "bg"):
        save(f"tab_{k}", tab_icon(k))
    save("tab_on", tab_plate(True))
    save("tab_off", tab_plate(False))
    save("dot_on", dot(True))
    save("dot_off", dot(False))
    save("tile", tile_plate())
    save("tile_opaque", tile_plate(True))
    save("btn_claim", btn_claim())
    save("btn_claim_plain", btn_claim(mark=False))  # where no ad plays for the claim
    save("moves_notice", moves_notice())
    save("panel_large", panel(960, 1400, 190))
    save("panel_medium", panel(900, 1000, 170))
    save("panel_small", panel(800, 700, 150))
    save("ribbon", ribbon())
    save("btn_green", btn_plain(GREEN))
    save("btn_orange", btn_plain(ORANGE))
    save("btn_blue", btn_plain(BLUE))
    save("bar_frame", bar_frame())
    save("bar_fill", bar_fill())
    save("sparkle", sparkle())
    save("confetti", confetti())
    for k in ("music", "sound", "vibrate"):
        save(f"icon_{k}", setting_icon(k))
        save(f"icon_{k}_off", setting_icon(k, on=False))
    save("icon_noads", setting_icon("noads"))
    save("level_plate", level_plate())
    save("toast", toast())
    save("gift_burst", gift_burst())


if __name__ == "__main__":
    import sys
    write_all(sys.argv[1] if len(sys.argv) > 1 else "assets/art/ui")
