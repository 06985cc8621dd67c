// A caller of the installed library, built by tests/consumer/run.cmake against an
// installed copy, through find_package and through pkg-config: each call's result checked
// against the value worked out by hand; the program exits 1 on any difference.
#include <ratapprox/ratapprox.h>

#include <cstdio>
#include <stdexcept>
#include <string>

static int failures = 0;

// Reports a difference between what a call gave and what it should have given.
static void expect(const std::string &what, const std::string &got, const std::string &want)
{
    if (got != want) {
        std::printf("%s: got \"%s\", want \"%s\"\n", what.c_str(), got.c_str(), want.c_str());
        ++failures;
    }
}

// Every digit text of a fraction, so that a wrong carry into the whole part shows too.
static void expectfrac(const std::string &what, const ratapprox::fraction &got,
                       const ratapprox::fraction &want)
{
    expect(what + ": whole", got.whole.get_str(), want.whole.get_str());
    expect(what + ": num", got.num.get_str(), want.num.get_str());
    expect(what + ": den", got.den.get_str(), want.den.get_str());
    expect(what + ": improper", got.improper.get_str(), want.improper.get_str());
}

static ratapprox::fraction frac(long whole, long num, long den, long improper)
{
    ratapprox::fraction f;
    f.whole = whole, f.num = num, f.den = den, f.improper = improper;
    return f;
}

int main()
{
    ratapprox::request maxden;
    maxden.how = ratapprox::way::maxden;
    maxden.bound = 100;
    ratapprox::request five;  // the first convergent within 5 %, exactly
    five.accuracy = 5;
    ratapprox::request one;   // the accuracy set once serves a double and a decimal alike
    one.accuracy = 1;

    const struct {
        const char *what;
        ratapprox::approximation got;
        ratapprox::fraction want;
    } rows[] = {
        {"3.14159, the default request", ratapprox::approximate(3.14159, {}),
         frac(3, 16, 113, 355)},
        {"3.14159, maxden 100", ratapprox::approximate(3.14159, maxden),
         frac(3, 14, 99, 311)},
        // 1/1 is 11 % off 0.9, beyond 5 %: the next convergent is the number itself.
        {"0.9 exactly, within 5 %", ratapprox::approximate(ratapprox::decimal("0.9"), five),
         frac(0, 9, 10, 9)},
        {"3.14159 within 1 %", ratapprox::approximate(3.14159, one), frac(3, 1, 7, 22)},
        // a rational taken in lowest terms: 147/160 itself, within the default
        {"44100/48000", ratapprox::approximate(mpq_class(44100, 48000), {}),
         frac(0, 147, 160, 147)},
        {"3.14159 exactly, within 1 %", ratapprox::approximate(ratapprox::decimal("3.14159"), one),
         frac(3, 1, 7, 22)},
    };
    for (const auto &r : rows)
        expectfrac(r.what, r.got.frac, r.want);

    // The program's reader, every form it reads: a tape measure's fraction, a length.
    ratapprox::readmode length;
    length.inches = true;
    ratapprox::request sixteenths;
    sixteenths.how = ratapprox::way::denominator;
    sixteenths.bound = 16;
    expectfrac("read 7-15/16", ratapprox::approximate(ratapprox::read("7-15/16"), {}).frac,
               frac(7, 15, 16, 127));
    expectfrac("read 17.3mm to 1/16",
               ratapprox::approximate(ratapprox::read("17.3mm", length), sixteenths).frac,
               frac(0, 11, 16, 11));
    expect("read 25.4mm whole", ratapprox::read("25.4mm").why,
           "text after the number: 'mm'; --inches reads lengths");

    // Bad input is an exception with a message, never a printed line or a wrong answer.
    for (const char *bad : {"0.9x", "", "1,23.4"}) {
        try {
            ratapprox::decimal(bad);
            expect(std::string("decimal(\"") + bad + "\")", "a result", "std::invalid_argument");
        } catch (const std::invalid_argument &) {
        }
    }

    // The table leads to the answer: exactly one row is chosen, and it is the answer.
    ratapprox::request table;
    table.table = true;
    ratapprox::approximation a = ratapprox::approximate(3.14159, table);
    int chosen = 0;
    for (const auto &row : a.table) {
        if (row.chosen) {
            ++chosen;
            expectfrac("the chosen row", row.frac, a.frac);
        }
    }
    expect("rows chosen", std::to_string(chosen), "1");
    expectfrac("3.14159 with its table", a.frac, frac(3, 16, 113, 355));

    // The lathe: a 1.5 mm thread from an 8-per-inch leadscrew is 1.5/3.175 = 60/127, made
    // of two pairs from a set of change gears, each gear once: 30/20 x 40/127, 217 teeth.
    ratapprox::request lathe;
    lathe.how = ratapprox::way::train;
    lathe.pairs = 2;
    for (int g : {20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 127})
        lathe.gears.push_back(g);
    ratapprox::approximation t = ratapprox::approximate(mpq_class(1500, 3175), lathe);
    expectfrac("the lathe's product", t.frac, frac(0, 60, 127, 60));
    if (t.trains.size() == 1) {
        const ratapprox::train &w = t.trains[0];
        expect("the lathe's pairs",
               w.numerators[0].get_str() + "/" + w.denominators[0].get_str() + " x " +
                   w.numerators[1].get_str() + "/" + w.denominators[1].get_str(),
               "30/20 x 40/127");
        expect("the lathe's teeth", w.teeth.get_str(), "217");
    } else {
        expect("the lathe's trains", std::to_string(t.trains.size()), "1");
    }
    // A PLL's registers in ranges: M from 16 to 255, N up to 32, give 0.5 as 16/32.
    ratapprox::request pll;
    pll.how = ratapprox::way::maxden;
    pll.minnumerator = 16;
    pll.maxnumerator = 255;
    pll.bound = 32;
    ratapprox::approximation m = ratapprox::approximate(0.5, pll);
    expect("the PLL's registers",
           m.trains.empty() ? "none"
                            : m.trains[0].numerators[0].get_str() + "/" +
                                  m.trains[0].denominators[0].get_str(),
           "16/32");
    try {
        ratapprox::request bad = lathe;
        bad.pairs = 5;
        ratapprox::approximate(0.5, bad);
        expect("a train of 5 pairs", "a result", "std::invalid_argument");
    } catch (const std::invalid_argument &) {
    }

    if (failures == 0)
        std::printf("consumer: every result as expected\n");
    return failures == 0 ? 0 : 1;
}
