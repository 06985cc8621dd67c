// expr: an expression read and folded exactly where it is rational, and enclosed by MPFI's
// interval arithmetic where it is not (see expr.h).
#include "expr.h"

#include "decimal.h"
#include "rational.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mpfi.h>

// The words an expression knows: the constants, then the functions, each of one argument.
static const struct { const char *name; op is; bool function; } words[] = {
    {"pi", op::pi, false},     {"e", op::e, false},         {"phi", op::phi, false},
    {"tau", op::tau, false},   {"sqrt", op::sqrt, true},    {"cbrt", op::cbrt, true},
    {"exp", op::exp, true},    {"ln", op::ln, true},        {"log2", op::log2, true},
    {"log10", op::log10, true}, {"sin", op::sin, true},     {"cos", op::cos, true},
    {"tan", op::tan, true},
};
// The most numbers, constants and operations an expression may hold, and the deepest
// nesting of parentheses and signs: every level of an enclosure holds its intervals
// while it works out its operands, so these bound its stack and its memory (at most
// about 50 MB at the largest precision of --precision's default).
constexpr std::size_t maxnodes = 1000;
constexpr int maxdepth = 100;
// An integer power of an irrational is taken by squarings up to this many bits of its
// exponent; a larger one goes through exp and ln, which cost the same at any size.
constexpr mp_bitcnt_t maxsquarings = 64;
// The largest argument of sin, cos and tan, as a power of two: reducing x modulo pi takes
// pi to as many bits as x has before its point, on top of the precision, so that
// sin(10^99999) would take minutes; beyond 2^4096 they are refused.
constexpr long maxtrigexp = 4096;
// How much of an unknown word its message shows.
constexpr std::size_t wordcap = 40;
// Bits carried beyond the asked precision by every step of an enclosure, so that the
// rounding of a chain of operations stays below the precision asked for.
constexpr long guardbits = 32;
// The largest exact value in bits: maxexactdigits decimal digits, at log2(10) bits each.
constexpr long maxexactbits = maxexactdigits * 3322 / 1000 + 1;

// The state of one reading: the text, where it is, and the first hard error.
struct reading {
    std::string_view text;
    std::size_t at = 0;
    bool period = false;
    std::string why;  // not empty: the text is no number, for this reason
    bool unknown = false;  // why names an unknown word
    bool exponent = false; // the next number is an exponent's first
    int depth = 0;         // parentheses and signs open around the reading
    expression x;
};

static int sum(reading &r);
static int product(reading &r);
static int chain(reading &r, int (*next)(reading &), char c1, op o1, char c2, op o2);
static int inside(reading &r);
static int unary(reading &r);
static int power(reading &r);
static int primary(reading &r);
static int number(reading &r, bool exponent);
static int word(reading &r);
static int add(reading &r, op is, int a, int b);
static void fold(reading &r, node &n);
static bool foldpower(reading &r, const mpq_class &a, const mpq_class &b, node &n);
static bool fits(const mpq_class &v);
static bool exactroot(const mpz_class &v, unsigned long d, mpz_class &root);
static bool skipto(reading &r, char c);
static void fail(reading &r, const std::string &why);

parsed parseexpr(std::string_view text, bool period)
{
    reading r;
    r.text = text;
    r.period = period;
    int root = sum(r);
    parsed p;
    if (!r.why.empty()) {
        p.why = r.why;
        p.unknown = r.unknown;
        return p;
    }
    p.ok = root >= 0;
    p.end = r.at;
    r.x.root = root;
    p.x = std::move(r.x);
    return p;
}

bool exprlike(std::string_view text)
{
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos)
        return false;
    char c = text[i];
    return std::string_view("+-*/^()").find(c) != std::string_view::npos ||
           std::isalpha(static_cast<unsigned char>(c));
}

// Each level below returns the index of its node, or -1 with r.at left where it began
// when nothing of its kind is there (a soft end: the text goes on as trailing text), or
// -1 with r.why set (a hard error, which ends the whole reading).

