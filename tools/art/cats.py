"""The 24 cats: one sitting pose facing right, dressed per kind.

Every cat shares the same frame (200 x 200, feet on y ~194) so they line up in the seats,
and the tail is drawn into its own file around one pivot so the game can wag it.
Kinds are told apart by shape first (ears, hats, masks, tails, props) and by pattern
(patches, stripes, points, web, hearts, bands) before colour, so the board still reads in
greyscale and for colour-blind players.
"""

import math
import random
from dataclasses import dataclass, field

from svgkit import (INK, INK_SOFT, OUTLINE, SHADOW, WHITE, Doc, crescent, el, ellipse_pts, f, filled,
                    group, heart_d, line, lerp, offset_d, poly_d, rot, round_poly, scale_pts, scallop,
                    smooth_closed, smooth_open, star_pts, bez, bez_len)

W = H = 200
TAIL_PIVOT = (58, 176)       # where the tail root meets the body (hidden under the haunch)

# The cat is drawn on a 200 x 205 sketch grid and fitted into the file: feet land on y = 194
# and the tallest hat keeps a few units of air at the top.
FIT_K = 0.95
FIT = f"translate(100 194) scale({FIT_K}) translate(-100 -199)"


def fitted(p):
    """A sketch-grid point in file units (used for the anchors in the README)."""
    return (100 + (p[0] - 100) * FIT_K, 194 + (p[1] - 199) * FIT_K)

# head and face
HEAD_C = (112, 76)
HEAD_R = (51, 42)
EYE_L = (110, 79)            # near eye
EYE_R = (143, 77)            # far eye, slightly narrower
NOSE = (129, 92)

NOSE_PINK = "#f28b9c"
BLUSH = "#ff8fa0"
INNER_EAR = "#f7a9b4"


@dataclass
class Cat:
    name: str
    fur: str
    belly: str | None = None          # chest patch
    muzzle: str | None = None         # lighter snout patch
    ears: str = "point"               # point, tall, fox, fold, round, small
    inner_ear: str = INNER_EAR
    ear_fill: str | tuple | None = None  # ear colour when it differs from the head; a pair is (back, front)
    ear_tip: str | None = None        # darker ear tips (fox, electric)
    shape: str = "sit"                # sit, round (the bomb cat)
    eyes: str = "dark"                # dark, color, happy
    iris: str = "#7cc46a"
    pattern: list = field(default_factory=list)   # names of pattern painters
    fluffy: bool = False
    tail: str = "curl"                # curl, bushy, zigzag, fluffy
    tail_fill: str | None = None
    tail_tip: str | None = None
    tail_bands: str | None = None
    paws: str | None = None           # paw colour when it differs
    raised_paw: bool = False
    body_fill: str | None = None      # costume over the body
    back: list = field(default_factory=list)      # drawn behind the body (capes)
    props: list = field(default_factory=list)     # drawn over the finished cat
    face_props: list = field(default_factory=list)  # drawn before props (glasses, masks)
    blush: bool = True
    whiskers: bool = True
    nose: str = NOSE_PINK
    outline_body: str = INK


# ---------------------------------------------------------------- base shapes

def body_pts():
    """Sitting body, back on the left, chest on the right."""
    return [(52, 194), (42, 182), (38, 164), (44, 142), (58, 124), (80, 112), (104, 108),
            (126, 114), (142, 130), (150, 152), (152, 174), (150, 190), (140, 195), (90, 196)]


def round_body_pts():
    """The bomb cat's body: nearly a ball, still on the same feet and hiding the same tail root."""
    return ellipse_pts(98, 152, 55, 45, n=28, power=2.1)


def body_d(fluffy=False, shape="sit"):
    pts = round_body_pts() if shape == "round" else body_pts()
    if fluffy:
        return scallop(densify(pts, 15), 0.42)
    return smooth_closed(pts)


def head_pts(n=40):
    return ellipse_pts(HEAD_C[0], HEAD_C[1], HEAD_R[0], HEAD_R[1], n=n, power=2.35, flare=0.07)


def head_d(fluffy=False):
    if fluffy:
        return scallop(ellipse_pts(HEAD_C[0], HEAD_C[1] + 1, HEAD_R[0] + 3, HEAD_R[1] + 2, n=18, power=2.2,
                                   flare=0.1, start=0.1), 0.3)
    return smooth_closed(head_pts())


def densify(pts, step):
    """Resample a closed smooth polygon to points about step apart (for scallops)."""
    n = len(pts)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        L = bez_len(p1, c1, c2, p2, 16)
        k = max(1, round(L / step))
        for j in range(k):
            out.append(bez(p1, c1, c2, p2, j / k))
    return out


EARS = {
    # back ear (left), front ear (right): base A, tip, base B
    "point": (((66, 60), (70, 14), (100, 40)), ((122, 37), (155, 12), (158, 58))),
    "tall": (((66, 60), (66, 4), (98, 40)), ((124, 37), (160, 2), (159, 58))),
    "fox": (((62, 66), (56, 0), (104, 40)), ((118, 36), (168, 0), (162, 66))),
    "round": (((70, 54), (76, 22), (100, 38)), ((124, 36), (148, 20), (154, 52))),
    "small": (((72, 52), (78, 22), (100, 38)), ((124, 36), (150, 20), (154, 52))),
    "fold": (((68, 52), (70, 28), (100, 36)), ((122, 34), (156, 28), (156, 52))),
}
EAR_R = {"point": [6, 9, 6], "tall": [6, 8, 6], "fox": [6, 10, 6], "round": [6, 14, 6],
         "small": [6, 12, 6], "fold": [6, 12, 6]}


def ear_shapes(style):
    return EARS[style]


# ---------------------------------------------------------------- painters

def blob(cx, cy, rx, ry, seed, n=9, jitter=0.22, angle=0):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + rnd.uniform(-jitter, jitter)
        p = (cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k)
        pts.append(rot(p, (cx, cy), angle))
    return smooth_closed(pts)


def stripe(x, y, length, width, angle):
    """A tapered tabby stripe starting at (x, y) going along angle (degrees)."""
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    tip = (x + dx * length, y + dy * length)
    p1 = (x + nx * width / 2, y + ny * width / 2)
    p2 = (x - nx * width / 2, y - ny * width / 2)
    back = (x - dx * 4, y - dy * 4)
    return (f"M{f(p1[0])} {f(p1[1])}Q{f(back[0])} {f(back[1])} {f(p2[0])} {f(p2[1])}"
            f"Q{f(x + dx * length * 0.6 - nx * width * 0.25)} {f(y + dy * length * 0.6 - ny * width * 0.25)} {f(tip[0])} {f(tip[1])}"
            f"Q{f(x + dx * length * 0.6 + nx * width * 0.25)} {f(y + dy * length * 0.6 + ny * width * 0.25)} {f(p1[0])} {f(p1[1])}Z")


