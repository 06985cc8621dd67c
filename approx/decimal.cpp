// decimal: exact decimal texts read into GMP's rationals, and rationals written back out.
//
// GMP because a decimal of 10,000 digits times 10^10000 has no floating type that holds
// it, and because a rounding decided in floating point would be a second rounding: every
// comparison here is between integers.
#include "decimal.h"
#include "rounding.h"
#include "word.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <optional>

// Header only, so that approx takes the program's one white space and digit test from
// valio without linking it.
#include "../valio/chars.h"

static bool scandecimal(std::string_view text, std::size_t &i, bool period, mpq_class &v,
                        limit &over);
static bool scanfraction(std::string_view text, std::size_t &i, bool period, mpq_class &n,
                         mpq_class &d, limit &over);
static bool scanslash(std::string_view text, std::size_t &i, bool period, mpq_class &d,
                      limit &over);
static bool wordvalue(const std::string &digits, std::size_t ndec, int e, mpq_class &v);
static std::size_t digitrun(std::string_view text, std::size_t i);
static bool readinteger(std::string_view text, std::size_t &i, std::string &digits);
static bool readexponent(std::string_view text, std::size_t &i, int &e, limit &over);
static mpz_class tenpow(long k);
static void overten(mpz_class &num, long shift, mpq_class &v);
static int cmppow(const mpz_class &n, const mpz_class &d, long e);
static long decimalexponent(const mpz_class &n, const mpz_class &d);
static std::string fixedtext(bool negative, std::string_view s, std::size_t decimals);
static std::string jsonform(const std::string &s, long e);

// The most significant digits of a value below 1e-9 in the report: ten are always enough,
// since ten lie within half a unit of the tenth, at most 5e-10 of the value.
constexpr long maxsignificant = 10;