// sum: product, then + or - and a product, any number of times, left to right.
static int sum(reading &r)
{
    return chain(r, product, '+', op::add, '-', op::sub);
}

// product: unary, then * or / and a unary, left to right.
static int product(reading &r)
{
    return chain(r, unary, '*', op::mul, '/', op::div);
}

// A level of two operators of one precedence, left to right: next, then either sign and
// a next, any number of times. An operator with nothing after it is trailing text ("2 -").
static int chain(reading &r, int (*next)(reading &), char c1, op o1, char c2, op o2)
{
    int a = next(r);
    while (a >= 0) {
        std::size_t back = r.at;
        op o;
        if (skipto(r, c1))
            o = o1;
        else if (skipto(r, c2))
            o = o2;
        else
            break;
        int b = next(r);
        if (b < 0) {
            if (r.why.empty())
                r.at = back;
            break;
        }
        a = add(r, o, a, b);
    }
    return r.why.empty() ? a : -1;
}

// unary: a sign before a unary, or a power; the sign binds less tightly than ^. A sign
// before an unknown word makes no expression, rather than an error that names the word:
// "--help" after "--" and "-h2" are words with dashes, not negated words.
static int unary(reading &r)
{
    std::size_t back = r.at;
    bool minus = skipto(r, '-');
    if (minus || skipto(r, '+')) {
        if (++r.depth > maxdepth) {
            fail(r, "too deeply nested: more than 100 parentheses and signs");
            return -1;
        }
        std::size_t word = r.at;
        while (word < r.text.size() && (r.text[word] == ' ' || r.text[word] == '\t'))
            word++;
        int a = unary(r);
        r.depth--;
        if (a < 0 && r.unknown && r.at == word) {
            r.why.clear();
            r.unknown = false;
        }
        if (a < 0) {
            if (r.why.empty())
                r.at = back;
            return -1;
        }
        return minus ? add(r, op::neg, a, -1) : a;
    }
    return power(r);
}

// power: a primary, then ^ and a unary, which may hold a power: right-associative.
static int power(reading &r)
{
    int a = primary(r);
    if (a < 0)
        return -1;
    std::size_t back = r.at;
    if (!skipto(r, '^'))
        return a;
    r.exponent = true;
    int b = unary(r);
    r.exponent = false;
    if (b < 0) {
        if (r.why.empty())
            r.at = back;
        return r.why.empty() ? a : -1;
    }
    return add(r, op::pow, a, b);
}

// After a '(': the expression inside and its ')', a level deeper; -1 where there is no
// expression (r.why empty, for the caller to name) or on an error.
static int inside(reading &r)
{
    if (++r.depth > maxdepth) {
        fail(r, "too deeply nested: more than 100 parentheses and signs");
        return -1;
    }
    int a = sum(r);
    r.depth--;
    if (a < 0)
        return -1;
    if (!skipto(r, ')')) {
        fail(r, "a '(' without its ')'");
        return -1;
    }
    return a;
}

// primary: a number, a word, or an expression in parentheses.
static int primary(reading &r)
{
    bool exponent = r.exponent;
    r.exponent = false;
    std::size_t back = r.at;
    if (skipto(r, '(')) {
        int a = inside(r);
        if (a < 0 && r.why.empty())
            r.at = back;
        return a;
    }
    std::size_t i = r.at;
    while (i < r.text.size() && (r.text[i] == ' ' || r.text[i] == '\t'))
        i++;
    if (i == r.text.size())
        return -1;
    auto c = static_cast<unsigned char>(r.text[i]);
    r.at = i;
    if (std::isdigit(c) || c == '.')
        return number(r, exponent);
    if (std::isalpha(c))
        return word(r);
    r.at = back;
    return -1;
}

