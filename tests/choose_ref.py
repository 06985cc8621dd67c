#!/usr/bin/env python3
"""Differential check of the choosing functions against Python's fractions module.

Usage: choose_ref.py DRIVER [SEED]

Sends DRIVER (tests/choose_driver.cpp) thousands of random cases in one run and compares
each answer with a reference worked out here:
  limitboth best against Fraction(f).limit_denominator(n); below and above by what makes
            two fractions the neighbours of f among denominators up to n;
  nearest   against float(Fraction), which Python rounds correctly (OverflowError: inf);
  simplest  against the textbook recursion on the interval's ends (floor, reciprocal),
            a second derivation of what the Stern-Brocot walk finds.
The cases cover doubles of every magnitude, subnormals and negatives included (f is the
exact fractional part), and bounds of every magnitude from 1 to 2^31-1, with the powers of
two at which f = 1/(2n) and f = 1 - 1/(2n) are ties. Exact integers of any length are what
make the comparison exact: a double's fractional part can have a denominator of 2^1074.
The seed is fixed so that a failure comes back; pass another to explore.
"""

import math
import random
import struct
import subprocess
import sys
from fractions import Fraction

TOP = 2**31 - 1  # the largest bound the program takes
DBL_MAX = Fraction(sys.float_info.max)


def fracpart(v):
    x = Fraction(v)
    return x - math.floor(x)


def randdouble(rng, lo, hi):
    """A double of random sign and significand with exponent in [lo, hi], subnormals
    where the exponent is below -1022."""
    m = rng.getrandbits(52) | (1 << 52)
    v = math.ldexp(m, rng.randint(lo, hi) - 52)
    return -v if rng.random() < 0.5 else v


def rawdouble(rng):
    """A finite double from 64 random bits: every binade equally likely."""
    while True:
        v = struct.unpack("<d", rng.getrandbits(64).to_bytes(8, "little"))[0]
        if math.isfinite(v):
            return v


def randbound(rng):
    r = rng.random()
    if r < 0.1:
        return 1
    if r < 0.2:
        return TOP
    if r < 0.4:
        return rng.randint(1, 1000)
    return min(TOP, max(1, int(2 ** rng.uniform(0, 31))))


def checkbounded(f, n, best, below, above):
    """None if the answer is right, else what is wrong. below and above are the
    neighbours of f among the fractions of denominator at most n when both are within
    the bound, straddle f, are adjacent (cross difference 1) and have denominators that
    sum past n: two adjacent fractions have none of smaller denominator between them,
    and the first to appear there, their mediant, would exceed the bound."""
    want = f.limit_denominator(n)
    if best != want:
        return f"best {best}, limit_denominator gives {want}"
    if f.denominator <= n:
        return None if below == above == f else "f is within the bound: all three are f"
    if not (below < f < above):
        return "below and above do not straddle f"
    if below.denominator > n or above.denominator > n:
        return "a neighbour exceeds the bound"
    if above.numerator * below.denominator - below.numerator * above.denominator != 1:
        return "below and above are not adjacent"
    if below.denominator + above.denominator <= n:
        return "their mediant is within the bound: not neighbours"
    if best not in (below, above):
        return "best is neither neighbour"
    return None


def simplest(f, t, maxq):
    """The fraction of smallest denominator in [f - t*f, f + t*f], or None."""
    lo, hi = f - t * f, f + t * f
    zero, one = lo <= 0, hi >= 1
    if zero and one:
        got = Fraction(0) if f < Fraction(1, 2) else Fraction(1)
    elif zero or one:
        got = Fraction(0) if zero else Fraction(1)
    else:
        # simplest(lo, hi) = a + 1/simplest(1/(hi - a), 1/(lo - a)) with a = floor(lo),
        # until an interval holds an integer (its least one): unrolled, as the terms
        # of a tiny f run past Python's recursion limit.
        terms = []
        while True:
            c = math.ceil(lo)
            if c <= hi:
                terms.append(c)
                break
            a = math.floor(lo)
            terms.append(a)
            lo, hi = 1 / (hi - a), 1 / (lo - a)
        got = Fraction(terms[-1])
        for a in reversed(terms[:-1]):
            got = a + 1 / got
    if maxq > 0 and got.denominator > maxq:
        return None
    return got


def tie(rng):
    """A midpoint of two neighbours among denominators up to n, and n: a tie."""
    n = rng.randint(2, 5000) if rng.random() < 0.7 else rng.randint(2, TOP)
    while True:
        b = rng.randint(1, n)
        a = rng.randrange(b)
        if math.gcd(a, b) == 1:
            break
    if b == 1:
        d = n  # 0/1's right neighbour is 1/n
    else:
        d0 = (-pow(a, -1, b)) % b  # a*d = -1 (mod b) gives c*b - a*d = 1
        d = d0 + (n - d0) // b * b
    c = (1 + a * d) // b
    return (Fraction(a, b) + Fraction(c, d)) / 2, n


