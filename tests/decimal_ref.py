#!/usr/bin/env python3
"""The decimal library against Python's exact arithmetic.

Usage: decimal_ref.py DRIVER [COUNT [SEED]]

Makes COUNT random decimal texts (1 to 60 digits, signs, grouping, exponents up to the
limit, repeating periods, white space around), as many again mutated by one edit so that
most are refused, and the hostile texts below; runs them through DRIVER (decimal_driver)
and checks every field of its answer:
  - acceptance against a regular expression of the grammar, with the limits checked apart;
  - the value against fractions.Fraction (the text without commas; a period summed up as
    p / ((10^L - 1) 10^decimals));
  - fewestdecimals and decimaltext against rounding done here with Fraction (round() on a
    Fraction ties to even);
  - reportdecimal against decimaltext here, and below 1e-9 against the decimal module
    rounding to 1, 2, ... significant digits until one lies within a relative 1e-9;
  - jsonnumber against the decimal module dividing to 17 digits, ROUND_HALF_EVEN (each
    operation correctly rounded), written out by Decimal's own fixed-point format, and
    against json.loads;
  - readcount against a regular expression of a grouped or plain count.
Exits 1 after listing the first mismatches.
"""
import decimal
import json
import random
import re
import subprocess
import sys
from fractions import Fraction

if hasattr(sys, "set_int_max_str_digits"):  # the driver writes integers of 20,000 digits
    sys.set_int_max_str_digits(0)

MAXDIGITS = 1000000
MAXEXPONENT = 1000000
MAXPERIOD = 100000
LONGTEXT = 20000  # see check
BLANKS = " \t\n\v\f\r"

# The grammar, written apart from the C++ scanner: a regular expression for the shape, the
# limits tested on its groups.
NUMBER = re.compile(r"""
    (?P<sign>[+-]?)
    (?P<int>[0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)
    (?:(?P<point>\.)(?P<dec>[0-9]*))?
    (?:[eE](?P<exp>[+-]?[0-9]+)|\((?P<period>[0-9]+)\))?
""", re.VERBOSE)
COUNT = re.compile(r"[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+")
JSONNUMBER = re.compile(r"-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?")

HOSTILE = [
    "", " ", "\t\v\f\r", "+", "-", ".", "-.", "e5", ".e5", "5e", "5e+", "5e-", "5.e3",
    "inf", "-inf", "nan", "infinity", "0x1p3", "0x10", "1_000", "1 000", "- 5", "+-5",
    "1,23", "1234,567", "3,5", "1,", ",5", "1,234,", "1,234,56", "1,2345", "0,123",
    "1,234.5", "1,234e3", "0.(3)", "0.1(6)", "2.(142857)", "1.(9)", ".(3)", "5.(3)",
    "0.()", "0.(3", "0.(3)e2", "1(3)", "0.(3)4", "0.(x)", "3.5x", "3.5 x", "3.5.", "1e+00",
    "0e99", "-0", "-0.0", "007", "0", "000", "00,001", "1e1000000", "1e-1000000", "1e1000001",
    "1e-1000001", "1e00000000000000001000000", "1e10001", "1e-10001", "9" * 10001, "9" * MAXDIGITS, "9" * (MAXDIGITS + 1),
    "0." + "9" * (MAXDIGITS - 1), "." + "1" * (MAXDIGITS + 1),
    "0.(" + "7" * MAXPERIOD + ")", "0.(" + "7" * (MAXPERIOD + 1) + ")",
    "0.99999999996", "0.99999999995", "0.00000000005", "0.00000000015", "-0.0000000001",
    "99999999999999999.5", "99999999999999998.5", "0.0000001", "0.00000009999999999999999",
    "1e21", "999999999999999999999", "999999999999999950000", "9.9999999999999995e20",
    "12345678901234567890.5", "1234567890123456789012", "1e-400", "-5e-8", "1e-7",
]


