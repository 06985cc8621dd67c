#!/usr/bin/env python3
"""A number in each of the forms people write, wherever it is read, through the built program.

  forms_check.py PROG

Fractions (355/113, 1.5/2, 3 / 8), mixed numbers (3 1/7, 7-15/16, -2 3/4), grouped digits,
under --exact exponents and periods, and with --inches lengths. Each row of the table is
run as the argument, as the answer to the number prompt on a pipe and as a --batch line,
and the three reports must be the same; the random rows go through --batch alone. The
JSON is checked against Python's fractions module (the value read, the fraction each way
of choosing gives, its sign, the error, a length's difference) and the text report against
the JSON. The dialogue's own arithmetic on doubles is not redone here: a fraction read
without --exact must give, byte for byte, what the shortest decimal of its double gives.
"""
import json
import math
import os
import random
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from fractions import Fraction as F
from typing import NamedTuple

from tally import check, failures

PROG = sys.argv[1]


# A refused text's want: the reason its line names (any, for trailing text or a unit).
ZERO = "a denominator of 0"
BAD = ""
AFTER = "text after the number"


class Front(NamedTuple):
    """A number with text after it: the dialogue's prompt reads the number at the front,
    every run that asks nothing refuses the text."""
    value: F

# A unit's length in inches, exactly (1 in = 25.4 mm); the difference is in the unit.
PER = {"mm": F(5, 127), "cm": F(50, 127), "m": F(5000, 127), "in": F(1), "ft": F(12)}


class Length(NamedTuple):
    amount: F   # in unit; for feet and inches together, the inches
    unit: str


class Row(NamedTuple):
    text: str
    want: object         # its exact value: an F, a Length with --inches; or ZERO or BAD
    exact: bool = False
    how: tuple = ()      # the option that chooses the fraction; () is the dialogue's way
    pct: str = "0.01"    # the accuracy, for the ways that take one
    inches: bool = False

    def takes_accuracy(self):
        return self.how in [(), SIMPLEST]

    def options(self):
        return ["--exact"] * self.exact + ["--inches"] * self.inches + list(self.how)

    def key(self):
        return self.exact, self.how, self.pct if self.takes_accuracy() else None, self.inches


def X(text, want, **kw):
    return Row(text, want, exact=True, **kw)


def L(text, amount, unit="in", **kw):
    return Row(text, Length(F(amount), unit), inches=True, **kw)


MD8 = ("--max-denominator", "8")
D2, D3, D8, D16 = (("--denominator", str(n)) for n in (2, 3, 8, 16))
SIMPLEST = ("--simplest",)