def lightning_d(x, y, s, angle=0):
    pts = [(0, -1.0), (0.55, -1.0), (0.2, -0.15), (0.6, -0.15), (-0.25, 1.05), (0.02, 0.15), (-0.4, 0.15)]
    pts = [rot((x + px * s, y + py * s), (x, y), angle) for px, py in pts]
    return round_poly(pts, 1.5)


# ---------------------------------------------------------------- tails

def tail_svg(doc, cat):
    fill = cat.tail_fill or cat.fur
    p0 = TAIL_PIVOT
    parts = []
    if cat.tail in ("curl",):
        a, b, c, d = p0, (20, 188), (2, 146), (24, 112)
        cd = f"M{f(a[0])} {f(a[1])}C{f(b[0])} {f(b[1])} {f(c[0])} {f(c[1])} {f(d[0])} {f(d[1])}"
        cd2 = cd + f"C{f(30)} {f(102)} {f(40)} {f(100)} {f(44)} {f(106)}"
        parts.append(line(cd2, INK, 17 + 2 * OUTLINE))
        parts.append(line(cd2, fill, 17))
        total = bez_len(a, b, c, d) + bez_len(d, (30, 102), (40, 100), (44, 106))
        if cat.tail_bands:
            parts.append(el("path", d=cd2, fill="none", stroke=cat.tail_bands, stroke_width=17,
                            stroke_dasharray=f"7 11", stroke_dashoffset=-30, opacity=1))
        if cat.tail_tip:
            tip = 26
            parts.append(el("path", d=cd2, fill="none", stroke=cat.tail_tip, stroke_width=17, stroke_linecap="round",
                            stroke_dasharray=f"0 {f(total - tip)} {tip} 400"))
        return "".join(parts)
    if cat.tail == "zigzag":
        pts = [p0, (36, 182), (42, 160), (16, 156), (30, 132), (6, 126), (22, 96)]
        d = poly_d(pts, closed=False)
        parts.append(line(d, INK, 15 + 2 * OUTLINE))
        parts.append(line(d, fill, 15))
        if cat.tail_tip:
            parts.append(line(poly_d(pts[-2:], closed=False), cat.tail_tip, 15))
        return "".join(parts)
    if cat.tail in ("bushy", "fluffy"):
        # a plume: thick at the middle, round at the tip
        if cat.tail == "bushy":
            pts = [(50, 190), (22, 188), (4, 164), (2, 132), (14, 96), (30, 82), (44, 96), (44, 124),
                   (50, 150), (66, 170)]
        else:
            pts = [(52, 190), (26, 188), (10, 168), (8, 138), (20, 112), (36, 108), (44, 124), (50, 150),
                   (64, 170)]
        d = scallop(densify(pts, 16), 0.3) if cat.tail == "fluffy" else smooth_closed(pts)
        tip_parts = []
        if cat.tail_tip:
            tip_parts.append(el("path", d=blob(26, 94, 26, 24, 7, jitter=0.05), fill=cat.tail_tip))
        parts.append(crescent(doc, d, fill, tip_parts, off=(-7, -5), shade=0.14))
        # a couple of fur lines
        parts.append(line("M22 150Q18 134 24 120", INK_SOFT, 3, opacity=0.5))
        return "".join(parts)
    raise ValueError(cat.tail)


# ---------------------------------------------------------------- the cat

def build_cat(cat):
    """Returns (body_doc, tail_doc)."""
    body = Doc(W, H)
    tail = Doc(W, H)
    body.transform = tail.transform = FIT
    tail.add(tail_svg(tail, cat))

    d = body
    for b in cat.back:
        d.add(b(d, cat))

    # body
    bd = body_d(cat.fluffy, cat.shape)
    pattern = [p(d, cat, "body") for p in cat.pattern]
    costume = cat.body_fill
    belly = []
    if cat.belly and not costume:
        belly.append(el("path", d=blob(128, 156, 22, 36, 3, jitter=0.04), fill=cat.belly))
    d.add(crescent(d, bd, costume or cat.fur, (belly + pattern) if not costume else [p(d, cat, "costume") for p in cat.pattern if getattr(p, "costume", False)],
                   off=(-10, -8), shade=0.15))
    # haunch and back paw
    d.add(line("M60 190C50 168 64 146 86 150C100 153 104 170 100 186", INK, 4, opacity=0.8))
    paw_col = cat.paws or (cat.belly if cat.belly and not cat.paws else cat.fur)
    if cat.paws:
        paw_col = cat.paws
    elif cat.body_fill:
        paw_col = cat.fur
    else:
        paw_col = cat.fur
    d.add(filled(blob(70, 189, 19, 8, 11, jitter=0.02), paw_col))
    # front legs
    d.add(line("M124 150C122 164 122 176 124 184", INK, 4, opacity=0.8))
    for (px, py) in ((112, 188), (140, 187)) if not cat.raised_paw else ((124, 188),):
        d.add(filled(blob(px, py, 16, 9, px, jitter=0.02), paw_col))
        d.add(line(f"M{px - 4} {py + 1}v5M{px + 4} {py + 1}v5", INK, 3, opacity=0.7))

    # ears (behind the head)
    for i, (a, tip, b) in enumerate(ear_shapes(cat.ears)):
        ed = round_poly([a, tip, b], EAR_R[cat.ears])
        inner = scale_pts([a, tip, b], 0.55)
        inner = [(x, y + 5) for x, y in inner]
        fill = cat.ear_fill or cat.fur
        if isinstance(fill, tuple):
            fill = fill[i]
        marks = [el("path", d=round_poly(inner, 4), fill=cat.inner_ear)]
        if cat.ear_tip:
            # the top half of the ear, cut square across, so the tips read as dark points
            cut = tip[1] + (min(a[1], b[1]) - tip[1]) * 0.5
            marks.append(el("rect", x=tip[0] - 40, y=tip[1] - 20, width=80, height=cut - tip[1] + 20,
                            fill=cat.ear_tip))
        d.add(crescent(d, ed, fill, marks, off=(-6, -4), shade=0.12))
        if cat.ears == "fold":
            d.add(line(f"M{f(lerp(a, b, 0.2)[0])} {f(lerp(a, b, 0.2)[1] - 3)}Q{f(tip[0])} {f(tip[1] + 10)} "
                       f"{f(lerp(a, b, 0.85)[0])} {f(lerp(a, b, 0.85)[1] - 4)}", INK, 3.5, opacity=0.8))

    # head
    hd = head_d(cat.fluffy)
    hpat = [p(d, cat, "head") for p in cat.pattern]
    if cat.muzzle:
        hpat.insert(0, el("path", d=blob(NOSE[0] - 1, NOSE[1] + 7, 24, 15, 5, jitter=0.03), fill=cat.muzzle))
    hi = el("ellipse", cx=84, cy=50, rx=13, ry=7, fill="#ffffff", opacity=0.35,
            transform=f"rotate(-32 84 50)")
    d.add(crescent(d, hd, cat.fur, hpat, off=(-9, -8), shade=0.13, hi=hi))

    face(d, cat)
    for p in cat.face_props:
        d.add(p(d, cat))
    if cat.raised_paw:
        raised_paw(d, cat, paw_col)
    for p in cat.props:
        d.add(p(d, cat))
    return body, tail


