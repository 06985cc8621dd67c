#!/usr/bin/env python3
"""Expressions (constants, functions, mixed ones) through the built program, against mpmath.

  expr_check.py PROG

Each expression of the table is given to the program as --batch --json lines, once for each
way of choosing (the dialogue's, --max-denominator, --simplest, --denominator, and the
dialogue's with --convergents), with and without --exact.

Under --exact the reference is worked out here from mpmath's value at 400 digits, taken as
the interval [x - 1e-380, x + 1e-380]: each way of choosing is run on both ends in Python's
exact fractions, and where the ends agree that is the answer the program must print, digit
for digit (the fraction, its sign, the error as the double nearest it, the number as its
17 significant digits correctly rounded, the terms of the convergents); where they do not,
the number sits on a decision, and the program must say that it could not be decided. A
rational expression is its exact fraction, checked as exactly.

Without --exact the program takes the double nearest the expression's value: its report
must be, byte for byte, the report of that double (from mpmath, correctly rounded) typed
in, also when the expression is the answer to the number prompt.

Skipped (exit 0, with a note) where mpmath is missing.
"""
import json
import subprocess
import sys
from fractions import Fraction as F

from tally import check, failures

try:
    import mpmath
    from mpmath import mp, mpf
except ImportError:
    print("expr_check: mpmath is missing, skipped")
    sys.exit(0)

PROG = sys.argv[1]
mp.dps = 400
EPS = mpf(10) ** -380
undecided = []


def frac(x):
    """The exact value of an mpf."""
    sign, m, e, _ = x._mpf_
    v = F(m * 2 ** e) if e >= 0 else F(m, 2 ** -e)
    return -v if sign else v


# The table: the program's text and its value, an mpmath function of no argument or, for
# an expression of rationals, its exact fraction.
ROWS = [
    ("pi", lambda: mp.pi), ("e", lambda: mp.e), ("phi", lambda: (1 + mp.sqrt(5)) / 2),
    ("tau", lambda: 2 * mp.pi), ("sqrt(2)", lambda: mp.sqrt(2)),
    ("cbrt(2)", lambda: mp.cbrt(2)), ("exp(1/3)", lambda: mp.exp(mpf(1) / 3)),
    ("ln(10)", lambda: mp.log(10)), ("log2(3)", lambda: mp.log(3, 2)),
    ("log10(2)", lambda: mp.log10(2)), ("sin(1)", lambda: mp.sin(1)),
    ("cos(1)", lambda: mp.cos(1)), ("tan(1)", lambda: mp.tan(1)),
    ("2^(1/12)", lambda: mpf(2) ** (mpf(1) / 12)), ("3^(7/12)", lambda: mpf(3) ** (mpf(7) / 12)),
    ("pi^2/6", lambda: mp.pi ** 2 / 6), ("-pi", lambda: -mp.pi),
    ("e^pi - pi", lambda: mp.e ** mp.pi - mp.pi), ("sqrt(2)/2 + 1", lambda: mp.sqrt(2) / 2 + 1),
    ("1 / (1 + sqrt(5))", lambda: 1 / (1 + mp.sqrt(5))), ("2 * (3 - e)", lambda: 2 * (3 - mp.e)),
    ("-2^0.5", lambda: -mp.sqrt(2)), ("2^-0.5", lambda: 1 / mp.sqrt(2)),
    ("sqrt(10^-20 + pi)", lambda: mp.sqrt(mpf(10) ** -20 + mp.pi)),
    ("1000000*pi", lambda: 1000000 * mp.pi), ("pi/1000", lambda: mp.pi / 1000),
    ("7-15/16 * pi", lambda: (7 + mpf(15) / 16) * mp.pi),
    # on a decision for some ways: exactly 1/4, 1, 0.5 + 2^-60, 2, 1/2
    ("1/4 + sin(pi)", lambda: mpf(1) / 4 + mp.sin(mp.pi)),
    ("sin(1)^2 + cos(1)^2", lambda: mp.sin(1) ** 2 + mp.cos(1) ** 2),
    ("sqrt(2)^2", lambda: mpf(2)), ("cos(pi/3)", lambda: mp.cos(mp.pi / 3)),
    # rationals, folded exactly
    ("1/3 + 1/6", F(1, 2)), ("(2/3)^3", F(8, 27)), ("sqrt(9/4)", F(3, 2)),
    ("27^(2/3)", F(9)), ("cbrt(-8/27)", F(-2, 3)), ("log2(1/8)", F(-3)), ("-2^2", F(-4)),
    ("2 1/2*2", F(5)), ("7 - 15/16", F(97, 16)), ("2/3^2", F(2, 9)), ("2^3^2", F(512)),
    ("log10(1000) + exp(0)", F(4)), ("(1/7)^-2", F(49)),
]

