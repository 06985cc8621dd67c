// The options that choose a fraction: a bounded denominator, the simplest fraction
// within the accuracy, a fixed denominator. Each works on the exact value of the double
// the run holds, and compares its candidates exactly (approx/choose.h): a double's
// fractional part is a fraction whose denominator can be 2^1074, far beyond any machine
// integer, and two candidates can differ by less than a rounded error can tell.
#include "run.h"

#include "choose.h"
#include "rational.h"

#include <cmath>
#include <cstdint>
#include <limits>

// The largest denominator the report's signed 32-bit integers hold.
constexpr std::int32_t maxden32 = std::numeric_limits<std::int32_t>::max();

static fraction shown(std::int64_t whole, const mpq_class &part, const mpq_class &r);
static void tabulate(std::int64_t whole, const mpq_class &part, const mpz_class &upto,
                     approximation &a);
// A row for r, a fraction of part, at the end of a's table.
static void mark(approximation &a, std::int64_t whole, const mpq_class &part,
                 const mpq_class &r);
static void add(approximation &a, std::int64_t whole, const mpq_class &part,
                const mpq_class &r, int index, const char *side, const mpz_class &term);

approximation choose(const settings &s, double number, double tolerance)
{
    approximation a;
    a.number = number;
    a.accuracy = usesaccuracy(s) ? s.accuracy : std::numeric_limits<double>::quiet_NaN();
    double ipart = std::trunc(number);
    auto whole = static_cast<std::int64_t>(ipart);
    mpq_class part = exact(number - ipart);  // exact: the parts of a double are doubles

    mpq_class r;
    mpz_class bound = s.bound;
    bounded b;
    switch (s.choose) {
    case bymaxden:
        b = limitden(part, bound);
        r = b.best;
        break;
    case bysimplest:
        if (!simplest(part, exact(tolerance), mpz_class(maxden32), r)) {
            r = limitden(part, mpz_class(maxden32)).best;
            a.met = false;
        }
        break;
    default:
        r = nearestmultiple(part, bound);
        break;
    }
    a.frac = shown(whole, part, r);
    a.tabled = s.convergents;
    if (s.convergents) {
        tabulate(whole, part, s.choose == bymaxden ? bound : mpz_class(r.get_den()), a);
        if (s.choose == bymaxden && b.below != b.above) {
            add(a, whole, part, b.below, 0, "below", 0);
            add(a, whole, part, b.above, 0, "above", 0);
        }
        mark(a, whole, part, r);
    }
    return a;
}

// Mark the row of the answer: the last that holds it, so that for a bounded search it
// is the candidate that won; where none does, the answer gets a row of its own.
static void mark(approximation &a, std::int64_t whole, const mpq_class &part,
                 const mpq_class &r)
{
    for (auto i = a.table.size(); i-- > 0;) {
        const fraction &f = a.table[i].frac;
        if (f.num == a.frac.num && f.den == a.frac.den && f.whole == a.frac.whole) {
            a.table[i].chosen = true;
            return;
        }
    }
    add(a, whole, part, r, 0, "chosen", 0);
    a.table.back().chosen = true;
}

// r, a fraction of part, as the report shows it. A fraction that comes to a whole
// carries into the whole part, so the report always shows a proper fraction. The value
// and the error are the exact ones, each rounded once.
static fraction shown(std::int64_t whole, const mpq_class &part, const mpq_class &r)
{
    fraction f;
    bool carry = r >= 1;
    f.whole = whole + (carry ? 1 : 0);  // r is 1 at most; below 2^53 a fraction exists
    mpq_class proper = carry ? mpq_class(r - 1) : r;
    f.num = static_cast<std::int32_t>(proper.get_num().get_si());  // within 32 bits: den is
    f.den = static_cast<std::int32_t>(proper.get_den().get_si());  // bounded by 2^31 - 1
    f.improper = static_cast<unsigned __int128>(f.whole) * static_cast<unsigned>(f.den) +
                 static_cast<unsigned>(f.num);
    f.value = nearest(mpq_class(whole + r));
    if (part != 0)
        f.error = nearest(mpq_class((r - part) / part * 100));
    return f;
}

// The convergents of part whose denominators are at most upto, one row each.
static void tabulate(std::int64_t whole, const mpq_class &part, const mpz_class &upto,
                     approximation &a)
{
    std::vector<step> steps = expansion(part, upto);
    for (std::size_t k = 0; k < steps.size(); k++)
        add(a, whole, part, mpq_class(steps[k].p, steps[k].q), static_cast<int>(k), nullptr,
            steps[k].term);
}

// A row for r, a fraction of part, at the end of a's table.
static void add(approximation &a, std::int64_t whole, const mpq_class &part,
                const mpq_class &r, int index, const char *side, const mpz_class &term)
{
    row w;
    w.index = index;
    w.side = side;
    w.term = term.get_si();  // a term is at most its denominator, so within 32 bits
    w.frac = shown(whole, part, r);
    a.table.push_back(w);
}