rows = [
    # the dialogue's doubles: a fraction or mixed number is the double nearest its value
    Row("355/113", F(355, 113)), Row("3 1/7", F(22, 7), pct="1"),
    Row("7-15/16", F(127, 16), pct="0"), Row("-7-15/16", F(-127, 16), pct="0"),
    Row("-2 3/4", F(-11, 4), pct="1"), Row("-0 3/4", F(-3, 4), pct="1"),
    Row("5 7/3", F(22, 3), pct="1"), Row("5-7/3", F(22, 3), pct="1"),
    Row("1.1/3", F(11, 30)), Row("1.5/2", F(3, 4)), Row(".5/2", F(1, 4)), Row("5./2", F(5, 2)),
    Row("0.3/0.1", F(3)), Row("0.7/0.1", F(7)), Row("0.1/3", F(1, 30)),
    Row("1,234 1/2", F(2469, 2)), Row("1,234/1,000", F(1234, 1000)), Row("1/1,000", F(1, 1000)),
    Row("3 / 8", F(3, 8)), Row("3\t/\t8", F(3, 8)), Row("3 /8", F(3, 8)), Row("3/ 8", F(3, 8)),
    Row("3 1 / 2", F(7, 2)), Row("+3 1/2", F(7, 2)), Row("  3 1/2  ", F(7, 2)),
    Row("0/5", F(0)), Row("-0/5", F(0)),
    # text after a complete number: the prompt reads the number, a run that asks nothing
    # refuses the text; an operator after it makes an expression
    Row("3 1", Front(F(3))), Row("3/", Front(F(3))), Row("42 apples", Front(F(42))),
    Row("3  1/2", Front(F(3))), Row("7/2 x", Front(F(7, 2))), Row("2pi", Front(F(2))),
    Row("3/4,", Front(F(3, 4))), Row("1+2,", Front(F(3))), Row("7-15/16,", Front(F(127, 16))),
    Row("3/4e", Front(F(3, 4))), Row("29,97", Front(F(29))), Row("3.5x", Front(F(7, 2))),
    Row("0.5-1/2", F(0)), Row("2.5 1/2", Front(F(5, 2))),
    Row("3 - 1/2", F(5, 2)), Row("3 -1/2", F(5, 2)), Row("1/2/3", F(1, 6)),
    Row("2 1/2*2", F(5)),
    # where dividing the doubles, or adding them, would round twice and miss
    Row("2858383617072598922296/423948499", F(2858383617072598922296, 423948499)),
    Row("6900918676385737314347/625773863", F(6900918676385737314347, 625773863)),
    Row("4503599627370497 49999999999999999999/100000000000000000000",
        4503599627370497 + F(49999999999999999999, 10 ** 20)),
    Row("9007199254740993/1", F(9007199254740993)),
    Row("9007199254740992 1/2", F(18014398509481985, 2)),
    Row("1 1/9007199254740992", 1 + F(1, 2 ** 53)),
    Row("1 3/18014398509481984", 1 + F(3, 2 ** 54)),
    Row("100000000000000000001/100000000000000000000", F(10 ** 20 + 1, 10 ** 20)),
    # the choosers keep the sign, and choose for the magnitude
    Row("-2.75", F(-11, 4), how=MD8), Row("-2 3/4", F(-11, 4), how=MD8),
    Row("-0 3/4", F(-3, 4), how=MD8), Row("-2.999", F(-2999, 1000), how=MD8),
    Row("-1/10", F(-1, 10), how=D2), Row("-1 1/6", F(-7, 6), how=D3),
    Row("-3 1/7", F(-22, 7), how=SIMPLEST, pct="0.5"),
    Row("-22/7", F(-22, 7), how=("--max-denominator", "100")),
    # --exact: the exact rational, shown as written, its sign kept in every way
    X("7-15/16", F(127, 16), pct="0"), X("-2 3/4", F(-11, 4), pct="1"),
    X("-0 3/4", F(-3, 4), pct="1"), X("-7-15/16", F(-127, 16)),
    X("5 7/3", F(22, 3)), X("5-7/3", F(22, 3)), X("1.1/3", F(11, 30)), X("1e3/7", F(1000, 7)),
    X("0.(3)/2", F(1, 6)), X("1/0.(3)", F(3)), X("0.(3)/0.(6)", F(1, 2)),
    X("1e-3/1e-3", F(1)), X("1/1e3", F(1, 1000)),
    X("3 0.(3)/2", 3 + F(1, 6)), X("3 1e1/2", F(8)), X("1 1/2e1", F(21, 20)),
    X("1,234 1/2", F(2469, 2)), X("1,234/1,000", F(1234, 1000)),
    X("3 / 8", F(3, 8)), X("3\t/\t8", F(3, 8)), X("3 1 / 2", F(7, 2)),
    X("  3 1/2  ", F(7, 2)), X("+3 1/2", F(7, 2)), X("0/5", F(0)), X("-0/5", F(0)),
    X("123456789012345678901234567890 1/3", 123456789012345678901234567890 + F(1, 3), pct="0"),
    X("-1/123456789012345678901234567891", F(-1, 123456789012345678901234567891), pct="0"),
    X("1e-30/7", F(1, 7 * 10 ** 30), pct="0"),
    X("-2 3/4", F(-11, 4), how=MD8), X("-2 99/100", F(-299, 100), how=MD8),
    X("-2 99/100", F(-299, 100), pct="5"), X("-2 99/100", F(-299, 100), how=SIMPLEST, pct="5"),
    X("-1/10", F(-1, 10), how=D2), X("-1 1/6", F(-7, 6), how=D3),
    X("-355/113", F(-355, 113), how=("--max-denominator", str(10 ** 30))),
    # --exact takes the whole text or nothing; an expression of rationals is its rational
    X("3 1", BAD), X("3/", BAD), X("42 apples", BAD), X("3  1/2", BAD), X("2pi", BAD),
    X("7/2 x", BAD), X("1/2 3/4", BAD), X("1,23/4", BAD), X("3 1/2 in", BAD, how=MD8),
    X("0.5-1/2", F(0), pct="0"), X("2.5 1/2", BAD), X("3/4,", BAD), X("3/4e", BAD),
    X("3 - 1/2", F(5, 2)), X("3 -1/2", F(5, 2)), X("1/-2", F(-1, 2)), X("+-1/2", F(-1, 2)),
    X("1/2/3", F(1, 6)), X("- 1/2", F(-1, 2)), X("7 - 15/16", F(97, 16)),
    # a denominator of 0 is never a number
    Row("1/0", ZERO), Row("3 1/0", ZERO), Row("-1/0", ZERO), Row("0/0", ZERO),
    Row("1/0.0", ZERO), Row("7-1/0", ZERO), Row("3 / 0", ZERO), Row("1/0", ZERO, how=MD8),
    Row("-3 1/0", ZERO, how=D16),
    X("1/0", ZERO), X("3 1/0", ZERO), X("0/0", ZERO), X("1/0e5", ZERO), X("1/0.(0)", ZERO),
    X("7-1/0", ZERO), X("1/0", ZERO, how=SIMPLEST),
    # lengths: read exactly with or without --exact, the fraction in inches
    L("7.9375mm", "7.9375", "mm", how=D16), L("10mm", 10, "mm", how=D16),
    L("1 ft", 1, "ft", how=D8), L("5' 7 3/8\"", F(539, 8), how=D8),
    L("10 mm", 10, "mm"), L("-10mm", -10, "mm"), L("-10mm", -10, "mm", how=D16),
    L("2.54cm", "2.54", "cm"), L("1 m", 1, "m"),
    L("0.1 mm", "0.1", "mm", how=("--max-denominator", "2147483647")),
    L("1.7 m", "1.7", "m", how=D16), L("3 1/2in", F(7, 2)), L("3 1/2\"", F(7, 2)),
    L("3 1/2 \"", F(7, 2)), L("2'", 2, "ft"), L("1 1/2 ft", F(3, 2), "ft"),
    L("5ft 7in", 67), L("5'7\"", 67), L("5' 7", 67), L("1 ft 1/2", F(25, 2)),
    L("-5' 7 3/8\"", F(-539, 8), how=D8), L("10", 10), L("1/3", F(1, 3)),
    L("1e1 mm", 10, "mm"),
    Row("10 mi", BAD, inches=True), Row("10 inches", BAD, inches=True),
    Row("3mmx", BAD, inches=True), Row("5' 7 mm", BAD, inches=True),
    Row("0.(3) in", BAD, inches=True), Row("1 ft 1 ft", BAD, inches=True),
    Row("1/0 mm", ZERO, inches=True), Row("3 1/0\"", ZERO, inches=True),
    Row("1 ft 1/0", ZERO, inches=True), Row("5' 7 1/0\"", ZERO, exact=True, inches=True),
    L("-5' 7 3/8\"", F(-539, 8), exact=True, how=D8), L("-10mm", -10, "mm", exact=True, pct="1"),
    L("0.(3) in", F(1, 3), exact=True, how=D16), L("1/3 m", F(1, 3), "m", exact=True, pct="0"),
    L("7.9375mm", "7.9375", "mm", exact=True, how=D16),
    Row("10 mi", BAD, exact=True, inches=True), Row("1/0 cm", ZERO, exact=True, inches=True),
]
hand = list(rows)