WAYS = {
    "dialogue": ["-a", "0.01"],
    "maxden100": ["--max-denominator", "100"],
    "maxden1e6": ["--max-denominator", "1000000"],
    "simplest": ["--simplest", "-a", "0.001"],
    "den16": ["--denominator", "16"],
    "den2": ["--denominator", "2"],
    "convergents": ["--convergents", "-a", "1e-12"],
}


# ---- The ways of choosing, on an exact magnitude X = w + f ----------------------------

def terms(f):
    """The continued fraction 1/(a0 + 1/(a1 + ...)) of f in (0, 1), and its convergents."""
    out = []
    p0, q0, p1, q1 = 1, 0, 0, 1
    num, den = f.numerator, f.denominator
    while num:
        a, rem = divmod(den, num)
        p, q = a * p1 + p0, a * q1 + q0
        out.append((a, F(p, q)))
        p0, q0, p1, q1 = p1, q1, p, q
        den, num = num, rem
    return out


def firstwithin(f, t):
    if f == 0:
        return F(0), []
    steps = terms(f)
    for k, (_, c) in enumerate(steps):
        if abs(c - f) <= t * f:
            return c, steps[:k + 1]
    raise AssertionError("no convergent within")


def simplest(f, t):
    lo, hi = f - t * f, f + t * f
    if lo <= 0 and hi >= 1:
        return F(0) if f < F(1, 2) else F(1)
    if lo <= 0:
        return F(0)
    if hi >= 1:
        return F(1)
    return sbwalk(lo, hi)