def face(d, cat):
    ex, ey = EYE_L
    fx, fy = EYE_R
    if cat.blush:
        d.add(el("ellipse", cx=97, cy=95, rx=9, ry=5.5, fill=BLUSH, opacity=0.5))
        d.add(el("ellipse", cx=155, cy=93, rx=6, ry=5, fill=BLUSH, opacity=0.5))
    if cat.eyes == "happy":
        for (x, y, w) in ((ex, ey, 9), (fx, fy, 7)):
            d.add(line(f"M{f(x - w)} {f(y + 2)}Q{f(x)} {f(y - 9)} {f(x + w)} {f(y + 2)}", INK, 5))
    else:
        for (x, y, rx) in ((ex, ey, 8.5), (fx, fy, 7)):
            if cat.eyes == "color":
                d.add(el("ellipse", cx=x, cy=y, rx=rx + 0.5, ry=11, fill=cat.iris, stroke=INK, stroke_width=3.5))
                d.add(el("ellipse", cx=x + 1, cy=y + 1, rx=rx * 0.55, ry=8, fill="#2b1a16"))
            else:
                d.add(el("ellipse", cx=x, cy=y, rx=rx, ry=10.5, fill="#3a2219"))
            d.add(el("circle", cx=x - rx * 0.3, cy=y - 4, r=3.4, fill="#ffffff"))
            d.add(el("circle", cx=x + rx * 0.35, cy=y + 4, r=1.6, fill="#ffffff", opacity=0.85))
    # nose and mouth
    nx, ny = NOSE
    d.add(filled(round_poly([(nx - 6, ny - 3), (nx + 6, ny - 3), (nx, ny + 3.5)], 2.5), cat.nose, INK, 2.5))
    d.add(line(f"M{nx} {ny + 3}v3.5Q{nx - 1} {ny + 11} {nx - 7} {ny + 9}M{nx} {ny + 6.5}Q{nx + 1} {ny + 11} {nx + 7} {ny + 9}",
               INK, 3))
    if cat.whiskers:
        w = "M157 92L180 86M157 97L181 98"
        d.add(line(w, INK_SOFT, 2.5, opacity=0.55))


def raised_paw(d, cat, paw_col):
    arm = "M136 150C146 138 156 120 160 104"
    d.add(line(arm, INK, 22 + 2 * OUTLINE))
    d.add(line(arm, cat.body_fill or cat.fur, 22))
    pd = smooth_closed(ellipse_pts(164, 96, 16, 15, n=16))
    d.add(crescent(d, pd, paw_col, [], off=(-5, -4), shade=0.12))
    d.add(line("M157 88l1 -6M165 86v-6M173 89l1 -5", INK, 3, opacity=0.7))
    d.add(el("ellipse", cx=164, cy=100, rx=6, ry=4.5, fill=INNER_EAR))


# ---------------------------------------------------------------- patterns
# At board size a sketch unit is about a third of a pixel, so marks are bold: patches and
# stripes at least 12 units across, in a colour far from the fur's grey level.

INK_PATCH = "#2f2a2e"       # black patches (calico, dairy)
CALICO_ORANGE = "#f08a2c"
PINK_DARK = "#a8245e"
FOX_SOCK = "#4f2c1f"
BOLT = "#6e3410"
SEAL = "#3f2a22"


def calico_patches(d, cat, part):
    if part == "head":
        return (el("path", d=blob(78, 54, 34, 30, 1, jitter=0.12), fill=CALICO_ORANGE) +
                el("path", d=blob(154, 46, 22, 20, 2, jitter=0.12), fill=INK_PATCH))
    return (el("path", d=blob(62, 140, 36, 32, 3, jitter=0.14), fill=CALICO_ORANGE) +
            el("path", d=blob(100, 120, 22, 14, 4, angle=20, jitter=0.12), fill=INK_PATCH) +
            el("path", d=blob(54, 186, 24, 16, 5, jitter=0.12), fill=INK_PATCH))


def cow_patches(d, cat, part):
    k = INK_PATCH
    if part == "head":
        return (el("path", d=blob(74, 62, 26, 32, 8, jitter=0.25), fill=k) +
                el("path", d=blob(150, 44, 16, 13, 9, jitter=0.25), fill=k))
    return (el("path", d=blob(68, 150, 30, 32, 12, jitter=0.25), fill=k) +
            el("path", d=blob(140, 174, 14, 15, 13, jitter=0.25), fill=k) +
            el("path", d=blob(104, 124, 13, 10, 14, jitter=0.25), fill=k))


def tabby(color):
    """Wide mackerel stripes: three down the forehead, two on each cheek, bands round the back
    and rings on the front legs."""
    def paint(d, cat, part):
        if part == "head":
            return ("".join(el("path", d=stripe(x, 32, 24, w, a), fill=color)
                            for x, w, a in ((96, 10, 98), (112, 11, 90), (128, 10, 82))) +
                    "".join(el("path", d=stripe(x, y, 17, 8, a), fill=color)
                            for x, y, a in ((166, 76, 190), (166, 88, 172), (58, 74, -10), (58, 88, 8))))
        bands = "".join(el("path", d=stripe(x, y, 40, 15, a), fill=color)
                        for x, y, a in ((92, 106, 92), (68, 110, 75), (48, 126, 48), (36, 150, 22), (34, 174, 4)))
        rings = line("M104 158Q114 164 124 160M104 172Q114 178 124 174M130 158Q140 164 152 158M130 172Q140 178 152 172",
                     color, 7)
        return bands + rings
    return paint


