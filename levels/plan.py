"""Plans the level schedule (levels/schedule.json) from a survey of what each shape of board gives.

    python3 levels/plan.py --shapes                 # the shapes, one "cages kinds groups empty" a line
    levels/survey                                   # measures them into levels/survey.jsonl
    python3 levels/plan.py > levels/schedule.json   # the schedule

A shape is a board the editor starts from: cages (eight on the left at most), groups (full cages
of the solved board), kinds (labels; groups beyond the kinds share labels) and the cages the end
of the scramble empties (fewer than the spare cages leave the other empty seats spread).

The curve, for the careful player (editor/Difficulty.h), in groups of twenty levels after level
1: each group falls from its easiest level to its hardest and ends in a breather. From group to
group the easiest level and the hardest both get harder: the easiest from 100 % to 50 %, the
hardest from 85 % to 10 %, and the fall steepens (most of a late group is hard). Each level's
shape is one the survey shows can meet its target; new shapes arrive at fixed places of each
group (its first level, its tenth and its breather), smallest boards first, so a new one comes
at least every ten or eleven levels. The random player's target is what the survey's boards of
that shape give at the careful target.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = 1000
GROUP = 20
MAX_LEFT = 8
MAX_KINDS = 12
MAX_GROUPS = 14


def shapes():
    """The catalogue, smallest boards first; each board's variants from the tightest."""
    out = []

    def add(c, k, g, e):
        if not (1 <= k <= MAX_KINDS and k <= g <= MAX_GROUPS and g < c and 0 <= e <= c - g):
            return
        if c - c // 2 > MAX_LEFT or (c, k, g, e) in out or k < 2:
            return
        out.append((c, k, g, e))

    for c in range(4, 16):
        for spare in (1, 2, 3):
            if spare == 3 and c < 10:
                continue
            g = c - spare
            k = min(g, MAX_KINDS)
            for e in range(spare, -1, -1):
                add(c, k, g, e)
            if c >= 9:  # two pairs of groups share a label
                add(c, min(g - 2, MAX_KINDS), g, spare)
                add(c, min(g - 2, MAX_KINDS), g, 0)
            if spare == 1 and c >= 7:  # tight boards with one to five shared labels
                for shared in (1, 2, 3, 4, 5):
                    if shared >= 4 and c < 10:
                        continue
                    add(c, min(g - shared, MAX_KINDS), g, 1)
                    add(c, min(g - shared, MAX_KINDS), g, 0)
            if spare == 2 and c >= 9:  # one shared label, one cage left empty
                add(c, min(g - 1, MAX_KINDS), g, 1)
    return out


def compact(line):
    """One shape's survey as cattery-levels prints it, reduced to what the plan reads: the
    scrambles tried and, of those kept, [careful, random, states]."""
    s = json.loads(line)
    if "kept" in s:
        return s
    kept = [[x["careful"], x["random"], x["states"]] for x in s["scrambles"] if "careful" in x]
    return {"cages": s["cages"], "kinds": s["kinds"], "groups": s["groups"], "empty": s["empty"],
            "tried": len(s["scrambles"]), "kept": kept}


def survey():
    """shape -> (scrambles tried, [(careful, random, states)] of those kept)."""
    found = {}
    for line in open(os.path.join(HERE, "survey.jsonl")):
        s = compact(line)
        found[(s["cages"], s["kinds"], s["groups"], s["empty"])] = (s["tried"], [tuple(k) for k in s["kept"]])
    return found


def share(found, shape, target, width=8):
    """The share of a shape's scrambles kept near a careful target and near the random
    player's target that goes with it."""
    tried, kept = found.get(shape, (0, []))
    if tried == 0 or any((shape, t) in UNMET for t in range(target - 3, target + 4)):
        return 0.0
    rt = random_target(found, shape, target)
    near = sum(1 for c, r, _ in kept if abs(c - target) <= width and abs(r - rt) <= 12)
    return near / tried


def unmet():
    """(shape, careful target) pairs the generator could not make a level of (levels/unmet.jsonl)."""
    path = os.path.join(HERE, "unmet.jsonl")
    if not os.path.exists(path):
        return set()
    out = set()
    for line in open(path):
        u = json.loads(line)
        out.add(((u["cages"], u["kinds"], u["groups"], u["empty"]), u["target"]))
    return out


UNMET = unmet()


