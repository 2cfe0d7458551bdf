"""Contact sheets for reviewing the art: tiles the finished SVG files into one picture.

Each file is pasted as a nested <svg> with its ids prefixed, so clip paths and gradients of
different files never collide, then the sheet is rasterised with rsvg-convert. Labels are
for the reviewer only; the game's own files never contain text.
"""

import os
import re
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "art")
DOCS = os.path.join(ROOT, "docs", "art")

_n = [0]


def inline(path, x, y, w, h):
    """The file's drawing as a nested svg placed at (x, y) and scaled to w x h."""
    if not os.path.exists(path):
        return ""
    src = open(path).read()
    _n[0] += 1
    p = f"s{_n[0]}_"
    src = re.sub(r'id="([^"]+)"', lambda m: f'id="{p}{m.group(1)}"', src)
    src = re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{p}{m.group(1)})', src)
    src = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{p}{m.group(1)}"', src)
    m = re.search(r"<svg\b[^>]*>", src)
    tag = m.group(0)
    vb = re.search(r'viewBox="([^"]+)"', tag).group(1)
    inner = src[m.end():src.rindex("</svg>")]
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{vb}" '
            f'preserveAspectRatio="xMidYMid meet">{inner}</svg>')


def size_of(path):
    tag = re.search(r"<svg\b[^>]*>", open(path).read()).group(0)
    return (float(re.search(r'width="([0-9.]+)"', tag).group(1)),
            float(re.search(r'height="([0-9.]+)"', tag).group(1)))


def label(x, y, text, size=18, color="#5a3a2e"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="bold" '
            f'text-anchor="middle" fill="{color}">{text}</text>')


# Colour matrices for the review sheets. Grey is the luminance the game's content test measures
# (Rec. 709 weights on the sRGB values); the two colour-blind views are the full-severity
# deuteranopia and protanopia simulations of Machado, Oliveira and Fernandes (2009), which work
# on linear light.
VIEWS = {
    "grey": ("sRGB", [0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722]),
    "deutan": ("linearRGB", [0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413,
                             -0.011820, 0.042940, 0.968881]),
    "protan": ("linearRGB", [0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216,
                             -0.003882, -0.048116, 1.051998]),
}


def view_filters():
    out = []
    for name, (space, m) in VIEWS.items():
        rows = " ".join(" ".join(f"{v:g}" for v in m[i * 3:i * 3 + 3]) + " 0 0" for i in range(3))
        out.append(f'<filter id="{name}" x="0" y="0" width="1" height="1" color-interpolation-filters="{space}">'
                   f'<feColorMatrix type="matrix" values="{rows} 0 0 0 1 0"/></filter>')
    return "".join(out)


def render(svg_text, out_png, grey=False):
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    tmp = out_png[:-4] + ".sheet.svg"
    svg_text = svg_text.replace("<!--CONTENT-->", view_filters(), 1)
    with open(tmp, "w") as fh:
        fh.write(svg_text)
    subprocess.run(["rsvg-convert", "-o", out_png, tmp], check=True)
    os.remove(tmp)


def grid(cells, cols, cw, ch, pad=16, label_h=30, bg="#f7eee2", grey=False, title=None):
    """cells: list of (label, [(path, x, y, w, h) relative to the cell]) ."""
    rows = (len(cells) + cols - 1) // cols
    top = 60 if title else 0
    W = cols * (cw + pad) + pad
    H = top + rows * (ch + label_h + pad) + pad
    parts = [f'<rect width="{W}" height="{H}" fill="{bg}"/>']
    if title:
        parts.append(label(W / 2, 42, title, 28))
    for i, (name, layers) in enumerate(cells):
        cx = pad + (i % cols) * (cw + pad)
        cy = top + pad + (i // cols) * (ch + label_h + pad)
        parts.append(f'<rect x="{cx}" y="{cy}" width="{cw}" height="{ch}" rx="14" fill="#ffffff" opacity="0.55"/>')
        for (path, x, y, w, h) in layers:
            parts.append(inline(path, cx + x, cy + y, w, h))
        if name:
            parts.append(label(cx + cw / 2, cy + ch + label_h - 8, name, 16))
    body = "".join(parts)
    if grey:
        body = f'<g filter="url(#grey)">{body}</g>'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f'<defs><!--CONTENT--></defs>{body}</svg>')