// A number as readform reads one, unsigned (the sign is the unary's); exponent says
// that it begins an exponent.
static int number(reading &r, bool exponent)
{
    std::string_view rest = r.text.substr(r.at);
    form f;
    if (!readform(rest, r.period, f))
        return -1;
    // An exponent takes the decimal alone ("pi^2/6" is pi^2 over 6), and so does a plain
    // fraction N/D right before ^ ("2/3^2" is 2 over 3^2), so that ^ binds as usual; a
    // mixed number stays one number.
    if (f.fraction && !f.zeroden) {
        std::size_t after = f.end;
        while (after < rest.size() && (rest[after] == ' ' || rest[after] == '\t'))
            after++;
        std::string_view head = rest.substr(0, rest.find('/'));
        while (!head.empty() && (head.back() == ' ' || head.back() == '\t'))
            head.remove_suffix(1);
        form w;
        bool before = after < rest.size() && rest[after] == '^';
        if (readform(head, r.period, w) && (exponent || (before && w.end == head.size())))
            f = w;
    }
    if (f.zeroden) {
        fail(r, "a denominator of 0 makes no number");
        return -1;
    }
    if (r.x.nodes.size() >= maxnodes) {
        fail(r, "too long: more than 1000 numbers, constants and operations");
        return -1;
    }
    r.at += f.end;
    node n;
    n.is = op::num;
    n.q = f.v;
    r.x.nodes.push_back(n);
    return static_cast<int>(r.x.nodes.size()) - 1;
}

// A constant, or a function and its argument in parentheses.
static int word(reading &r)
{
    std::size_t end = r.at;
    while (end < r.text.size() && std::isalnum(static_cast<unsigned char>(r.text[end])))
        end++;
    std::string_view w = r.text.substr(r.at, end - r.at);
    for (const auto &k : words) {
        if (w != k.name)
            continue;
        r.at = end;
        if (!k.function)
            return add(r, k.is, -1, -1);
        if (!skipto(r, '(')) {
            fail(r, std::string(k.name) + " needs its argument in parentheses");
            return -1;
        }
        int a = inside(r);
        if (a < 0 && r.why.empty())
            fail(r, std::string(k.name) + " has no argument");
        return a < 0 ? -1 : add(r, k.is, a, -1);
    }
    std::string shown(w.substr(0, wordcap));
    r.unknown = r.why.empty();
    fail(r, "no number in it: '" + shown + (w.size() > wordcap ? "...'" : "'") +
                " is neither a constant nor a function");
    return -1;
}

// A new node of is on a and b, folded to its exact value where its operands have one.
static int add(reading &r, op is, int a, int b)
{
    node n;
    n.is = is;
    n.a = a;
    n.b = b;
    fold(r, n);
    if (r.why.empty() && r.x.nodes.size() >= maxnodes)
        fail(r, "too long: more than 1000 numbers, constants and operations");
    if (!r.why.empty())
        return -1;
    r.x.nodes.push_back(n);
    return static_cast<int>(r.x.nodes.size()) - 1;
}