def random_target(found, shape, target):
    """What the random player wins on the shape's boards that the careful player wins near target."""
    _, kept = found.get(shape, (0, []))
    near = sorted(r for c, r, _ in kept if abs(c - target) <= 12)
    if len(near) < 3:
        ratios = [r / c for c, r, _ in kept if c >= 20]
        ratio = sorted(ratios)[len(ratios) // 2] if ratios else 1.0
        return max(0, min(100, round(target * ratio)))
    return near[len(near) // 2]


def group_targets(g, groups):
    """The careful player's targets of group g's rising levels: an even fall over its 19 levels
    (18 for the first, which starts after level 1)."""
    t = g / (groups - 1)
    easiest = 100 - round(62 * t)
    hardest = 90 if g == 0 else 85 - round(77 * t)  # the first group is the game being learnt
    n = 18 if g == 0 else 19
    return [round(hardest + (easiest - hardest) * (1 - p / (n - 1))) for p in range(n)]


BREATHER = 95
MIN_SHARE = 0.02  # a new shape may serve a target when this share of its scrambles lands near
SURE_SHARE = 0.034  # a shape that came before serves one with two scrambles of sixty near
EARLY = 150  # levels before its era a shape may come when nothing else new can


ERAS = {4: 1, 5: 6, 6: 10, 7: 25, 8: 70, 9: 160, 10: 250, 11: 350, 12: 460, 13: 570, 14: 680, 15: 800}


def smallest(n):
    """The fewest cages a level's board may have: small boards stay in the early game."""
    return 4 if n < 200 else 4 + (n - 200) * 5 // 800


def era(shape):
    """The first level a shape may arrive at: boards grow from four cages to fifteen by level
    800, quickly at first."""
    return ERAS[shape[0]]


def usage_cap(shape):
    """How often a shape may be used: small boards have few puzzles to tell apart."""
    c = shape[0]
    return {4: 2, 5: 4, 6: 6, 7: 8, 8: 12}.get(c, 1000)


def plan(found):
    catalogue = [s for s in shapes() if s in found]
    groups = (LEVELS - 1 + GROUP - 1) // GROUP
    targets = {}  # n -> (careful target, breather)
    for g in range(groups):
        rising = group_targets(g, groups)
        first = 2 if g == 0 else g * GROUP + 1
        for i, n in enumerate(range(first, g * GROUP + GROUP)):
            targets[n] = (rising[i], False)
        if g * GROUP + GROUP <= LEVELS:
            targets[g * GROUP + GROUP] = (BREATHER, True)

    def window(shape, least):
        return [t for t in range(0, 101) if share(found, shape, t) >= least]

    reach = {s: set(window(s, MIN_SHARE)) for s in catalogue}
    sure = {s: set(window(s, SURE_SHARE)) for s in catalogue}
    waiting = list(catalogue)
    arrived = []
    used = {}
    levels = {}
    recent = []
    last_arrival = 1
    arrived_in_group = {}

    def group_of(n):
        return (n - 1) // GROUP

    def feasible(shape, target, n=None):
        return target in reach[shape] and used.get(shape, 0) < usage_cap(shape) and (n is None or shape[0] >= smallest(n))

    for n in range(2, LEVELS + 1):
        target, breather = targets[n]
        shape, arrival = None, False
        # A new shape when it is time for one: of those that can meet the target, the one that
        # can go least far below it, so the shapes that can make hard levels are left for the
        # hard levels to come; then the oldest board size.
        # New shapes come at breathers, and once more in each group's rise.
        if breather or (n - last_arrival >= 7 and not arrived_in_group.get(group_of(n))) or n - last_arrival >= 13:
            ready = [s for s in waiting if era(s) <= n and feasible(s, target, n)]
            if not ready and n - last_arrival >= 10:  # the next board size may come a little early
                ready = [s for s in waiting if era(s) <= n + EARLY and feasible(s, target, n)]
            if ready:
                shape = min(ready, key=lambda s: (-min(reach[s]), era(s), waiting.index(s)))
                arrival = True
        if shape is None:
            # The newest shapes that can meet the target, one not used in the last two levels
            # first; among the four newest, the one that lands near it most often.
            options = [s for s in reversed(arrived) if feasible(s, target, n) and target in sure[s]]
            fresh = [s for s in options if s not in recent[-2:]]
            pool = (fresh or options)[:4]
            if pool:
                shape = max(pool, key=lambda s: share(found, s, target))
        if shape is None:  # nothing that arrived can: a new one that can, else the likeliest
            ready = [s for s in waiting if era(s) <= n and feasible(s, target, n)]
            if ready:
                shape, arrival = min(ready, key=lambda s: (-min(reach[s]), era(s))), True
            else:  # the likeliest shape not used up, else the likeliest
                fits = [s for s in catalogue if era(s) <= n and s[0] >= smallest(n)]
                free = [s for s in fits if used.get(s, 0) < usage_cap(s) and share(found, s, target) > 0]
                shape = max(free or fits, key=lambda s: share(found, s, target))
                arrival = shape in waiting
        if arrival:
            waiting.remove(shape)
            arrived.append(shape)
            last_arrival = n
            if not breather:
                arrived_in_group[group_of(n)] = True
        used[shape] = used.get(shape, 0) + 1
        levels[n] = (shape, target, breather, arrival)
        recent.append(shape)
    return levels


def schedule(found, levels):
    ranges = [{"from": 1, "to": 1, "cages": 3, "kinds": 2, "steps": 6, "maxMoves": 3}]
    run = None
    for n in range(2, LEVELS + 1):
        shape, target, breather, _ = levels[n]
        c, k, g, e = shape
        rt = random_target(found, shape, target)
        sh = share(found, shape, target)
        candidates = max(40, min(300, math.ceil(6 / max(sh, 0.01))))
        key = (shape, breather, candidates)
        if run and run["key"] == key and run["to"] == n - 1:
            run["to"] = n
            run["targets"].append(target)
            run["randomTargets"].append(rt)
            continue
        run = {"key": key, "from": n, "to": n, "targets": [target], "randomTargets": [rt]}
        ranges.append(run)
    out = []
    for r in ranges:
        if "key" not in r:
            out.append(r)
            continue
        (c, k, g, e), breather, candidates = r["key"]
        d = {"from": r["from"], "to": r["to"], "cages": c, "kinds": k}
        if g != k:
            d["groups"] = g
        if e != c - g:
            d["empty"] = e
        d["steps"] = 100
        d["candidates"] = candidates
        if breather:
            d["breather"] = True
        d["targets"] = r["targets"]
        d["randomTargets"] = r["randomTargets"]
        out.append(d)
    return {"seed": 20240, "tutorialLevels": [1], "candidates": 60, "ranges": out}


def write(doc):
    # One range a line: the file stays readable and diffs stay small.
    lines = ['{', f'  "seed": {doc["seed"]},', f'  "tutorialLevels": {json.dumps(doc["tutorialLevels"])},',
             f'  "candidates": {doc["candidates"]},', '  "ranges": [']
    for i, r in enumerate(doc["ranges"]):
        lines.append("    " + json.dumps(r, separators=(", ", ": ")) + ("," if i + 1 < len(doc["ranges"]) else ""))
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def report(found, levels):
    arrivals = [(n, levels[n][0]) for n in sorted(levels) if levels[n][3]]
    gaps = [b[0] - a[0] for a, b in zip([(1, None)] + arrivals, arrivals)]
    print(f"{len(arrivals)} arrivals, largest gap {max(gaps)}, last at {arrivals[-1][0]}, "
          f"largest board {max(levels[n][0][0] for n in levels)} cages", file=sys.stderr)
    for n, s in arrivals:
        print(f"  {n:4d} {s} target {levels[n][1]}", file=sys.stderr)
    for b in range(0, LEVELS, 100):
        ts = [100 if n == 1 else levels[n][1] for n in range(b + 1, b + 101) if n in levels or n == 1]
        print(f"levels {b + 1:4d}-{b + 100:4d}: careful target mean {sum(ts) / len(ts):5.1f}", file=sys.stderr)
    hard = [share(found, levels[n][0], levels[n][1]) for n in levels]
    print(f"lowest share near a target {min(hard):.3f}", file=sys.stderr)


def main():
    if "--shapes" in sys.argv:
        for s in shapes():
            print(*s)
        return
    if "--compact" in sys.argv:
        for line in sys.stdin:
            print(json.dumps(compact(line), separators=(",", ":")))
        return
    found = survey()
    levels = plan(found)
    report(found, levels)
    sys.stdout.write(write(schedule(found, levels)))


if __name__ == "__main__":
    main()
