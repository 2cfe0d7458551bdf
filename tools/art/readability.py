"""How far apart the cats are without colour, at the size they have on a full board.

Mirrors the game's content test: each body file rasterised at 64 x 64 over mid grey, turned
into luminance (Rec. 709 weights on the sRGB values), and compared pixel by pixel; only cats of
different skin pairs count, since the two looks of a pair never share a board.

    python3 tools/art/readability.py          # the closest pairs and each cat's mean grey
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from build import ART, PAIRS  # noqa: E402

SIZE = 64


def grey_of(path, size=SIZE):
    """Luminance per pixel (0..255) of the file rasterised at size x size over mid grey."""
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "c.png")
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, path], check=True)
        raw = subprocess.run(["convert", png, "-depth", "8", "RGBA:-"], check=True, capture_output=True).stdout
    out = []
    for i in range(0, len(raw), 4):
        r, g, b, a = raw[i], raw[i + 1], raw[i + 2], raw[i + 3] / 255
        lum = 0.2126 * r + 0.7152 * g + 0.0722 * b
        out.append(lum * a + 128 * (1 - a))
    return out


def distances():
    """Mean grey difference of every two cats of different pairs, closest first."""
    pair_of = {n: i for i, p in enumerate(PAIRS) for n in p}
    greys = {n: grey_of(os.path.join(ART, "cats", n + ".svg")) for n in pair_of}
    names = list(pair_of)
    out = []
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if pair_of[a] == pair_of[b]:
                continue
            ga, gb = greys[a], greys[b]
            out.append((sum(abs(x - y) for x, y in zip(ga, gb)) / len(ga), a, b))
    out.sort()
    return out, greys


def main():
    pairs, greys = distances()
    print("closest cats of different pairs (mean grey difference at 64 px):")
    for d, a, b in pairs[:12]:
        print(f"  {d:5.1f}  {a} / {b}")
    print("mean grey of each cat (ground 128):")
    for n, g in sorted(greys.items(), key=lambda kv: sum(kv[1])):
        print(f"  {sum(g) / len(g):5.1f}  {n}")


if __name__ == "__main__":
    main()
