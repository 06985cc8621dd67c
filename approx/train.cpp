// train: the search for ranges and gear trains (see train.h).
#include "train.h"

#include "choose.h"
#include "word.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <queue>
#include <stdexcept>
#include <string>
#include <tuple>

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// A number the search compares with: exactly, and as a long double for the quick tests.
struct target {
    mpq_class q;
    long double f = 0.0L;
};

// One set of K numbers of one side of a train: their product, and where each number is
// in the side's list of values (ascending).
struct entry {
    u64 product;
    std::array<std::uint16_t, 4> at;
};

// One side of a train: the values its numbers are drawn from, each set of K of them
// sorted by product; for a set of gears, each set's gears as bits (which gear of the
// list, so that no gear is used twice), and each set's teeth where a tolerance needs
// them.
struct half {
    std::vector<u64> vals;
    std::vector<entry> sets;
    std::vector<u64> masks;
    std::vector<u64> teeth;
    // The teeth's range minimum: per block of 32 sets the index of the fewest, then a
    // sparse table over the blocks.
    std::vector<std::vector<std::uint32_t>> blocks;
};

// A train as the search holds it: a set of each side.
struct cand {
    std::uint32_t i, j;  // numerators' set, denominators'
};

// The search's state: what is asked, both sides, the best so far.
struct search {
    target x;
    int k = 1;
    bool maxima = false;
    bool within = false;
    std::size_t top = 1;
    const half *num = nullptr, *den = nullptr;
    std::vector<cand> best;
};

static long double ldouble(const mpq_class &q);
static target targetof(const mpq_class &q);
static int cmpvalue(const target &t, u64 n, u64 d);
static int cmpdist(const target &x, u64 n1, u64 d1, u64 n2, u64 d2);
struct view;
static bool better(const search &s, const cand &a, const cand &b);
static bool ranks(const search &s, const view &a, const view &b);
static u64 numof(const search &s, const cand &c);
static u64 denof(const search &s, const cand &c);
static u64 teethof(const half &h, std::uint32_t i, int k);
static void keep(search &s, const cand &c);
static u128 sets(u64 n, int k, bool repeat);
static void ranged(half &h, u64 lo, u64 hi, int k);
static void geared(half &h, const std::vector<u64> &gears, u64 lo, u64 hi, int k, bool high);
static void tabulate(half &h, int k);
static std::uint32_t fewest(const half &h, std::uint32_t l, std::uint32_t r);
static void nearestsweep(search &s, int side, const std::function<void(double)> *progress);
static void withinsweep(search &s, int side, const target &lo, const target &hi,
                        const std::function<void(double)> *progress);
static bool directpair(const mpq_class &x, const trainparts &p, int side, found &got,
                       const std::function<void(double)> *progress);