def fit(path, cw, ch, margin=8):
    w, h = size_of(path)
    k = min((cw - 2 * margin) / w, (ch - 2 * margin) / h, 1.0 if max(w, h) > 400 else 10)
    return (path, (cw - w * k) / 2, (ch - h * k) / 2, w * k, h * k)


def cats_sheet(grey=False):
    from cats import CATS
    cells = []
    for c in CATS:
        base = os.path.join(ART, "cats", c.name)
        cells.append((c.name, [(base + "_tail.svg", 10, 10, 200, 200), (base + ".svg", 10, 10, 200, 200)]))
    title = "Cats (greyscale check)" if grey else "Cats: twelve pairs, base look then skin"
    svg = grid(cells, 6, 220, 220, grey=grey, title=title)
    render(svg, os.path.join(DOCS, "cats_grey.png" if grey else "cats.png"), grey=grey)


def small_sheet():
    """Every cat at board size (64 px, tail under body), in colour, in grey and as the two common
    colour-blind views see them: the twelve base looks, then the twelve skins, each column one pair."""
    from build import PAIRS
    size, cell, left, lab = 64, 84, 150, 26
    views = [None, "grey", "deutan", "protan"]
    names = {None: "colour", "grey": "greyscale", "deutan": "deuteranopia", "protan": "protanopia"}
    W = left + 12 * cell + 10
    band = len(views) * cell + lab
    H = 60 + 2 * band + 20
    parts = [f'<rect width="{W}" height="{H}" fill="#f7eee2"/>',
             label(W / 2, 40, "Cats at board size: base looks, then skins", 26)]
    for half in (0, 1):
        y0 = 60 + half * band
        for i, pair in enumerate(PAIRS):
            parts.append(label(left + i * cell + cell / 2, y0 + lab - 8, pair[half].replace("_", " ")[:11], 10))
        for r, v in enumerate(views):
            y = y0 + lab + r * cell
            parts.append(label(left / 2, y + cell / 2 + 6, names[v], 16))
            row = [f'<rect x="{left}" y="{y}" width="{12 * cell}" height="{cell - 6}" rx="10" fill="#ecdcc4"/>']
            for i, pair in enumerate(PAIRS):
                base = os.path.join(ART, "cats", pair[half])
                x = left + i * cell + (cell - size) / 2
                row.append(inline(base + "_tail.svg", x, y + 4, size, size) + inline(base + ".svg", x, y + 4, size, size))
            body = "".join(row)
            parts.append(f'<g filter="url(#{v})">{body}</g>' if v else body)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<defs><!--CONTENT--></defs>{"".join(parts)}</svg>')
    render(svg, os.path.join(DOCS, "cats_small.png"))


