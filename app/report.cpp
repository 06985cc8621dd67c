// The text report, the table of convergents and the JSON line, all printed from one
// approximation.
#include "report.h"

#include "realtext.h"
#include "valio.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

static void table(std::FILE *out, const std::vector<row> &rows);
static std::string widetext(unsigned __int128 v);
static char *putint(char *at, char *end, long long v);
static char *put(char *at, char *end, std::string_view text);
static void putjsonfraction(std::FILE *out, const fraction &f);
static void putwide(std::FILE *out, unsigned __int128 v);

// The report's two lines of its own, made with to_chars rather than printf: a batch
// prints millions of them. The integers' digits are those of "%ld", and realtext's
// "%.6g" those of "%lg", as tests/render_test.cpp checks.
void report(std::FILE *out, const approximation &a)
{
    const fraction &f = a.frac;
    std::fputs("\n", out);
    vpr("Number", &a.number, sizeof a.number, "lf\n", out);

    // "W & p/q = N/q = ": 19 + 3 + 10 + 1 + 10 + 3 + 39 + 1 + 10 + 3 characters at most
    std::array<char, 128> mixed;
    char *end = mixed.data() + mixed.size();
    char *c = putint(mixed.data(), end, f.whole);
    c = put(c, end, " & ");
    c = putint(c, end, f.num);
    c = put(c, end, "/");
    c = putint(c, end, f.den);
    c = put(c, end, " = ");
    c = put(c, end, widetext(f.improper));
    c = put(c, end, "/");
    c = putint(c, end, f.den);
    c = put(c, end, " = ");
    std::fwrite(mixed.data(), 1, static_cast<std::size_t>(c - mixed.data()), out);
    vpr("", &f.value, sizeof f.value, "lf\n", out);

    // "Approximation Error = ", the error's realtext (rendcap at most) and " %\n"
    std::array<char, rendcap> error;
    std::size_t n = realtext(error, f.error, 6, 'g');
    std::fputs("Approximation Error = ", out);
    std::fwrite(error.data(), 1, n, out);
    std::fputs(" %\n", out);
    if (a.tabled)
        table(out, a.table);
}

// The rows of the table as cells, printed by puttable.
static void table(std::FILE *out, const std::vector<row> &rows)
{
    std::vector<cells> lines;
    for (const row &r : rows) {
        const fraction &f = r.frac;
        std::array<char, 80> mixed;  // two 20-digit integers, "-", " & " and "/": 45
        std::snprintf(mixed.data(), mixed.size(), "%" PRId64 " & %ld/%ld", f.whole,
                      static_cast<long>(f.num), static_cast<long>(f.den));
        std::array<char, 32> error;  // "%lg": at most 13 characters
        std::snprintf(error.data(), error.size(), "%lg", f.error);
        lines.push_back({r.chosen ? "*" : "", r.side ? r.side : std::to_string(r.index),
                         r.side ? "" : std::to_string(r.term), mixed.data(),
                         widetext(f.improper) + "/" + std::to_string(f.den),
                         valuetext(f.value), error.data()});
    }
    puttable(out, lines);
}

// The columns of the table, and whether each is aligned to the right.
static const char *const heads[ncols] = {"", "index", "term", "mixed", "improper", "value",
                                         "error %"};
constexpr bool right[ncols] = {false, true, true, false, false, true, true};