trainparts partsof(const ratapprox::request &r)
{
    auto bad = [](const std::string &why) { throw std::invalid_argument("ratapprox: " + why); };
    trainparts p;
    bool train = r.how == ratapprox::way::train;
    p.pairs = train ? r.pairs : 1;
    p.maxima = !train;
    if (p.pairs < 1 || p.pairs > 4)
        bad("a train has 1 to 4 pairs");
    auto part = [&](const mpz_class &v, u64 none) -> u64 {
        if (v == 0)
            return none;
        if (v < 0 || v > static_cast<unsigned long>(maxpart))  // fits a long of 32 bits too
            bad("the numbers of a pair must be from 1 to 2147483647");
        return word64(v);
    };
    p.minnum = part(r.minnumerator, 1);
    p.minden = part(r.mindenominator, 1);
    p.maxnum = part(r.maxnumerator, maxpart);
    p.maxden = part(r.bound, maxpart);
    if (p.minnum > p.maxnum || p.minden > p.maxden)
        bad("a range is empty: its minimum is above its maximum");
    if (!r.gears.empty() && !train)
        bad("gears make a train");
    if (r.gears.size() > maxgears)
        bad("a set has at most 64 gears");
    for (const mpz_class &g : r.gears)
        p.gears.push_back(part(g == 0 ? mpz_class(-1) : g, 0));
    std::sort(p.gears.begin(), p.gears.end());
    u64 topnum = p.maxnum, topden = p.maxden;
    if (!p.gears.empty()) {
        auto count = [&](u64 lo, u64 hi, u64 &most) {
            std::size_t n = 0;
            most = 0;
            for (u64 g : p.gears)
                if (g >= lo && g <= hi)
                    n++, most = g;
            return n;
        };
        std::size_t nn = count(p.minnum, p.maxnum, topnum);
        std::size_t nd = count(p.minden, p.maxden, topden);
        std::size_t both = 0;
        for (u64 g : p.gears)
            if ((g >= p.minnum && g <= p.maxnum) || (g >= p.minden && g <= p.maxden))
                both++;
        auto k = static_cast<std::size_t>(p.pairs);
        if (nn < k || nd < k || both < 2 * k)
            bad("a train of " + std::to_string(p.pairs) + (p.pairs == 1 ? " pair" : " pairs") +
                " needs " + std::to_string(2 * k) + " gears within the ranges, " +
                std::to_string(k) + " for each side, each gear used once");
    }
    // Each side's product in 64 bits; and as many sets a side as the search can hold.
    for (u64 top : {topnum, topden}) {
        u128 power = 1;
        for (int i = 0; i < p.pairs; i++) {
            power *= top;
            if (power >> 64)
                bad("the largest numbers of a train of " + std::to_string(p.pairs) +
                    " pairs, multiplied, must be below 2^64: lower the maxima");
        }
    }
    bool direct = p.pairs == 1 && p.gears.empty() && !r.withaccuracy && !r.within && r.top <= 1;
    if (p.gears.empty() && !direct) {
        for (auto [lo, hi] : {std::pair{p.minnum, p.maxnum}, std::pair{p.minden, p.maxden}}) {
            u128 n = sets(hi - lo + 1, p.pairs, true);
            if (hi - lo >= 65536 || n > maxsets)
                bad("a train of " + std::to_string(p.pairs) + " pairs of numbers from " +
                    std::to_string(lo) + " to " + std::to_string(hi) +
                    " is too large to search (more than 8388608 sets of numbers a side)");
        }
    }
    return p;
}

static trainresult searched(const mpq_class &x, const trainparts &parts, int side,
                            const std::optional<mpq_class> &tol, std::size_t top,
                            const std::function<void(double)> *progress);

trainresult searchtrains(const mpq_class &x, const trainparts &parts, int side,
                         const std::optional<mpq_class> &tol, std::size_t top,
                         const std::function<void(double)> *progress)
{
    if (progress && !*progress)
        progress = nullptr;
    if (progress)
        (*progress)(0.0);
    trainresult got = searched(x, parts, side, tol, top, progress);
    if (progress)
        (*progress)(1.0);
    return got;
}

