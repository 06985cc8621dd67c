#!/usr/bin/env python3
"""The bounds, the tolerance, the sides and sets of denominators, through the built program.

  bounds_check.py PROG

Each way of choosing (--denominator, once or more; --max-denominator; --max-numerator,
alone or with --max-denominator; --simplest with -a or --within; the dialogue's way with
-a or --within), as it is and with --below or --above, with and without --exact, over
random numbers of either sign (ties between neighbouring fractions, whole numbers, tiny
ones, ones past the bounds) against a search of every fraction the way may choose from.
"""
import math
import random
import subprocess
import sys
from fractions import Fraction

from tally import batchrun, check, end, round_bits

PROG = sys.argv[1]


def batch(args, lines):
    """The objects of one --batch --json run, and its lines on standard error."""
    status, objs, err = batchrun(PROG, args, lines)
    check(status == 0 and len(objs) == len(lines),
          f"{args}: status {status}, {len(objs)} of {len(lines)} {err[:3]}")
    return objs, err


def fraction_of(o):
    """The report's fraction, after checking that its fields agree with one another."""
    q, p, w = o["denominator"], o["numerator"], o["integer"]
    v = Fraction(o["improper_numerator"], q)
    # the dialogue's way keeps a fraction of 1 as 1/1; the other ways carry it
    ok = ((0 <= p < q or p == q == 1) and math.gcd(p, q) == 1
          and abs(o["improper_numerator"]) == w * q + p and o["sign"] == (v > 0) - (v < 0))
    return v if ok else None


# The searches. Each takes the magnitude y >= 0 and a side on it (-1: at or below, 1: at
# or above, 0: either) and gives the set of fractions the way may answer: one, or two
# where the rule leaves a tie open; empty where none lies on that side.

def onside(c, y, side):
    return side == 0 or (c - y) * side >= 0


def multiples(y, q):
    """The multiples of 1/q next to y on either side: for that denominator, the only
    fractions that can be nearest y on a side, or first within a tolerance."""
    p = y.numerator * q // y.denominator
    return Fraction(p, q), Fraction(p + 1, q)


def nearest(y, cands, side, tie):
    cands = [c for c in cands if onside(c, y, side)]
    if not cands:
        return set()
    key = lambda c: (abs(c - y), tie(c))
    best = min(map(key, cands))
    return {c for c in cands if key(c) == best}


def denominators(ds):
    """The nearest multiple of 1/d for d in ds. One denominator rounds a tie away from
    zero, as a ruler does; a set takes the smaller denominator in lowest terms, then away
    from zero, whichever d gave each."""
    def choose(y, side):
        cands = [c for d in ds for c in multiples(y, d)]
        if len(ds) == 1:
            return nearest(y, cands, side, lambda c: -c)
        return nearest(y, cands, side, lambda c: (c.denominator, -c))
    return choose


def box(maxnum, maxden, cap=None):
    """The nearest fraction with a numerator up to maxnum and a denominator up to maxden
    (None: no bound), a tie to the smaller denominator; two of the same denominator stay
    open. Along every denominator the numerator is clipped to its bound; with no
    denominator bound, along every numerator the denominators next to p / y, clipped to
    cap (a double's fractions have 32-bit denominators)."""
    def choose(y, side):
        if maxden is None:
            cands = [Fraction(0)]
            if y:
                for p in range(1, maxnum + 1):
                    q = p * y.denominator // y.numerator
                    cands += [Fraction(p, k if cap is None else min(k, cap))
                              for k in (q, q + 1) if k >= 1]
        else:
            cands = []
            for q in range(1, maxden + 1):
                p = y.numerator * q // y.denominator
                cands += [Fraction(k if maxnum is None else min(k, maxnum), q) for k in (p, p + 1)]
        return nearest(y, cands, side, lambda c: c.denominator)
    return choose


def maxden(n):
    bounded = box(None, n)
    return lambda y, side: {y.limit_denominator(n)} if side == 0 else bounded(y, side)


def simplest(y, side, t):
    """The smallest denominator with a fraction on the side within t of y, the nearest
    of that denominator, a tie away from zero."""
    q = 1
    while True:
        cands = [c for c in multiples(y, q) if abs(c - y) <= t]
        if any(onside(c, y, side) for c in cands):
            return nearest(y, cands, side, lambda c: -c)
        q += 1


