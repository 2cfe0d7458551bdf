"""Small helpers for writing the game's SVG pictures by hand-tuned code.

Everything is plain SVG 1.1 that librsvg (and a browser) draws quickly: paths, basic
shapes, clip paths, linear/radial gradients and opacity. No text, no filters, no images.
"""

import math
import os

# Shared palette. Outline and shadow are warm browns so every character sits in one world.
INK = "#4a2c22"          # outline on characters and UI
INK_SOFT = "#6b4536"     # thin inner lines (whiskers, seams)
SHADOW = "#3a1d12"       # translucent shading tint
WHITE = "#fffaf3"
OUTLINE = 6              # standard outline width, canvas units


def f(v):
    """Compact number: at most one decimal, no trailing zeros."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


def el(tag, **kw):
    # On a shape with a single paint, opacity is that paint's own opacity. librsvg draws the
    # paint opacity directly but composites element opacity through a layer the size of the
    # whole picture, which made a background with many translucent dots take 50 ms to draw.
    if kw.get("opacity") is not None:
        has_fill = kw.get("fill", "black") not in (None, "none")
        has_stroke = kw.get("stroke") not in (None, "none")
        if has_fill != has_stroke:
            paint = "fill_opacity" if has_fill else "stroke_opacity"
            if kw.get(paint) is None:
                kw[paint] = kw.pop("opacity")
    return f"<{tag} {attrs(**kw)}/>"


def group(children, **kw):
    body = "".join(children) if isinstance(children, (list, tuple)) else children
    a = attrs(**kw)
    return f"<g{(' ' + a) if a else ''}>{body}</g>"


class Doc:
    """One SVG file: a defs section with locally unique ids and the drawing body."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0
        self.transform = None   # optional transform around the whole drawing

    def uid(self, stem):
        self._n += 1
        return f"{stem}{self._n}"

    def add(self, *parts):
        for p in parts:
            if p:
                self.body.append(p)

    def clip(self, d_or_elements):
        """Clip path from a path d string (or raw element markup); returns its url()."""
        cid = self.uid("c")
        inner = d_or_elements if d_or_elements.lstrip().startswith("<") else f'<path d="{d_or_elements}"/>'
        self.defs.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f"url(#{cid})"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        gid = self.uid("g")
        st = "".join(_stop(s) for s in stops)
        u = f' gradientUnits="{units}"' if units else ""
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"{u}>{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units=None, fx=None, fy=None):
        gid = self.uid("g")
        st = "".join(_stop(s) for s in stops)
        u = f' gradientUnits="{units}"' if units else ""
        fxy = ""
        if fx is not None:
            fxy = f' fx="{f(fx)}" fy="{f(fy)}"'
        self.defs.append(f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}{u}>{st}</radialGradient>')
        return f"url(#{gid})"

    def render(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        body = "\n".join(self.body)
        if self.transform:
            body = f'<g transform="{self.transform}">\n{body}\n</g>'
        return head + defs + "\n" + body + "\n</svg>\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.render())


def _stop(s):
    off, col = s[0], s[1]
    op = s[2] if len(s) > 2 else None
    o = f' stop-opacity="{f(op)}"' if op is not None else ""
    return f'<stop offset="{f(off)}" stop-color="{col}"{o}/>'


# ---------------------------------------------------------------- geometry

def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def rot(p, c, deg):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def bez(p0, p1, p2, p3, t):
    u = 1 - t
    return (u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
            u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1])


def bez_len(p0, p1, p2, p3, n=64):
    pts = [bez(p0, p1, p2, p3, i / n) for i in range(n + 1)]
    return sum(math.dist(pts[i], pts[i + 1]) for i in range(n))


def smooth_closed(pts, tension=1.0):
    """Closed Catmull-Rom spline through pts as a cubic path."""
    n = len(pts)
    d = [f"M{f(pts[0][0])} {f(pts[0][1])}"]
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d.append(f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}")
    return "".join(d) + "Z"


def smooth_open(pts, tension=1.0):
    n = len(pts)
    d = [f"M{f(pts[0][0])} {f(pts[0][1])}"]
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d.append(f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}")
    return "".join(d)


def round_poly(pts, r):
    """Closed polygon with rounded corners; r is one radius or a list per corner."""
    n = len(pts)
    rs = r if isinstance(r, (list, tuple)) else [r] * n
    d = []
    for i in range(n):
        a, p, b = pts[i - 1], pts[i], pts[(i + 1) % n]
        la, lb = math.dist(a, p), math.dist(b, p)
        ri = min(rs[i], la / 2, lb / 2)
        p1 = lerp(p, a, ri / la)
        p2 = lerp(p, b, ri / lb)
        d.append(("M" if i == 0 else "L") + f"{f(p1[0])} {f(p1[1])}")
        d.append(f"Q{f(p[0])} {f(p[1])} {f(p2[0])} {f(p2[1])}")
    return "".join(d) + "Z"


def poly_d(pts, closed=True):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)
    return d + ("Z" if closed else "")


