"""The batch's --max-denominator 1000 in Python with gmpy2, for make bench to time beside
the program: each line of standard input read exactly (gmpy2.mpq takes a decimal text as
the rational it is), its nearest fraction with a denominator of at most 1000 found as
Fraction.limit_denominator finds it, ties to the smaller denominator, in gmpy2's
integers, and printed as numerator/denominator, one a line.

    /usr/bin/python3 bench/gmpy2_maxden.py < numbers.txt

Prints "unavailable" and exits 0 where gmpy2 is not installed."""
import sys

try:
    import gmpy2
except ImportError:
    print("unavailable")
    sys.exit(0)

BOUND = gmpy2.mpz(1000)


def limited(x):
    """x's nearest fraction with a denominator of at most BOUND, as (num, den)."""
    n, d = x.numerator, x.denominator
    if d <= BOUND:
        return n, d
    p0, q0, p1, q1 = gmpy2.mpz(0), gmpy2.mpz(1), gmpy2.mpz(1), gmpy2.mpz(0)
    while True:
        a = n // d
        q2 = q0 + a * q1
        if q2 > BOUND:
            break
        p0, q0, p1, q1 = p1, q1, p0 + a * p1, q2
        n, d = d, n - a * d
    k = (BOUND - q0) // q1
    # p1/q1 and the semiconvergent (p0 + k p1)/(q0 + k q1) lie 1/(q1 (q0 + k q1)) apart,
    # and p1/q1 lies d/(q1 x.denominator) from x: the convergent on a tie
    if 2 * d * (q0 + k * q1) <= x.denominator:
        return p1, q1
    return p0 + k * p1, q0 + k * q1


def main():
    out = []
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        p, q = limited(gmpy2.mpq(line))
        out.append("%s/%s\n" % (p, q))
    sys.stdout.write("".join(out))


main()