def accepted(text):
    """The grammar's match of text, or None when it refuses it."""
    m = NUMBER.fullmatch(text.strip(BLANKS))
    if not m:
        return None
    intd = m["int"].replace(",", "")
    dec = m["dec"] or ""
    period = m["period"] or ""
    if period and not m["point"]:
        return None
    ndigits = len(intd) + len(dec) + len(period)
    if ndigits == 0 or ndigits > MAXDIGITS or len(period) > MAXPERIOD:
        return None
    if m["exp"] is not None and abs(int(m["exp"])) > MAXEXPONENT:
        return None
    return m


def expected_value(text):
    """The exact value text stands for, or None when the grammar refuses it."""
    m = accepted(text)
    if not m:
        return None
    intd = m["int"].replace(",", "")
    dec = m["dec"] or ""
    period = m["period"] or ""
    v = Fraction(m["sign"] + (intd or "0") + "." + dec + "e" + (m["exp"] or "0"))
    if period:
        p = Fraction(int(period), (10 ** len(period) - 1) * 10 ** len(dec))
        v += -p if m["sign"] == "-" else p
    return v


def expected_count(text):
    t = text.strip(BLANKS)
    if not COUNT.fullmatch(t) or int(t.replace(",", "")) == 0:
        return "-"
    return str(int(t.replace(",", "")))


def fewest(v):
    for nd in range(10):
        if abs(Fraction(round(v * 10 ** nd), 10 ** nd) - v) < Fraction(1, 10 ** 9):
            return nd
    return 10


def decimaltext(v, nd):
    s = str(round(abs(v) * 10 ** nd)).rjust(nd + 1, "0")
    whole, decimals = s[:len(s) - nd], s[len(s) - nd:]
    text = ("-" if v < 0 else "") + f"{int(whole):,}"
    return text + ("." + decimals if nd else "")


def reportdecimal(v):
    text = decimaltext(v, fewest(v))
    if v == 0 or any(c in "123456789" for c in text):
        return text
    for p in range(1, 11):
        ctx = decimal.Context(prec=p, rounding=decimal.ROUND_HALF_EVEN,
                              Emax=10 ** 9, Emin=-10 ** 9)
        q = ctx.divide(decimal.Decimal(abs(v.numerator)), decimal.Decimal(v.denominator))
        if abs(Fraction(q) - abs(v)) * 10 ** 9 < abs(v):
            break
    return ("-" if v < 0 else "") + format(q.normalize(ctx), "f")


def jsonnumber(v):
    if v == 0:
        return "0"
    ctx = decimal.Context(prec=17, rounding=decimal.ROUND_HALF_EVEN,
                          Emax=10 ** 9, Emin=-10 ** 9)
    q = ctx.divide(decimal.Decimal(abs(v.numerator)), decimal.Decimal(v.denominator))
    digits, exp = q.as_tuple().digits, q.as_tuple().exponent
    while digits[-1] == 0:
        digits, exp = digits[:-1], exp + 1
    e = len(digits) - 1 + exp  # 10^e <= the decimal < 10^(e+1)
    sign = "-" if v < 0 else ""
    if -7 <= e <= 20:
        return sign + format(q.normalize(ctx), "f")
    s = "".join(map(str, digits))
    mantissa = s[0] + ("." + s[1:] if len(s) > 1 else "")
    return sign + mantissa + ("e-" if e < 0 else "e+") + str(abs(e))


def randomtext(rng):
    """A text the grammar accepts, built from its parts."""
    alphabet = rng.choice(["0123456789"] * 4 + ["09", "05", "49", "5", "9", "0", "90"])
    n = rng.randint(1, 60)
    digits = "".join(rng.choice(alphabet) for _ in range(n))
    cut = rng.choice([n, rng.randint(0, n)])  # where the point goes; n: none or at the end
    intd, dec = digits[:cut], digits[cut:]
    if intd and rng.random() < 0.3:
        intd = f"{int(intd):,}" if rng.random() < 0.5 else grouped(intd)
    text = rng.choice(["", "", "+", "-"]) + intd
    point = bool(dec) or not intd or rng.random() < 0.2
    if point:
        text += "." + dec
    r = rng.random()
    if point and r < 0.15:
        text += "(" + "".join(rng.choice(alphabet) for _ in range(rng.randint(1, 12))) + ")"
    elif r < 0.55:
        roll = rng.random()
        mag = (rng.randint(0, 30) if roll < 0.7 else rng.randint(0, 400) if roll < 0.98
               else rng.randint(0, 20000))
        text += (rng.choice("eE") + rng.choice(["", "+", "-", "-"])
                 + "0" * rng.choice([0, 0, 0, 1, 3]) + str(mag))
    if rng.random() < 0.1:
        text = rng.choice(" \t\v\f\r") + text + rng.choice(["", " ", "\r", "\t "])
    return text