def ellipse_pts(cx, cy, rx, ry, n=48, start=0.0, power=2.0, flare=0.0):
    """Points round a superellipse; flare widens the bottom half (cat cheeks)."""
    pts = []
    for i in range(n):
        a = start + 2 * math.pi * i / n
        c, s = math.cos(a), math.sin(a)
        x = math.copysign(abs(c) ** (2 / power), c) * rx
        y = math.copysign(abs(s) ** (2 / power), s) * ry
        x *= 1 + flare * (y / ry)
        pts.append((cx + x, cy + y))
    return pts


def scallop(pts, bulge=0.35):
    """Closed fluffy outline: every edge of the polygon becomes an outward bump
    (a negative bulge turns them inward, which leaves pointed tufts between them)."""
    n = len(pts)
    # signed area tells the winding so the bumps face outward
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sgn = 1 if area > 0 else -1
    d = [f"M{f(pts[0][0])} {f(pts[0][1])}"]
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        m = lerp(a, b, 0.5)
        dx, dy = b[0] - a[0], b[1] - a[1]
        L = math.hypot(dx, dy)
        nx, ny = dy / L * sgn, -dx / L * sgn
        c = (m[0] + nx * L * bulge, m[1] + ny * L * bulge)
        d.append(f"Q{f(c[0])} {f(c[1])} {f(b[0])} {f(b[1])}")
    return "".join(d) + "Z"


def star_pts(cx, cy, r_out, r_in, n=5, rot_deg=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot_deg + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_d(cx, cy, s):
    """Heart of width ~2s centred on (cx, cy)."""
    return (f"M{f(cx)} {f(cy + s * 0.9)}"
            f"C{f(cx - s * 0.2)} {f(cy + s * 0.7)} {f(cx - s)} {f(cy + s * 0.25)} {f(cx - s)} {f(cy - s * 0.25)}"
            f"C{f(cx - s)} {f(cy - s * 0.75)} {f(cx - s * 0.3)} {f(cy - s * 0.95)} {f(cx)} {f(cy - s * 0.45)}"
            f"C{f(cx + s * 0.3)} {f(cy - s * 0.95)} {f(cx + s)} {f(cy - s * 0.75)} {f(cx + s)} {f(cy - s * 0.25)}"
            f"C{f(cx + s)} {f(cy + s * 0.25)} {f(cx + s * 0.2)} {f(cy + s * 0.7)} {f(cx)} {f(cy + s * 0.9)}Z")


def translate_d_pts(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def scale_pts(pts, k, c=None):
    if c is None:
        c = (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))
    return [(c[0] + (x - c[0]) * k, c[1] + (y - c[1]) * k) for x, y in pts]


# ---------------------------------------------------------------- drawing idioms

def filled(d, fill, stroke=INK, width=OUTLINE, **kw):
    return el("path", d=d, fill=fill, stroke=stroke, stroke_width=width if stroke else None,
              stroke_linejoin="round" if stroke else None, stroke_linecap="round" if stroke else None, **kw)


def line(d, stroke=INK, width=OUTLINE, **kw):
    return el("path", d=d, fill="none", stroke=stroke, stroke_width=width, stroke_linecap="round",
              stroke_linejoin="round", **kw)


def crescent(doc, d, fill, pattern=(), off=(-9, -9), shade=0.16, hi=None, width=OUTLINE, stroke=INK):
    """Shape filled, pattern clipped inside, shadow crescent on the lower right, outline on top."""
    cp = doc.clip(d)
    parts = [el("path", d=d, fill=fill)]
    parts += [p for p in pattern if p]
    if shade:
        # shadow = the whole shape dimmed, then the shape nudged toward the light punched back
        # with even-odd so only the far rim stays dark
        parts.append(group([
            el("rect", x=-2000, y=-2000, width=4000, height=4000, fill=SHADOW, opacity=shade,
               clip_path=_rim_clip(doc, d, off))]))
    if hi:
        parts.append(hi)
    out = group(parts, clip_path=cp)
    if stroke:
        out += el("path", d=d, fill="none", stroke=stroke, stroke_width=width, stroke_linejoin="round")
    return out


def _rim_clip(doc, d, off):
    """Clip that keeps everything except the shape moved by off."""
    cid = doc.uid("r")
    doc.defs.append(
        f'<clipPath id="{cid}"><path clip-rule="evenodd" d="M-2000 -2000H2000V2000H-2000Z {offset_d(d, *off)}"/></clipPath>')
    return f"url(#{cid})"


def offset_d(d, dx, dy):
    """Moves an absolute path made by this module (M L H V C Q Z only)."""
    import re
    toks = re.findall(r"[A-Za-z]|-?[0-9]*\.?[0-9]+", d)
    out = ""
    cmd, axis = None, 0
    for t in toks:
        if t.isalpha():
            cmd, axis = t, 0
            out += t
            continue
        v = float(t)
        if cmd == "H":
            v += dx
        elif cmd == "V":
            v += dy
        else:
            v += dx if axis == 0 else dy
            axis ^= 1
        out += (" " if out and not out[-1].isalpha() else "") + f(v)
    return out