def board_mock(k, seed=0):
    """A mid-game board drawn with skin k on canvas units (1080 x 1920), as markup."""
    import random
    from cages import FLOOR_Y, PLATFORM_Y, SEAT_X0, SEAT_X1
    rnd = random.Random(seed + k)
    cats = ["CALICO", "PINK", "BOOM", "GREY", "KITSUNE", "SIAMESE", "ELECTRIC", "PERSIAN", "BLACK", "PINK_BURGER",
            "MANEKI_NEKO", "CLEVER"]
    cg = os.path.join(ART, "cages")
    parts = [inline(os.path.join(ART, "backgrounds", f"bg_{k}.svg"), 0, 0, 1080, 1920)]
    s = 0.82
    cw, ch = 520 * s, 200 * s
    top, step = 360, 236
    parts.append(inline(os.path.join(cg, f"pillar_{k}_left.svg"), 0, 300, 90, 1400))
    parts.append(inline(os.path.join(cg, f"pillar_{k}_right.svg"), 990, 300, 90, 1400))
    seat_w = (SEAT_X1 - SEAT_X0) / 4
    for col in (0, 1):
        for row in range(5):
            x = 84 if col == 0 else 1080 - 84 - cw
            y = top + row * step
            g = []
            g.append(inline(os.path.join(cg, f"cage_{k}.svg"), 0, 0, 520, 200))
            g.append(inline(os.path.join(cg, f"platform_{k}_{(row + col) % 3 + 1}.svg"), 0, PLATFORM_Y, 520, 48))
            n = rnd.choice([0, 1, 2, 3, 4, 4, 3, 2])
            for i in range(n):
                c = rnd.choice(cats)
                cs = 0.68
                cx = SEAT_X0 + seat_w * (i + 0.5)
                for suffix in ("_tail", ""):
                    g.append(inline(os.path.join(ART, "cats", c + suffix + ".svg"), cx - 100 * cs, FLOOR_Y - 194 * cs,
                                    200 * cs, 200 * cs))
            g.append(inline(os.path.join(cg, f"decor_{k}.svg"), 4, -34, 76, 76))
            body = "".join(g)
            if col == 0:
                parts.append(f'<g transform="translate({x} {y}) scale({s})">{body}</g>')
            else:
                parts.append(f'<g transform="translate({x + cw} {y}) scale({-s} {s})">{body}</g>')
    ui = os.path.join(ART, "ui")
    parts.append(inline(os.path.join(ui, "level_plate.svg"), 330, 120, 420, 110))
    parts.append(inline(os.path.join(ui, "btn_settings.svg"), 40, 100, 150, 150))
    parts.append(inline(os.path.join(ui, "btn_shop.svg"), 890, 100, 150, 150))
    for i, b in enumerate(("btn_addcage", "btn_undo", "btn_restart", "btn_skip")):
        parts.append(inline(os.path.join(ui, b + ".svg"), 110 + i * 230, 1690, 170, 170))
    parts.append(inline(os.path.join(ui, "badge.svg"), 110 + 230 + 118, 1684, 64, 64))
    parts.append(inline(os.path.join(ui, "ad_mark.svg"), 110 + 118, 1684, 64, 64))
    parts.append(inline(os.path.join(ui, "ad_mark.svg"), 110 + 3 * 230 + 118, 1684, 64, 64))
    return "".join(parts)


def cages_sheet():
    from cages import PLATFORM_Y
    W, H = 4 * 560 + 20, 1000 + 720
    parts = [f'<rect width="{W}" height="{H}" fill="#f7eee2"/>']
    cg = os.path.join(ART, "cages")
    for k in (1, 2, 3, 4):
        x0 = 20 + (k - 1) * 560
        parts.append(f'<g transform="translate({x0} 20) scale(0.5)">{board_mock(k)}</g>')
        parts.append(f'<rect x="{x0}" y="20" width="540" height="960" fill="none" stroke="#5a3a2e" stroke-width="3"/>')
        y = 1000
        parts.append(f'<rect x="{x0}" y="{y}" width="540" height="700" rx="18" fill="#ffffff" opacity="0.6"/>')
        parts.append(inline(os.path.join(cg, f"tile_{k}.svg"), x0 + 20, y + 20, 240, 240))
        parts.append(inline(os.path.join(ART, "backgrounds", f"bg_{k}_preview.svg"), x0 + 280, y + 20, 240, 240))
        parts.append(inline(os.path.join(cg, f"decor_{k}.svg"), x0 + 20, y + 280, 90, 90))
        parts.append(inline(os.path.join(cg, f"cage_{k}.svg"), x0 + 130, y + 270, 390, 150))
        parts.append(inline(os.path.join(cg, f"platform_{k}_1.svg"), x0 + 130, y + 270 + PLATFORM_Y * 0.75, 390, 36))
        for i in (1, 2, 3):
            parts.append(inline(os.path.join(cg, f"platform_{k}_{i}.svg"), x0 + 10, y + 450 + i * 60, 520, 48))
        parts.append(label(x0 + 270, y + 690, f"skin {k}", 22))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<defs></defs>{"".join(parts)}</svg>')
    render(svg, os.path.join(DOCS, "cages.png"))