// n's exact value, where its operands are rationals and so is the result: only a
// root of a perfect power, a logarithm of a power of its base, and the functions at
// their one rational point (exp(0), ln(1), sin(0) and the like) give rationals, as
// Lindemann's theorem has it for the rest. A proven domain error is a hard error.
static void fold(reading &r, node &n)
{
    const auto &ns = r.x.nodes;
    if (n.is <= op::tau)  // a number has its value, a constant none
        return;
    if (!ns[static_cast<std::size_t>(n.a)].q ||
        (n.b >= 0 && !ns[static_cast<std::size_t>(n.b)].q))
        return;
    const mpq_class &a = *ns[static_cast<std::size_t>(n.a)].q;
    const mpq_class *bp = n.b >= 0 ? &*ns[static_cast<std::size_t>(n.b)].q : nullptr;
    mpq_class v;
    switch (n.is) {
    case op::neg: v = -a; break;
    case op::add: v = a + *bp; break;
    case op::sub: v = a - *bp; break;
    case op::mul: v = a * *bp; break;
    case op::div:
        if (*bp == 0)
            return fail(r, "a division by 0 makes no number");
        v = a / *bp;
        break;
    case op::pow:
        if (!foldpower(r, a, *bp, n))
            return;
        v = *n.q;
        break;
    case op::sqrt:
    case op::cbrt: {
        unsigned long d = n.is == op::sqrt ? 2 : 3;
        if (d == 2 && a < 0)
            return fail(r, "sqrt of a negative number is no real number");
        mpz_class p, q;
        if (!exactroot(abs(a.get_num()), d, p) || !exactroot(a.get_den(), d, q))
            return;
        v = mpq_class(sgn(a) * p, q);
        break;
    }
    case op::ln:
    case op::log2:
    case op::log10: {
        const char *name = n.is == op::ln ? "ln" : n.is == op::log2 ? "log2" : "log10";
        if (a <= 0)
            return fail(r, std::string(name) + " of a number that is not positive is no real number");
        if (a == 1) {
            v = 0;
            break;
        }
        if (n.is == op::ln)
            return;
        // a power of the base: one of numerator and denominator is 1, the other base^k
        unsigned long base = n.is == op::log2 ? 2 : 10;
        bool up = a.get_den() == 1;
        const mpz_class &m = up ? a.get_num() : a.get_den();
        if (!up && a.get_num() != 1)
            return;
        long k = static_cast<long>(mpz_sizeinbase(m.get_mpz_t(), base)) - 1;
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), base, static_cast<unsigned long>(k));
        if (p != m) {
            mpz_ui_pow_ui(p.get_mpz_t(), base, static_cast<unsigned long>(++k));
            if (p != m)
                return;
        }
        v = up ? k : -k;
        break;
    }
    case op::exp: case op::sin: case op::tan:
        if (a != 0)
            return;
        v = n.is == op::exp ? 1 : 0;
        break;
    case op::cos:
        if (a != 0)
            return;
        v = 1;
        break;
    default:
        return;
    }
    if (!fits(v))
        return fail(r, "too large: an exact value of more than 10,000 digits");
    n.q = v;
}

// a^b exactly, into n.q, where it is rational; false where it is not (n left without
// a value) or on a hard error.
static bool foldpower(reading &r, const mpq_class &a, const mpq_class &b, node &n)
{
    const mpz_class &bn = b.get_num(), &bd = b.get_den();
    if (a == 0) {
        if (b < 0)
            fail(r, "0 to a negative power is no number");
        else
            n.q = b == 0 ? 1 : 0;
        return r.why.empty();
    }
    if (a < 0 && bd % 2 == 0) {
        fail(r, "a negative number to a power of an even root is no real number");
        return false;
    }
    mpq_class base = abs(a);
    int sign = a < 0 && bn % 2 != 0 ? -1 : 1;
    if (bd != 1) {
        // a root first: rational only where both parts are perfect powers
        if (!bd.fits_ulong_p())
            return false;
        mpz_class p, q;
        if (!exactroot(base.get_num(), bd.get_ui(), p) ||
            !exactroot(base.get_den(), bd.get_ui(), q))
            return false;
        base = mpq_class(p, q);
    }
    if (base == 1) {
        n.q = sign;
        return true;
    }
    // |numerator| bits times the power must stay within the limit, before it is made.
    long bits = static_cast<long>(std::max(mpz_sizeinbase(base.get_num().get_mpz_t(), 2),
                                           mpz_sizeinbase(base.get_den().get_mpz_t(), 2)));
    mpz_class e = abs(bn);
    if (!e.fits_slong_p() || mpz_class(bits - 1) * e > maxexactbits) {  // in GMP: no overflow
        fail(r, "too large: an exact value of more than 10,000 digits");
        return false;
    }
    unsigned long k = e.get_ui();
    mpz_class p, q;
    mpz_pow_ui(p.get_mpz_t(), base.get_num().get_mpz_t(), k);
    mpz_pow_ui(q.get_mpz_t(), base.get_den().get_mpz_t(), k);
    mpq_class v = bn < 0 ? mpq_class(q, p) : mpq_class(p, q);
    v.canonicalize();
    n.q = sign < 0 ? mpq_class(-v) : v;
    return true;
}

