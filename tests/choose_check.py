#!/usr/bin/env python3
"""The options that choose a fraction, through the built program, against Python.

  choose_check.py PROG

--max-denominator against fractions.Fraction.limit_denominator, ties included;
--denominator against exact rounding; --simplest against a search of every denominator;
and under --exact the same for decimal texts, bounds past 2^64 included, the dialogue's
exact expansion, and the convergents of 50 digits of pi.
"""
import json
import math
import random
import subprocess
import sys
from fractions import Fraction

from tally import batchrun, check, end, round_bits

PROG = sys.argv[1]


def batch(args, lines):
    status, objs, err = batchrun(PROG, args, lines)
    check(status == 0 and not err, f"{args}: status {status} {err[:3]}")
    return objs


def carried(whole, r):
    """The report's form of whole + r, r in [0, 1]: a fraction of 1 is the next whole."""
    if r == 1:
        return whole + 1, 0, 1
    return whole, r.numerator, r.denominator


def same(obj, whole, r, what):
    w, p, q = carried(whole, r)
    got = (obj["integer"], obj["numerator"], obj["denominator"])
    check(got == (w, p, q) and obj["improper_numerator"] == w * q + p,
          f"{what}: got {got}, want {(w, p, q)}")


def doubles(rng, n):
    out = []
    for _ in range(n):
        kind = rng.random()
        if kind < 0.4:
            x = rng.uniform(0, 1)
        elif kind < 0.8:
            x = rng.uniform(0, 10 ** rng.randint(0, 12))
        else:
            x = rng.random() * 2.0 ** rng.randint(-60, 40)
        out.append(repr(x))
    return out


def parts(text):
    f = Fraction(float(text))
    whole = math.floor(f)
    return whole, f - whole


def tolerance(pct):
    """accuracy * 0.01 as the dialogue forms it: in extended precision, then stored."""
    exact = Fraction(pct) * Fraction(0.01)
    return round_bits(round_bits(exact, 64), 53) if exact else Fraction(0)


def simplest_brute(f, t, limit):
    lo, hi = f - t * f, f + t * f
    for q in range(1, limit):
        p = math.ceil(lo * q)
        if Fraction(p, q) <= hi:
            cands = [Fraction(k, q) for k in range(p, math.floor(hi * q) + 1)]
            return min(cands, key=lambda c: (abs(c - f), -c))
    return None


rng = random.Random(1222)

# --max-denominator over every magnitude of the bound, and the ties 1/(2N), 1 - 1/(2N)
bounds = [1, 2, 3, 7, 10, 16, 100, 113, 1000, 65536, 10 ** 6, 2 ** 20 + 7, 10 ** 9, 2 ** 31 - 1]
bounds += [rng.randint(1, 2 ** 31 - 1) for _ in range(6)]
for n in bounds:
    xs = doubles(rng, 150)
    if n & (n - 1) == 0:
        xs += [repr(5 + 1 / (2 * n)), repr(5 + 1 - 1 / (2 * n)), repr(1 / (2 * n))]
    for x, o in zip(xs, batch(["--max-denominator", str(n)], xs)):
        whole, f = parts(x)
        same(o, whole, f.limit_denominator(n), f"{x} --max-denominator {n}")
        check(o["accuracy_percent"] is None, "no accuracy with a bound")

# --denominator: the nearest multiple, an exact tie away from zero
for n in [1, 2, 4, 8, 16, 32, 64, 10, 12, 1000, 2 ** 31 - 1]:
    xs = doubles(rng, 100) + [repr(2 + (k + 0.5) / n) for k in range(min(n, 20))]
    for x, o in zip(xs, batch(["--denominator", str(n)], xs)):
        whole, f = parts(x)
        same(o, whole, Fraction(math.floor(f * n + Fraction(1, 2)), n), f"{x} --denominator {n}")

# --simplest: within the accuracy, and no smaller denominator is
for pct in ["5", "1", "0.5", "0.1", "0.01", "0.001"]:
    t = tolerance(float(pct))
    xs = [repr(rng.uniform(0, 100)) for _ in range(60)]
    for x, o in zip(xs, batch(["--simplest", "-a", pct], xs)):
        whole, f = parts(x)
        want = simplest_brute(f, t, 200000)
        if want is not None:
            same(o, whole, want, f"{x} --simplest -a {pct}")