static trainresult searched(const mpq_class &x, const trainparts &parts, int side,
                            const std::optional<mpq_class> &tol, std::size_t top,
                            const std::function<void(double)> *progress)
{
    trainresult got;
    top = std::max<std::size_t>(top, 1);
    // One pair of ranges, the nearest alone: a walk over the narrower range, however wide.
    if (parts.pairs == 1 && parts.gears.empty() && !tol && top == 1) {
        found f;
        if (!directpair(x, parts, side, f, progress)) {
            got.far = true;
            directpair(x, parts, 0, f, progress);
        }
        got.best.push_back(f);
        return got;
    }
    half num, den;
    bool same = parts.gears.empty() && parts.minnum == parts.minden && parts.maxnum == parts.maxden;
    if (parts.gears.empty()) {
        ranged(num, parts.minnum, parts.maxnum, parts.pairs);
        if (!same)
            ranged(den, parts.minden, parts.maxden, parts.pairs);
    } else {
        geared(num, parts.gears, parts.minnum, parts.maxnum, parts.pairs, false);
        geared(den, parts.gears, parts.minden, parts.maxden, parts.pairs, true);
    }
    if (progress)
        (*progress)(0.5);  // the sets made and sorted: about half of a long search
    search s;
    s.x = targetof(x);
    s.k = parts.pairs;
    s.maxima = parts.maxima;
    s.top = top;
    s.num = &num;
    s.den = same ? &num : &den;
    if (tol) {
        tabulate(num, s.k);
        s.within = true;
        withinsweep(s, side, targetof(x - *tol), targetof(x + *tol), progress);
        s.within = false;
        got.met = !s.best.empty();
    }
    if (s.best.empty())
        nearestsweep(s, side, progress);
    if (s.best.empty()) {
        got.far = true;
        nearestsweep(s, 0, progress);
    }
    for (const cand &c : s.best) {
        found f;
        for (int k = 0; k < s.k; k++) {
            f.nums.push_back(s.num->vals[s.num->sets[c.i].at[static_cast<std::size_t>(k)]]);
            f.dens.push_back(s.den->vals[s.den->sets[c.j].at[static_cast<std::size_t>(k)]]);
        }
        std::sort(f.dens.begin(), f.dens.end());
        f.product = mpq_class(mpz64(numof(s, c)), mpz64(denof(s, c)));
        f.product.canonicalize();
        got.best.push_back(std::move(f));
    }
    return got;
}

// q as the long double nearest it, within a unit or two of the last place: the quotient
// of its numerator and denominator scaled to 64 bits.
static long double ldouble(const mpq_class &q)
{
    if (sgn(q) == 0)
        return 0.0L;
    long shift = 64 - static_cast<long>(mpz_sizeinbase(q.get_num_mpz_t(), 2)) +
                 static_cast<long>(mpz_sizeinbase(q.get_den_mpz_t(), 2));
    mpz_class n = abs(q.get_num()), quo;
    if (shift >= 0)
        n <<= static_cast<mp_bitcnt_t>(shift);
    else
        n >>= static_cast<mp_bitcnt_t>(-shift);
    mpz_tdiv_q(quo.get_mpz_t(), n.get_mpz_t(), q.get_den_mpz_t());
    // 64 or 65 bits: its top 64, as a long double holds them
    long extra = static_cast<long>(mpz_sizeinbase(quo.get_mpz_t(), 2)) - 64;
    if (extra > 0)
        quo >>= static_cast<mp_bitcnt_t>(extra);
    long double v = std::ldexp(static_cast<long double>(word64(quo)),
                               static_cast<int>(extra > 0 ? extra - shift : -shift));
    return sgn(q) < 0 ? -v : v;
}

static target targetof(const mpq_class &q)
{
    return {q, ldouble(q)};
}

// The sign of n/d - t. The quotient in long double is within 2^-64 of its value, as t.f
// is of t's: a difference beyond 2^-60 of their sum is the sign; GMP decides the rest.
static int cmpvalue(const target &t, u64 n, u64 d)
{
    long double v = static_cast<long double>(n) / static_cast<long double>(d);
    long double diff = v - t.f;
    long double slack = (v + std::fabs(t.f)) * 0x1p-60L;
    if (diff > slack)
        return 1;
    if (diff < -slack)
        return -1;
    mpz_class left = mpz64(n) * t.q.get_den();
    mpz_class right = t.q.get_num() * mpz64(d);
    return cmp(left, right);
}

