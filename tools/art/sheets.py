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
            f'preserveAspectRatio="xMidYMid meet" overflow="visible">{inner}</svg>')


def size_of(path):
    tag = re.search(r"<svg\b[^>]*>", open(path).read()).group(0)
    return (float(re.search(r'width="([0-9.]+)"', tag).group(1)),
            float(re.search(r'height="([0-9.]+)"', tag).group(1)))


def label(x, y, text, size=18, color="#5a3a2e"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="bold" '
            f'text-anchor="middle" fill="{color}">{text}</text>')


def render(svg_text, out_png, grey=False):
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    tmp = out_png[:-4] + ".sheet.svg"
    if grey:
        svg_text = svg_text.replace(
            "<!--CONTENT-->",
            '<filter id="grey"><feColorMatrix type="saturate" values="0"/></filter>', 1)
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


def cages_sheet():
    cells = []
    for k in (1, 2, 3, 4):
        d = os.path.join(ART, "cages")
        cells.append(cage_cell(d, k))
    parts = []
    W, H = 1500, 4 * 560 + 80
    parts.append(f'<rect width="{W}" height="{H}" fill="#f7eee2"/>')
    parts.append(label(W / 2, 44, "Cage skins 1-4: cage with cats, platforms, tile, decor, pillars", 28))
    for i, layers in enumerate(cells):
        y0 = 80 + i * 560
        parts.append(f'<rect x="16" y="{y0}" width="{W - 32}" height="540" rx="18" fill="#ffffff" opacity="0.5"/>')
        for (path, x, y, w, h) in layers:
            parts.append(inline(path, x, y0 + y, w, h))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<defs></defs>{"".join(parts)}</svg>')
    render(svg, os.path.join(DOCS, "cages.png"))


def cage_cell(d, k):
    cats = ["CALICO", "PINK", "PINK", "BOOM"]
    layers = []
    # the pillar beside a cage stack, two cages with platforms and cats, the mirrored right column
    layers.append((os.path.join(d, f"pillar_{k}_left.svg"), 40, 10, 34, 520))
    for row, (x0, names) in enumerate(((90, cats), (90, ["GREY", "GREY", "KITSUNE", ""]))):
        y = 30 + row * 250
        layers.append((os.path.join(d, f"platform_{k}_{row + 1}.svg"), x0, y + 170 - 8, 520, 48))
        for s, n in enumerate(names):
            if n:
                cx = x0 + 10 + s * 125
                layers.append((os.path.join(ART, "cats", f"{n}_tail.svg"), cx, y + 40, 130, 130))
                layers.append((os.path.join(ART, "cats", f"{n}.svg"), cx, y + 40, 130, 130))
        layers.append((os.path.join(d, f"cage_{k}.svg"), x0, y, 520, 200))
        layers.append((os.path.join(d, f"decor_{k}.svg"), x0 + 8, y - 28, 72, 72))
    layers.append((os.path.join(d, f"platform_{k}_3.svg"), 640, 430, 520, 48))
    layers.append((os.path.join(d, f"tile_{k}.svg"), 660, 40, 240, 240))
    layers.append((os.path.join(d, f"decor_{k}.svg"), 930, 60, 90, 90))
    layers.append((os.path.join(d, f"pillar_{k}_right.svg"), 1060, 10, 34, 520))
    layers.append((os.path.join(ROOT, "assets", "art", "backgrounds", f"bg_{k}_preview.svg"), 1140, 40, 240, 240))
    return layers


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


if __name__ == "__main__":
    import sys
    which = sys.argv[1:] or ["cats", "cages", "backgrounds", "ui"]
    if "cats" in which:
        cats_sheet()
        cats_sheet(grey=True)
    if "cages" in which:
        cages_sheet()
    if "backgrounds" in which:
        backgrounds_sheet()
    if "ui" in which:
        files_sheet(UI, "ui", "ui.png", "Interface pictures", cols=8, cw=200, ch=200)