# Random rows: fractions and mixed numbers of small and large parts, with signs, white
# space around the slash, grouped digits, decimals, and under --exact exponents and periods.
def part(rng, exact):
    """An unsigned numerator or denominator: its text and its exact value."""
    n = rng.randint(0, 20) if rng.random() < 0.5 else rng.randint(1, 10 ** rng.randint(3, 30))
    text, k = str(n), rng.random()
    if k < 0.15 and n >= 1000:
        return f"{n:,}", F(n)
    if k < 0.35:
        at = rng.randint(0, len(text))
        return text[:at] + "." + text[at:], F(n, 10 ** (len(text) - at))
    if exact and k < 0.45:
        e = rng.randint(-6, 6)
        return f"{text}e{e}", n * F(10) ** e
    if exact and k < 0.55:
        p = rng.randint(0, 999)
        return f"{text}.({p})", n + F(p, 10 ** len(str(p)) - 1)
    return text, F(n)


def form(rng, exact):
    """A random fraction or mixed number: its text and its exact value."""
    while True:
        ntext, n = part(rng, exact)
        dtext, d = part(rng, exact)
        if d == 0:
            continue
        slash = rng.choice(["", "", "", " ", "\t"]) + "/" + rng.choice(["", "", "", " ", "  "])
        text, v = ntext + slash + dtext, n / d
        if rng.random() < 0.5:
            w = rng.randint(0, 100) if rng.random() < 0.5 else rng.randint(0, 10 ** rng.randint(3, 15))
            text, v = (f"{w:,}" if rng.random() < 0.2 else str(w)) + rng.choice(" -") + text, w + v
        sign = rng.choice(["", "", "-", "-", "+"])
        if exact or abs(v) < 2 ** 62:  # a double's whole part must be below 2^63
            return sign + text, -v if sign == "-" else v


