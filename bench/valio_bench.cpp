// The program's steps in process, under Google Benchmark: the expansion, the fewest
// decimals, a value printed as the report prints it, the two rewrites of a rendering,
// and one whole dialogue with its report.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "expand.h"
#include "fakedevice.h"
#include "notation.h"
#include "numbers.h"
#include "read.h"
#include "report.h"
#include "run.h"
#include "valio.h"

namespace {

// A power of two, so that the index wraps with a mask; big enough that no branch
// predictor learns the table, small enough for the cache.
constexpr std::size_t tablesize = 4096;

// The values a run handles for numbers drawn as numbers.h draws them.
struct values {
    std::vector<std::string> typed; // the numbers as typed
    std::vector<double> numbers;    // as read
    std::vector<double> fractions;  // their fractional parts, which expand expands
    std::vector<double> approxs;    // the fraction's value at 0.01 %, which vpr prints
    std::vector<std::string> texts; // the approximations rendered, not yet grouped
};

const values &table()
{
    static const values t = [] {
        values v;
        std::mt19937_64 g(1);
        for (std::size_t i = 0; i < tablesize; ++i) {
            std::string typed = numbertext(g);
            double x = std::strtod(typed.c_str(), nullptr);
            double whole = std::trunc(x);
            expanded e;
            expand(x - whole, 1e-4, e);
            double a = whole + static_cast<double>(static_cast<long double>(e.num) / e.den);
            std::array<char, 400> text;  // below 1e7 with at most 10 decimals
            int n = std::snprintf(text.data(), text.size(), "%.*f", ndigits(&a, "lf"), a);
            if (n < 0 || static_cast<std::size_t>(n) >= text.size())
                std::abort();
            v.typed.push_back(typed);
            v.numbers.push_back(x);
            v.fractions.push_back(x - whole);
            v.approxs.push_back(a);
            v.texts.push_back(text.data());
        }
        return v;
    }();
    return t;
}

std::FILE *devnull()
{
    static std::FILE *f = std::fopen("/dev/null", "w");
    return f;
}

// One whole run as tests/seam_test.cpp makes it, through the recording device: the
// number as the argument, the accuracy's default from in.
int dialogue(const char *number, std::FILE *in, std::FILE *out)
{
    settings s;
    s.operand = number;
    inits.clear();
    tones.clear();
    return run(s, in, out, nullptr, out);
}

}  // namespace

static void BM_expand(benchmark::State &state)
{
    const values &t = table();
    std::size_t i = 0;
    expanded e;
    for (auto _ : state) {
        expand(t.fractions[i++ % tablesize], 1e-4, e);
        benchmark::DoNotOptimize(e.den);
    }
}
BENCHMARK(BM_expand);

static void BM_ndigits(benchmark::State &state)
{
    const values &t = table();
    std::size_t i = 0;
    for (auto _ : state) {
        // the number and its approximation in turn, as the report prints them
        const std::vector<double> &v = i & 1 ? t.approxs : t.numbers;
        benchmark::DoNotOptimize(ndigits(&v[i++ / 2 % tablesize], "lf"));
    }
}
BENCHMARK(BM_ndigits);

// spec "lf\n" takes vpr's fixed-point path; "%.9lf\n", the printf path, is there to
// compare with.
static void BM_vpr(benchmark::State &state, const char *spec)
{
    const values &t = table();
    std::size_t i = 0;
    for (auto _ : state) {
        bool second = i & 1;
        const std::vector<double> &v = second ? t.approxs : t.numbers;
        vpr(second ? "" : "Number", &v[i++ / 2 % tablesize], sizeof(double), spec, devnull());
    }
}
BENCHMARK_CAPTURE(BM_vpr, lf, "lf\n");
BENCHMARK_CAPTURE(BM_vpr, printf, "%.9lf\n");

static void BM_group(benchmark::State &state)
{
    const values &t = table();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = t.texts[i++ % tablesize];
        group(text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_group);

static void BM_engfmt(benchmark::State &state)
{
    const values &t = table();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = "e";  // engfmt replaces it
        engfmt(vdouble, &t.approxs[i++ % tablesize], "\n", text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_engfmt);

static void BM_report(benchmark::State &state)
{
    const values &t = table();
    static const char answers[] = "\n";  // the accuracy's default
    std::FILE *in = fmemopen(const_cast<char *>(answers), 1, "r");
    std::size_t i = 0;
    for (auto _ : state) {
        std::rewind(in);
        benchmark::DoNotOptimize(dialogue(t.typed[i++ % tablesize].c_str(), in, devnull()));
    }
    std::fclose(in);
}
BENCHMARK(BM_report);

// One approximation at 0.01 %, or with a bound of 1000, by the dialogue's expansion and
// by each option that chooses the fraction, which compare exactly in GMP's integers.
static void BM_choose(benchmark::State &state, ratapprox::way how)
{
    const values &t = table();
    ratapprox::request r;
    r.how = how;
    r.bound = 1000;
    std::size_t i = 0;
    for (auto _ : state) {
        ratapprox::approximation a = ratapprox::approximate(t.numbers[i++ % tablesize], r);
        benchmark::DoNotOptimize(a.frac.den);
    }
}
BENCHMARK_CAPTURE(BM_choose, dialogue, ratapprox::way::firstwithin);
BENCHMARK_CAPTURE(BM_choose, maxdenominator, ratapprox::way::maxden);
BENCHMARK_CAPTURE(BM_choose, simplest, ratapprox::way::simplest);
BENCHMARK_CAPTURE(BM_choose, denominator, ratapprox::way::denominator);

// One --exact batch line: the text read as a rational, expanded and reported exactly.
static void BM_exact(benchmark::State &state)
{
    const values &t = table();
    settings s;
    s.exact = true;
    ratapprox::readmode m = modeof(s, false);
    std::size_t i = 0;
    for (auto _ : state) {
        entry e = ratapprox::read(t.typed[i++ % tablesize], m);
        report(devnull(), answer(s.req, e));
        benchmark::DoNotOptimize(e.ok);
    }
}
BENCHMARK(BM_exact);

BENCHMARK_MAIN();