// The sign of |n1/d1 - x| - |n2/d2 - x|: equal values at once, then as cmpvalue does.
static int cmpdist(const target &x, u64 n1, u64 d1, u64 n2, u64 d2)
{
    if (static_cast<u128>(n1) * d2 == static_cast<u128>(n2) * d1)
        return 0;
    long double v1 = static_cast<long double>(n1) / static_cast<long double>(d1);
    long double v2 = static_cast<long double>(n2) / static_cast<long double>(d2);
    long double e = std::fabs(v1 - x.f) - std::fabs(v2 - x.f);
    long double slack = (v1 + v2 + 2 * std::fabs(x.f)) * 0x1p-60L;
    if (e > slack)
        return 1;
    if (e < -slack)
        return -1;
    const mpz_class &xn = x.q.get_num(), &xd = x.q.get_den();
    mpz_class e1 = abs(mpz64(n1) * xd - xn * mpz64(d1));
    mpz_class e2 = abs(mpz64(n2) * xd - xn * mpz64(d2));
    return cmp(e1 * mpz64(d2), e2 * mpz64(d1));
}

static u64 numof(const search &s, const cand &c)
{
    return s.num->sets[c.i].product;
}

static u64 denof(const search &s, const cand &c)
{
    return s.den->sets[c.j].product;
}

static u64 teethof(const half &h, std::uint32_t i, int k)
{
    u64 t = 0;
    for (int m = 0; m < k; m++)
        t += h.vals[h.sets[i].at[static_cast<std::size_t>(m)]];
    return t;
}

// A train as better compares it: its products, its teeth, its numbers as shown.
struct view {
    u64 n, d, teeth = 0;
    std::array<u64, 4> nums{}, dens{};
};

static view viewof(const search &s, const cand &c)
{
    view v{numof(s, c), denof(s, c)};
    for (int m = 0; m < s.k; m++) {
        auto at = static_cast<std::size_t>(m);
        v.nums[at] = s.num->vals[s.num->sets[c.i].at[at]];
        v.dens[at] = s.den->vals[s.den->sets[c.j].at[at]];
        v.teeth += v.nums[at] + v.dens[at];
    }
    return v;
}

static bool better(const search &s, const cand &a, const cand &b)
{
    return ranks(s, viewof(s, a), viewof(s, b));
}

// Whether a ranks before b: the nearer, a tie to the smaller value (a range alone: to
// the smaller denominator in lowest terms first, as the maxima tie), then the fewer
// teeth, then the pairs first in lexicographic order (numerators and denominators each
// ascending, taken in turn); within a tolerance the fewer teeth come first of all.
static bool ranks(const search &s, const view &a, const view &b)
{
    if (s.within && a.teeth != b.teeth)
        return a.teeth < b.teeth;
    if (int d = cmpdist(s.x, a.n, a.d, b.n, b.d); d != 0)
        return d < 0;
    u128 l = static_cast<u128>(a.n) * b.d, r = static_cast<u128>(b.n) * a.d;
    if (l != r) {
        if (s.maxima) {
            u64 qa = a.d / std::gcd(a.n, a.d), qb = b.d / std::gcd(b.n, b.d);
            if (qa != qb)
                return qa < qb;
        }
        return l < r;
    }
    if (a.teeth != b.teeth)
        return a.teeth < b.teeth;
    for (std::size_t m = 0; m < static_cast<std::size_t>(s.k); m++) {
        if (a.nums[m] != b.nums[m])
            return a.nums[m] < b.nums[m];
        if (a.dens[m] != b.dens[m])
            return a.dens[m] < b.dens[m];
    }
    return false;
}

// c among the best, where it ranks among the top.
static void keep(search &s, const cand &c)
{
    if (s.best.size() == s.top && !better(s, c, s.best.back()))
        return;
    if (s.best.size() == s.top)
        s.best.pop_back();
    auto at = std::upper_bound(s.best.begin(), s.best.end(), c,
                               [&](const cand &a, const cand &b) { return better(s, a, b); });
    s.best.insert(at, c);
}

// The number of sets of k from n values: with repeat, numbers (a range), else gears.
static u128 sets(u64 n, int k, bool repeat)
{
    u128 c = 1;
    for (int i = 0; i < k; i++) {
        u128 top = repeat ? n + static_cast<u64>(i) : n - static_cast<u64>(i);
        if (!repeat && n < static_cast<u64>(i) + 1)
            return 0;
        c = c * top / static_cast<u128>(i + 1);
    }
    return c;
}