def siamese_points(color):
    def paint(d, cat, part):
        if part == "head":
            return el("path", d=blob(NOSE[0] - 4, NOSE[1] - 6, 38, 31, 21, jitter=0.04), fill=color)
        # dark stockings on the front legs
        return el("path", d=blob(130, 186, 28, 20, 22, jitter=0.04), fill=color)
    return paint


def hearts(d, cat, part):
    if part == "head":
        return el("path", d=heart_d(110, 44, 14), fill=PINK_DARK)
    return (el("path", d=heart_d(128, 156, 24), fill="#fff4f9") +
            el("path", d=heart_d(60, 148, 20), fill=PINK_DARK, transform="rotate(-15 60 148)") +
            el("path", d=heart_d(88, 126, 10), fill=PINK_DARK, transform="rotate(10 88 126)") +
            el("path", d=heart_d(54, 182, 10), fill=PINK_DARK))


def web(d, cat, part):
    """A spider-web coat over the dairy cat's patches: bold dark threads from the chest."""
    col = "#3b3044"
    if part == "head":
        return cow_patches(d, cat, part)
    cx, cy = 128, 152
    spokes = [0, 45, 90, 135, 180, 225, 270, 315]
    out = []
    for a in spokes:
        r = math.radians(a)
        out.append(f"M{cx} {cy}L{f(cx + math.cos(r) * 90)} {f(cy + math.sin(r) * 90)}")
    for rr in (16, 34, 54, 76):
        pts = [(cx + math.cos(math.radians(a)) * rr, cy + math.sin(math.radians(a)) * rr) for a in spokes]
        seg = "M" + f"{f(pts[0][0])} {f(pts[0][1])}"
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            m = lerp(a, b, 0.5)
            c = lerp(m, (cx, cy), 0.12)
            seg += f"Q{f(c[0])} {f(c[1])} {f(b[0])} {f(b[1])}"
        out.append(seg)
    return cow_patches(d, cat, part) + line("".join(out), col, 4.5)


def kitsune_marks(d, cat, part):
    if part == "head":
        red = "#d8322c"
        return (el("path", d=f"M102 46Q104 34 112 31Q110 42 102 46Z", fill=red) +
                el("path", d=f"M116 43Q121 32 129 32Q124 42 116 43Z", fill=red) +
                el("path", d=blob(NOSE[0] - 2, NOSE[1] + 6, 36, 20, 31, jitter=0.03), fill=WHITE))
    # dark fox stockings up the front legs, and the back foot
    return (el("path", d="M100 204V170C108 162 118 166 126 162C134 158 146 164 158 158V204Z", fill=FOX_SOCK) +
            el("path", d=blob(66, 194, 26, 12, 33, jitter=0.04), fill=FOX_SOCK))


def bolt_mark(d, cat, part):
    if part == "head":
        return el("path", d=lightning_d(106, 46, 16, 12), fill=BOLT)
    # a bolt on the haunch and two zigzag flashes across the back
    return (el("path", d=lightning_d(74, 150, 30, 18), fill=BOLT) +
            line("M40 122L62 126L54 136L80 138", BOLT, 10) +
            line("M36 156L52 156L46 166L64 168", BOLT, 10))


def maneki_spots(d, cat, part):
    # small spots only: the lucky cat reads as the white one with the raised paw
    if part == "head":
        return (el("path", d=blob(150, 44, 13, 12, 41), fill=CALICO_ORANGE) +
                el("path", d=blob(80, 48, 11, 9, 42), fill=INK_PATCH))
    return ""


def gold_marks(d, cat, part):
    if part == "head":
        return el("path", d=blob(150, 44, 14, 14, 41), fill="#e8a92a")
    return el("path", d=blob(58, 150, 20, 22, 43), fill="#e8a92a")


def firecracker_bands(d, cat, part):
    if part != "costume":
        return ""
    gold = "#f6c445"
    out = []
    for y in (128, 158, 184):
        out.append(el("rect", x=20, y=y - 5, width=160, height=10, fill=gold))
        out.append(line(f"M20 {y - 5}H180M20 {y + 5}H180", INK, 2.5, opacity=0.55))
    for x, y in ((74, 143), (108, 143), (140, 143), (90, 171), (124, 171)):
        out.append(el("path", d=poly_d(star_pts(x, y, 6, 2.6)), fill=gold))
    return "".join(out)
firecracker_bands.costume = True


def tracksuit(d, cat, part):
    if part != "costume":
        return ""
    white = "#f4f7ff"
    out = [
        # zipper up the chest, collar at the neck, two white stripes down the front leg
        line("M138 120L146 190", "#c8d6f2", 3.5),
        line("M116 118C122 138 122 166 118 190", white, 5),
        line("M106 118C112 138 112 166 108 190", white, 5),
        line("M56 128C44 150 42 172 48 190", white, 5),
        el("rect", x=20, y=180, width=160, height=20, fill="#1d3c8e"),
        line("M20 180H180", white, 3),
    ]
    return "".join(out)
tracksuit.costume = True


# ---------------------------------------------------------------- accessories

def glasses(d, cat):
    ex, ey = EYE_L
    fx, fy = EYE_R
    return (el("circle", cx=ex, cy=ey, r=14, fill="#dff3ff", opacity=0.35) +
            el("circle", cx=fx, cy=fy, r=12, fill="#dff3ff", opacity=0.35) +
            el("circle", cx=ex, cy=ey, r=14, fill="none", stroke="#3b2a4a", stroke_width=4.5) +
            el("ellipse", cx=fx, cy=fy, rx=11, ry=12, fill="none", stroke="#3b2a4a", stroke_width=4.5) +
            line(f"M{ex + 14} {ey - 3}Q{(ex + fx) / 2 + 1} {ey - 9} {fx - 11} {fy - 3}", "#3b2a4a", 4) +
            line(f"M{ex - 14} {ey - 2}L{ex - 38} {ey - 6}", "#3b2a4a", 4) +
            line(f"M{ex - 7} {ey - 8}l6 -3", "#ffffff", 2.5, opacity=0.9))


