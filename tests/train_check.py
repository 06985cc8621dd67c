#!/usr/bin/env python3
"""Ranges, gear trains and sets of gears, through the built program, against a search of
every pair or train in exact rationals.

  train_check.py PROG

Ranges of numbers from 1 to 15 and sets of up to 8 gears (sizes repeated), trains of 1
to 3 pairs and pairs within ranges alone (the maxima with a minimum), on random numbers
of either sign, products of the parts themselves and exact ties midway between two of
them; with and without --below/--above, -a and --within, --top 1 and 5, with --exact
and on doubles. Each answer, and each of the top, must be the one the rules choose:
the nearest, a tie to the smaller value (a range alone: the maxima's, the smaller
denominator in lowest terms), then the fewest teeth, then the pairs first in
lexicographic order; within a tolerance the fewest teeth first, ties to the nearest.
"""
import itertools
import math
import random
import sys
from fractions import Fraction

from tally import batchrun, check, end

PROG = sys.argv[1]


def sides(lo, hi, k, gears):
    """Every train as the pair (numerators, denominators), each sorted: the sets of k
    numbers from the range, or of k gears and k others from the list, each gear once."""
    if not gears:
        nums = list(itertools.combinations_with_replacement(range(lo[0], hi[0] + 1), k))
        dens = list(itertools.combinations_with_replacement(range(lo[1], hi[1] + 1), k))
        return [(n, d) for n in nums for d in dens]
    out = set()
    idx = range(len(gears))
    for chosen in itertools.combinations(idx, 2 * k):
        for ns in itertools.combinations(chosen, k):
            nv = tuple(sorted(gears[i] for i in ns))
            dv = tuple(sorted(gears[i] for i in chosen if i not in ns))
            if all(lo[0] <= v <= hi[0] for v in nv) and all(lo[1] <= v <= hi[1] for v in dv):
                out.add((nv, dv))
    return list(out)


def value(t):
    return Fraction(math.prod(t[0]), math.prod(t[1]))


def teeth(t):
    return sum(t[0]) + sum(t[1])


def shown(t):
    """The pairs as printed, in turn: first numerator, first denominator, ..."""
    return [v for pair in zip(t[0], t[1]) for v in pair]


def ranked(trains, y, side, tol, maxima, top):
    """The top trains for the magnitude y >= 0 (side in its terms), and met, far."""
    def near(t):
        v = value(t)
        tie = (v.denominator, v) if maxima else (v,)
        return (abs(v - y),) + tie + (teeth(t), shown(t))

    onside = [t for t in trains if side == 0 or (value(t) - y) * side >= 0]
    met, far = True, False
    if tol is not None:
        inside = [t for t in onside if abs(value(t) - y) <= tol]
        if inside:
            return sorted(inside, key=lambda t: (teeth(t), abs(value(t) - y), value(t),
                                                 shown(t)))[:top], met, far
        met = False
    if not onside:
        far, onside = True, trains
    return sorted(onside, key=near)[:top], met, far