def ways(exact):
    out = [((), p) for p in (["5", "0.01", "0"] if exact else ["1", "0.01", "0.0001"])]
    bounds = [1, 8, 1000, 2 ** 31 - 1] + [10 ** 30] * exact
    out += [(("--max-denominator", str(n)), "") for n in bounds]
    out += [(("--denominator", str(n)), "") for n in [2, 16, 1000, 2 ** 31 - 1]]
    return out + [(SIMPLEST, p) for p in ["1", "0.1"]]


rng = random.Random(4417)
for _ in range(360):
    exact = rng.random() < 0.5
    how, pct = rng.choice(ways(exact))
    rows.append(Row(*form(rng, exact), exact, how, pct or "0.01"))

units = {"mm": "mm", " mm": "mm", "cm": "cm", " m": "m", "in": "in", "\"": "in", " ft": "ft",
         "'": "ft", "": "in"}
for _ in range(80):
    exact = rng.random() < 0.5
    how, pct = rng.choice(ways(exact))
    if rng.random() < 0.6:
        text, v = form(rng, exact)
    else:
        text = f"{rng.choice(['', '-'])}{rng.randint(0, 10 ** 6)}.{rng.randint(0, 999):03d}"
        v = F(text)
    if abs(v) >= 2 ** 40:
        continue
    u = rng.choice(list(units))
    if u == "'" and v >= 0 and rng.random() < 0.5:  # feet and inches
        inch = rng.randint(0, 11) + F(rng.randint(0, 15), 16)
        text, length = f"{text}' {inch.numerator}/{inch.denominator}\"", Length(v * 12 + inch, "in")
    else:
        text, length = text + u, Length(v, units[u])
    rows.append(Row(text, length, exact, how, pct or "0.01", inches=True))


# The reference.
def signed(row):
    """The exact value, in inches with --inches."""
    return row.want.amount * PER[row.want.unit] if row.inches else row.want


def held(row):
    """The number as the run holds it, and the length its difference is taken from."""
    v = signed(row)
    x = v if row.exact else F(float(v))   # float(F) is the double nearest, rounded once
    return x, v


def doubles_own(row):
    return row.how == () and not row.exact


def chosen_on(row):
    """What the fraction is chosen on: the number as the run holds it, but a length's exact
    value, as its difference is."""
    x, length = held(row)
    return length if row.inches else x


def first_within(f, t, cap=None):
    """The first convergent of f's expansion 1/(a0 + ...) within t of f, relatively; with
    cap, the last whose denominator is at most cap where that one's is past it."""
    if f == 0:
        return f
    x, p0, q0, p1, q1 = 1 / f, 1, 0, 0, 1
    while True:
        a = math.floor(x)
        if cap and a * q1 + q0 > cap:
            return F(p1, q1)
        p0, q0, p1, q1 = p1, q1, a * p1 + p0, a * q1 + q0
        if abs(F(p1, q1) - f) <= t * f or x == a:
            return F(p1, q1)
        x = 1 / (x - a)


def fewest(lo, hi):
    """The fraction of smallest denominator in [lo, hi], 0 <= lo <= hi (Stern-Brocot)."""
    w = math.floor(lo)
    if w == lo or w + 1 <= hi:
        return F(math.ceil(lo))
    return w + 1 / fewest(1 / (hi - w), 1 / (lo - w))


def simplest(f, t, exact):
    """The nearest of the fractions of smallest denominator within t of f, relatively; on a
    double, where that denominator is past 32 bits, the nearest that has 32 bits."""
    lo, hi = f - t * f, f + t * f
    q = fewest(lo, hi).denominator
    if q > 2 ** 31 - 1 and not exact:
        return f.limit_denominator(2 ** 31 - 1)
    ks = range(math.ceil(lo * q), math.floor(hi * q) + 1)
    return min((F(k, q) for k in ks), key=lambda c: (abs(c - f), -c))