def bow_tie(d, cat):
    c = (124, 118)
    red = "#d9463f"
    l = round_poly([(c[0] - 2, c[1]), (c[0] - 20, c[1] - 11), (c[0] - 20, c[1] + 11)], 4)
    r = round_poly([(c[0] + 2, c[1]), (c[0] + 20, c[1] - 11), (c[0] + 20, c[1] + 11)], 4)
    return (filled(l, red) + filled(r, red) +
            filled(smooth_closed(ellipse_pts(c[0], c[1], 6, 6.5, 12)), "#b8332e"))


def collar_bell(d, cat):
    red = "#d9463f"
    col = line("M84 112C104 124 136 124 150 112", INK, 12 + 2 * 4) + line("M84 112C104 124 136 124 150 112", red, 12)
    bell = smooth_closed(ellipse_pts(122, 128, 11, 11, 16))
    return (col + crescent(d, bell, "#f6c445", [], off=(-4, -4), shade=0.2, width=4) +
            line("M113 128H131", INK, 3) + el("circle", cx=122, cy=133, r=2.5, fill=INK))


def koban(d, cat):
    c = (112, 160)
    o = smooth_closed(ellipse_pts(c[0], c[1], 19, 25, 24))
    inner = smooth_closed(ellipse_pts(c[0], c[1], 12, 17, 20))
    return (crescent(d, o, "#ffdf6e", [filled(inner, "none", "#d49a22", 3),
                                       line(f"M{c[0] - 6} {c[1] - 6}H{c[0] + 6}M{c[0] - 6} {c[1] + 6}H{c[0] + 6}", "#d49a22", 3)],
                     off=(-5, -5), shade=0.2, width=5) +
            el("ellipse", cx=c[0] - 8, cy=c[1] - 12, rx=3.5, ry=6, fill="#ffffff", opacity=0.7,
               transform=f"rotate(20 {c[0] - 8} {c[1] - 12})"))


def strawberry_hat(d, cat):
    out = []
    berry = smooth_closed([(84, 40), (96, 20), (118, 12), (140, 20), (150, 36), (136, 50), (114, 58), (94, 52)])
    seeds = "".join(el("ellipse", cx=x, cy=y, rx=1.8, ry=2.8, fill="#ffe28a", transform=f"rotate(15 {x} {y})")
                    for x, y in ((100, 30), (112, 24), (126, 26), (138, 32), (106, 42), (120, 38), (132, 44), (116, 50),
                                 (94, 40)))
    out.append(crescent(d, berry, "#ef4f5e", [seeds], off=(-6, -6), shade=0.2))
    leaves = round_poly([(96, 22), (104, 8), (112, 18), (120, 4), (126, 18), (138, 10), (140, 24), (118, 26)], 3)
    out.append(crescent(d, leaves, "#59b85c", [], off=(-4, -4), shade=0.15, width=5))
    out.append(line("M119 14Q120 6 126 2", INK, 5) + line("M119 14Q120 6 126 2", "#6b8e3a", 3))
    out.append(el("ellipse", cx=98, cy=28, rx=5, ry=3, fill="#ffffff", opacity=0.55, transform="rotate(-30 98 28)"))
    return "".join(out)


def witch_hat(d, cat):
    purple = "#6e4aa8"
    cd = "M78 42C86 30 92 16 100 4C104 0 112 0 114 4C118 14 126 28 140 40Z"
    brim = smooth_closed(ellipse_pts(110, 42, 50, 10, 32))
    out = [crescent(d, brim, purple, [], off=(-6, -4), shade=0.22),
           crescent(d, cd, purple, [el("rect", x=70, y=28, width=80, height=9, fill="#f6c445")], off=(-8, -4),
                    shade=0.2),
           el("path", d=poly_d(star_pts(124, 18, 5, 2.2)), fill="#fff2b0")]
    return "".join(out)


def farmer_hat(d, cat):
    straw = "#f1cd6e"
    brim = smooth_closed(ellipse_pts(110, 42, 64, 13, 40))
    crown = "M80 40C80 16 94 8 112 8C130 8 142 16 142 40Z"
    weave = line("M70 42H150M88 30H136M92 20H132", "#d4a947", 2.5, opacity=0.8)
    band = el("rect", x=70, y=30, width=80, height=8, fill="#d9463f")
    return (crescent(d, brim, straw, [line("M56 44Q110 56 164 44", "#d4a947", 2.5)], off=(-6, -4), shade=0.2) +
            crescent(d, crown, straw, [weave, band], off=(-8, -4), shade=0.18) +
            line("M64 46l-8 3M154 46l8 3", "#d4a947", 3))


def top_hat(d, cat):
    c = "#5b3b6e"
    g = []
    crown = round_poly([(92, 36), (94, 6), (136, 4), (138, 34)], 5)
    brim = smooth_closed(ellipse_pts(116, 36, 34, 8, 28))
    g.append(crescent(d, brim, c, [], off=(-5, -3), shade=0.2))
    g.append(crescent(d, crown, c, [el("rect", x=80, y=22, width=70, height=9, fill="#f08fb6")], off=(-7, -3),
                      shade=0.2))
    flower = "".join(el("circle", cx=100 + 6 * math.cos(a * math.pi / 2.5), cy=24 + 6 * math.sin(a * math.pi / 2.5), r=5,
                        fill="#fff2f7", stroke=INK, stroke_width=2.5) for a in range(5))
    g.append(flower + el("circle", cx=100, cy=24, r=4, fill="#f6c445", stroke=INK, stroke_width=2.5))
    return group("".join(g), transform="rotate(8 116 36)")


def burger_hat(d, cat):
    out = []
    # bottom bun, patty, cheese, lettuce, tomato, top bun: big and bright so the kind pops
    out.append(filled(round_poly([(62, 44), (162, 44), (158, 56), (66, 56)], 6), "#f0a85a"))
    out.append(filled(round_poly([(58, 34), (166, 34), (166, 46), (58, 46)], 7), "#7a4630"))
    out.append(filled("M60 32H164L160 40L150 48L142 40L124 40L114 50L106 40L82 40L72 48L64 40Z", "#ffd23f", INK, 4))
    out.append(filled(smooth_closed([(56, 30), (70, 24), (84, 30), (98, 24), (112, 30), (126, 24), (140, 30),
                                     (154, 24), (168, 30), (160, 36), (140, 34), (112, 36), (84, 34), (64, 36)]),
                      "#7ccf5a", INK, 4))
    top = "M60 26C60 4 82 -4 112 -4C142 -4 164 4 164 26Z"
    seeds = "".join(el("ellipse", cx=x, cy=y, rx=3.5, ry=2, fill="#fff6dc", transform=f"rotate({r} {x} {y})")
                    for x, y, r in ((84, 12, -20), (100, 6, -5), (118, 5, 10), (136, 9, 20), (92, 18, 0), (128, 17, 0),
                                    (110, 14, -10), (148, 17, 25), (74, 20, -30)))
    out.append(crescent(d, top, "#f5a652", [seeds], off=(-8, -5), shade=0.18))
    out.append(el("ellipse", cx=80, cy=6, rx=8, ry=3.5, fill="#ffffff", opacity=0.5, transform="rotate(-20 80 6)"))
    return group("".join(out), transform="translate(0 8)")


