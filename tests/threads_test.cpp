// The public calls from 8 threads at once, against the same calls made on one thread
// first. The header promises that every call keeps no state and touches nothing but its
// arguments and its result; a shared scratch value, a cache or a static buffer anywhere
// below it would show here as a result that differs from the single-threaded one, and
// under ThreadSanitizer (make sanitize, RATAPPROX_TSAN) as a reported race.
#include <ratapprox/ratapprox.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using ratapprox::way;

namespace {

// One call: the number as a double (strtod of text) or exactly (decimal of text), in one
// way, with the accuracy (percent, as text) or the bound.
struct call {
    const char *text;
    bool exact;
    way how;
    const char *pct;    // for firstwithin and simplest
    const char *bound;  // for maxden and denominator
    bool table;
    bool throws = false;  // a request out of range: the outcome is the exception's message
};

// What a call gave: every field of the approximation as one "name value" line each, so
// that a difference names the field; or the message of what it threw.
using outcome = std::string;

// v in C99 hex, which shows every bit of the significand.
std::string hex(double v)
{
    std::array<char, 25> b;  // "-0x1.fffffffffffffp-1022": 24 characters, and a NUL
    int n = std::snprintf(b.data(), b.size(), "%a", v);
    return n > 0 && n < static_cast<int>(b.size()) ? b.data() : "?";
}

std::string text(const ratapprox::real &r)
{
    return hex(r.value) + (r.exact ? " " + r.exact->get_str() : " -");
}

std::string text(const ratapprox::fraction &f)
{
    return std::to_string(f.sign) + " " + f.whole.get_str() + " " + f.num.get_str() + "/" +
           f.den.get_str() + " " + f.improper.get_str() + " value " + text(f.value) + " error " +
           hex(f.error);
}

outcome text(const ratapprox::approximation &a)
{
    std::string s = "number " + text(a.number) + "\nfrac " + text(a.frac) +
                    "\naccuracy " + (a.accuracy ? text(*a.accuracy) : "-") +
                    "\nmet " + (a.met ? "yes" : "no") + "\n";
    for (const auto &w : a.table)
        s += "row " + std::to_string(static_cast<int>(w.is)) + " " + std::to_string(w.index) +
             " " + w.term.get_str() + " " + text(w.frac) + (w.chosen ? " chosen" : "") + "\n";
    return s;
}

outcome run(const call &c)
{
    try {
        ratapprox::request r;
        r.how = c.how;
        r.table = c.table;
        if (c.pct)
            r.accuracy = ratapprox::decimal(c.pct);
        if (c.bound)
            r.bound = mpz_class(c.bound);
        if (c.exact)
            return text(ratapprox::approximate(ratapprox::decimal(c.text), r));
        return text(ratapprox::approximate(std::strtod(c.text, nullptr), r));
    } catch (const std::invalid_argument &e) {
        return std::string("threw ") + e.what();
    }
}

// n decimal digits of no pattern (a fixed LCG), so that the continued fraction of a
// decimal made of them runs to about as many terms as it has digits.
std::string digits(std::size_t n, std::uint64_t x)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 6364136223846793005u + 1442695040888963407u;
        s += static_cast<char>('0' + (x >> 33) % 10);
    }
    return s;
}

// Decimals long enough that the threads are in GMP's arithmetic at the same time: the
// expansion of a 3000-digit rational is thousands of divisions of big integers. The
// tables stay with the shorter ones (a row holds three integers of up to that length).
const std::string long3000 = "3." + digits(3000, 1);
const std::string long300 = "0." + digits(300, 2);
const std::string period = "0.12(" + digits(500, 3) + ")";
const std::string hugebound = "1" + std::string(400, '0');