def chosen(row, x):
    """(sign, integer, numerator, denominator) as the report has them, and the error in
    percent, for every way but the dialogue's own on doubles."""
    whole, f = divmod(abs(x), 1)
    if row.how == ():  # on doubles, the accuracy is accuracy * 0.01, a double too
        r = (first_within(f, F(row.pct) / 100) if row.exact else
             first_within(f, F(float(row.pct) * 0.01), 2 ** 31 - 1))
    elif row.how[0] == "--max-denominator":
        r = f.limit_denominator(int(row.how[1]))
    elif row.how[0] == "--denominator":
        n = int(row.how[1])
        r = F(math.floor(f * n + F(1, 2)), n)
    else:  # on doubles the accuracy is accuracy * 0.01, a double too
        r = simplest(f, F(row.pct) / 100 if row.exact else F(float(row.pct) * 0.01), row.exact)
    error = 100 * (r - f) / f if f else F(0)
    if r == 1 and row.how:  # a chooser carries a whole; the dialogue's expansion keeps 1/1
        whole, r = whole + 1, F(0)
    sign = 0 if whole == 0 and r == 0 else (-1 if x < 0 else 1)
    return (sign, whole, r.numerator, r.denominator), error


def digits17(v):
    """v to 17 significant digits, a tie to even: a JSON number of --exact."""
    if v == 0:
        return v
    a = abs(v)
    e = math.floor(math.log10(a.numerator) - math.log10(a.denominator))
    e += (F(10) ** (e + 1) <= a) - (F(10) ** e > a)
    scale = F(10) ** (e - 16)
    return (1 if v > 0 else -1) * round(a / scale) * scale


def same(got, v, exact):
    """A JSON number against the exact v: its 17 digits, or on doubles the double nearest."""
    return F(got) == digits17(v) if exact else float(got) == float(v)


# Running the program.
def run(args, feed=""):
    return subprocess.run([PROG] + args, input=feed.encode(), capture_output=True, timeout=60)


def batch(rows, js):
    r = rows[0]
    return run(["--batch"] + ["--json"] * js + ["-a", r.pct] * r.takes_accuracy() + r.options(),
               "".join(r.text + "\n" for r in rows))


NAMED = re.compile(r"^ratapprox: line (\d+): '.*': (.*)$", re.M)
MIXED = re.compile(r"^(-?)(\d+) & (\d+)/(\d+) = (-?\d+)/(\d+) = (\S+)( in)?$")


def near(text, v):
    return abs(F(text.replace(",", "")) - v) <= F(1, 10 ** 9) + abs(v) * F(1, 10 ** 15)


def check_json(where, row, o):
    x, length = held(row)
    improper = (o["sign"] or 1) * (o["integer"] * o["denominator"] + o["numerator"])
    value = F(improper, o["denominator"])
    check(same(o["number"], x, row.exact), f"{where}: number {o['number']}, want {float(x)!r}")
    check(o["improper_numerator"] == improper and same(o["value"], value, row.exact),
          f"{where}: improper {o['improper_numerator']}, value {o['value']} for {o}")
    if not doubles_own(row) or row.inches:
        frac, error = chosen(row, chosen_on(row))
        got = (o["sign"], o["integer"], o["numerator"], o["denominator"])
        check(got == frac and float(o["error_percent"]) == float(error),
              f"{where}: {got}, error {o['error_percent']}, want {frac}, {float(error)}")
    if row.inches:
        diff = (value - length) / PER[row.want.unit]
        check(o["unit"] == row.want.unit and same(o["difference"], diff, row.exact),
              f"{where}: difference {o['difference']} {o['unit']}, want {float(diff)} {row.want.unit}")