def pirate(d, cat):
    red = "#d9463f"
    band = "M60 62C62 36 84 20 112 20C140 20 160 36 164 58C140 46 88 46 60 62Z"
    dots = "".join(el("circle", cx=x, cy=y, r=3, fill="#fff2e8") for x, y in ((84, 38), (104, 30), (124, 30), (144, 38),
                                                                              (96, 44), (116, 40), (136, 46), (72, 50)))
    knot = (filled(round_poly([(60, 56), (38, 50), (44, 64)], 4), red) +
            filled(round_poly([(60, 58), (40, 72), (54, 78)], 4), red) +
            filled(smooth_closed(ellipse_pts(60, 58, 7, 7, 12)), "#b8332e"))
    ex, ey = EYE_L
    patch = smooth_closed(ellipse_pts(ex, ey + 1, 13, 13, 16))
    strap = line(f"M{ex - 10} {ey - 8}L70 54M{ex + 10} {ey - 8}L150 50", "#2e2226", 4)
    return (knot + crescent(d, band, red, [dots], off=(-6, -4), shade=0.2) + strap +
            filled(patch, "#2e2226", INK, 4) +
            el("ellipse", cx=ex - 4, cy=ey - 4, rx=4, ry=2.5, fill="#ffffff", opacity=0.35))


def beanie_scarf(d, cat):
    blue = "#4f8fd9"
    cuff = round_poly([(60, 56), (62, 40), (164, 40), (166, 56)], 8)
    dome = "M64 44C64 18 88 8 112 8C138 8 162 18 162 44Z"
    ribs = line("".join(f"M{x} 43V54" for x in range(70, 162, 9)), "#3b72b8", 3)
    knit = line("M80 30Q112 20 146 30M74 38Q112 28 152 38", "#6ca6ea", 3, opacity=0.8)
    pom = scallop(ellipse_pts(112, 10, 12, 10, 9), 0.35)
    out = [crescent(d, dome, blue, [knit], off=(-8, -5), shade=0.18),
           crescent(d, cuff, "#3f7cc6", [ribs], off=(-5, -4), shade=0.15),
           crescent(d, pom, "#fff5ea", [], off=(-4, -4), shade=0.15, width=5)]
    # scarf: red and cream stripes round the neck, one end down the chest
    neck = "M76 112C96 126 136 128 156 112L158 124C138 140 94 138 74 124Z"
    end = round_poly([(132, 124), (152, 122), (150, 168), (130, 166)], 5)
    stripes = "".join(el("rect", x=60 + i * 22, y=100, width=10, height=40, fill="#fff5ea") for i in range(5))
    end_str = "".join(el("rect", x=120, y=134 + i * 14, width=40, height=6, fill="#fff5ea") for i in range(3))
    out.append(crescent(d, end, "#e15a52", [end_str], off=(-4, -4), shade=0.15))
    out.append(crescent(d, neck, "#e15a52", [stripes], off=(-4, -4), shade=0.15))
    out.append(line("M136 168l-2 8M142 168v8M148 168l2 8", "#e15a52", 4))
    return "".join(out)


def fuse(d, cat, big=False):
    cap = round_poly([(100, 40), (102, 26), (122, 26), (124, 40)], 4)
    rope = "M112 26C112 14 124 12 128 4"
    spark = poly_d(star_pts(130, 6, 14, 6, n=8, rot_deg=-90))
    spark_in = poly_d(star_pts(130, 6, 8, 3.5, n=8, rot_deg=-70))
    out = [crescent(d, cap, "#8a94a8", [], off=(-4, -3), shade=0.2, width=5),
           line(rope, INK, 9), line(rope, "#c99a5b", 5),
           filled(spark, "#ffb42e", INK, 3.5), el("path", d=spark_in, fill="#fff3a6")]
    return "".join(out)


def bomb_shine(d, cat):
    return (el("path", d="M70 62Q74 44 92 38", fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round",
               opacity=0.45) +
            el("circle", cx=98, cy=36, r=3, fill="#ffffff", opacity=0.45))


def fireworks(d, cat):
    out = []
    for x, y, r, c in ((26, 40, 12, "#ffd23f"), (178, 134, 10, "#6fd0ff"), (52, 16, 7, "#ff7aa8"),
                       (180, 40, 8, "#ffd23f")):
        out.append(filled(poly_d(star_pts(x, y, r, r * 0.45)), c, INK, 3))
    return "".join(out)


def cape(d, cat):
    red = "#d9463f"
    c = "M84 106C56 112 26 150 8 196C40 202 80 200 104 194C96 160 96 128 104 110Z"
    folds = line("M52 134Q34 164 26 196M70 124Q58 160 56 196", "#b8332e", 4)
    return crescent(d, c, red, [folds], off=(-8, -4), shade=0.18)


def hero_front(d, cat):
    red = "#d9463f"
    clasp = smooth_closed(ellipse_pts(126, 124, 12, 12, 16))
    band = line("M76 110C96 122 134 124 150 110", INK, 8 + 8) + line("M76 110C96 122 134 124 150 110", red, 8)
    return (band + crescent(d, clasp, "#f6c445", [el("path", d=lightning_d(127, 124, 8, 10), fill=red)], off=(-4, -4),
                            shade=0.15, width=4))