// Every set of k numbers from lo to hi, a number as often as wanted, sorted by product.
static void ranged(half &h, u64 lo, u64 hi, int k)
{
    for (u64 v = lo; v <= hi; v++)
        h.vals.push_back(v);
    h.sets.reserve(static_cast<std::size_t>(sets(hi - lo + 1, k, true)));
    auto n = static_cast<std::uint16_t>(hi - lo);  // the last index: below 65536
    std::array<std::uint16_t, 4> at{};
    // the sets in order, each index at least the one before it
    for (;;) {
        u64 p = 1;
        for (int m = 0; m < k; m++)
            p *= h.vals[at[static_cast<std::size_t>(m)]];
        h.sets.push_back({p, at});
        int m = k - 1;
        while (m >= 0 && at[static_cast<std::size_t>(m)] == n)
            m--;
        if (m < 0)
            break;
        std::uint16_t next = static_cast<std::uint16_t>(at[static_cast<std::size_t>(m)] + 1);
        for (int r = m; r < k; r++)
            at[static_cast<std::size_t>(r)] = next;
    }
    std::sort(h.sets.begin(), h.sets.end(),
              [](const entry &a, const entry &b) { return a.product < b.product; });
}

// Every set of k gears of those from lo to hi, each gear once, one set for each
// multiset of sizes, sorted by product. The numerators' sets take the first gears of
// each size in the list, the denominators' (high) the last, so that two sets share a
// gear exactly when together they need more of a size than the list has.
static void geared(half &h, const std::vector<u64> &gears, u64 lo, u64 hi, int k, bool high)
{
    h.vals = gears;
    std::vector<std::uint16_t> in;
    for (std::size_t g = 0; g < gears.size(); g++)
        if (gears[g] >= lo && gears[g] <= hi)
            in.push_back(static_cast<std::uint16_t>(g));
    std::array<std::uint16_t, 4> at{};
    auto mirrored = [&](std::uint16_t g) {
        // within the run of gears of g's size, the copy as far from the other end
        std::size_t s = g, e = g;
        while (s > 0 && gears[s - 1] == gears[g])
            s--;
        while (e + 1 < gears.size() && gears[e + 1] == gears[g])
            e++;
        return static_cast<std::uint16_t>(s + e - g);
    };
    auto visit = [&](auto &&self, std::size_t from, int m) -> void {
        if (m == k) {
            entry e{1, at};
            u64 mask = 0;
            for (int r = 0; r < k; r++) {
                auto &g = e.at[static_cast<std::size_t>(r)];
                if (high)
                    g = mirrored(g);
                e.product *= gears[g];
                mask |= u64{1} << g;
            }
            for (int r = 1; r < k; r++)  // at most 4: an insertion sort
                for (auto y = static_cast<std::size_t>(r); y > 0 && e.at[y - 1] > e.at[y]; y--)
                    std::swap(e.at[y - 1], e.at[y]);
            h.sets.push_back(e);
            h.masks.push_back(mask);
            return;
        }
        for (std::size_t i = from; i < in.size(); i++) {
            if (i > from && gears[in[i]] == gears[in[i - 1]])
                continue;  // one set for each multiset of sizes
            at[static_cast<std::size_t>(m)] = in[i];
            self(self, i + 1, m + 1);
        }
    };
    visit(visit, 0, 0);
    std::vector<std::size_t> order(h.sets.size());
    for (std::size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return h.sets[a].product < h.sets[b].product;
    });
    std::vector<entry> sorted;
    std::vector<u64> masks;
    for (std::size_t i : order) {
        sorted.push_back(h.sets[i]);
        masks.push_back(h.masks[i]);
    }
    h.sets = std::move(sorted);
    h.masks = std::move(masks);
}

// The teeth of every set and the table of their range minima.
constexpr std::uint32_t block = 32;