def cases(rng):
    """(line for the driver, checker of its answer) pairs."""
    out = []

    def bounded(text, f, n):
        def check(ans):
            best, below, above = map(Fraction, ans.split())
            return checkbounded(f, n, best, below, above)
        out.append((f"L {text} {n}", check))

    for k in range(31):  # the ties among doubles
        n = 2**k
        for f in (Fraction(1, 2 * n), 1 - Fraction(1, 2 * n)):
            bounded(float(f).hex(), f, n)
    for _ in range(12000):
        v = rawdouble(rng) if rng.random() < 0.1 else randdouble(rng, -1074, 60)
        bounded(v.hex(), fracpart(v), randbound(rng))
    for _ in range(3000):
        f, n = tie(rng)
        bounded(f"{f.numerator}/{f.denominator}", f, n)

    def rounded(v):
        try:
            want = float(v)
        except OverflowError:
            want = math.inf if v > 0 else -math.inf

        def check(ans):
            got = float.fromhex(ans)
            return None if got.hex() == want.hex() else f"got {ans}, want {want.hex()}"
        out.append((f"N {v.numerator}/{v.denominator}", check))

    # Halfway between two doubles, and just off it by less than a 2^-53 part of the
    # step, which a first rounding to 53 bits would lose before a second one at the
    # subnormals' coarser step: so a quarter of them among the subnormals.
    for i in range(4000):
        d = rawdouble(rng) if i % 4 else math.ldexp(rng.getrandbits(52), -1074)
        half = Fraction(math.ulp(d)) / 2
        off = half / 2 ** rng.randint(1, 1100) * rng.choice((-1, 0, 1))
        rounded(Fraction(d) + rng.choice((-1, 1)) * half + off)
    for _ in range(4000):  # any magnitude, past DBL_MAX and below 2^-1075
        num = rng.getrandbits(rng.randint(1, 1300)) or 1
        den = rng.getrandbits(rng.randint(1, 1300)) or 1
        rounded(Fraction(num, den) * rng.choice((-1, 1)))
    for _ in range(1000):  # the two ends of the range
        rounded(Fraction(rng.randint(1, 200), 2**1076) * rng.choice((-1, 1)))
        rounded(DBL_MAX + Fraction(rng.randint(-4, 4), 4) * 2**971)

    def chosen(f, t, maxq):
        want = simplest(fracpart(f), Fraction(t), maxq)

        def check(ans):
            got = None if ans == "none" else Fraction(ans)
            return None if got == want else f"got {ans}, want {want}"
        out.append((f"S {f.hex()} {t.hex()} {maxq}", check))

    for _ in range(6000):
        # f near 0 or 1 at every scale, but mostly in the range where the interval's
        # width leaves more than the denominator 1 in play
        r = rng.random()
        if r < 0.1:
            f = rawdouble(rng)
        else:
            f = randdouble(rng, -1074 if r < 0.4 else -70, 40)
        r = rng.random()
        if r < 0.1:
            t = 0.0
        elif r < 0.4:
            t = rng.randint(1, 2000) * 0.005 / 100  # accuracies in steps of 0.005 %
        else:
            t = math.ldexp(1.0, rng.randint(-60, 3)) * rng.uniform(1, 2)
        maxq = 0 if rng.random() < 0.5 else randbound(rng)
        chosen(f, t, maxq)
    return out


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    seed = int(sys.argv[2]) if len(sys.argv) == 3 else 20261201
    rng = random.Random(seed)
    todo = cases(rng)
    sent = "".join(line + "\n" for line, _ in todo)
    run = subprocess.run([sys.argv[1]], input=sent, capture_output=True, text=True, check=False)
    answers = run.stdout.splitlines()
    if run.returncode != 0 or len(answers) != len(todo):
        sys.exit(f"driver exit {run.returncode}, {len(answers)} answers to {len(todo)} lines\n"
                 f"{run.stderr}")
    bad = []
    for (line, check), ans in zip(todo, answers):
        why = check(ans)
        if why:
            bad.append(f"{line[:200]}\n  -> {ans[:200]}: {why[:300]}")
    print(f"seed {seed}: {len(todo)} cases")
    for b in bad[:20]:
        print(b)
    print(f"{len(todo) - len(bad)} passed, {len(bad)} failed")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