const std::vector<call> calls = {
    {"3.14159", false, way::firstwithin, "0.01", nullptr, false},
    {"3.14159", false, way::firstwithin, "0.01", nullptr, true},
    {"3.14159", false, way::maxden, nullptr, "100", true},   // ends with below and above
    {"3.14159", false, way::simplest, "0.5", nullptr, true},
    {"2.71875", false, way::denominator, nullptr, "16", false},
    {"0.99", false, way::denominator, nullptr, "8", false},  // carries into the whole
    {"-3.14159", false, way::maxden, nullptr, "100", false}, // the sign kept
    {"-3.14159", false, way::firstwithin, "0.01", nullptr, false},  // the magnitude alone
    {"1e-300", false, way::firstwithin, "0", nullptr, true}, // misses: no 32-bit fraction
    {"1e-300", false, way::simplest, "0", nullptr, false},
    {"0.1", false, way::maxden, nullptr, "2147483647", true},
    {"123456789.123456789", false, way::firstwithin, "0", nullptr, true},
    {"0.9", true, way::firstwithin, "5", nullptr, true},
    {"-0.9", true, way::simplest, "5", nullptr, false},
    {"12,345,678,901,234,567,890.5", true, way::firstwithin, "0", nullptr, false},
    {"0.(142857)", true, way::simplest, "0.001", nullptr, true},
    {"1.5e-3", true, way::denominator, nullptr, "7", false},
    {long3000.c_str(), true, way::firstwithin, "0", nullptr, false},
    {long3000.c_str(), true, way::simplest, "1e-500", nullptr, false},
    {long3000.c_str(), true, way::maxden, nullptr, hugebound.c_str(), false},
    {long300.c_str(), true, way::firstwithin, "0", nullptr, true},
    {long300.c_str(), true, way::maxden, nullptr, hugebound.c_str(), true},
    {period.c_str(), true, way::firstwithin, "1e-200", nullptr, true},
    {period.c_str(), true, way::denominator, nullptr, hugebound.c_str(), false},
    {"0.5", false, way::maxden, nullptr, "0", false, true},     // the bound below 1
    {"0.5", true, way::simplest, "101", nullptr, false, true},  // the accuracy above 100
};

}  // namespace

TEST(threads, sameasonethread)
{
    // On one thread first; a row that throws where it should not would compare an error
    // with an error below and test nothing.
    std::vector<outcome> want;
    for (const auto &c : calls) {
        want.push_back(run(c));
        EXPECT_EQ(want.back().starts_with("threw "), c.throws) << c.text << "\n" << want.back();
    }

    // Each thread makes every call a few times, starting at a different row, so that at
    // any moment the threads are in different calls as well as in the same one.
    constexpr int nthreads = 8;
    constexpr int rounds = 3;
    std::vector<std::vector<outcome>> got(nthreads);
    std::latch start(nthreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < nthreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<outcome> &mine = got[static_cast<std::size_t>(t)];
            mine.assign(calls.size() * rounds, "");
            start.arrive_and_wait();
            for (std::size_t k = 0; k < mine.size(); ++k) {
                std::size_t i = (k + static_cast<std::size_t>(t) * 3) % calls.size();
                mine[k] = run(calls[i]);
            }
        });
    }
    for (auto &th : threads)
        th.join();

    for (int t = 0; t < nthreads; ++t) {
        const std::vector<outcome> &mine = got[static_cast<std::size_t>(t)];
        for (std::size_t k = 0; k < mine.size(); ++k) {
            std::size_t i = (k + static_cast<std::size_t>(t) * 3) % calls.size();
            SCOPED_TRACE("thread " + std::to_string(t) + ", row " + std::to_string(i) + " (" +
                         std::string(calls[i].text).substr(0, 20) + ")");
            EXPECT_EQ(mine[k], want[i]);
        }
    }
}

namespace {

// GMP's memory, counted: the bytes GMP and MPFR hold at a time, as sizes they pass.
std::atomic<long long> live{0};

void *counted(std::size_t n)
{
    live += static_cast<long long>(n);
    return std::malloc(n);
}

void *recounted(void *p, std::size_t old, std::size_t n)
{
    live += static_cast<long long>(n) - static_cast<long long>(old);
    return std::realloc(p, n);
}

void uncounted(void *p, std::size_t n)
{
    live -= static_cast<long long>(n);
    std::free(p);
}

}  // namespace

// A thread that ends after an expression call leaves nothing of GMP's or MPFR's behind:
// MPFR keeps its constants (pi, log 2) and a pool of integers for each thread, freed at
// the end of each call, which would otherwise stay with each ended thread.
TEST(threads, nothingleftbyendedthreads)
{
    void *(*a)(std::size_t);
    void *(*r)(void *, std::size_t, std::size_t);
    void (*f)(void *, std::size_t);
    mp_get_memory_functions(&a, &r, &f);
    mp_set_memory_functions(counted, recounted, uncounted);  // malloc's, as GMP's own are
    ratapprox::request q;
    q.how = way::maxden;
    q.bound = 1000;
    auto threads = [&](int n) {
        for (int k = 0; k < n; ++k)
            std::thread([&] {
                ratapprox::approximate("pi * ln(3) + exp(1/3) + log2(5)", q);
            }).join();
    };
    threads(5);  // whatever is made once for the process
    long long before = live;
    threads(200);
    long long grown = live - before;
    mp_set_memory_functions(a, r, f);
    EXPECT_LT(grown, 4096) << "bytes still held after 200 more threads";
}
