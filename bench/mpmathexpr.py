#!/usr/bin/env python3
"""mpmathexpr.py EXPR N: mpmath's own value of EXPR ("pi", "sqrt(2)", "exp(1)+log2(3)")
to N digits and its continued fraction, up to the first convergent within a relative
1e-N % of its fractional part (as ratapprox -x -a 1e-N EXPR chooses it), timed in the
process: the interpreter's start and mpmath's import are left out. Prints the seconds,
the convergent's denominator digits and the number of terms."""
import sys
import time

sys.set_int_max_str_digits(0)

try:
    import mpmath
except ImportError:
    print("unavailable")
    sys.exit(0)

values = {
    "pi": lambda: +mpmath.pi,
    "sqrt(2)": lambda: mpmath.sqrt(2),
    "exp(1)+log2(3)": lambda: mpmath.exp(1) + mpmath.log(3, 2),
}
expr = sys.argv[1] if len(sys.argv) > 1 else "pi"
digits = int(sys.argv[2]) if len(sys.argv) > 2 else 10000

t0 = time.perf_counter()
mpmath.mp.dps = digits + 50
x = values[expr]()
sign, man, exp, _ = x._mpf_
n, d = man, 1 << -exp  # x = n / d, as mpmath holds it
w = n // d
n -= w * d  # the fractional part n / d
# |p/q - f| <= t f with t = 10^-(N+2): |p d - q n| * 10^(N+2) <= n q, as ratapprox tests
# it, decided by the sizes where they tell
td = 10 ** (digits + 2)
tdbits = td.bit_length()
num, den = n, d
p0, q0, p1, q1 = 1, 0, 0, 1
k = 0
while True:
    a, rem = divmod(den, num)
    p, q = a * p1 + p0, a * q1 + q0
    k += 1
    left, right = rem.bit_length() + tdbits, n.bit_length() + q.bit_length()
    if left <= right - 2 or (left - 2 < right and rem * td <= n * q):
        break
    p0, q0, p1, q1 = p1, q1, p, q
    den, num = num, rem
secs = time.perf_counter() - t0
print(f"{secs:.6f} {len(str(q))} {k}")