static bool fits(const mpq_class &v)
{
    return static_cast<long>(mpz_sizeinbase(v.get_num().get_mpz_t(), 2)) <= maxexactbits &&
           static_cast<long>(mpz_sizeinbase(v.get_den().get_mpz_t(), 2)) <= maxexactbits;
}

// Whether v (>= 0) is a perfect d-th power, its root then in root.
static bool exactroot(const mpz_class &v, unsigned long d, mpz_class &root)
{
    return mpz_root(root.get_mpz_t(), v.get_mpz_t(), d) != 0;
}

// Past blanks to c: true, after it, where c is next; else r.at unchanged.
static bool skipto(reading &r, char c)
{
    std::size_t i = r.at;
    while (i < r.text.size() && (r.text[i] == ' ' || r.text[i] == '\t'))
        i++;
    if (i < r.text.size() && r.text[i] == c) {
        r.at = i + 1;
        return true;
    }
    return false;
}

static void fail(reading &r, const std::string &why)
{
    if (r.why.empty())
        r.why = why;
}

// ---- Enclosures ----------------------------------------------------------------------

// An interval that frees itself: the one owner of its MPFI storage.
struct interval {
    mpfi_t v;
    explicit interval(long bits) { mpfi_init2(v, bits); }
    ~interval() { mpfi_clear(v); }
    interval(const interval &) = delete;
    interval &operator=(const interval &) = delete;
};

// The subexpressions that occur more than once, each worked out once an enclosure: the
// nodes that stand for one same subexpression share an id, the first of them, and the
// enclosures of those used more than once are kept for the next use.
struct shared {
    std::vector<int> id;                          // by node
    std::vector<int> uses;                        // by id: the uses from the root down
    std::vector<std::unique_ptr<interval>> kept;  // by id: its enclosure, once made
};

static shared sharing(const expression &x);
static bool same(const std::vector<int> &id, const node &m, const node &n);
static long work(const expression &x, const node &n);
static enclosure eval(const expression &x, int i, long bits, mpfi_t out, std::string &why,
                      shared &s);
static enclosure intpower(mpfi_t out, mpfi_t base, const mpz_class &n, long bits);
static enclosure trigarg(mpfi_t v, std::string &why);

enclosure enclose(const expression &x, long bits, mpq_class &lo, mpq_class &hi,
                  std::string &why)
{
    interval v(bits + guardbits);
    shared s = sharing(x);
    enclosure got = eval(x, x.root, bits + guardbits, v.v, why, s);
    if (got != enclosure::ok)
        return got;
    // A value is held to the magnitudes of an exact one, beyond 10^-10000 and below
    // 10^10000: an end of 2^(6.6 million) or of 2^(-1.4 billion), as pi^4000000 and
    // exp(-10^9) are, would make a rational of as many bits. A tiny end of an enclosure
    // around 0 is moved out to 2^-(maxexactbits + bits), which still encloses.
    mpfr_ptr ends[] = {&v.v->left, &v.v->right};
    int tiny = 0;
    for (mpfr_ptr end : ends) {
        if (mpfr_zero_p(end))
            continue;
        if (mpfr_get_exp(end) > maxexactbits) {
            why = "too large: a value beyond 10^10000 in magnitude";
            return enclosure::outside;
        }
        if (mpfr_get_exp(end) < -maxexactbits - bits) {
            tiny++;
            mpfr_set_si_2exp(end, mpfr_sgn(end), -maxexactbits - bits, MPFR_RNDN);
        }
    }
    if (tiny == 2 && mpfr_sgn(ends[0]) == mpfr_sgn(ends[1])) {
        why = "too small: a value below 10^-10000 in magnitude";
        return enclosure::outside;
    }
    mpfr_get_q(lo.get_mpq_t(), &v.v->left);
    mpfr_get_q(hi.get_mpq_t(), &v.v->right);
    return enclosure::ok;
}

// The signs of an interval's ends.
static int leftsign(mpfi_t v) { return mpfr_sgn(&v->left); }
static int rightsign(mpfi_t v) { return mpfr_sgn(&v->right); }