static void tabulate(half &h, int k)
{
    h.teeth.resize(h.sets.size());
    for (std::uint32_t i = 0; i < h.sets.size(); i++)
        h.teeth[i] = teethof(h, i, k);
    std::vector<std::uint32_t> level;
    for (std::uint32_t b = 0; b * block < h.sets.size(); b++) {
        std::uint32_t best = b * block;
        for (std::uint32_t i = best; i < std::min<std::size_t>(h.sets.size(), (b + 1) * block); i++)
            if (h.teeth[i] < h.teeth[best])
                best = i;
        level.push_back(best);
    }
    h.blocks.push_back(level);
    for (std::size_t w = 1; 2 * w <= level.size(); w *= 2) {
        const std::vector<std::uint32_t> &prev = h.blocks.back();
        std::vector<std::uint32_t> next(prev.size() - w);
        for (std::size_t b = 0; b < next.size(); b++)
            next[b] = h.teeth[prev[b + w]] < h.teeth[prev[b]] ? prev[b + w] : prev[b];
        h.blocks.push_back(next);
    }
}

// The index of the set with the fewest teeth from l to r, both included (the first of
// several): the ends' partial blocks scanned, the whole blocks between from the table.
static std::uint32_t fewest(const half &h, std::uint32_t l, std::uint32_t r)
{
    std::uint32_t best = l;
    auto take = [&](std::uint32_t i) {
        if (h.teeth[i] < h.teeth[best] || (h.teeth[i] == h.teeth[best] && i < best))
            best = i;
    };
    std::uint32_t bl = l / block + 1, br = r / block;  // the whole blocks: [bl, br)
    if (bl >= br) {
        for (std::uint32_t i = l; i <= r; i++)
            take(i);
        return best;
    }
    for (std::uint32_t i = l; i < bl * block; i++)
        take(i);
    for (std::uint32_t i = br * block; i <= r; i++)
        take(i);
    std::size_t w = 0;
    while ((std::size_t{2} << w) <= br - bl)
        w++;
    const std::vector<std::uint32_t> &lv = h.blocks[w];
    take(lv[bl]);
    take(lv[br - (std::uint32_t{1} << w)]);
    return best;
}

// The nearest trains: for each denominators' set in ascending order, where the number
// falls among the numerators' products moves only up, and from there the sets on each
// side are taken in order of distance, until they are farther than the worst of the
// best kept.
static void nearestsweep(search &s, int side, const std::function<void(double)> *progress)
{
    const half &n = *s.num, &d = *s.den;
    bool sets = !n.masks.empty();
    std::size_t p = 0, q = 0;  // the first numerators' set at or past the number, past it
    for (std::uint32_t j = 0; j < d.sets.size(); j++) {
        if (progress && *progress && (j & 1023) == 0)
            (*progress)(0.5 + 0.5 * static_cast<double>(j) / static_cast<double>(d.sets.size()));
        u64 dp = d.sets[j].product;
        while (p < n.sets.size() && cmpvalue(s.x, n.sets[p].product, dp) < 0)
            p++;
        q = std::max(q, p);
        while (q < n.sets.size() && cmpvalue(s.x, n.sets[q].product, dp) <= 0)
            q++;
        auto walk = [&](std::size_t from, int dir) {
            for (std::size_t i = from; i < n.sets.size(); i += static_cast<std::size_t>(dir)) {
                if (sets && (n.masks[i] & d.masks[j]))
                    continue;
                cand c{static_cast<std::uint32_t>(i), j};
                if (s.best.size() == s.top) {
                    const cand &w = s.best.back();
                    if (cmpdist(s.x, n.sets[i].product, dp, numof(s, w), denof(s, w)) > 0)
                        return;
                }
                keep(s, c);
            }
        };
        if (side <= 0 && q > 0)
            walk(side < 0 ? q - 1 : (p > 0 ? p - 1 : n.sets.size()), -1);
        if (side >= 0)
            walk(p, 1);
    }
}