def firstwithin(y, side, t):
    """The dialogue's way: the first convergent of the fraction's expansion 1/(a1 + ...)
    that lies on the side within t of y; an exact fraction ends it."""
    whole = math.floor(y)
    f = y - whole
    if f == 0:
        return {y}
    x, p0, q0, p1, q1 = 1 / f, 1, 0, 0, 1
    while True:
        a = math.floor(x)
        p0, q0, p1, q1 = p1, q1, a * p1 + p0, a * q1 + q0
        c = whole + Fraction(p1, q1)
        if abs(c - y) <= t and onside(c, y, side):
            return {c}
        x = 1 / (x - a)


def accuracy(way, pct):
    """-a PCT: within pct % of the fractional part, the factor exact under --exact, else
    as a run of doubles forms pct * 0.01, in extended precision and then stored."""
    exact = Fraction(pct) / 100
    double = round_bits(round_bits(Fraction(pct) * Fraction(0.01), 64), 53)
    return way, lambda y, ex: (exact if ex else double) * (y - math.floor(y))


def within(way, amount):
    """--within AMOUNT: the amount as written, with or without --exact."""
    return way, lambda y, ex: Fraction(amount)


def numbers(rng, n, top, qs, tiny):
    """Texts of either sign: short decimals, doubles' shortest texts, midpoints of two
    neighbouring fractions of denominators in qs (exact ties where both are the nearest),
    whole numbers, tiny numbers where tiny, and numbers up to four times top."""
    out = []
    for _ in range(n):
        k = rng.random()
        if k < 0.3:
            text = f"{rng.uniform(0, top):.{rng.randint(1, 4)}f}"
        elif k < 0.5:
            text = repr(rng.uniform(0, top))
        elif k < 0.8:
            q1, q2 = rng.choice(qs), rng.choice(qs)
            p1 = rng.randint(0, top * q1)
            m = (Fraction(p1, q1) + Fraction(p1 * q2 // q1 + rng.randint(0, 1), q2)) / 2
            text = f"{m.numerator}/{m.denominator}"
        elif k < 0.88:
            text = str(rng.randint(0, top))
        elif k < 0.94 and tiny:
            text = repr(rng.random() * 10.0 ** rng.randint(-15, -4))
        else:
            text = f"{rng.uniform(top, 4 * top):.3f}"
        out.append("-" + text if rng.random() < 0.3 else text)
    return out


rng = random.Random(5140)

# The documented examples, each exactly.
examples = [
    (["--max-numerator", "100", "--max-denominator", "100"], "3.14159", "22/7"),
    (["--max-numerator", "50", "--max-denominator", "50"], "2.718281828459045", "49/18"),
    (["--simplest", "--within", "0.001"], "3.14159", "201/64"),
    (["--simplest", "--within", "0.01"], "3.14159", "22/7"),
    (["--denominator", "16", "--below"], "2.71875", "43/16"),
    (["--denominator", "16", "--above"], "2.71875", "11/4"),
    (["--denominator", "10", "--below"], "0.3", "3/10"),
    (["-x", "--denominator", "8", "--denominator", "12"], "17/48", "1/3"),
    (["--denominator", "8", "--denominator", "12"], "17/48", "3/8"),
    (["--denominator", "8,125"], "0.3", "2437/8125"),
]
for args, x, want in examples:
    objs, _ = batch(args, [x])
    check(objs and fraction_of(objs[0]) == Fraction(want), f"{args} {x}: {objs} against {want}")
got = subprocess.run([PROG, "--within", "0.01", "-a", "1", "3.14159"], capture_output=True)
check(got.returncode == 2 and not got.stdout and got.stderr.count(b"\n") == 1,
      f"--within with -a: status {got.returncode} {got.stderr}")

# Each way against its search: (its options, the search and, for a tolerance, the
# tolerance for the magnitude y given --exact; the numbers' largest magnitude within
# the bounds, the denominators of their ties, and whether tiny numbers go too). A
# relative accuracy has none: a tiny fractional part would ask for a denominator past 32
# bits. Without --exact a tolerance's answer has a 32-bit denominator: past 32 bits the
# run reports one on the side, and says so on standard error where it is not within.
bounded = lambda choose: (lambda y, side, t: choose(y, side), None)
den = lambda *ds: [w for d in ds for w in ("--denominator", str(d))]
ways = [
    (den(16), bounded(denominators([16])), 4, range(1, 17), True),
    (den(8, 12), bounded(denominators([8, 12])), 4, [8, 12], True),
    (den(3, 7, 10), bounded(denominators([3, 7, 10])), 4, [3, 7, 10], True),
    (den(16, 6), bounded(denominators([16, 6])), 4, [16, 6, 3, 8], True),
    (["--max-denominator", "12"], bounded(maxden(12)), 4, range(1, 25), True),
    (["--max-numerator", "5"], bounded(box(5, None)), 6, range(1, 13), True),
    (["--max-numerator", "40", "--max-denominator", "7"], bounded(box(40, 7)), 45,
     range(1, 15), True),
    (["--max-numerator", "7", "--max-denominator", "30"], bounded(box(7, 30)), 8,
     range(1, 41), True),
    (["--simplest", "-a", "5"], accuracy(simplest, "5"), 10, range(1, 31), False),
    (["--simplest", "-a", "0.5"], accuracy(simplest, "0.5"), 10, range(1, 31), False),
    (["--simplest", "--within", "0.01"], within(simplest, "0.01"), 10, range(1, 61), True),
    (["--simplest", "--within", "0.125"], within(simplest, "0.125"), 10, range(1, 9), True),
    (["--within", "0.002"], within(firstwithin, "0.002"), 10, range(1, 31), True),
    (["--within", "0.05"], within(firstwithin, "0.05"), 10, range(1, 21), True),
    (["-a", "1"], accuracy(firstwithin, "1"), 10, range(1, 31), False),
    (["-a", "0.01"], accuracy(firstwithin, "0.01"), 10, range(1, 31), False),
]
sides = {"": 0, "--below": -1, "--above": 1}
for args, (search, tol), top, qs, tiny in ways:
    bounds = tuple(int(args[args.index(b) + 1]) if b in args else None
                   for b in ("--max-numerator", "--max-denominator"))
    maxnum = bounds[0]
    for exact in (False, True):
        for side, s in sides.items():
            if args[0] == "-a" and not exact and not side:
                continue  # the dialogue's own double arithmetic: choose_check's
            run = args + ["-x"] * exact + [side] * bool(side)
            pick = search
            if maxnum is not None and bounds[1] is None and not exact:
                pick = bounded(box(maxnum, None, 2 ** 31 - 1))[0]
            xs = numbers(rng, 250, top, qs, tiny)
            objs, err = batch(run, xs)
            warned = 0
            for x, o in zip(xs, objs):
                # a side, or --exact, is of the number as written; else of its double
                v = Fraction(x) if exact or side else Fraction(float(Fraction(x)))
                y, sign = abs(v), -1 if v < 0 else 1
                t = tol and tol(y, exact)
                # maxnum/1 on any side, where the whole part is past the bound, or the
                # number is and the side is above it
                far = maxnum is not None and (math.floor(y) > maxnum or
                                              (s * sign > 0 and y > maxnum))
                want = {maxnum} if far else pick(y, s * sign, t)
                got = fraction_of(o)
                what = f"{' '.join(run)} {x}: got {o}, want {sorted(sign * c for c in want)}"
                if tol and not exact and max(c.denominator for c in want) > 2 ** 31 - 1:
                    check(got is not None and got.denominator < 2 ** 31 and
                          onside(abs(got), y, s * sign), what)
                    warned += got is not None and abs(abs(got) - y) > t
                    continue
                warned += far
                if want:  # else none within the bounds lies on that side
                    check(got is not None and sign * got in want and o.get("far", False) == far
                          and (o.get("max_numerator"), o.get("max_denominator")) == bounds,
                          what)
            check(len(err) == warned, f"{' '.join(run)}: {len(err)} lines on stderr for {warned}")

end("bounds_check")