def hero_mask(d, cat):
    ex, ey = EYE_L
    fx, fy = EYE_R
    m = smooth_closed([(ex - 20, ey - 6), (ex - 6, ey - 14), ((ex + fx) / 2, ey - 10), (fx + 6, fy - 14), (fx + 16, fy - 4),
                       (fx + 10, fy + 10), ((ex + fx) / 2, ey + 4), (ex - 4, ey + 12), (ex - 18, ey + 6)])
    holes = (el("ellipse", cx=ex, cy=ey, rx=8, ry=8.5, fill="#ffffff") +
             el("ellipse", cx=fx, cy=fy, rx=6.5, ry=8, fill="#ffffff") +
             el("ellipse", cx=ex + 1, cy=ey + 1, rx=5, ry=6.5, fill="#3a2219") +
             el("ellipse", cx=fx + 1, cy=fy + 1, rx=4, ry=6, fill="#3a2219") +
             el("circle", cx=ex - 1, cy=ey - 2, r=2.2, fill="#ffffff") +
             el("circle", cx=fx - 1, cy=fy - 2, r=2, fill="#ffffff"))
    return filled(m, "#3f6fd1", INK, 4.5) + holes + line(f"M{ex - 20} {ey - 5}L64 70", INK, 4)


def fox_mask(d, cat):
    white = "#fffdf8"
    red = "#e0413a"
    ex, ey = EYE_L
    fx, fy = EYE_R
    # the mask has its own pointed ears and a short snout toward the right
    m = smooth_closed([(90, 70), (92, 50), (100, 36), (110, 48), (126, 46), (140, 32), (150, 46), (160, 64),
                       (166, 84), (160, 98), (142, 106), (118, 106), (98, 96), (90, 84)])
    marks = (el("path", d="M100 42L108 52L102 56Z", fill=red) + el("path", d="M142 38L148 50L140 50Z", fill=red) +
             line(f"M{ex - 8} {ey - 3}Q{ex} {ey - 9} {ex + 8} {ey - 2}", red, 4) +
             line(f"M{fx - 7} {fy - 4}Q{fx} {fy - 9} {fx + 7} {fy - 3}", red, 4) +
             line(f"M{ex - 7} {ey + 1}Q{ex} {ey + 6} {ex + 8} {ey + 1}", INK, 4.5) +
             line(f"M{fx - 6} {fy}Q{fx} {fy + 5} {fx + 6} {fy}", INK, 4.5) +
             el("path", d="M122 56Q126 64 122 70Q118 64 122 56Z", fill=red) +
             line("M108 96Q130 102 150 94", red, 3.5) +
             el("ellipse", cx=NOSE[0] + 12, cy=NOSE[1] - 2, rx=6, ry=4.5, fill="#3a2219"))
    string = line("M92 62L62 70", red, 4) + el("circle", cx=62, cy=70, r=4, fill=red, stroke=INK, stroke_width=2.5)
    return string + crescent(d, m, white, [marks], off=(-6, -5), shade=0.12)


def spider(d, cat):
    out = [line("M150 18L178 70", "#8c8296", 2, opacity=0.9)]
    c = (178, 78)
    legs = ""
    for s in (-1, 1):
        for i, (dx, dy, ex, ey) in enumerate(((10, -8, 16, -2), (12, -2, 18, 4), (12, 4, 16, 12), (8, 8, 10, 16))):
            legs += f"M{c[0]} {c[1]}Q{c[0] + s * dx} {c[1] + dy} {c[0] + s * ex} {c[1] + ey}"
    out.append(line(legs, "#2e2532", 3))
    out.append(filled(smooth_closed(ellipse_pts(c[0], c[1], 9, 10, 14)), "#3a3140", INK, 3))
    out.append(el("circle", cx=c[0] - 3, cy=c[1] - 2, r=2.6, fill="#ffffff") +
               el("circle", cx=c[0] + 3, cy=c[1] - 2, r=2.6, fill="#ffffff") +
               el("circle", cx=c[0] - 2.6, cy=c[1] - 1.6, r=1.2, fill="#2e2532") +
               el("circle", cx=c[0] + 3.4, cy=c[1] - 1.6, r=1.2, fill="#2e2532"))
    return "".join(out)


def spider_collar(d, cat):
    return (line("M84 112C104 124 136 124 150 112", INK, 10 + 8) + line("M84 112C104 124 136 124 150 112", "#8e6cc8", 10))


def pink_bow(d, cat):
    c = (152, 34)
    col = "#ff5fa2"
    l = round_poly([(c[0], c[1]), (c[0] - 16, c[1] - 12), (c[0] - 14, c[1] + 10)], 4)
    r = round_poly([(c[0], c[1]), (c[0] + 16, c[1] - 12), (c[0] + 14, c[1] + 10)], 4)
    return (filled(l, col) + filled(r, col) + filled(smooth_closed(ellipse_pts(c[0], c[1], 5.5, 5.5, 10)), "#e0408a"))


def sparkle_cheeks(d, cat):
    return "".join(filled(poly_d(star_pts(x, y, 7, 2.5, n=4)), "#fff0a0", INK, 2.5) for x, y in ((86, 104), (168, 76)))


def tuft(d, cat):
    return filled("M108 36C104 24 110 18 118 16C114 22 118 28 124 28C120 32 114 36 108 36Z", cat.fur, INK, 5)


# ---------------------------------------------------------------- the roster
# Each kind's fur sits on its own grey level (Rec. 709 luminance, 0..255) and carries one bold
# mark of its own, so no two kinds meet in greyscale. Where two furs are close, the marks differ
# most: the tabby's near-black stripes pull it well below the fox, and the persian's outline
# and the lucky cat's paw change the silhouette.
#   BLACK 41 white tuxedo     BOOM 60 ball with a fuse     CLEVER 98 glasses and cream chest
#   GREY 137 black stripes    KITSUNE 150 fox ears, socks  PINK 173 dark and white hearts
#   PERSIAN 198 fluffy edge   ELECTRIC 221 bolts, dark ear tips
#   white (250): CALICO orange and black patches, DAIRY black cow patches,
#   SIAMESE dark face, ears, feet and tail, MANEKI raised paw and bell

CHOCOLATE = "#8c5a3c"
SNOW = "#fffaf3"
BLACK_FUR = "#2c2733"
NAVY = "#2f3b66"
FOX = "#f5842f"
PINK_FUR = "#fb93c6"
SLATE = "#858898"
TABBY_DARK = "#23242c"
LEMON = "#ffe24a"
APRICOT = "#eec08e"
TUXEDO = "#f7f1ea"
GOLD = "#f2b632"