// The nodes of x that stand for one same subexpression, by the first of them, and how
// often each is used from the root down. The operands of a node come before it, so one
// pass in order sees every operand's id before its node's.
static shared sharing(const expression &x)
{
    shared s;
    std::size_t n = x.nodes.size();
    s.id.resize(n);
    s.uses.assign(n, 0);
    s.kept.resize(n);
    std::vector<int> firsts;
    for (std::size_t i = 0; i < n; i++) {
        s.id[i] = static_cast<int>(i);
        for (int j : firsts)
            if (same(s.id, x.nodes[static_cast<std::size_t>(j)], x.nodes[i])) {
                s.id[i] = j;
                break;
            }
        if (s.id[i] == static_cast<int>(i))
            firsts.push_back(static_cast<int>(i));
    }
    // the uses, from the root: a subexpression used once below a shared one counts once
    std::vector<int> todo{x.root};
    while (!todo.empty()) {
        int i = s.id[static_cast<std::size_t>(todo.back())];
        todo.pop_back();
        if (s.uses[static_cast<std::size_t>(i)]++ > 0)
            continue;
        const node &m = x.nodes[static_cast<std::size_t>(i)];
        for (int k : {m.a, m.b})
            if (k >= 0)
                todo.push_back(k);
    }
    return s;
}

// Whether nodes m and n are one subexpression: one operation of the same operands (by
// their ids), or the same rational.
static bool same(const std::vector<int> &id, const node &m, const node &n)
{
    auto of = [&](int k) { return k >= 0 ? id[static_cast<std::size_t>(k)] : -1; };
    if (m.is != n.is || of(m.a) != of(n.a) || of(m.b) != of(n.b) || m.q.has_value() != n.q.has_value())
        return false;
    return !m.q || *m.q == *n.q;
}

// The work of node n per bit, as expr.h counts it.
static long work(const expression &x, const node &n)
{
    if (n.q)
        return 0;
    switch (n.is) {
    case op::exp: case op::ln: case op::log2: case op::log10:
    case op::sin: case op::cos: case op::tan: case op::e:
        return costly;
    case op::pow: {
        const node &e = x.nodes[static_cast<std::size_t>(n.b)];
        if (e.q && e.q->get_den() == 1 && mpz_sizeinbase(e.q->get_num_mpz_t(), 2) <= maxsquarings)
            return 2 * static_cast<long>(mpz_sizeinbase(e.q->get_num_mpz_t(), 2));
        return 2 * costly;
    }
    case op::mul: case op::div: case op::sqrt: case op::cbrt: case op::phi:
        return 1;
    default:
        return 0;  // + - and the sign; pi and tau, which MPFR keeps once made
    }
}

climb climbof(const expression &x, long cap)
{
    climb c;
    c.cap = cap;
    shared s = sharing(x);
    for (std::size_t i = 0; i < x.nodes.size(); i++)
        if (s.id[i] == static_cast<int>(i) && s.uses[i] > 0)
            c.perbit += work(x, x.nodes[i]);
    return c;
}

bool afford(climb &c, long bits)
{
    if (c.spent > 0 && c.spent + c.perbit * bits > workbudget(c.cap))
        return false;
    c.spent += c.perbit * bits;
    c.spent = std::max(c.spent, 1L);  // taken: the next is counted against it
    c.reached = bits;
    return true;
}