// The trains within the tolerance, from lo to hi: for each denominators' set, the
// numerators' products between them are a run of the sorted list, whose edges move only
// up; within the run the sets are taken fewest teeth first (the range minimum, then the
// runs on either side of it), until they have more teeth than the worst of the best kept.
static void withinsweep(search &s, int side, const target &lo, const target &hi,
                        const std::function<void(double)> *progress)
{
    const half &n = *s.num, &d = *s.den;
    bool sets = !n.masks.empty();
    std::size_t l = 0, r = 0, p = 0, q = 0;
    using run = std::tuple<u64, std::uint32_t, std::uint32_t, std::uint32_t>;  // teeth, at, from, to
    std::priority_queue<run, std::vector<run>, std::greater<run>> runs;
    for (std::uint32_t j = 0; j < d.sets.size(); j++) {
        if (progress && *progress && (j & 1023) == 0)
            (*progress)(0.5 + 0.5 * static_cast<double>(j) / static_cast<double>(d.sets.size()));
        u64 dp = d.sets[j].product, dt = teethof(d, j, s.k);
        auto past = [&](std::size_t &at, const target &t, bool strict) {
            while (at < n.sets.size() && cmpvalue(t, n.sets[at].product, dp) < (strict ? 1 : 0))
                at++;
        };
        past(l, lo, false);
        past(r, hi, true);
        past(p, s.x, false);
        past(q, s.x, true);
        std::size_t from = side > 0 ? std::max(l, p) : l, to = side < 0 ? std::min(r, q) : r;
        if (from >= to)
            continue;
        runs = {};
        auto push = [&](std::uint32_t a, std::uint32_t b) {
            if (a <= b) {
                std::uint32_t m = fewest(n, a, b);
                runs.emplace(n.teeth[m], m, a, b);
            }
        };
        push(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - 1));
        while (!runs.empty()) {
            auto [t, m, a, b] = runs.top();
            runs.pop();
            if (s.best.size() == s.top) {
                const cand &w = s.best.back();
                if (t + dt > teethof(n, w.i, s.k) + teethof(d, w.j, s.k))
                    break;
            }
            if (!(sets && (n.masks[m] & d.masks[j])))
                keep(s, {m, j});
            if (m > a)
                push(a, m - 1);
            push(m + 1, b);
        }
    }
}