def files_sheet(names, sub, out, title, cols=6, cw=220, ch=220, bg="#f7eee2"):
    cells = []
    for n in names:
        p = os.path.join(ART, sub, n + ".svg")
        cells.append((n, [fit(p, cw, ch)]))
    svg = grid(cells, cols, cw, ch, title=title, bg=bg)
    render(svg, os.path.join(DOCS, out))


def backgrounds_sheet():
    cells = []
    for k in (1, 2, 3, 4):
        cells.append((f"bg_{k}", [(os.path.join(ART, "backgrounds", f"bg_{k}.svg"), 10, 10, 270, 480)]))
    for k in (1, 2, 3, 4):
        cells.append((f"bg_{k}_preview", [(os.path.join(ART, "backgrounds", f"bg_{k}_preview.svg"), 25, 20, 240, 240)]))
    svg = grid(cells, 4, 290, 500, title="Backgrounds and shop previews")
    render(svg, os.path.join(DOCS, "backgrounds.png"))


UI = ["btn_addcage", "btn_undo", "btn_skip", "btn_settings", "btn_shop", "btn_restart", "badge", "ad_mark", "hand",
      "padlock", "undo_item", "check", "close", "tab_cat", "tab_cage", "tab_bg", "tab_on", "tab_off", "dot_on",
      "dot_off", "tile", "tile_opaque", "btn_claim", "btn_green", "btn_orange", "btn_blue", "bar_frame", "bar_fill",
      "sparkle", "icon_music", "icon_music_off", "icon_sound", "icon_sound_off", "icon_vibrate", "icon_vibrate_off",
      "icon_noads", "level_plate", "toast", "ribbon", "gift_burst", "confetti", "panel_small", "panel_medium",
      "panel_large"]


