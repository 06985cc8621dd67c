// The run's messages and the check of its output.
#include "output.h"

#include "report.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <memory>
#include <cstdint>
#include <cstring>

// Writes the run's one-line messages to the error stream and checks that the output was written.
// The message functions take an approximation already worked out and only choose the wording from
// its fields, trains first, then the tolerance or bound that applied. A where that is not empty is
// followed by a blank, so the same formats serve with and without a line's name. The progress
// function differs in keeping state between its calls, which must begin with a share of 0 to set
// its clock.
bool flushed(std::FILE *out, std::FILE *err, const char *what)
{
    // A flush can succeed although an earlier write failed and lost its text; the stream's error
    // flag stays set from that write, so both are asked.
    if (std::fflush(out) == 0 && !std::ferror(out))
        return true;
    cannotwrite(err, what, errno);
    return false;
}

void cannotwrite(std::FILE *err, const char *what, int e)
{
    std::fprintf(err, "ratapprox: %s: %s\n", what, e ? std::strerror(e) : "write error");
}

// An absolute tolerance takes precedence over the percentage in each wording, and a train's
// message ignores how.
void unmet(std::FILE *err, const char *where, const ratapprox::approximation &a,
           ratapprox::way how)
{
    // Stays 0 where no accuracy was set; the wordings for an absolute tolerance don't print it.
    double pct = a.accuracy ? a.accuracy->value : 0.0;
    const char *sep = *where ? " " : "";
    if (!a.trains.empty()) {
        const char *what = a.trains.front().numerators.size() > 1 ? "train" : "pair";
        if (a.within)
            std::fprintf(err, "ratapprox: %s%sno %s of the parts is within %lg of the number: "
                              "the nearest is reported\n", where, sep, what, a.within->value);
        else
            std::fprintf(err, "ratapprox: %s%sno %s of the parts is within %lg %%: the nearest "
                              "is reported\n", where, sep, what, pct);
        return;
    }
    // The dialogue's expansion stops where its next convergent would leave 32 bits (0/1
    // is the convergent before the first term); --simplest then looks for the nearest
    // fraction among all that fit.
    if (how == ratapprox::way::firstwithin && a.within)
        std::fprintf(err, "ratapprox: %s%sthe expansion leaves 32 bits before it is within %lg "
                          "of the number: the last convergent that fits is reported\n", where,
                     sep, a.within->value);
    else if (how == ratapprox::way::firstwithin)
        std::fprintf(err, "ratapprox: %s%sthe expansion leaves 32 bits before it is within %lg %%: "
                          "the last convergent that fits is reported\n", where, sep, pct);
    else if (a.within)
        std::fprintf(err, "ratapprox: %s%sno fraction with a 32-bit denominator is within %lg "
                          "of the number: the nearest is reported\n", where, sep,
                     a.within->value);
    else
        std::fprintf(err, "ratapprox: %s%sno fraction with a 32-bit denominator is within %lg %%: "
                          "the nearest is reported\n", where, sep, pct);
}

void far(std::FILE *err, const char *where, const ratapprox::approximation &a)
{
    // The first train supplies both the wording and the fraction shown; one numerator makes it a
    // pair.
    if (!a.trains.empty()) {
        const ratapprox::fraction &f = a.trains.front().frac;
        std::fprintf(err, "ratapprox: %s%sno %s within the ranges lies %s the number: the "
                          "nearest, %s/%s, is on the other side\n",
                     where, *where ? " " : "",
                     a.trains.front().numerators.size() > 1 ? "train" : "pair",
                     a.only == ratapprox::side::below ? "below" : "above",
                     digits(f.improper).c_str(), digits(f.den).c_str());
        return;
    }
    // The report's error is relative to the fractional part, which says nothing of a
    // whole number bound: the message gives the error relative to the whole number, of
    // the magnitudes, exact where both values are, rounded once.
    double pct = 0.0;
    // For 7/2 answered by 3/1 this is (3 - 3.5) * 100 / 3.5, about -14.2857: negative means the
    // fraction is the smaller in magnitude. A number of zero skips both divisions and leaves 0.
    if (a.number.exact && a.frac.value.exact && sgn(*a.number.exact) != 0)
        pct = ratapprox::nearest((abs(*a.frac.value.exact) - abs(*a.number.exact)) * 100 /
                      abs(*a.number.exact));
    else if (a.number.value != 0.0)
        pct = (std::fabs(a.frac.value.value) - std::fabs(a.number.value)) * 100.0 /
              std::fabs(a.number.value);
    std::fprintf(err, "ratapprox: %s%sthe number is beyond the numerator bound %s: "
                      "the nearest fraction within the bounds, %s/1, is far from it, "
                      "by %lg %% of the number\n",
                 where, *where ? " " : "", digits(a.maxnumerator).c_str(),
                 digits(a.frac.improper).c_str(), pct);
}

void noexpression(std::FILE *err, const char *where, const char *text, const char *why)
{
    std::fprintf(err, "ratapprox: %s '%s': %s\n", where, text, why);
}

// The result points into what, without a copy, so it lives no longer than that text.
const char *unprefixed(const char *what)
{
    static const char prefix[] = "ratapprox: ";
    return std::strncmp(what, prefix, sizeof prefix - 1) == 0 ? what + sizeof prefix - 1 : what;
}

std::function<void(double)> progressline(std::FILE *err)
{
    using clock = std::chrono::steady_clock;
    struct state {
        clock::time_point start, last;
        bool shown = false;
    };
    // Copying a std::function copies its captures; through the shared pointer all copies keep one
    // clock and one shown flag.
    auto at = std::make_shared<state>();
    return [at, err](double done) {
        clock::time_point now = clock::now();
        if (done <= 0.0) {
            *at = state{now, now, false};
            return;
        }
        if (done >= 1.0) {
            // A search that never drew its line writes nothing at its end; otherwise the cursor
            // returns to the first column and the line is erased.
            if (at->shown)
                std::fputs("\r\033[K", err);
            at->shown = false;
            return;
        }
        // after a second, then every tenth of one
        if (now - at->start < std::chrono::seconds(1) ||
            (at->shown && now - at->last < std::chrono::milliseconds(100)))
            return;
        // The share is padded to three places, so 0.05 shows as "  5 %" and each rewrite covers
        // the last one; with no newline, the flush brings it out.
        std::fprintf(err, "\rratapprox: searching the trains: %3.0f %%", done * 100);
        std::fflush(err);
        at->shown = true;
        at->last = now;
    };
}
