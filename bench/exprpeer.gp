\\ gp's value of the expression expr (set by the driver wholerun writes, with places) to
\\ that many places, its continued fraction by gp's contfrac, and the first of its
\\ convergents within a relative 10^-(places+2) of its fractional part, as mpmathexpr.py
\\ finds it: found by bisection over the number of terms, each convergent the product of
\\ its terms' matrices split in halves. Timed in gp. Prints the seconds, the
\\ denominator's digits and the terms.
conv(v, lo, hi) = if (lo == hi, [v[lo], 1; 1, 0], my(m = (lo + hi) \ 2); conv(v, lo, m) * conv(v, m + 1, hi));
{
my(t0 = getabstime(), f, v, td, lo, hi, k, c);
default(realprecision, places + 50);
f = frac(eval(expr));
v = contfrac(f);
td = 10^(places + 2);
\\ v[1] is the whole part, 0; the convergent of k terms after it is c[2,1] / c[1,1]
lo = 2; hi = #v;
while (lo < hi,
  k = (lo + hi) \ 2; c = conv(v, 2, k);
  if (abs(c[2, 1] / c[1, 1] - f) * td <= f, hi = k, lo = k + 1));
c = conv(v, 2, lo);
printf("%.6f %d %d\n", (getabstime() - t0) / 1000., #Str(c[1, 1]), lo - 1);
}