void puttable(std::FILE *out, const std::vector<cells> &rows)
{
    std::vector<cells> all;
    cells head;
    std::copy(std::begin(heads), std::end(heads), head.begin());
    all.push_back(head);
    all.insert(all.end(), rows.begin(), rows.end());
    std::array<std::size_t, ncols> width{};
    for (const auto &c : all)
        for (int i = 0; i < ncols; i++)
            width[i] = std::max(width[i], c[i].size());

    std::fputs("\n", out);
    for (const auto &c : all) {
        std::string line;
        for (int i = 0; i < ncols; i++) {
            std::string pad(width[i] - c[i].size(), ' ');
            line += i == 0 ? "" : "  ";
            line += right[i] ? pad + c[i] : c[i] + pad;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        std::fputs(line.c_str(), out);
        std::fputs("\n", out);
    }
}

void putjson(std::FILE *out, const approximation &a)
{
    std::fputs("{\"number\":", out);
    putreal(out, a.number);
    std::fputs(",", out);
    putjsonfraction(out, a.frac);
    std::fputs(",\"accuracy_percent\":", out);
    if (std::isnan(a.accuracy))
        std::fputs("null", out);
    else
        putreal(out, a.accuracy);
    if (a.tabled) {
        std::fputs(",\"convergents\":[", out);
        for (std::size_t i = 0; i < a.table.size(); i++) {
            const row &r = a.table[i];
            putrowhead(out, i == 0, r.side, r.index, std::to_string(r.term));
            putjsonfraction(out, r.frac);
            putrowtail(out, r.chosen);
        }
        std::fputs("]", out);
    }
    std::fputs("}\n", out);
}

void putrowhead(std::FILE *out, bool first, const char *side, int index,
                const std::string &term)
{
    std::fputs(first ? "{" : ",{", out);
    if (side)
        std::fprintf(out, "\"index\":null,\"term\":null,\"side\":\"%s\",", side);
    else
        std::fprintf(out, "\"index\":%d,\"term\":%s,", index, term.c_str());
}

void putrowtail(std::FILE *out, bool chosen)
{
    std::fprintf(out, ",\"chosen\":%s}", chosen ? "true" : "false");
}

bool flushed(std::FILE *out, std::FILE *err, const char *what)
{
    if (std::fflush(out) == 0 && !std::ferror(out))
        return true;
    cannotwrite(err, what, errno);
    return false;
}

void cannotwrite(std::FILE *err, const char *what, int e)
{
    std::fprintf(err, "ratapprox: %s: %s\n", what, e ? std::strerror(e) : "write error");
}

// The fields of a fraction inside a JSON object, without braces.
static void putjsonfraction(std::FILE *out, const fraction &f)
{
    std::fprintf(out, "\"integer\":%" PRId64 ",\"numerator\":%ld,\"denominator\":%ld"
                      ",\"improper_numerator\":",
                 f.whole, static_cast<long>(f.num), static_cast<long>(f.den));
    putwide(out, f.improper);
    std::fputs(",\"value\":", out);
    putreal(out, f.value);
    std::fputs(",\"error_percent\":", out);
    putreal(out, f.error);
}

std::string valuetext(double v)
{
    char *text = nullptr;
    std::size_t len = 0;
    std::FILE *m = open_memstream(&text, &len);
    if (!m)
        return {};
    vpr("", &v, sizeof v, "lf", m);
    std::fclose(m);
    std::string s(text, len);
    std::free(text);  // open_memstream's own buffer
    return s;
}

// v in decimal: 39 digits hold any 128-bit value.
static std::string widetext(unsigned __int128 v)
{
    std::array<char, 39> digits;
    std::size_t i = digits.size();
    do {
        digits[--i] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    return std::string(digits.data() + i, digits.size() - i);
}

// v in decimal at at, as "%lld" writes it, or nothing where it would pass end; the end
// of what was written. The callers size their texts so that it always fits.
static char *putint(char *at, char *end, long long v)
{
    auto [ptr, ec] = std::to_chars(at, end, v);
    return ec == std::errc{} ? ptr : at;
}

// text at at, as much as fits before end; the end of what was written.
static char *put(char *at, char *end, std::string_view text)
{
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(end - at));
    std::memcpy(at, text.data(), n);
    return at + n;
}

static void putwide(std::FILE *out, unsigned __int128 v)
{
    std::fputs(widetext(v).c_str(), out);
}

// At most 17 significant digits, a sign, a point and "e-324": well within 32 characters.
void putreal(std::FILE *out, double v)
{
    std::array<char, 32> text;
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || !std::isfinite(v)) {
        std::fputs("null", out);
        return;
    }
    std::fwrite(text.data(), 1, static_cast<std::size_t>(end - text.data()), out);
}