static enclosure eval(const expression &x, int i, long bits, mpfi_t out, std::string &why,
                      shared &s)
{
    const node &n = x.nodes[static_cast<std::size_t>(i)];
    if (n.q) {
        mpfi_set_q(out, n.q->get_mpq_t());
        return enclosure::ok;
    }
    auto id = static_cast<std::size_t>(s.id[static_cast<std::size_t>(i)]);
    if (s.kept[id]) {
        mpfi_set(out, s.kept[id]->v);
        return enclosure::ok;
    }
    interval a(bits), b(bits);
    enclosure got = enclosure::ok;
    if (n.a >= 0)
        got = eval(x, n.a, bits, a.v, why, s);
    if (got == enclosure::ok && n.b >= 0 && n.is != op::pow)
        got = eval(x, n.b, bits, b.v, why, s);
    if (got != enclosure::ok)
        return got;
    auto outside = [&](const char *what) {
        why = what;
        return enclosure::outside;
    };
    switch (n.is) {
    case op::pi: mpfi_const_pi(out); break;
    case op::tau: mpfi_const_pi(out); mpfi_mul_2ui(out, out, 1); break;
    case op::e: mpfi_set_ui(out, 1); mpfi_exp(out, out); break;
    case op::phi:  // (1 + sqrt(5)) / 2
        mpfi_set_ui(out, 5);
        mpfi_sqrt(out, out);
        mpfi_add_ui(out, out, 1);
        mpfi_div_2ui(out, out, 1);
        break;
    case op::neg: mpfi_neg(out, a.v); break;
    case op::add: mpfi_add(out, a.v, b.v); break;
    case op::sub: mpfi_sub(out, a.v, b.v); break;
    case op::mul: mpfi_mul(out, a.v, b.v); break;
    case op::div:
        if (mpfi_has_zero(b.v) > 0)
            return leftsign(b.v) == 0 && rightsign(b.v) == 0 ? outside("a division by 0 makes no number")
                                                              : enclosure::wider;
        mpfi_div(out, a.v, b.v);
        break;
    case op::pow: {
        const node &e = x.nodes[static_cast<std::size_t>(n.b)];
        if (e.q && e.q->get_den() == 1 &&
            mpz_sizeinbase(e.q->get_num_mpz_t(), 2) <= maxsquarings) {
            got = intpower(out, a.v, e.q->get_num(), bits);
            if (got != enclosure::ok)
                return got;
            break;
        }
        got = eval(x, n.b, bits, b.v, why, s);
        if (got != enclosure::ok)
            return got;
        // a negative base only to an exact power of an odd root: |a|^b with its sign
        int sign = 1;
        if (rightsign(a.v) < 0) {
            if (!e.q || e.q->get_den() % 2 == 0)
                return outside("a negative number to a fractional power is no real number");
            sign = e.q->get_num() % 2 != 0 ? -1 : 1;
            mpfi_neg(a.v, a.v);
        }
        if (leftsign(a.v) <= 0)
            return enclosure::wider;
        mpfi_log(a.v, a.v);
        mpfi_mul(a.v, a.v, b.v);
        mpfi_exp(out, a.v);
        if (sign < 0)
            mpfi_neg(out, out);
        break;
    }
    case op::sqrt:
        if (rightsign(a.v) < 0)
            return outside("sqrt of a negative number is no real number");
        if (leftsign(a.v) < 0)
            return enclosure::wider;
        mpfi_sqrt(out, a.v);
        break;
    case op::cbrt: mpfi_cbrt(out, a.v); break;
    case op::exp: mpfi_exp(out, a.v); break;
    case op::ln:
    case op::log2:
    case op::log10:
        if (rightsign(a.v) <= 0)
            return outside(n.is == op::ln     ? "ln of a number that is not positive is no real number"
                           : n.is == op::log2 ? "log2 of a number that is not positive is no real number"
                                              : "log10 of a number that is not positive is no real number");
        if (leftsign(a.v) <= 0)
            return enclosure::wider;
        if (n.is == op::ln)
            mpfi_log(out, a.v);
        else if (n.is == op::log2)
            mpfi_log2(out, a.v);
        else
            mpfi_log10(out, a.v);
        break;
    case op::sin:
    case op::cos:
    case op::tan:
        if (enclosure arg = trigarg(a.v, why); arg != enclosure::ok)
            return arg;
        if (n.is == op::sin)
            mpfi_sin(out, a.v);
        else if (n.is == op::cos)
            mpfi_cos(out, a.v);
        else
            mpfi_tan(out, a.v);
        break;
    case op::num: break;  // always exact, handled above
    }
    // A value proven beyond 10^10000 in magnitude is too large wherever it stands, as the
    // whole expression's would be ("exp(10^5)/exp(10^5)" too): its rationals would have
    // as many digits, and no precision would make it smaller. An overflow's end is an
    // infinity.
    mpfr_ptr near0 = mpfr_sgn(&out->left) > 0 ? &out->left
                     : mpfr_sgn(&out->right) < 0 ? &out->right
                                                 : nullptr;
    if (near0 && !mpfr_nan_p(near0) && (mpfr_inf_p(near0) || mpfr_get_exp(near0) > maxexactbits))
        return outside("too large: a value beyond 10^10000 in magnitude");
    // An overflow, a pole of tan or an undefined step: no finite enclosure here.
    if (mpfi_nan_p(out) || !mpfi_bounded_p(out))
        return enclosure::wider;
    if (s.uses[id] > 1) {
        s.kept[id] = std::make_unique<interval>(bits);
        mpfi_set(s.kept[id]->v, out);
    }
    return enclosure::ok;
}

