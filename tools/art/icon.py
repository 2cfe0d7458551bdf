"""The application icon: the calico cat (tail under body) on a rounded tile in the art's colours.

    python3 tools/art/icon.py      # writes packaging/cattery.svg

Made from the game's own cat files, pasted as nested <svg> with their ids prefixed (as the
contact sheets do); the packaging rasterises it to the usual icon sizes.
"""

import os

from sheets import ART, ROOT, inline
from svgkit import INK

OUT = os.path.join(ROOT, "packaging", "cattery.svg")


def icon():
    base = os.path.join(ART, "cats", "CALICO")
    # A 256-unit tile with a lip below, as the round buttons have; the cat fills most of it.
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="256" height="256" viewBox="0 0 256 256">',
        f'<rect x="10" y="18" width="236" height="230" rx="52" fill="#e79a5f" stroke="{INK}" stroke-width="7"/>',
        f'<rect x="10" y="8" width="236" height="226" rx="52" fill="#fbecd9" stroke="{INK}" stroke-width="7"/>',
        '<path d="M40 60Q44 30 76 28L150 28" fill="none" stroke="#ffffff" stroke-width="10" '
        'stroke-linecap="round" opacity="0.8"/>',
        inline(base + "_tail.svg", 30, 12, 200, 200),
        inline(base + ".svg", 30, 12, 200, 200),
        "</svg>",
    ]
    with open(OUT, "w") as fh:
        fh.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    icon()