// The nearest pair a/b to x (x >= 0) with a and b in their ranges, on the side asked
// for, into got; false where none lies on it. First the nearest fraction within the
// maxima alone, where a multiple of it lies within the minima too (its smallest such
// multiple, the smallest denominator of its value); else a walk over the narrower range,
// the nearest numbers of the other range to each, decided as better decides.
static bool directpair(const mpq_class &x, const trainparts &p, int side, found &got,
                       const std::function<void(double)> *progress)
{
    auto set = [&](u64 a, u64 b) {
        got.nums = {a};
        got.dens = {b};
        got.product = mpq_class(mpz64(a), mpz64(b));
        got.product.canonicalize();
        return true;
    };
    target t = targetof(x);
    auto onside = [&](u64 a, u64 b) { return side == 0 || cmpvalue(t, a, b) * side >= 0; };
    // the multiple of v within the ranges with the smallest denominator, if any
    auto multiple = [&](const mpq_class &v, u64 &a, u64 &b) {
        if (sgn(v) <= 0)
            return false;
        mpz_class pn = v.get_num(), pd = v.get_den();
        mpz_class k1 = (mpz64(p.minnum) + pn - 1) / pn;
        mpz_class k2 = (mpz64(p.minden) + pd - 1) / pd;
        mpz_class k = std::max(k1, k2);
        mpz_class an = k * pn, bd = k * pd;
        if (an > static_cast<unsigned long>(p.maxnum) || bd > static_cast<unsigned long>(p.maxden))
            return false;
        a = mpz_get_ui(an.get_mpz_t());
        b = mpz_get_ui(bd.get_mpz_t());
        return true;
    };
    bounded nb = limitboth(x, mpz64(p.maxnum), mpz64(p.maxden));
    int tie = cmp(abs(nb.below - x), abs(nb.above - x));
    const mpq_class *first = side < 0 ? &nb.below : side > 0 ? &nb.above
                             : p.maxima          ? &nb.best
                             : tie <= 0          ? &nb.below
                                                 : &nb.above;
    const mpq_class *second = side == 0 && tie == 0 ? (first == &nb.below ? &nb.above : &nb.below)
                                                    : nullptr;
    u64 a = 0, b = 0;
    if (side == 0 || (side < 0 ? *first <= x : *first >= x)) {
        if (multiple(*first, a, b))
            return set(a, b);
        if (second && multiple(*second, a, b))
            return set(a, b);
    }
    // The walk: along the narrower range, the other's nearest two on either side of x
    // times (or over) it, and their neighbours, which the long double's error may hide.
    search s;
    s.x = t;
    s.maxima = p.maxima;
    bool any = false;
    view best{0, 1};
    auto consider = [&](u64 na, u64 nd) {
        if (!onside(na, nd))
            return;
        view v{na, nd, na + nd, {na}, {nd}};
        if (!any || ranks(s, v, best))
            best = v;
        any = true;
    };
    bool bydenominator = x == 0 || p.maxden - p.minden <= p.maxnum - p.minnum;
    u64 lo = bydenominator ? p.minden : p.minnum, hi = bydenominator ? p.maxden : p.maxnum;
    u64 olo = bydenominator ? p.minnum : p.minden, ohi = bydenominator ? p.maxnum : p.maxden;
    for (u64 v = lo;; v++) {
        if (progress && *progress && ((v - lo) & 0xffff) == 0)
            (*progress)(static_cast<double>(v - lo) / static_cast<double>(hi - lo + 1));
        long double est = bydenominator ? t.f * static_cast<long double>(v)
                                        : static_cast<long double>(v) / t.f;
        long double e = std::floor(est);
        u64 from = e <= static_cast<long double>(olo) + 1 ? olo
                   : e >= static_cast<long double>(ohi) ? ohi
                                                        : static_cast<u64>(e) - 1;
        for (u64 o = from; o <= std::min(ohi, from + 3); o++)
            bydenominator ? consider(o, v) : consider(v, o);
        if (from > olo)
            bydenominator ? consider(from - 1, v) : consider(v, from - 1);
        if (v == hi)
            break;
    }
    return any && set(best.n, best.d);
}

bool trainsteady(const mpq_class &lo, const mpq_class &hi, const ratapprox::request &r)
{
    trainparts parts = partsof(r);
    mpz_class w = lo.get_num() / lo.get_den();
    if (sgn(lo) <= 0 || w != hi.get_num() / hi.get_den())
        return false;
    // The edges of the tolerance, as the number runs from lo to hi: x - t(x) and x + t(x),
    // each linear in x, so each runs over the interval between its values at the ends.
    auto tol = [&](const mpq_class &x) -> mpq_class {
        if (r.within)
            return *r.within;
        return r.accuracy / 100 * (x - w);
    };
    mpq_class tl = tol(lo), th = tol(hi);
    const std::pair<mpq_class, mpq_class> edges[] = {
        {lo - tl, hi - th}, {lo + tl, hi + th}, {lo, hi}};
    for (const auto &[a, b] : edges) {
        mpq_class from = std::min(a, b), to = std::max(a, b);
        mpq_class mid = (from + to) / 2;
        if (sgn(to) < 0)
            continue;  // no train's value is negative
        trainresult any = searched(abs(mid), parts, 0, mpq_class((to - from) / 2), 1, nullptr);
        if (any.met)
            return false;
    }
    return true;
}

void ratapprox::checkparts(const request &r)
{
    partsof(r);
}