def screens_sheet():
    """Result, shop, settings and gift popup assembled from the parts, over a dimmed board."""
    ui = lambda n: os.path.join(ART, "ui", n + ".svg")
    cat = lambda n: os.path.join(ART, "cats", n)
    cg = os.path.join(ART, "cages")

    def put_cat(name, x, y, size):
        return inline(cat(name) + "_tail.svg", x, y, size, size) + inline(cat(name) + ".svg", x, y, size, size)

    def dim():
        return '<rect width="1080" height="1920" fill="#2e2230" opacity="0.55"/>'

    screens = []
    # result screen
    p = [board_mock(1), dim(), inline(ui("confetti"), 0, 150, 1080, 600), inline(ui("panel_medium"), 90, 560, 900, 1000),
         inline(ui("ribbon"), 160, 420, 760, 180), inline(ui("sparkle"), 140, 380, 120, 120),
         inline(ui("sparkle"), 830, 470, 90, 90), inline(ui("gift_burst"), 300, 640, 480, 480),
         put_cat("PINK_BURGER", 420, 730, 260), inline(ui("bar_frame"), 230, 1050, 620, 70)]
    p.append(f'<svg x="240" y="1060" width="360" height="50" viewBox="0 0 360 50" preserveAspectRatio="xMinYMin slice">'
             f'{inline(ui("bar_fill"), 0, 0, 600, 50)}</svg>')
    p += [inline(ui("undo_item"), 160, 1160, 170, 170), inline(ui("btn_claim"), 360, 1200, 220, 90),
          inline(ui("btn_green"), 320, 1340, 440, 150), inline(ui("close"), 890, 560, 110, 110)]
    screens.append("".join(p))
    # shop, cat tab: used, owned, claimable and locked tiles
    p = [board_mock(2), dim(), inline(ui("panel_large"), 60, 240, 960, 1400), inline(ui("close"), 920, 230, 110, 110),
         inline(ui("tab_on"), 85, 440, 300, 150), inline(ui("tab_cat"), 135, 450, 200, 130),
         inline(ui("tab_off"), 390, 440, 300, 150), inline(ui("tab_cage"), 440, 460, 200, 130),
         inline(ui("tab_off"), 695, 440, 300, 150), inline(ui("tab_bg"), 745, 460, 200, 130)]
    tiles = [("CALICO", "used"), ("BLACK", "owned"), ("PINK", "owned"), ("PINK_BURGER", "claim"), ("KITSUNEMASK", "locked"),
             ("BOOM_SKIN", "locked"), ("GREY_SKIN", "locked"), ("SIAMESE_SKIN", "locked"), ("MANEKI_NEKO2", "locked")]
    for i, (n, state) in enumerate(tiles):
        x, y = 100 + (i % 3) * 300, 610 + (i // 3) * 320
        p.append(inline(ui("tile"), x, y, 280, 300))
        p.append(put_cat(n, x + 40, y + 20, 200))
        if state == "used":
            p.append(inline(ui("check"), x + 190, y + 10, 80, 80))
        if state == "claim":
            p.append(inline(ui("btn_claim"), x + 30, y + 200, 220, 90))
        if state == "locked":
            p.append(inline(ui("tile_opaque"), x, y, 280, 300))
            p.append(inline(ui("padlock"), x + 92, y + 90, 96, 96))
    for i in range(3):
        p.append(inline(ui("dot_on" if i == 0 else "dot_off"), 486 + i * 44, 1580, 36, 36))
    screens.append("".join(p))
    # settings
    p = [board_mock(3), dim(), inline(ui("panel_small"), 140, 560, 800, 700), inline(ui("close"), 840, 550, 110, 110)]
    for i, n in enumerate(("icon_music", "icon_sound_off", "icon_vibrate")):
        p.append(inline(ui(n), 220 + i * 230, 800, 150, 150))
    p.append(inline(ui("icon_noads"), 220, 1010, 150, 150))
    p.append(inline(ui("btn_blue"), 400, 1015, 440, 150))
    screens.append("".join(p))
    # gift popup and a tutorial hint on the board
    p = [board_mock(4), dim(), inline(ui("gift_burst"), 190, 420, 700, 700), put_cat("MANEKI_NEKO2", 360, 560, 360),
         inline(ui("ribbon"), 160, 300, 760, 180), inline(ui("btn_green"), 320, 1180, 440, 150),
         inline(ui("toast"), 240, 1400, 600, 110), inline(ui("hand"), 820, 1480, 160, 200)]
    screens.append("".join(p))
    k = 0.4
    W = int(4 * 1080 * k + 5 * 20)
    H = int(1920 * k + 40)
    parts = [f'<rect width="{W}" height="{H}" fill="#f7eee2"/>']
    for i, s in enumerate(screens):
        x = 20 + i * (1080 * k + 20)
        parts.append(f'<svg x="{x}" y="20" width="{1080 * k}" height="{1920 * k}" viewBox="0 0 1080 1920">{s}</svg>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<defs></defs>{"".join(parts)}</svg>')
    render(svg, os.path.join(DOCS, "screens.png"))


if __name__ == "__main__":
    import sys
    which = sys.argv[1:] or ["cats", "cages", "backgrounds", "ui", "screens"]
    if "cats" in which:
        cats_sheet()
        cats_sheet(grey=True)
        small_sheet()
    if "cages" in which:
        cages_sheet()
    if "backgrounds" in which:
        backgrounds_sheet()
    if "ui" in which:
        files_sheet(UI, "ui", "ui.png", "Interface pictures", cols=8, cw=200, ch=200)
    if "screens" in which:
        screens_sheet()