def grouped(digits):
    """digits grouped from the right, leading zeros kept: "0012345" is "0,012,345"."""
    head = len(digits) % 3 or 3
    return ",".join([digits[:head]] + [digits[i:i + 3] for i in range(head, len(digits), 3)])


def mutated(rng, text):
    """text with one character inserted, deleted or replaced: mostly refused, not all."""
    chars = "0123456789,.eE+-() x_"
    i = rng.randint(0, len(text))
    op = rng.randint(0, 2)
    if op == 0 or not text:
        return text[:i] + rng.choice(chars) + text[i:]
    i = min(i, len(text) - 1)
    if op == 1:
        return text[:i] + text[i + 1:]
    return text[:i] + rng.choice(chars) + text[i + 1:]


def check(text, answer):
    """The mismatches between the driver's answer and the reference, as texts."""
    fields = answer.split(" ")
    m = accepted(text)
    if len(text) > LONGTEXT or (m and m["exp"] and abs(int(m["exp"])) > LONGTEXT):
        # Python turns decimal texts into integers in quadratic time: the longest texts
        # are checked for being read or refused only, their values by decimal_test
        if (fields[0] == "refused") != (m is None):
            return [f"{fields[0][:20]}, want {'refused' if m is None else 'read'}"]
        return []
    want = expected_value(text)
    faults = []
    if fields[-1] != expected_count(text):
        faults.append(f"readcount {fields[-1]}, want {expected_count(text)}")
    if want is None:
        if fields[0] != "refused":
            faults.append("accepted, want refused")
        return faults
    if fields[0] == "refused":
        return faults + [f"refused, want {want}"]
    got = Fraction(int(fields[0]), int(fields[1]))
    if got != want or int(fields[1]) != want.denominator:
        return faults + [f"value {fields[0]}/{fields[1]}, want {want}"]
    if int(fields[2]) != fewest(want):
        faults.append(f"fewestdecimals {fields[2]}, want {fewest(want)}")
    if fields[3] != jsonnumber(want):
        faults.append(f"jsonnumber {fields[3]}, want {jsonnumber(want)}")
    if not JSONNUMBER.fullmatch(fields[3]):
        faults.append(f"jsonnumber {fields[3]} is no JSON number")
    json.loads(fields[3])
    for nd in range(11):
        if fields[4 + nd] != decimaltext(want, nd):
            faults.append(f"decimaltext({nd}) {fields[4 + nd]}, want {decimaltext(want, nd)}")
    if fields[15] != reportdecimal(want):
        faults.append(f"reportdecimal {fields[15]}, want {reportdecimal(want)}")
    return faults


def main():
    driver = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 20261222)
    texts = [randomtext(rng) for _ in range(count)]
    texts += [mutated(rng, t) for t in texts]
    texts += HOSTILE
    texts = [t for t in texts if "\n" not in t]  # the driver reads one text a line
    run = subprocess.run([driver], input="\n".join(texts) + "\n", capture_output=True,
                         text=True, check=True)
    answers = run.stdout.split("\n")[:-1]
    if len(answers) != len(texts):
        print(f"{len(answers)} answers to {len(texts)} texts")
        return 1
    failed = 0
    accepted = 0
    for text, answer in zip(texts, answers):
        faults = check(text, answer)
        accepted += not answer.startswith("refused")
        if faults:
            failed += 1
            if failed <= 20:
                print(f"{text[:80]!r}: " + "; ".join(f[:200] for f in faults))
    print(f"{len(texts)} texts, {accepted} accepted, {failed} with a mismatch")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