def config(rng):
    """A random set of options and what they mean: (args, k, lo, hi, gears, maxima)."""
    k = rng.choice([1, 1, 2, 2, 3])
    if rng.random() < 0.4:
        gears = sorted(rng.randint(1, 15) for _ in range(rng.randint(2 * k, 8 if k < 3 else 7)))
        args = ["--train", str(k), "--gears", ",".join(map(str, gears))]
        lo, hi = [1, 1], [2147483647, 2147483647]
        if rng.random() < 0.3:
            lo[0] = rng.randint(1, 6)
            args += ["--min-numerator", str(lo[0])]
        return args, k, lo, hi, gears, False
    width = 15 if k < 3 else 6
    lo = [rng.randint(1, 15 - width // 2) for _ in range(2)]
    hi = [min(15, v + rng.randint(0, width)) for v in lo]
    maxima = k == 1 and rng.random() < 0.5
    if rng.random() < 0.3 and lo[0] == lo[1] and hi[0] == hi[1] or rng.random() < 0.2:
        lo[1], hi[1] = lo[0], hi[0]
        args = ["--teeth", f"{lo[0]}-{hi[0]}"]
    else:
        args = ["--min-numerator", str(lo[0]), "--max-numerator", str(hi[0]),
                "--min-denominator", str(lo[1]), "--max-denominator", str(hi[1])]
    if not maxima:
        args = ["--train", str(k)] + args
    return args, k, lo, hi, [], maxima


def numbers(rng, trains, n):
    """Exact texts of either sign: random fractions, the parts' own products and the
    midpoints of two of them (exact ties), whole numbers, and far ones."""
    vals = sorted({value(t) for t in trains})
    out = []
    for _ in range(n):
        r = rng.random()
        if r < 0.3:
            x = Fraction(rng.randint(0, 4000), rng.randint(1, 999))
        elif r < 0.5:
            x = rng.choice(vals)
        elif r < 0.8:
            i = rng.randrange(len(vals))
            j = min(len(vals) - 1, i + rng.randint(1, 2))
            x = (vals[i] + vals[j]) / 2
        elif r < 0.9:
            x = Fraction(rng.randint(0, 20))
        else:
            x = Fraction(rng.randint(1, 1000), rng.randint(5000, 9000)) * rng.choice([1, 300])
        out.append(-x if rng.random() < 0.25 else x)
    return out


def run_config(rng, n):
    args, k, lo, hi, gears, maxima = config(rng)
    trains = sides(lo, hi, k, gears)
    if not trains:
        return
    side = rng.choice([0, 0, -1, 1])
    extra = []
    if side:
        extra.append("--below" if side < 0 else "--above")
    tolkind = rng.choice([None, None, "a", "within"]) if not maxima else None
    pct = amount = None
    if tolkind == "a":
        pct = Fraction(rng.choice([1, 5, 20, 50, 100]))
        extra += ["-a", str(pct)]
    elif tolkind == "within":
        amount = Fraction(rng.choice([1, 5, 20, 100]), 100)
        extra += ["--within", str(float(amount))]
    top = rng.choice([1, 1, 5])
    if top > 1:
        extra += ["--top", str(top)]
    exact = rng.random() < 0.8 or tolkind == "a"
    xs = numbers(rng, trains, n)
    texts = [f"{x.numerator}/{x.denominator}" if exact else repr(float(x)) for x in xs]
    if not exact:
        xs = [Fraction(float(x)) for x in xs]  # the double as the run reads it
        if side:  # a side is of the number as written: keep to exact ones here
            extra = [e for e in extra if e not in ("--below", "--above")]
            side = 0
    full = args + extra + (["-x"] if exact else [])
    status, objs, err = batchrun(PROG, full, texts)
    if not check(status == 0, f"{full}: status {status} {err[:2]}"):
        return
    got = {}
    for o in objs:
        got.setdefault(o["line"], []).append(o)
    for line, (x, text) in enumerate(zip(xs, texts), 1):
        y = abs(x)
        s = -side if x < 0 else side
        whole = math.floor(y)
        tol = None
        if pct is not None:
            tol = pct / 100 * (y - whole)
        elif amount is not None:
            tol = amount
        want, met, far = ranked(trains, y, s, tol, maxima, top)
        have = got.get(line, [])
        what = f"{' '.join(full)} {text}"
        if not check(len(have) == len(want), f"{what}: {len(have)} answers, want {len(want)}"):
            continue
        for o, t in zip(have, want):
            pairs = [list(p) for p in zip(t[0], t[1])]
            v = value(t) * (-1 if x < 0 and value(t) else 1)
            q = Fraction(o["improper_numerator"], o["denominator"])
            check(o["train"] == pairs and q == v and o.get("far", False) == far,
                  f"{what}: got {o['train']} {q} far={o.get('far', False)}, "
                  f"want {pairs} {v} far={far}")
            check(o["teeth"] == teeth(t), f"{what}: teeth {o['teeth']}, want {teeth(t)}")


rng = random.Random(2611)

# The examples the documents show, each exactly.
examples = [
    (["--min-numerator", "16", "--max-numerator", "255", "--min-denominator", "1",
      "--max-denominator", "32"], "0.5", [[16, 32]]),
    (["--train", "1", "--teeth", "20-80"], "0.5", [[20, 40]]),
    (["-x", "--train", "2", "--gears", "20,25,30,35,40,45,50,55,60,65,70,75,80,127"],
     "1.5/3.175", [[30, 20], [40, 127]]),
]
for args, text, pairs in examples:
    status, objs, err = batchrun(PROG, args, [text])
    check(status == 0 and len(objs) == 1 and objs[0]["train"] == pairs,
          f"{args} {text}: {objs} {err}")

for _ in range(int(sys.argv[2]) if len(sys.argv) > 2 else 160):
    run_config(rng, 25)
end("train_check")
