"""Builds every picture under assets/art, checks them, writes the READMEs and the contact sheets.

    python3 tools/art/build.py            # pictures, checks, READMEs, sheets
    python3 tools/art/build.py --check    # only check what is on disk

The check is what keeps the files safe for the engine's rasteriser: each one is well-formed,
has integer width and height equal to its viewBox, the size the layout expects, and nothing
librsvg would fetch or render slowly (no text, images, filters, scripts, external links).
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import backgrounds  # noqa: E402
import cages  # noqa: E402
import cats  # noqa: E402
import ui  # noqa: E402
from svgkit import INK  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "assets", "art")

CAT_NAMES = ["CALICO_BERRY", "BLACK", "CALICO", "CLEVER", "DAIRY_HAT", "ELECTRIC", "GREY", "KITSUNE", "KITSUNEMASK",
             "MANEKI_NEKO", "CLEVER_NYLON", "PERSIAN", "PERSIAN_HAT", "PINK", "SIAMESE", "WHITE_SPIDER", "MANEKI_NEKO2",
             "PINK_BURGER", "BOOM", "BOOM_SKIN", "ELECTRIC_SKIN", "GREY_SKIN", "SIAMESE_SKIN", "BLACK_SKIN"]

PAIRS = [("CALICO", "CALICO_BERRY"), ("BLACK", "BLACK_SKIN"), ("CLEVER", "CLEVER_NYLON"), ("ELECTRIC", "ELECTRIC_SKIN"),
         ("GREY", "GREY_SKIN"), ("KITSUNE", "KITSUNEMASK"), ("MANEKI_NEKO", "MANEKI_NEKO2"), ("PERSIAN", "PERSIAN_HAT"),
         ("PINK", "PINK_BURGER"), ("SIAMESE", "SIAMESE_SKIN"), ("BOOM", "BOOM_SKIN"), ("DAIRY_HAT", "WHITE_SPIDER")]

LOOKS = {
    "CALICO": "white with big orange and black patches, one orange and one black ear, banded orange tail",
    "CALICO_BERRY": "the calico wearing a strawberry hat",
    "BLACK": "black tuxedo: white chest, muzzle, socks and tail tip, yellow eyes",
    "BLACK_SKIN": "the black cat in a purple witch hat with a gold band, green eyes",
    "CLEVER": "chocolate brown with a cream chest, folded ears, round glasses, red bow tie",
    "CLEVER_NYLON": "the clever cat in a blue striped nylon tracksuit",
    "DAIRY_HAT": "white with big black cow patches and one black ear, pink snout, straw farmer hat",
    "WHITE_SPIDER": "the dairy cat in a dark spider-web coat, purple collar, a little spider on a thread",
    "ELECTRIC": "lemon yellow, tall dark-tipped ears, dark lightning bolts, zigzag bolt tail",
    "ELECTRIC_SKIN": "the electric cat as a hero: blue eye mask, red cape, bolt clasp",
    "GREY": "grey with wide near-black tabby stripes and leg rings, green eyes, banded tail",
    "GREY_SKIN": "the grey tabby as a pirate: dotted red bandana and eye patch",
    "KITSUNE": "fox-orange, big dark-tipped fox ears, white chest, dark socks, bushy white-tipped tail",
    "KITSUNEMASK": "the kitsune wearing a white fox mask with red marks",
    "MANEKI_NEKO": "white lucky cat with two small spots, raised paw, happy closed eyes, red collar with bell",
    "MANEKI_NEKO2": "golden lucky cat, raised paw, holding a gold coin",
    "PERSIAN": "apricot and deeply fluffy all round, small round ears, plume tail",
    "PERSIAN_HAT": "the persian with a tilted top hat and flower",
    "PINK": "bright pink with deep raspberry hearts, big white heart on the chest, pink bow",
    "PINK_BURGER": "the pink cat wearing a big burger as a hat",
    "SIAMESE": "cream with a dark seal-brown face, ears, feet and tail, blue eyes",
    "SIAMESE_SKIN": "the siamese in a blue bobble beanie and striped scarf",
    "BOOM": "round navy bomb cat with a lit fuse on its head and a shine",
    "BOOM_SKIN": "the bomb cat in a red firecracker suit with gold bands, stars round it",
}


def manifest():
    """Every file the game expects, with its width and height."""
    m = {}
    for n in CAT_NAMES:
        m[f"cats/{n}.svg"] = (200, 200)
        m[f"cats/{n}_tail.svg"] = (200, 200)
    for k in (1, 2, 3, 4):
        m[f"cages/cage_{k}.svg"] = (520, 200)
        for i in (1, 2, 3):
            m[f"cages/platform_{k}_{i}.svg"] = (520, 48)
        m[f"cages/pillar_{k}_left.svg"] = (90, 1400)
        m[f"cages/pillar_{k}_right.svg"] = (90, 1400)
        m[f"cages/decor_{k}.svg"] = (90, 90)
        m[f"cages/tile_{k}.svg"] = (240, 240)
        m[f"backgrounds/bg_{k}.svg"] = (1080, 1920)
        m[f"backgrounds/bg_{k}_preview.svg"] = (240, 240)
        m[f"backgrounds/bg_{k}_band.svg"] = (1080, 960)
    sizes = {
        (170, 170): ["btn_addcage", "btn_undo", "btn_skip", "btn_settings", "btn_shop", "btn_restart"],
        (64, 64): ["badge", "ad_mark"],
        (160, 200): ["hand"], (96, 96): ["padlock"], (240, 240): ["undo_item"], (80, 80): ["check"],
        (110, 110): ["close", "arrow_up", "arrow_down"], (200, 130): ["tab_cat", "tab_cage", "tab_bg"], (300, 150): ["tab_on", "tab_off"],
        (36, 36): ["dot_on", "dot_off"], (280, 300): ["tile", "tile_opaque"], (220, 90): ["btn_claim", "btn_claim_plain"],
        (960, 1400): ["panel_large"], (900, 1000): ["panel_medium"], (800, 700): ["panel_small"],
        (760, 180): ["ribbon"], (440, 150): ["btn_green", "btn_orange", "btn_blue"], (620, 70): ["bar_frame"],
        (600, 50): ["bar_fill"], (120, 120): ["sparkle"], (1080, 600): ["confetti"],
        (150, 150): ["icon_music", "icon_sound", "icon_vibrate", "icon_noads", "icon_music_off", "icon_sound_off",
                     "icon_vibrate_off"],
        (420, 110): ["level_plate"], (600, 110): ["toast"], (700, 700): ["gift_burst"], (700, 140): ["moves_notice"],
    }
    for size, names in sizes.items():
        for n in names:
            m[f"ui/{n}.svg"] = size
    return m


FORBIDDEN = {"text", "tspan", "textPath", "image", "filter", "foreignObject", "script", "style", "font", "font-face",
             "use", "feGaussianBlur"}


def check_file(path, want):
    problems = []
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        return [f"not well-formed: {e}"]
    ns = "{http://www.w3.org/2000/svg}"
    if root.tag != ns + "svg":
        problems.append("root is not an svg element")
    w, h, vb = root.get("width"), root.get("height"), root.get("viewBox")
    if not (w and h and vb and w.isdigit() and h.isdigit()):
        problems.append(f"width/height/viewBox missing or not integers: {w} {h} {vb}")
    else:
        if vb.split() != ["0", "0", w, h]:
            problems.append(f"viewBox {vb} does not match {w} x {h}")
        if (int(w), int(h)) != want:
            problems.append(f"size {w} x {h}, expected {want[0]} x {want[1]}")
    ids = set()
    for e in root.iter():
        tag = e.tag.replace(ns, "")
        if tag in FORBIDDEN or tag.startswith("fe"):
            problems.append(f"forbidden element <{tag}>")
        for k, v in e.attrib.items():
            if "href" in k:
                problems.append(f"link attribute {k}")
            if re.search(r"url\((?!#)", v):
                problems.append(f"external url in {k}")
        if tag != "g" and e.get("opacity") is not None and (e.get("fill", "black") == "none") != (
                e.get("stroke", "none") == "none"):
            # one paint: its own fill-/stroke-opacity draws the same without a full-size layer
            problems.append(f"<{tag}> with one paint carries opacity (slow in librsvg)")
        if e.get("id"):
            if e.get("id") in ids:
                problems.append(f"duplicate id {e.get('id')}")
            ids.add(e.get("id"))
    text = open(path).read()
    for ref in re.findall(r"url\(#([^)]+)\)", text):
        if ref not in ids:
            problems.append(f"dangling reference #{ref}")
    return problems


def check():
    m = manifest()
    bad = 0
    for rel, size in sorted(m.items()):
        p = os.path.join(ART, rel)
        if not os.path.exists(p):
            print(f"missing: {rel}")
            bad += 1
            continue
        for prob in check_file(p, size):
            print(f"{rel}: {prob}")
            bad += 1
    extra = []
    for dirpath, _, files in os.walk(ART):
        for fn in files:
            rel = os.path.relpath(os.path.join(dirpath, fn), ART)
            if fn.endswith(".svg") and rel not in m:
                extra.append(rel)
    for rel in extra:
        print(f"not in the manifest: {rel}")
        bad += 1
    print(f"{len(m)} pictures checked, {bad} problem(s)")
    return bad == 0


def build():
    cats.write_all(os.path.join(ART, "cats"))
    cages.write_all(os.path.join(ART, "cages"))
    backgrounds.write_all(os.path.join(ART, "backgrounds"))
    ui.write_all(os.path.join(ART, "ui"))


# ---------------------------------------------------------------- READMEs

PALETTE = [
    ("outline", INK, "every character and interface outline, 6 units (8 on panels)"),
    ("soft outline", "#6b4536", "background props, 4 units"),
    ("shade", "#3a1d12", "translucent (12-22 %) on the side away from the top-left light"),
    ("cream", "#fff8ee", "panel bodies, tile plates"),
    ("green", "#7cc65e / #4f9a3e", "add cage, claim, confirm; progress fill"),
    ("blue", "#5aa9e6 / #3a7cc0", "undo, secondary pill"),
    ("purple", "#a58be0 / #7a62bb", "skip, music"),
    ("teal", "#5cc6c0 / #3a9a95", "settings"),
    ("pink", "#ff8fb8 / #e0628f", "shop, ribbon (#ff6f91)"),
    ("orange", "#f7a440 / #d07a22", "restart, vibrate, active tab (#ffb347), panel header (#ffb86b)"),
    ("red", "#f0635a / #c4433c", "close, badge, no-ads"),
    ("yellow", "#ffd24a / #ffc93c", "ad mark, padlock, stars, sparkles"),
    ("grey", "#bdb5ad / #958c84", "switched-off settings icons"),
]


def art_readme():
    m = manifest()
    px, py = cats.fitted(cats.TAIL_PIVOT)
    seats = cages.seat_centres()
    seat_w = (cages.SEAT_X1 - cages.SEAT_X0) / 4
    out = ["# Art", "",
           "Every picture of the game: standalone SVG 1.1, `width`, `height` and `viewBox` in canvas units",
           "(the phone screen is 1080 x 1920), no text, no bitmaps, no filters. They are made by the scripts",
           "in `tools/art/` (`python3 tools/art/build.py` rebuilds, checks and redraws the contact sheets in",
           "`docs/art/`); edit the scripts, not the files.", "",
           "Style: flat and rounded, warm dark-brown outline, light from the top-left (highlights top-left, a",
           "translucent shade crescent on the lower right), bright but soft colours.", "",
           "## Anchors", "",
           f"- **Cats** (`cats/`, 200 x 200): the cat sits facing right, centred, feet on y = 194. The tail file",
           f"  shares the body's frame: draw `<NAME>_tail.svg` under `<NAME>.svg` at the same place. Tail pivot",
           f"  (where it joins the body): **({px:.0f}, {py:.0f})**. See `cats/README.md`.",
           f"- **Cage** (`cage_K.svg`, 520 x 200): closed end on the left, open end on the right. Floor line",
           f"  (cats' feet) **y = {cages.FLOOR_Y}**. Seats are four equal slots from x = {cages.SEAT_X0} to "
           f"{cages.SEAT_X1}, {seat_w:.0f} wide;",
           f"  seat centres x = {', '.join(f'{c:.0f}' for c in seats)} (seat 0 at the closed end). A cat at 0.68 scale",
           f"  (136 units) fits a seat; place it with its own point (100, 194) on (seat centre, {cages.FLOOR_Y}).",
           "  Only the roof, the closed wall and one thin bar between neighbouring seats are painted; the",
           "  rest is transparent, so the cage may be drawn behind the cats or over them. For the right",
           "  column mirror the cage (and its platform and decoration) horizontally.",
           f"- **Platform** (`platform_K_N.svg`, 520 x 48): a top face and a front face. Put its top-left at cage",
           f"  (0, {cages.PLATFORM_Y}): its foot line y = {cages.PLATFORM_FOOT} then meets the cage floor y = "
           f"{cages.FLOOR_Y}. Three variations per skin.",
           "- **Decoration** (`decor_K.svg`, 90 x 90): made to sit on the roof over the closed end, e.g. its",
           "  centre at cage (45, 4).",
           "- **Pillars** (`pillar_K_left/right.svg`, 90 x 1400): stand beside a column of cages, left of the",
           "  left column and right of the right one; their tops carry a finial, so align the top with the",
           "  first cage's roof or a little above.",
           f"- **Hand** (`ui/hand.svg`, 160 x 200): fingertip at **({ui.FINGERTIP[0]}, {ui.FINGERTIP[1]})**; place that point on",
           "  the target. It points up-left, the cuff trails down-right.",
           "- **Round buttons** (170 x 170): face circle centre (85, 78), radius 72, with an 8-unit lip below;",
           "  put `badge.svg` / `ad_mark.svg` centred near (150, 26) of the button, on its upper-right rim.",
           "- **Pill buttons** (440 x 150, `btn_claim` 220 x 90): the face is the upper part; centre text on",
           "  the face (y 68 of 150; on `btn_claim` x 146, y 41: the play mark takes the left end;",
           "  `btn_claim_plain`, where no ad plays, has no mark: x 110, y 41).",
           "- **Progress bar**: `bar_fill.svg` goes inside `bar_frame.svg` at offset (10, 10); fill it left to",
           "  right by clipping its width.",
           "- **Panels**: header band (for the title) 190 / 170 / 150 units tall on large / medium / small; the",
           "  card ends 26 units above the bottom edge, the drop shadow fills the rest. `tile_opaque.svg` lies",
           "  exactly over `tile.svg`.",
           "- **Backgrounds**: `bg_K.svg` goes with cage skin K (use the same `Index`): 1 wooden cattery room,",
           "  2 candy shop, 3 garden, 4 starry night. The middle band stays calm behind the board.", "",
           "## Files", "", "| file | size |", "|---|---|"]
    cats_listed = False
    for rel, (w, h) in sorted(m.items()):
        d = rel.split("/")[0]
        if d == "cats":
            if not cats_listed:
                out.append(f"| `cats/<NAME>.svg`, `cats/<NAME>_tail.svg` (24 kinds each) | 200 x 200 |")
                cats_listed = True
            continue
        out.append(f"| `{rel}` | {w} x {h} |")
    out += ["", "## Palette", "", "| use | colour | where |", "|---|---|---|"]
    out += [f"| {a} | `{b}` | {c} |" for a, b, c in PALETTE]
    out += ["", "Cat colours are listed per kind in `tools/art/cats.py`.", ""]
    return "\n".join(out)


def cats_readme():
    px, py = cats.fitted(cats.TAIL_PIVOT)
    out = ["# Cats", "",
           "One body and one tail per kind, 200 x 200, sharing one frame: the cat sits facing right (toward",
           "the open end of a left-column cage), centred, feet on y = 194. Draw the tail file first and the",
           "body file over it at the same place to get the whole cat.", "",
           "## Tail pivot", "",
           f"Every tail joins the body at **({px:.0f}, {py:.0f})** (file units; y down). Rotate the tail picture",
           "about that point to wag it: the root stays hidden under the haunch for turns up to about",
           "15 degrees either way (positive angles, clockwise on screen, tuck the tip in over the back;",
           "negative ones swing it out).", "",
           "## Kinds", "",
           "Each pair is one cat and its unlockable look; the second keeps the first one's fur, face and",
           "tail and adds clothes or props. Kinds differ in shape (ears, hats, masks, tails, props) and in",
           "pattern, not only in colour, and each kind's fur has its own grey level, so the board reads",
           "in greyscale and for colour-blind players: see `docs/art/cats_grey.png`, and",
           "`docs/art/cats_small.png` for every cat at board size in grey and in two colour-blind views.",
           "`python3 tools/art/readability.py` lists the closest cats in grey as the content test measures them.", "",
           "| kind | skin | look |", "|---|---|---|"]
    for a, b in PAIRS:
        out.append(f"| `{a}` | | {LOOKS[a]} |")
        out.append(f"| | `{b}` | {LOOKS[b]} |")
    out.append("")
    return "\n".join(out)


def main():
    only_check = "--check" in sys.argv
    if not only_check:
        build()
        with open(os.path.join(ART, "README.md"), "w") as fh:
            fh.write(art_readme())
        with open(os.path.join(ART, "cats", "README.md"), "w") as fh:
            fh.write(cats_readme())
    ok = check()
    if not only_check and ok and "--no-sheets" not in sys.argv:
        subprocess.run([sys.executable, os.path.join(HERE, "sheets.py"), "cats", "cages", "backgrounds", "ui",
                        "screens"], check=True, cwd=HERE)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