def check_text(where, row, o, block):
    """The text report against the line's JSON, and the number as written."""
    lines = block.split("\n")
    if not check(len(lines) == 5 + row.inches and lines[0] == "" and lines[-1] == "" and
                 lines[3].startswith("Approximation Error = ") and lines[3].endswith(" %"),
                 f"{where}: the report {block!r}"):
        return
    number, written = lines[1][len("Number = "):], row.text.strip(" \t")
    if row.inches and row.want.unit == "in":
        check(number == written, f"{where}: {lines[1]!r}, want the length as written")
    elif row.inches:
        check(number.startswith(written + " = ") and number.endswith(" in") and
              near(number[len(written) + 3:-3], held(row)[0]), f"{where}: {lines[1]!r}")
    elif "/" in row.text:
        check(number == written, f"{where}: {lines[1]!r}, want the text as written")
    m = MIXED.match(lines[2])
    check(m and (m[1] == "-") == (o["sign"] < 0) and bool(m[8]) == row.inches and
          [int(m[k]) for k in range(2, 7)] == [o["integer"], o["numerator"], o["denominator"],
                                              o["improper_numerator"], o["denominator"]] and
          near(m[7], F(o["improper_numerator"], o["denominator"])),
          f"{where}: {lines[2]!r}, but JSON {o}")
    if row.inches:
        d = re.fullmatch(r"Difference = (\S+) (\S+)", lines[4])
        check(d and d[2] == o["unit"] and near(d[1], F(o["difference"])),
              f"{where}: {lines[4]!r}, but JSON {o}")


def reports(out):
    """The text reports of a run, each from the empty line before its Number line (which
    the first report of a run that asks nothing goes without)."""
    if out.startswith("Number = "):
        out = "\n" + out
    return re.split(r"(?=\nNumber = )", out)[1:]


def group_check(group):
    """One way of reading through --batch, JSON and text: the refused lines named and
    skipped, each report checked, and on doubles the same as the doubles' own texts give.
    The text reports by row."""
    refused = {i: AFTER if isinstance(r.want, Front) else r.want
               for i, r in enumerate(group, 1) if isinstance(r.want, (str, Front))}
    good = [r for r in group if not isinstance(r.want, (str, Front))]
    opts = " ".join(group[0].options())
    js, tx = batch(group, True), batch(group, False)
    records = [json.loads(line, parse_float=F) for line in js.stdout.decode().splitlines()]
    objs = [o for o in records if "error" not in o]
    errors = {o["line"]: o["error"] for o in records if "error" in o}
    check(errors.keys() == refused.keys() and all(w in errors[n] for n, w in refused.items()),
          f"batch {opts}: error records {errors}, want {refused}")
    blocks = reports(tx.stdout.decode())
    for got, items in ((js, objs), (tx, blocks)):
        named = {int(n): why for n, why in NAMED.findall(got.stderr.decode())}
        check(got.returncode == bool(refused) and named.keys() == refused.keys() and
              all(want in named[n] for n, want in refused.items()) and len(items) == len(good),
              f"batch {opts}: status {got.returncode}, {len(items)} answers for {len(good)}, "
              f"named {named}, want {refused}")
    if len(objs) != len(good) or len(blocks) != len(good):
        return {}
    for r, o, block in zip(good, objs, blocks):
        where = f"batch {r.text!r} {opts}"
        check_json(where, r, o)
        if r.exact or r.inches:
            check_text(where, r, o, block)
    if not group[0].exact:
        twins = [r._replace(text=repr(float(signed(r))), inches=False) for r in good]
        tj = batch(twins, True).stdout.decode().splitlines()
        tt = reports(batch(twins, False).stdout.decode())
        for r, t, o, block, line, tblock in zip(good, twins, objs, blocks, tj, tt):
            theirs = json.loads(line, parse_float=F)
            theirs = {k: v for k, v in theirs.items() if k not in ("line", "input")}
            mine = {k: v for k, v in o.items() if k not in ("unit", "difference", "line", "input")}
            if r.inches:  # a length is chosen on its exact value, the double's twin on its own
                mine, theirs = mine["number"], theirs["number"]
            check(mine == theirs and (r.inches or block == tblock),
                  f"batch {r.text!r} {opts}: {o} {block!r}, but its double {t.text} gives "
                  f"{theirs} {tblock!r}")
    return dict(zip(good, blocks))


PROMPT = "Number to approximate [3.14159] ? "
ACCURACY = "Desired approximation accuracy ["
AGAIN = "2"  # the answer after a refused one; a whole number, the same in every way


