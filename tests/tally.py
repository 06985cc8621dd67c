"""What the reference tests through the program share: a tally of their checks, each
failure printed as it comes, one --batch --json run, and the rounding of a rational to a
binary significand, as a double or an extended double holds it."""
import json
import math
import subprocess
import sys
from fractions import Fraction

failures = []
checks = 0


def check(ok, what):
    """Whether ok, counted; a failure is kept and printed with what it was."""
    global checks
    checks += 1
    if not ok:
        failures.append(what)
        print("FAIL", what)
    return ok


def batchrun(prog, args, lines):
    """One run of prog --batch --json args over lines: its status, its objects and its
    lines on standard error."""
    got = subprocess.run([prog, "--batch", "--json"] + args, capture_output=True, timeout=120,
                         input=("\n".join(lines) + "\n").encode())
    objs = [json.loads(l) for l in got.stdout.decode().splitlines()]
    return got.returncode, objs, got.stderr.decode().splitlines()


def round_bits(q, bits):
    """q > 0 rounded to a binary significand of bits bits, ties to even."""
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while Fraction(2) ** e > q:
        e -= 1
    while Fraction(2) ** (e + 1) <= q:
        e += 1
    scale = Fraction(2) ** (bits - 1 - e)
    m = q * scale
    n = math.floor(m)
    rest = m - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2):
        n += 1
    return n / scale


def end(name):
    """The tally on one line, and the exit status that says whether all passed."""
    print(f"{name}: {checks - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)