def sbwalk(lo, hi):
    """The fraction of smallest denominator in [lo, hi], 0 < lo <= hi < 1."""
    a, b, c, d = 0, 1, 1, 0  # the Stern-Brocot bounds a/b < x < c/d, by runs of turns
    while True:
        m = F(a + c, b + d)
        if lo <= m <= hi:
            return m
        if m < lo:  # go right as far as stays below lo
            k = max(1, int((lo * b - a) // (c - lo * d)) if c - lo * d > 0 else 1)
            a, b = a + k * c, b + k * d
            while F(a, b) >= lo:
                a, b = a - c, b - d
        else:  # go left
            k = max(1, int((c - hi * d) // (hi * b - a)) if hi * b - a > 0 else 1)
            c, d = c + k * a, d + k * b
            while F(c, d) <= hi:
                c, d = c - a, d - b


def choose(X, way):
    """(the chosen magnitude, whether a whole is carried, the convergent steps)."""
    w = X.numerator // X.denominator
    f = X - w
    if way == "dialogue":
        r, _ = firstwithin(f, F(1, 10000))
        return w + r, False, None
    if way == "convergents":
        r, steps = firstwithin(f, F(1, 10 ** 14))
        return w + r, False, [a for a, _ in steps]
    if way.startswith("maxden"):
        return X.limit_denominator(100 if way == "maxden100" else 10 ** 6), True, None
    if way == "simplest":
        return w + simplest(f, F(1, 100000)), True, None
    n = 16 if way == "den16" else 2
    return w + F((f * n + F(1, 2)).__floor__(), n), True, None


def prefix(f, top):
    """The terms of f whose convergents have a denominator up to top."""
    return [a for a, c in terms(f) if c.denominator <= top] if f else []


def want(lo, hi, way):
    """The reference at both ends, or None where they differ. The ways that walk the
    continued fraction (all but maxden and denominator, whose fraction only grows with
    the number) must also share its terms up to the answer's denominator."""
    got = []
    for end in (lo, hi):
        X = abs(end)
        w = X.numerator // X.denominator
        c = choose(X, way)
        walks = not way.startswith(("maxden", "den"))
        got.append(c + (w, prefix(X - w, c[0].denominator) if walks else None))
    return got[0] if got[0] == got[1] else None


# ---- Running the program -------------------------------------------------------------

def batch(args, lines, stdin_extra=""):
    p = subprocess.run([PROG, "--batch", "--json"] + args, input="\n".join(lines) + "\n",
                       capture_output=True, text=True, timeout=120)
    return p


def parsed(out, err, n):
    """Line k's JSON, or its message: a line that has no answer has a record that says
    "error" in its place, and a message on standard error."""
    messages = {}
    for m in err.splitlines():
        head = m.split(":")[1].strip()  # "line 12"
        messages[int(head.split()[1])] = m
    got = {}
    for text in out.splitlines():
        o = json.loads(text, parse_float=F)
        k = o["line"]
        got[k] = ("refused", messages.get(k, o["error"])) if "error" in o else ("json", o)
    return got


def exactrows():
    texts = [t for t, _ in ROWS]
    for way, args in WAYS.items():
        # 4096 bits decide all that the reference's 1e-380 does, and end the
        # undecided rows sooner than the default limit would
        p = batch(["-x", "--precision", "4096"] + args, texts)
        got = parsed(p.stdout, p.stderr, len(texts))
        for k, (text, ref) in enumerate(ROWS, 1):
            what = f"--exact {' '.join(args)} '{text}'"
            if isinstance(ref, F):
                lo = hi = ref
                x = mpf(ref.numerator) / ref.denominator
            else:
                x = ref()
                lo, hi = frac(x - EPS), frac(x + EPS)
            w = want(lo, hi, way)
            kind, v = got[k]
            if w is None:
                undecided.append(what)
                check(kind == "refused" and "could not be decided" in v, f"{what}: {v}, want undecided")
                continue
            if not check(kind == "json", f"{what}: {v}"):
                continue
            V, carry, steps = w[0], w[1], w[2]
            sign = -1 if lo < 0 else 1
            whole = V.numerator // V.denominator if carry else w[3]
            proper = V - whole
            check((v["integer"], v["numerator"], v["denominator"]) ==
                  (whole, proper.numerator, proper.denominator), f"{what}: {v}, want {V}")
            check(v["sign"] == (sign if V != 0 else 0), f"{what}: sign {v['sign']}")
            check(v["improper_numerator"] == sign * V.numerator, f"{what}: improper {v}")
            X = abs(x)
            part = X - int(mpmath.floor(X))
            if part != 0:
                err = float((mpf(V.numerator) / V.denominator - X) / part * 100)
                check(float(v["error_percent"]) == err, f"{what}: error {v['error_percent']}, want {err}")
            num = F(mpmath.nstr(x, 17, strip_zeros=False, min_fixed=-mpmath.inf,
                                max_fixed=mpmath.inf)) if x != 0 else F(0)
            check(F(v["number"]) == num, f"{what}: number {v['number']}, want {num}")
            if steps is not None:
                seen = [c["term"] for c in v["convergents"] if c["index"] is not None]
                check(seen == steps, f"{what}: terms {seen}, want {steps}")


def doublerows():
    texts = [t for t, _ in ROWS]
    doubles = []
    for _, ref in ROWS:
        x = mpf(ref.numerator) / ref.denominator if isinstance(ref, F) else ref()
        lo, hi = float(x - EPS), float(x + EPS)
        check(lo == hi, f"reference {x}: on a tie between doubles")
        doubles.append(repr(lo))
    for way, args in WAYS.items():
        a = batch(args, texts)
        b = batch(args, doubles)
        # the same answers, each record but for the input it quotes
        unquoted = lambda out: [{k: v for k, v in json.loads(l).items() if k != "input"}
                                for l in out.splitlines()]
        ga, gb = unquoted(a.stdout), unquoted(b.stdout)
        check(a.stderr == "" and a.returncode == 0, f"{' '.join(args)}: {a.stderr}")
        check(ga == gb, f"{' '.join(args)}: expressions and their doubles differ: "
                        f"{[(x, y) for x, y in zip(ga, gb) if x != y][:3]}")
    # The dialogue itself: the expression as the answer to the prompt.
    for (text, _), d in list(zip(ROWS, doubles))[::4]:
        runs = [subprocess.run([PROG], input=f"{t}\n0.001\n", capture_output=True, text=True,
                               timeout=60).stdout for t in (text, d)]
        check(runs[0] == runs[1], f"prompt '{text}': {runs[0]!r}, its double {runs[1]!r}")


exactrows()
doublerows()
if failures:
    print(f"expr_check: {len(failures)} failed")
    sys.exit(1)
print(f"expr_check: {len(ROWS)} expressions, {len(WAYS)} ways, with and without --exact: "
      f"all as the reference ({len(undecided)} on a decision, refused as undecided)")