CATS = [
    Cat("CALICO", fur=SNOW, pattern=[calico_patches], ear_fill=(CALICO_ORANGE, INK_PATCH), tail="curl",
        tail_fill=CALICO_ORANGE, tail_bands=INK_PATCH, nose=NOSE_PINK),
    Cat("CALICO_BERRY", fur=SNOW, pattern=[calico_patches], ear_fill=(CALICO_ORANGE, INK_PATCH), tail="curl",
        tail_fill=CALICO_ORANGE, tail_bands=INK_PATCH, props=[strawberry_hat]),
    Cat("BLACK", fur=BLACK_FUR, inner_ear="#d98aa0", eyes="color", iris="#f2d046", tail="curl", nose="#e68a9c",
        belly=TUXEDO, muzzle=TUXEDO, paws=TUXEDO, tail_tip=TUXEDO),
    Cat("BLACK_SKIN", fur=BLACK_FUR, inner_ear="#d98aa0", eyes="color", iris="#a7e06a", tail="curl", nose="#e68a9c",
        belly=TUXEDO, muzzle=TUXEDO, paws=TUXEDO, tail_tip=TUXEDO, props=[witch_hat]),
    Cat("CLEVER", fur=CHOCOLATE, muzzle="#f3e2c8", belly="#f3e2c8", ears="fold", eyes="dark", tail="curl",
        tail_tip="#f3e2c8", face_props=[glasses], props=[bow_tie]),
    Cat("CLEVER_NYLON", fur=CHOCOLATE, muzzle="#f3e2c8", ears="fold", tail="curl", tail_tip="#f3e2c8",
        body_fill="#2448a8", pattern=[tracksuit], face_props=[glasses]),
    Cat("DAIRY_HAT", fur=SNOW, pattern=[cow_patches], ear_fill=(INK_PATCH, SNOW), muzzle="#ffc7cf", ears="small",
        tail="curl", tail_tip=INK_PATCH, props=[farmer_hat]),
    Cat("WHITE_SPIDER", fur=SNOW, pattern=[web], ear_fill=(INK_PATCH, SNOW), muzzle="#ffc7cf", ears="small",
        eyes="color", iris="#b58ae6", tail="curl", tail_tip=INK_PATCH, tail_bands="#3b3044",
        props=[spider_collar, spider]),
    Cat("ELECTRIC", fur=LEMON, ears="tall", ear_tip=BOLT, pattern=[bolt_mark], tail="zigzag", tail_tip=BOLT,
        belly="#fff4b8", props=[sparkle_cheeks]),
    Cat("ELECTRIC_SKIN", fur=LEMON, ears="tall", ear_tip=BOLT, pattern=[bolt_mark], tail="zigzag", tail_tip=BOLT,
        back=[cape], face_props=[hero_mask], props=[hero_front]),
    Cat("GREY", fur=SLATE, pattern=[tabby(TABBY_DARK)], eyes="color", iris="#8fd16a", tail="curl",
        tail_bands=TABBY_DARK, muzzle="#f2f2f6"),
    Cat("GREY_SKIN", fur=SLATE, pattern=[tabby(TABBY_DARK)], eyes="color", iris="#8fd16a", tail="curl",
        tail_bands=TABBY_DARK, muzzle="#f2f2f6", props=[pirate]),
    Cat("KITSUNE", fur=FOX, ears="fox", ear_tip=FOX_SOCK, inner_ear="#fff2e4", pattern=[kitsune_marks], belly=WHITE,
        tail="bushy", tail_tip=WHITE, eyes="color", iris="#f7c52f", paws=FOX_SOCK),
    Cat("KITSUNEMASK", fur=FOX, ears="fox", ear_tip=FOX_SOCK, inner_ear="#fff2e4", pattern=[kitsune_marks],
        belly=WHITE, tail="bushy", tail_tip=WHITE, paws=FOX_SOCK, face_props=[fox_mask], whiskers=False, blush=False),
    Cat("MANEKI_NEKO", fur=SNOW, pattern=[maneki_spots], eyes="happy", raised_paw=True, tail="curl",
        tail_fill=CALICO_ORANGE, props=[collar_bell]),
    Cat("MANEKI_NEKO2", fur=GOLD, pattern=[gold_marks], belly="#fff3c4", eyes="happy", raised_paw=True, tail="curl",
        tail_fill="#d8951c", inner_ear="#e8564a", props=[collar_bell, koban]),
    Cat("PERSIAN", fur=APRICOT, belly="#fff6ea", muzzle="#fff6ea", fluffy=True, ears="round", tail="fluffy",
        eyes="color", iris="#e59a3a"),
    Cat("PERSIAN_HAT", fur=APRICOT, belly="#fff6ea", muzzle="#fff6ea", fluffy=True, ears="round",
        tail="fluffy", eyes="color", iris="#e59a3a", props=[top_hat]),
    Cat("PINK", fur=PINK_FUR, pattern=[hearts], tail="curl", tail_tip="#ffd1e6", inner_ear="#ffd1e6",
        nose="#e0407e", props=[pink_bow]),
    Cat("PINK_BURGER", fur=PINK_FUR, pattern=[hearts], tail="curl", tail_tip="#ffd1e6", inner_ear="#ffd1e6",
        nose="#e0407e", props=[burger_hat]),
    Cat("SIAMESE", fur="#f6ead6", pattern=[siamese_points(SEAL)], ear_fill=SEAL, inner_ear="#a77a66",
        eyes="color", iris="#6cc3f2", tail="curl", tail_fill=SEAL, paws=SEAL, nose="#2e1c16"),
    Cat("SIAMESE_SKIN", fur="#f6ead6", pattern=[siamese_points(SEAL)], ear_fill=SEAL,
        inner_ear="#a77a66", eyes="color", iris="#6cc3f2", tail="curl", tail_fill=SEAL, paws=SEAL,
        nose="#2e1c16", props=[beanie_scarf]),
    Cat("BOOM", fur=NAVY, shape="round", ears="small", inner_ear="#8c9ad0", eyes="color", iris="#ffb42e",
        tail="curl", nose="#f28b9c", props=[bomb_shine, fuse]),
    Cat("BOOM_SKIN", fur=NAVY, shape="round", ears="small", inner_ear="#8c9ad0", eyes="color", iris="#ffb42e",
        tail="curl", tail_fill="#e04b45", tail_bands="#f6c445", body_fill="#e04b45", pattern=[firecracker_bands],
        props=[bomb_shine, fireworks, fuse]),
]


def write_all(out_dir):
    import os
    for cat in CATS:
        body, tail = build_cat(cat)
        body.save(os.path.join(out_dir, f"{cat.name}.svg"))
        tail.save(os.path.join(out_dir, f"{cat.name}_tail.svg"))


if __name__ == "__main__":
    import sys
    write_all(sys.argv[1] if len(sys.argv) > 1 else "assets/art/cats")