bool readdecimal(std::string_view text, mpq_class &v, limit *over)
{
    limit passed = limit::none;
    // The sign, after the white space around the number; then the whole text a decimal
    text = trimmed(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    mpq_class q;
    bool ok = scandecimal(text, i, true, q, passed) && i == text.size();
    if (over)
        *over = passed;
    if (!ok)
        return false;
    v = negative ? mpq_class(-q) : q;
    return true;
}

bool readform(std::string_view text, bool period, form &f)
{
    // Step 1: the sign, after white space, for the whole number
    std::size_t i = 0;
    while (i < text.size() && isblank6(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // Step 2: the first decimal, and what follows it: one space or a '-' and a fraction
    // (a mixed number), white space and a slash (a fraction), or nothing of either
    mpq_class a;
    limit over = limit::none;
    std::size_t start = i;
    if (!scandecimal(text, i, period, a, over)) {
        f.over = over;
        return false;
    }
    // (a text that ends with the decimal, as a batch's plain line does, makes neither's
    // integers)
    std::optional<mpq_class> n, d;
    bool rest = i < text.size();
    if (rest) {
        n.emplace();
        d.emplace();
    }
    // A mixed or tape number's whole is an integer: "2.5 1/2" is no mixed number, and
    // "0.5-1/2" a subtraction.
    std::size_t at = i + 1;
    bool integer = text.substr(start, i - start).find_first_of(".eE(") == std::string_view::npos;
    bool mixed = rest && integer && at < text.size() && (text[i] == ' ' || text[i] == '-') &&
                 scanfraction(text, at, period, *n, *d, over);
    if (!mixed)
        at = i;
    bool fraction = rest && !mixed && scanslash(text, at, period, *d, over);

    // Step 3: the value, W + N/D or N/D, exact; no value over a denominator of 0
    // every field set afresh: a new form would make its rational again
    f.over = over;
    f.fraction = mixed || fraction;
    f.zeroden = f.fraction && *d == 0;
    f.end = f.fraction ? at : i;
    if (f.fraction && !f.zeroden)
        f.v = mixed ? mpq_class(a + *n / *d) : mpq_class(a / *d);
    else
        mpq_swap(f.v.get_mpq_t(), a.get_mpq_t());
    if (negative)
        mpq_neg(f.v.get_mpq_t(), f.v.get_mpq_t());
    return true;
}

// The decimal at text[i], unsigned and with nothing before it, as readdecimal reads one
// (period: a repeating period taken too), into v with i moved past it; false, leaving i,
// when none begins there. over is set where a limit was passed.
static bool scandecimal(std::string_view text, std::size_t &i, bool period, mpq_class &v,
                        limit &over)
{
    // Step 1: the integer digits and the decimals, in one string without commas
    std::size_t k = i;
    std::string digits;
    if (!readinteger(text, k, digits))
        return false;
    std::size_t nint = digits.size();
    bool point = k < text.size() && text[k] == '.';
    if (point) {
        std::size_t run = digitrun(text, ++k);
        digits.append(text.substr(k, run));
        k += run;
    }
    std::size_t ndec = digits.size() - nint;

    // Step 2: a period in parentheses (only after a point), or an exponent, never both
    std::string rep;
    int e = 0;
    if (period && point && k < text.size() && text[k] == '(') {
        std::size_t run = digitrun(text, k + 1);
        std::size_t close = k + 1 + run;
        if (run > maxperiod) {
            over = limit::period;
            return false;
        }
        // An unfinished period ("0.(3") is none: the number ends before its parenthesis.
        if (run > 0 && close < text.size() && text[close] == ')') {
            rep = text.substr(k + 1, run);
            k = close + 1;
        }
    } else if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        // An exponent with no digits ("3e", "3e+") is none: the number ends before the e.
        if (!readexponent(text, k, e, over) && over != limit::none)
            return false;
    }

    // Step 3: at least one digit, and not too many
    std::size_t all = digits.size() + rep.size();
    if (all > maxdigits)
        over = limit::digits;
    if (all == 0 || all > maxdigits)
        return false;

    // Step 4: the value. The digits make D / 10^ndec; since 0.(p) is p / (10^L - 1) for a
    // period p of L digits, a period after them adds p / ((10^L - 1) 10^ndec).
    // Base 10 given, not 0: GMP's base 0 would read "010" as octal.
    if (rep.empty() && wordvalue(digits, ndec, e, v)) {
        i = k;
        return true;
    }
    mpz_class num = digits.empty() ? mpz_class(0) : mpz_class(digits, 10);
    if (rep.empty()) {
        overten(num, static_cast<long>(ndec) - e, v);
        i = k;
        return true;
    }
    mpz_class den = tenpow(static_cast<long>(ndec));
    mpz_class nines = tenpow(static_cast<long>(rep.size())) - 1;
    num = num * nines + mpz_class(rep, 10);
    den *= nines;
    if (e >= 0)
        num *= tenpow(e);
    else
        den *= tenpow(-e);
    v = mpq_class(num, den);
    v.canonicalize();
    i = k;
    return true;
}

// The value of digits over 10^ndec times 10^e into v, in lowest terms, where numerator
// and denominator fit 64 bits (as a batch's decimals of up to 19 digits do): worked out
// in words, their gcd too, with no integer of GMP's made but v's own. False, leaving v,
// where they do not fit.
static bool wordvalue(const std::string &digits, std::size_t ndec, int e, mpq_class &v)
{
    constexpr std::size_t worddigits = 19;  // 10^19 < 2^64
    long shift = static_cast<long>(ndec) - e;  // the value is D / 10^shift
    if (digits.size() > worddigits || shift > static_cast<long>(worddigits) ||
        shift < -static_cast<long>(worddigits))
        return false;
    std::uint64_t num = 0;
    for (char c : digits)
        num = num * 10 + static_cast<std::uint64_t>(c - '0');
    std::uint64_t den = 1;
    for (long k = 0; k < shift; k++)
        den *= 10;
    for (long k = shift; k < 0; k++) {
        if (num > UINT64_MAX / 10)
            return false;
        num *= 10;
    }
    std::uint64_t g = std::gcd(num, den);  // num 0 gives den, and 0/1
    setword64(v.get_num_mpz_t(), num / g);
    setword64(v.get_den_mpz_t(), den / g);
    return true;
}

// num / 10^shift into v, in lowest terms: the only common factors are the 2s and 5s of
// 10^shift, so they are counted and divided out, which costs far less than the gcd of a
// long numerator and a long power of ten (a sixth of the time of a 100,000-digit number).
static void overten(mpz_class &num, long shift, mpq_class &v)
{
    if (shift <= 0 || sgn(num) == 0) {
        if (shift < 0)
            num *= tenpow(-shift);
        mpz_swap(v.get_num_mpz_t(), num.get_mpz_t());
        mpz_set_ui(v.get_den_mpz_t(), 1);
        return;
    }
    auto k = static_cast<unsigned long>(shift);
    unsigned long twos = std::min<unsigned long>(mpz_scan1(num.get_mpz_t(), 0), k);
    mpz_fdiv_q_2exp(num.get_mpz_t(), num.get_mpz_t(), twos);
    mpz_class rest;
    unsigned long fives = mpz_remove(rest.get_mpz_t(), num.get_mpz_t(), mpz_class(5).get_mpz_t());
    if (fives > k) {  // 5s beyond the denominator's stay in the numerator
        mpz_class back;
        mpz_ui_pow_ui(back.get_mpz_t(), 5, fives - k);
        rest *= back;
        fives = k;
    }
    mpz_swap(v.get_num_mpz_t(), rest.get_mpz_t());
    // 10^k / (2^twos 5^fives) = 5^(k - fives) 2^(k - twos)
    mpz_ui_pow_ui(v.get_den_mpz_t(), 5, k - fives);
    mpz_mul_2exp(v.get_den_mpz_t(), v.get_den_mpz_t(), k - twos);
}

// A fraction N/D at text[i], each a decimal as scandecimal reads one, into n and d with
// i moved past it; false, leaving i, when there is none.
static bool scanfraction(std::string_view text, std::size_t &i, bool period, mpq_class &n,
                         mpq_class &d, limit &over)
{
    std::size_t k = i;
    if (!scandecimal(text, k, period, n, over) || !scanslash(text, k, period, d, over))
        return false;
    i = k;
    return true;
}

// A slash and the denominator after it at text[i], white space allowed around the slash,
// into d with i moved past them; false, leaving i, when there are none.
static bool scanslash(std::string_view text, std::size_t &i, bool period, mpq_class &d,
                      limit &over)
{
    std::size_t k = i;
    while (k < text.size() && isblank6(text[k]))
        ++k;
    if (k == text.size() || text[k] != '/')
        return false;
    ++k;
    while (k < text.size() && isblank6(text[k]))
        ++k;
    if (!scandecimal(text, k, period, d, over))
        return false;
    i = k;
    return true;
}

bool readcount(std::string_view text, mpz_class &n)
{
    text = trimmed(text);
    std::size_t i = 0;
    std::string digits;
    if (!readinteger(text, i, digits) || i != text.size() || digits.empty())
        return false;  // also a sign, a point or an exponent: trailing text to readinteger
    mpz_class count(digits, 10);
    if (count == 0)
        return false;
    n = count;
    return true;
}

// The distance of v from its roundings, for all of them at once: u = |v| 10^9 is
// Q + R/d, with Q = floor(u) and 0 <= R < d, and the rounding of v to nd decimals
// (nd <= 9) is that of u to a multiple of m = 10^(9-nd), whose distance from u in units
// of 10^-9 depends on Q mod m, which is low mod m for low = Q mod 10^9 (m divides 10^9),
// and on R/d alone. One division of big integers makes Q and R; every other step is in
// 64 bits, but for a comparison of 2R with d.
struct roundings {
    mpz_class q, r;
    std::uint64_t low = 0;  // q mod 10^9
    int half = 0;           // the sign of 2R - d
};

static void roundall(const mpq_class &v, roundings &g)
{
    mpz_mul_ui(g.q.get_mpz_t(), v.get_num_mpz_t(), 1000000000ul);
    mpz_abs(g.q.get_mpz_t(), g.q.get_mpz_t());
    mpz_fdiv_qr(g.q.get_mpz_t(), g.r.get_mpz_t(), g.q.get_mpz_t(), v.get_den_mpz_t());
    g.low = mpz_fdiv_ui(g.q.get_mpz_t(), 1000000000ul);
    mpz_mul_2exp(g.r.get_mpz_t(), g.r.get_mpz_t(), 1);
    g.half = mpz_cmp(g.r.get_mpz_t(), v.get_den_mpz_t());
    mpz_fdiv_q_2exp(g.r.get_mpz_t(), g.r.get_mpz_t(), 1);
}

static const std::uint64_t tens[] = {1,       10,       100,       1000,      10000,
                                      100000,  1000000,  10000000,  100000000, 1000000000};

// The fewest decimals, from Q mod 10^9 (low) and whether R > 0: u lies within 1 of a
// multiple of m when Q mod m is 0 (u is that multiple plus R/d < 1), or when it is m - 1
// and R > 0 (u is within 1 - R/d below the next).
// The smallest nd is where m = 10^(9-nd) divides low, or low + 1 with R > 0: 9 less the
// most trailing zeros of either (0 and 10^9 have nine), found by divisions by a constant
// ten, which cost less than a division by each m. nd = 9 (m = 1) always does: 9 decimals
// round to within 5e-10 of v.
static int fewestof(std::uint64_t low, bool rest)
{
    auto zeros = [](std::uint64_t x) {
        if (x == 0)
            return 9;
        int z = 0;
        for (; z < 9 && x % 10 == 0; x /= 10)
            z++;
        return z;
    };
    int z = zeros(low);
    if (rest)
        z = std::max(z, zeros(low + 1));
    return 9 - z;
}

static int fewestfrom(const roundings &g)
{
    return fewestof(g.low, sgn(g.r) > 0);
}

int fewestdecimals(const mpq_class &v)
{
    roundings g;
    roundall(v, g);
    return fewestfrom(g);
}

// Whether |v| rounded to nd decimals (nd <= 9), a tie to even, is k + 1 rather than k,
// for k = Q div m: it is where (Q mod m) + R/d lies above m/2, or on it with k odd.
// 2 (Q mod m) - m decides it when it is 1 or more (up) or -2 or less (down); at 0 the rest
// is R/d, a tie where R is 0; at -1 it is R/d against 1/2 (half, the sign of 2R - d).
static bool roundsup(std::uint64_t low, int nd, bool rest, int half, bool kodd)
{
    std::uint64_t m = tens[9 - nd];
    auto c = static_cast<std::int64_t>(2 * (low % m)) - static_cast<std::int64_t>(m);
    bool up = c >= 1 || (c == 0 && rest) || (c == -1 && half > 0);
    bool tie = (c == 0 && !rest) || (c == -1 && half == 0);
    return up || (tie && kodd);
}

static void roundedfrom(const roundings &g, int nd, mpz_class &k)
{
    mpz_fdiv_q_ui(k.get_mpz_t(), g.q.get_mpz_t(), static_cast<unsigned long>(tens[9 - nd]));
    if (roundsup(g.low, nd, sgn(g.r) > 0, g.half, mpz_odd_p(k.get_mpz_t())))
        ++k;
}

// reportdecimal's text for a v whose numerator and denominator fit 64 bits, the same
// steps in 128-bit integers (u = |n| 10^9 < 2^94); false where it rounds to 0, which
// reportdecimal writes in significant digits.
static bool wordreport(const mpq_class &v, std::string &text)
{
    using u128 = unsigned __int128;
    if (mpz_sizeinbase(v.get_num_mpz_t(), 2) > 64 || mpz_sizeinbase(v.get_den_mpz_t(), 2) > 64)
        return false;
    std::uint64_t d = word64(v.get_den());
    u128 u = static_cast<u128>(word64(v.get_num())) * tens[9];
    u128 q = u / d;
    std::uint64_t r = static_cast<std::uint64_t>(u % d);
    std::uint64_t low = static_cast<std::uint64_t>(q % tens[9]);
    u128 twice = static_cast<u128>(r) * 2;
    int half = twice > d ? 1 : twice == d ? 0 : -1;
    int nd = fewestof(low, r > 0);
    u128 k = q / tens[9 - nd];
    if (roundsup(low, nd, r > 0, half, (k & 1) != 0))
        ++k;
    if (k == 0 && sgn(v) != 0)
        return false;
    // k < 2^94 / 10^nd: at most 29 digits, the last of them in a word's division, which
    // costs less than a 128-bit one
    char digits[40];
    char *at = digits + sizeof digits;
    for (; k > UINT64_MAX; k /= 10)
        *--at = static_cast<char>('0' + static_cast<int>(k % 10));
    auto w = static_cast<std::uint64_t>(k);
    do {
        *--at = static_cast<char>('0' + static_cast<int>(w % 10));
        w /= 10;
    } while (w != 0);
    std::string_view shown(at, static_cast<std::size_t>(digits + sizeof digits - at));
    text = fixedtext(sgn(v) < 0, shown, static_cast<std::size_t>(nd));
    return true;
}

std::string decimaltext(const mpq_class &v, int nd)
{
    nd = std::clamp(nd, 0, maxdecimals);
    // Rounding the magnitude keeps a tie to even on both sides of zero, as printf does.
    mpz_class r = roundeven(abs(v.get_num()) * tenpow(nd), v.get_den());
    return fixedtext(sgn(v) < 0, r.get_str(), static_cast<std::size_t>(nd));
}

std::string ratapprox::reportdecimal(const mpq_class &v)
{
    // The decimals and the rounding to them from one division (roundall), in words
    // where the value fits them
    std::string text;
    if (wordreport(v, text))
        return text;
    roundings g;
    roundall(v, g);
    int nd = fewestfrom(g);
    mpz_class k;
    roundedfrom(g, nd, k);
    if (sgn(v) == 0 || sgn(k) != 0)
        return fixedtext(sgn(v) < 0, k.get_str(), static_cast<std::size_t>(nd));

    // Step 1: 10^e <= |v| < 10^(e+1). Only a value below 1e-9 rounds to a zero within 1e-9
    // of it, so e <= -10 here, and every shift below is positive.
    mpz_class n = abs(v.get_num());
    const mpz_class &d = v.get_den();
    long e = decimalexponent(n, d);

    // Step 2: p significant digits are m = |v| 10^(p-1-e) rounded, and m / 10^(p-1-e) lies
    // within a relative 1e-9 of |v| = n / d when |m d - t| 10^9 < t, with t = n 10^(p-1-e):
    // every test an exact one between integers.
    for (long p = 1;; ++p) {
        long shift = p - 1 - e;
        mpz_class t = n * tenpow(shift);
        mpz_class m = roundeven(t, d);
        if (p < maxsignificant && abs(mpz_class(m * d - t)) * tenpow(9) >= t)
            continue;

        // Step 3: written plainly. A carry can make m a power of ten (9.99999999999e-11
        // rounds to 1e-10 at one digit), whose trailing zero is no significant digit.
        std::string s = m.get_str();
        std::size_t decimals = static_cast<std::size_t>(shift);
        while (s.size() > 1 && s.back() == '0') {
            s.pop_back();
            --decimals;
        }
        return fixedtext(sgn(v) < 0, s, decimals);
    }
}

std::string ratapprox::jsonnumber(const mpq_class &v)
{
    if (sgn(v) == 0)
        return "0";

    // Step 1: the decimal exponent e of |v| = n / d, 10^e <= |v| < 10^(e+1)
    mpz_class n = abs(v.get_num());
    const mpz_class &d = v.get_den();
    long e = decimalexponent(n, d);

    // Step 2: |v| scaled into [10^16, 10^17) and rounded once, to the nearest integer m:
    // the 17 significant digits
    long shift = jsondigits - 1 - e;
    mpz_class m = shift >= 0 ? roundeven(n * tenpow(shift), d)
                             : roundeven(n, d * tenpow(-shift));
    if (m == tenpow(jsondigits)) {  // 99999999999999999.5 and above round to the next power
        m = tenpow(jsondigits - 1);
        ++e;
    }

    // Step 3: the digits without their trailing zeros, in the form the exponent calls for
    std::string s = m.get_str();
    s.erase(s.find_last_not_of('0') + 1);  // m > 0, so some digit is not 0
    std::string text = sgn(v) < 0 ? "-" : "";
    return text.append(jsonform(s, e));  // not "-" + jsonform(...): see valio/format.cpp
}

// The number of digits from text[i] on (0 when i is at the end).
static std::size_t digitrun(std::string_view text, std::size_t i)
{
    std::size_t k = i;
    while (k < text.size() && isdigit09(text[k]))
        ++k;
    return k - i;
}

// The integer digits at text[i], plain or grouped, appended to digits with i moved past
// them. False for a comma that does not make groups of exactly three digits after a first
// group of one to three. No digits at all is no error here: ".5" has none.
static bool readinteger(std::string_view text, std::size_t &i, std::string &digits)
{
    std::size_t run = digitrun(text, i);
    digits.append(text.substr(i, run));
    i += run;
    if (i == text.size() || text[i] != ',')
        return true;
    if (run < 1 || run > 3)  // "1234,567", ",567": the number ends before the comma
        return true;
    // A comma that no group of three digits follows ("1,23", "1,2345", "1,") is not the
    // number's: it ends before it, so "3/4," is 3/4 and "29,97" is 29 and a rest.
    while (i < text.size() && text[i] == ',' && digitrun(text, i + 1) == 3) {
        digits.append(text.substr(i + 1, 3));
        i += 4;
    }
    return true;
}

// The exponent whose e or E is at text[i]: an optional sign and at least one digit, into e,
// with i moved past them. False when there is no digit or the magnitude exceeds maxexponent
// (over then says so).
static bool readexponent(std::string_view text, std::size_t &i, int &e, limit &over)
{
    std::size_t k = i + 1;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        negative = text[k++] == '-';
    std::size_t run = digitrun(text, k);
    if (run == 0)
        return false;
    int mag = 0;
    for (std::size_t end = k + run; k < end; ++k) {
        mag = mag * 10 + (text[k] - '0');
        if (mag > maxexponent) {  // stops before mag can overflow, however many digits follow
            over = limit::exponent;
            return false;
        }
    }
    i = k;
    e = negative ? -mag : mag;
    return true;
}

// 10^k, k >= 0: from a table of the powers of ten that fit a word, which the reports
// of a batch ask for millions of times, and otherwise by GMP's squarings.
static mpz_class tenpow(long k)
{
    static const unsigned long small[] = {
        1ul, 10ul, 100ul, 1000ul, 10000ul, 100000ul, 1000000ul, 10000000ul, 100000000ul,
        1000000000ul,
#if ULONG_MAX > 0xfffffffful  // a word of 64 bits; 32 (wasm32, armhf) stop above
        10000000000ul, 100000000000ul, 1000000000000ul, 10000000000000ul,
        100000000000000ul, 1000000000000000ul, 10000000000000000ul, 100000000000000000ul,
        1000000000000000000ul, 10000000000000000000ul
#endif
    };
    if (k < static_cast<long>(std::size(small)))
        return mpz_class(small[k]);
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(k));
    return p;
}

// The sign of n / d - 10^e, for d > 0.
static int cmppow(const mpz_class &n, const mpz_class &d, long e)
{
    if (e >= 0)
        return cmp(n, mpz_class(d * tenpow(e)));
    return cmp(mpz_class(n * tenpow(-e)), d);
}

// The e with 10^e <= n / d < 10^(e+1), for n, d > 0. The difference of the digit counts
// is e or e + 1, and mpz_sizeinbase may count one digit too many in either, so it is
// within two of e: the loops below make a few exact comparisons, never more.
static long decimalexponent(const mpz_class &n, const mpz_class &d)
{
    long e = static_cast<long>(mpz_sizeinbase(n.get_mpz_t(), 10)) -
             static_cast<long>(mpz_sizeinbase(d.get_mpz_t(), 10));
    while (cmppow(n, d, e) < 0)
        --e;
    while (cmppow(n, d, e + 1) >= 0)
        ++e;
    return e;
}

// The integer of decimal digits s over 10^decimals, with a '-' when negative, a point
// before the last decimals digits and a 0 before the point when nothing else stands there,
// and its integer digits grouped as the report groups them.
static std::string fixedtext(bool negative, std::string_view s, std::size_t decimals)
{
    // 0.05 at 2 decimals is "5": zeros before it, a 0 before the point and one after it
    std::size_t zeros = s.size() <= decimals ? decimals + 1 - s.size() : 0;
    std::size_t all = zeros + s.size(), nint = all - decimals;
    std::size_t commas = (nint - 1) / 3;  // before each group of three from the right, as
                                          // the program's grouping pass writes an integer
    // made once at its full length, then written in place
    std::string text((negative ? 1 : 0) + nint + commas + (decimals > 0 ? 1 + decimals : 0), '0');
    char *at = text.data();
    if (negative)
        *at++ = '-';
    for (std::size_t k = 0; k < all; ++k) {
        if (k == nint)
            *at++ = '.';
        else if (k != 0 && k < nint && (nint - k) % 3 == 0)
            *at++ = ',';
        *at++ = k < zeros ? '0' : s[k - zeros];
    }
    return text;
}

// The significant digits s (no trailing zero) of a value 10^e <= x < 10^(e+1), written
// plainly from 1e-7 up to below 1e21, otherwise in JavaScript's exponent form: one digit,
// the rest after a point, e and the exponent with its sign ("1.5e+21", "1e-400").
static std::string jsonform(const std::string &s, long e)
{
    long k = static_cast<long>(s.size());
    if (e < -7 || e > 20) {
        std::string text = s.substr(0, 1);
        if (k > 1)
            text.append(".").append(s, 1);  // not "." + s.substr(1): see valio/format.cpp
        return text + (e < 0 ? "e-" : "e+") + std::to_string(e < 0 ? -e : e);
    }
    if (e < 0)  // 0.000123: the zeros between the point and the first digit
        return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + s;
    if (k <= e + 1)  // 12300: the zeros between the last digit and the point
        return s + std::string(static_cast<std::size_t>(e + 1 - k), '0');
    std::size_t point = static_cast<std::size_t>(e + 1);
    return s.substr(0, point) + "." + s.substr(point);
}