def alone(row):
    """The row as the argument of a run that asks nothing and at the prompt: for a refused
    text, a message and status 1, and at the prompt the tone and the prompt again; for text
    after a number, the message, and at the prompt the number at the front. Else the two
    reports, and what the prompt's report must be: the argument's, but for the magnitude
    where the dialogue's own way takes it."""
    name = f"{row.text!r} {' '.join(row.options())}"
    pct = [row.pct] if row.takes_accuracy() else []

    def argument(text):
        return run(["-a"] * bool(pct) + pct + row.options() + ["--"] * text.startswith("-") + [text])

    arg = argument(row.text)
    err = arg.stderr.decode()
    refused = isinstance(row.want, str)
    front = isinstance(row.want, Front)
    answers = [row.text] + [AGAIN] * refused + pct
    ask = run(row.options(), "".join(a + "\n" for a in answers))
    out = ask.stdout.decode()
    check(ask.returncode == 0 and out.count(PROMPT) == 1 + refused and
          out.count(ACCURACY) == len(pct), f"prompt {name}: status {ask.returncode}, {out!r}")
    if refused or front:
        want = AFTER if front else row.want
        check(arg.returncode == 1 and not arg.stdout and err.count("\n") == 1 and want in err,
              f"argument {name}: status {arg.returncode}, out {arg.stdout[:80]!r}, err {err!r}")
    if refused:
        check(f"\n{AGAIN} & 0/1 = {AGAIN}/1 = {AGAIN}" in out, f"prompt {name}, then {AGAIN}: {out!r}")
        return None
    check(front or (arg.returncode == 0 and ("within" in err or not err)),
          f"argument {name}: status {arg.returncode}, err {err!r}")
    value = row.want.value if front else signed(row)
    mine = reports(arg.stdout.decode())
    if front or (doubles_own(row) and value < 0):
        text = f"{value.numerator}/{value.denominator}" if front else row.text[1:]
        mine_at_prompt = reports(argument(text).stdout.decode())
        if row.inches:  # a length's line shows it as written, its sign too
            mine_at_prompt = [b.replace("Number = " + text, "Number = " + row.text, 1)
                              for b in mine_at_prompt]
    else:
        mine_at_prompt = mine
    return (None if front else mine), reports(out), mine_at_prompt


groups = {}
for r in rows:
    groups.setdefault(r.key(), []).append(r)

with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
    singles = pool.map(alone, hand)
    batched = {}
    for blocks in pool.map(group_check, groups.values()):
        batched.update(blocks)
    # the argument and the prompt give the batch's report
    for r, got in zip(hand, singles):
        if got:
            want = [batched.get(r)]
            check((got[0] is None or got[0] == want) and got[1] == got[2],
                  f"{r.text!r} {r.options()}: argument {got[0]!r}, prompt {got[1]!r}, "
                  f"batch {want!r}, at the prompt {got[2]!r}")

# The examples of the README and the manual page, as written there.
for args, feed, status, holds in [
    (["-a", "0.01", "355/113"], "", 0, "\n3 & 16/113 = 355/113 = 3.14159292\n"
                                       "Approximation Error = -1.56819e-13 %\n"),
    (["-x", "-a", "0", "7-15/16"], "", 0, "\n7 & 15/16 = 127/16 = 7.9375\n"),
    (["-x", "-a", "0", "355/113"], "", 0, "Number = 355/113\n"),
    (["--batch", "--json"], "3 1/2\n", 0, '"integer":3,"integer_text":"3","numerator":1'),
    (["--max-denominator", "8", "--", "-2.75"], "", 0, "\n-2 & 3/4 = -11/4 = -2.75\n"),
    (["--max-denominator", "8", "--", "-0.75"], "", 0, "\n-0 & 3/4 = -3/4 = -0.75\n"),
    (["-x", "-a", "1", "--", "-0.75"], "", 0, "\n-0 & 3/4 = -3/4 = -0.75\n"),
    (["--inches", "--denominator", "16", "10mm"], "", 0,
     "Number = 10mm = 0.393700787 in\n0 & 3/8 = 3/8 = 0.375 in\n"
     "Approximation Error = -4.75 %\nDifference = -0.475 mm\n"),
    (["--inches", "--denominator", "8", "1 ft"], "", 0, "\n12 & 0/1 = 12/1 = 12 in\n"),
    (["1/0"], "", 2, ""),
]:
    got = run(args, feed)
    out, err = got.stdout.decode(), got.stderr.decode()
    check(got.returncode == status and holds in out and
          (not err if status == 0 else not out and err.count("\n") == 1),
          f"ratapprox {' '.join(args)} < {feed!r}: status {got.returncode}, out {out!r}, err {err!r}")

if failures:
    print(f"forms_check: {len(failures)} failed")
    sys.exit(1)
print("forms_check: all passed")