# --exact: decimal texts of 1 to 60 digits, exponents included
def decimal_text(rng):
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 60)))
    point = rng.randint(0, len(digits))
    text = digits[:point] + "." + digits[point:] if point < len(digits) else digits
    if rng.random() < 0.3:
        text += f"e{rng.randint(-30, 30)}"
    return text

texts = [decimal_text(rng) for _ in range(1500)]
for n in [1, 10, 1000, 2 ** 31 - 1, 2 ** 64 + 13, 10 ** 30]:
    for text, o in zip(texts, batch(["--exact", "--max-denominator", str(n)], texts)):
        v = Fraction(text)
        whole = math.floor(v)
        same(o, whole, (v - whole).limit_denominator(n), f"--exact {text} --max-denominator {n}")

for pct in ["5", "0.01", "0.000001", "0"]:
    for text, o in zip(texts, batch(["--exact", "-a", pct], texts)):
        v = Fraction(text)
        whole = math.floor(v)
        # the first convergent of the fraction's expansion 1/(a0 + ...) within the accuracy
        f = v - whole
        if f == 0:
            want = Fraction(0)
        else:
            x, p0, q0, p1, q1 = 1 / f, 1, 0, 0, 1
            while True:
                a = math.floor(x)
                p0, q0, p1, q1 = p1, q1, a * p1 + p0, a * q1 + q0
                c = Fraction(p1, q1)
                if abs(c - f) <= Fraction(pct) / 100 * f or x == a:
                    want = c
                    break
                x = 1 / (x - a)
        w, p, q = whole, want.numerator, want.denominator  # 1/1 stays as it is here
        got = (o["integer"], o["numerator"], o["denominator"])
        check(got == (w, p, q), f"--exact -a {pct} {text}: got {got}, want {(w, p, q)}")

# --exact --convergents: every convergent of the fraction's expansion, term and all
def convergents(f):
    rows, x, p0, q0, p1, q1 = [], 1 / f, 1, 0, 0, 1
    while True:
        a = math.floor(x)
        p0, q0, p1, q1 = p1, q1, a * p1 + p0, a * q1 + q0
        rows.append((a, p1, q1))
        if x == a:
            return rows
        x = 1 / (x - a)

sample = texts[:400]
for text, o in zip(sample, batch(["--exact", "--convergents", "-a", "0"], sample)):
    v = Fraction(text)
    f = v - math.floor(v)
    want = convergents(f) if f else []
    rows = [c for c in o["convergents"] if "side" not in c]
    got = [(c["term"], c["numerator"] + c["denominator"] * (c["integer"] - math.floor(v)),
            c["denominator"]) for c in rows]
    # the last convergent is the chosen one; a whole number's 0/1 has a row of its own
    marks = [c["chosen"] for c in o["convergents"]]
    check(got == want and marks == [False] * (len(marks) - 1) + [True] and
          len(marks) == len(want) + (0 if want else 1),
          f"--exact --convergents {text}: {got[:5]} against {want[:5]}")

# 50 digits of pi: the decimal's expansion agrees with pi's for its first 43 terms, the
# whole part 3 and 42 terms of the fraction; the 43rd of the fraction is 9, pi's 8
pi50 = "3.14159265358979323846264338327950288419716939937510"
got = subprocess.run([PROG, "--exact", "--json", "--convergents", "-a", "0", pi50],
                     capture_output=True, timeout=60)
terms = [c["term"] for c in json.loads(got.stdout)["convergents"]]
known = [7, 15, 1, 292, 1, 1, 1, 2, 1, 3, 1, 14, 2, 1, 1, 2, 2, 2, 2, 1, 84, 2, 1, 1, 15,
         3, 13, 1, 4, 2, 6, 6, 99, 1, 2, 2, 6, 3, 5, 1, 1, 6]
check(terms[:42] == known and terms[42] == 9, f"pi's terms: {terms[:45]}")

end("choose_check")