// Whether v may be the argument of sin, cos or tan: outside, with why, where it is proven
// 2^4096 or more in magnitude (an end of exponent e lies in [2^(e-1), 2^e)); wider where
// only an end reaches past it, as 2^4096 - 1 does at 64 bits, for more bits to tell.
static enclosure trigarg(mpfi_t v, std::string &why)
{
    auto past = [](mpfr_srcptr end) {
        return mpfr_inf_p(end) || (mpfr_regular_p(end) && mpfr_get_exp(end) > maxtrigexp);
    };
    bool left = past(&v->left), right = past(&v->right);
    if (left && right && mpfi_has_zero(v) <= 0) {
        why = "the argument of sin, cos or tan must be below 2^4096 in magnitude";
        return enclosure::outside;
    }
    return left || right ? enclosure::wider : enclosure::ok;
}

// base^n for an integer n, by squarings; a negative n takes the reciprocal.
static enclosure intpower(mpfi_t out, mpfi_t base, const mpz_class &n, long bits)
{
    mpz_class k = abs(n);
    interval sq(bits);
    mpfi_set(sq.v, base);
    mpfi_set_ui(out, 1);
    for (mp_bitcnt_t bit = 0, top = mpz_sizeinbase(k.get_mpz_t(), 2); k != 0 && bit < top;
         bit++) {
        if (mpz_tstbit(k.get_mpz_t(), bit))
            mpfi_mul(out, out, sq.v);
        if (bit + 1 < top)
            mpfi_sqr(sq.v, sq.v);
        if (mpfi_nan_p(out) || !mpfi_bounded_p(sq.v))
            return enclosure::wider;
    }
    if (n < 0) {
        if (mpfi_has_zero(out) > 0)
            return enclosure::wider;
        mpfi_inv(out, out);
    }
    return enclosure::ok;
}

bool nearestdouble(const expression &x, long cap, double &v, std::string &why)
{
    climb c = climbof(x, cap);
    for (long bits = minbits;; bits = std::min(2 * bits, cap)) {
        if (!afford(c, bits))
            break;
        mpq_class lo, hi;
        enclosure got = enclose(x, bits, lo, hi, why);
        if (got == enclosure::outside)
            return false;
        if (got == enclosure::ok) {
            double a = nearest(lo), b = nearest(hi);
            if (a == b) {
                v = a == 0.0 ? 0.0 : a;  // 0, never -0.0: x is 0 or nearer to it than any
                return true;
            }
        }
        if (bits >= cap)
            break;
    }
    why = "its nearest double could not be decided " + climbed(c) +
          " (it may sit on a tie between two doubles); --precision raises the limit";
    return false;
}

std::string climbed(const climb &c)
{
    std::string s = "within " + std::to_string(c.cap) + " bits of working precision";
    if (c.reached < c.cap)
        s += ", of which an expression of this size may take " + std::to_string(c.reached);
    return s;
}

void dropcaches()
{
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
}
