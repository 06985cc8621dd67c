// The text report, the table of convergents and the JSON line, each printed by one
// function from the one approximation, whichever arithmetic filled it: a value that is
// a double is shown as the dialogue shows a double (vpr), an exact one from its digits.
#include "report.h"

#include "output.h"
#include "realtext.h"
#include "valio.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using ratapprox::approximation;
using ratapprox::fraction;
using ratapprox::kind;
using ratapprox::real;
using ratapprox::row;

// One line of the table of convergents as text: the mark of the chosen one ("*"), the
// index (or what else the row is), the term, the mixed number, the improper fraction,
// the value and the error.
constexpr int ncols = 7;
using cells = std::array<std::string, ncols>;

static void putvalue(std::FILE *out, const char *label, const real &v, const char *unit = "");
static void putmixed(std::FILE *out, const fraction &f);
constexpr std::size_t mixedcap = 1 + 5 * 20 + 11;  // five longs' digits and the 11 between
static bool mixedfits(const fraction &f);
static char *mixedinto(char *at, const fraction &f);
static bool plainreport(std::FILE *out, const reply &x, bool lead);
static void table(std::FILE *out, const std::vector<row> &rows);
static void puttable(std::FILE *out, const std::vector<cells> &rows);
static void streamtable(std::FILE *out, const approximation &a);
static cells cellsof(const row &r);
static void putline(std::FILE *out, const cells &c, const std::array<std::size_t, ncols> &width);
static void jsonrow(std::string &o, const row &w, bool first, bool strings);
static std::string valuetext(const real &v);
static std::string errortext(double error);
static const char *kindname(kind is);
static void putjsonrecord(std::string &o, const record &r);
static void putjsonint(std::string &o, const char *name, const mpz_class &v, bool strings);
using wordtext = std::array<char, 20>;  // any long's digits: "-9223372036854775808"
static std::string_view digitsof(const mpz_class &v, wordtext &small, std::string &big);
static void putjsonbounds(std::string &o, const approximation &a, bool strings);
static void putjsonfraction(std::string &o, const fraction &f, bool strings);
static void putjsonreal(std::string &o, const real &v);
static void putshortest(std::string &o, double v);
static void traintable(std::FILE *out, const std::vector<ratapprox::train> &trains);
static void putjsontrain(std::string &o, const ratapprox::train &t, bool strings);
static void putjsonstring(std::string &o, std::string_view text);
static const char *printed(const std::string &text, std::string &copy);

// The report's lines of its own are made without printf's parsing of a format: a batch
// prints millions of them. The error's realtext "%.6g" is byte for byte printf's "%lg",
// as tests/render_test.cpp checks.
void report(std::FILE *out, const reply &x, bool lead)
{
    const approximation &a = x.a;
    const fraction &f = a.frac;
    if (!plainreport(out, x, lead)) {
        std::string copy;
        if (lead)
            std::fputs("\n", out);
        if (x.written.empty()) {
            putvalue(out, "Number", a.number);
        } else if (!x.unit.empty() && x.unit != "in") {
            // as written, and a length also as the inches it is approximated in; shown as
            // a message shows it, so that no control or reordering character of the input
            // reaches the terminal
            std::fprintf(out, "Number = %s = ", printed(x.written, copy));
            putvalue(out, "", a.number, " in");
        } else {
            std::fprintf(out, "Number = %s\n", printed(x.written, copy));
        }
        putmixed(out, f);
        putvalue(out, "", f.value, x.unit.empty() ? "" : " in");
        std::fputs("Approximation Error = ", out);
        std::fputs(errortext(f.error).c_str(), out);
        std::fputs(" %\n", out);
    }
    if (!x.unit.empty())
        putvalue(out, "Difference", x.difference, (" " + x.unit).c_str());
    if (!a.trains.empty()) {
        const ratapprox::train &t = a.trains.front();
        std::fprintf(out, "Train = %s (%s teeth)\n", trainline(t).c_str(),
                     digits(t.teeth).c_str());
        std::fprintf(out, "Train Error = %s %% of the number\n",
                     errortext(t.numbererror).c_str());
    }
    if (a.trains.size() > 1)
        traintable(out, a.trains);
    if (a.rows)
        streamtable(out, a);
    else if (!a.table.empty())
        table(out, a.table);
}

bool wholeerror(const approximation &a, mpq_class &abs, mpq_class &rel)
{
    mpq_class number = a.number.exact ? *a.number.exact : mpq_class(a.number.value);
    mpq_class value(a.frac.improper, a.frac.den);
    abs = value - number;
    if (sgn(number) == 0)
        return false;
    rel = abs / number;
    return true;
}

// v as the report prints a value, after label and " = " where label is not empty, and
// then unit and the end of the line: with the fewest decimals that reproduce it, grouped.
static void putvalue(std::FILE *out, const char *label, const real &v, const char *unit)
{
    if (!v.exact && !*unit) {
        vpr(label, &v.value, sizeof v.value, "lf\n", out);
        return;
    }
    if (*label) {
        std::fputs(label, out);
        std::fputs(" = ", out);
    }
    if (v.exact)
        std::fputs(ratapprox::reportdecimal(*v.exact).c_str(), out);
    else
        vpr("", &v.value, sizeof v.value, "lf", out);
    std::fputs(unit, out);
    std::fputs("\n", out);
}

// The report's three lines of a number that is no length, its fraction in words, in one
// text and one write, as a batch writes millions of them: what the lines in report write
// one piece at a time, byte for byte. A double's, the most of them, in a fixed text.
// False, with nothing written, for any other report.
static bool plainreport(std::FILE *out, const reply &x, bool lead)
{
    const approximation &a = x.a;
    const fraction &f = a.frac;
    if (!x.unit.empty() || !mixedfits(f))
        return false;
    if (!x.written.empty() || a.number.exact || f.value.exact) {
        std::string text = lead ? "\n" : "";
        text += "Number = ";
        // as written, shown as report shows it (printed), up to a NUL as printf's %s
        std::string copy;
        text += x.written.empty() ? valuetext(a.number) : std::string(printed(x.written, copy));
        text += "\n";
        std::array<char, mixedcap> mixed;
        text.append(mixed.data(), mixedinto(mixed.data(), f));
        text += valuetext(f.value);
        text += "\nApproximation Error = ";
        text += errortext(f.error);
        text += " %\n";
        std::fwrite(text.data(), 1, text.size(), out);
        return true;
    }
    std::array<char, 1 + 9 + lfcap + 1 + mixedcap + lfcap + 1 + 22 + rendcap + 3> text;
    char *at = text.data();
    auto put = [&](std::string_view p) {
        for (char c : p)  // a few bytes each: a loop, not a call to memcpy
            *at++ = c;
    };
    if (lead)
        put("\n");
    put("Number = ");
    at += lftext(a.number.value, std::span<char>(at, lfcap));
    put("\n");
    at = mixedinto(at, f);
    at += lftext(f.value.value, std::span<char>(at, lfcap));
    put("\nApproximation Error = ");
    at += realtext(std::span<char>(at, rendcap), f.error, 6, 'g');
    put(" %\n");
    std::fwrite(text.data(), 1, static_cast<std::size_t>(at - text.data()), out);
    return true;
}

// Whether every integer of f fits a word, as nearly all do.
static bool mixedfits(const fraction &f)
{
    const mpz_class *ints[] = {&f.whole, &f.num, &f.den, &f.improper};
    bool words = true;
    for (const mpz_class *v : ints)
        words = words && mpz_fits_slong_p(v->get_mpz_t());
    return words;
}

// "W & p/q = N/q = " at at, of an f that mixedfits, in at most mixedcap characters: its end.
static char *mixedinto(char *at, const fraction &f)
{
    char *end = at + mixedcap;
    auto put = [&](std::string_view p) {
        for (char c : p)  // a few bytes each: a loop, not a call to memcpy
            if (at != end)  // always, by the capacity above: said for the compiler
                *at++ = c;
    };
    auto num = [&](const mpz_class &v) {
        at = std::to_chars(at, end, mpz_get_si(v.get_mpz_t())).ptr;
    };
    put(f.sign < 0 ? "-" : "");
    num(f.whole);
    put(" & ");
    num(f.num);
    put("/");
    num(f.den);
    put(" = ");
    num(f.improper);
    put("/");
    num(f.den);
    put(" = ");
    return at;
}

// "W & p/q = N/q = ", in one write. A negative fraction shows its sign before the whole
// part, also where that is 0 ("-0 & 3/4"). Where every integer fits a word, as nearly
// all do, the line is made in a fixed text (mixedinto).
static void putmixed(std::FILE *out, const fraction &f)
{
    if (!mixedfits(f)) {
        std::string line = f.sign < 0 ? "-" : "";
        putdigits(line, f.whole);
        line += " & ";
        putdigits(line, f.num);
        line += "/";
        putdigits(line, f.den);
        line += " = ";
        putdigits(line, f.improper);
        line += "/";
        putdigits(line, f.den);
        line += " = ";
        std::fwrite(line.data(), 1, line.size(), out);
        return;
    }
    std::array<char, mixedcap> text;
    char *end = mixedinto(text.data(), f);
    std::fwrite(text.data(), 1, static_cast<std::size_t>(end - text.data()), out);
}

// The rows as cells, printed by puttable.
static void table(std::FILE *out, const std::vector<row> &rows)
{
    std::vector<cells> lines;
    for (const row &r : rows)
        lines.push_back(cellsof(r));
    puttable(out, lines);
}

static cells cellsof(const row &r)
{
    const fraction &f = r.frac;
    // (the sign appended to, not "-" + digits(...): g++ 12 -O3 warns of that, falsely, as
    // an overlapping memcpy, -Wrestrict)
    std::string mixed = f.sign < 0 ? "-" : "";
    mixed.append(digits(f.whole)).append(" & ").append(digits(f.num)).append("/");
    return {r.chosen ? "*" : "", r.is == kind::convergent ? std::to_string(r.index) : kindname(r.is),
            r.is == kind::convergent ? digits(r.term) : "", mixed + digits(f.den),
            digits(f.improper) + "/" + digits(f.den), valuetext(f.value), errortext(f.error)};
}

// The columns of the table, and whether each is aligned to the right.
static const char *const heads[ncols] = {"", "index", "term", "mixed", "improper", "value",
                                         "error %"};
constexpr bool right[ncols] = {false, true, true, false, false, true, true};

// After an empty line, a header line naming the columns and one line a row, the columns
// aligned (numbers to the right).
static void puttable(std::FILE *out, const std::vector<cells> &rows)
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
    for (const auto &c : all)
        putline(out, c, width);
}

// A line of the table, each cell padded to its width (a wider one as it is), without
// the blanks at its end.
static void putline(std::FILE *out, const cells &c, const std::array<std::size_t, ncols> &width)
{
    std::string line;
    for (int i = 0; i < ncols; i++) {
        std::string pad(width[i] > c[i].size() ? width[i] - c[i].size() : 0, ' ');
        line += i == 0 ? "" : "  ";
        line += right[i] ? pad + c[i] : c[i] + pad;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    std::fputs(line.c_str(), out);
    std::fputs("\n", out);
}

// The widest line of a streamed table that is still padded: past it, the columns of a
// long number's rows are not padded at all, which would multiply their bytes.
constexpr std::size_t padcap = 160;
// The widest error "%lg" writes for one within 100 %: "-1.23457e-05".
constexpr std::size_t errorwidth = 12;
// The most digits a term's column is padded to: a term may be as long as its
// denominator, but nearly all are a few digits, and a longer one pushes its line out.
constexpr std::size_t termwidth = 6;

// The table as its rows come, one at a time, none kept: the widths of the columns are
// worked out before the first from the answer, which every row's fraction leads up to.
// A row's denominator is at most the answer's (for the neighbours of a bounded search,
// about as long), its numerator below it; its whole part the answer's or one more; its
// value at most 10 decimals after the whole part; its term most often a few digits.
static void streamtable(std::FILE *out, const approximation &a)
{
    const fraction &f = a.frac;
    std::size_t sign = f.sign < 0 ? 1 : 0, whole = digits(f.whole).size(),
                den = digits(f.den).size();
    std::size_t grouped = whole + (whole - 1) / 3;
    std::array<std::size_t, ncols> width = {
        1,
        std::strlen(heads[1]),
        std::max(std::strlen(heads[2]), std::min(den, termwidth)),
        sign + whole + 3 + 2 * den + 1,
        digits(f.improper).size() + 1 + den,
        sign + grouped + 11,
        errorwidth,
    };
    std::size_t all = 2 * (ncols - 1);
    for (std::size_t w : width)
        all += w;
    if (all > padcap)
        width.fill(0);
    cells head;
    std::copy(std::begin(heads), std::end(heads), head.begin());
    std::fputs("\n", out);
    putline(out, head, width);
    a.rows([&](const row &r) { putline(out, cellsof(r), width); });
}

// v as the report prints a value, without the end of the line.
static std::string valuetext(const real &v)
{
    if (v.exact)
        return ratapprox::reportdecimal(*v.exact);
    std::array<char, lfcap> text;  // what vpr prints under "lf"
    return std::string(text.data(), lftext(v.value, text));
}

// The error in percent as "%lg" writes it.
static std::string errortext(double error)
{
    std::array<char, rendcap> text;
    std::size_t n = realtext(text, error, 6, 'g');
    return std::string(text.data(), n);
}

// What a row that is no convergent holds, as the table and the JSON line name it.
static const char *kindname(kind is)
{
    switch (is) {
    case kind::below:
        return "below";
    case kind::above:
        return "above";
    default:
        return "chosen";
    }
}

void putjson(std::FILE *out, const reply &x, bool strings)
{
    putjson(out, x, {nullptr, 0, {}, strings});
}

void putjson(std::FILE *out, const reply &x, const record &r)
{
    const approximation &a = x.a;
    std::string text = jsontext(x, r);
    if (!a.rows) {
        std::fwrite(text.data(), 1, text.size(), out);
        return;
    }
    // A streamed table: the line up to its rows, then each row as it comes, none kept.
    text.resize(text.size() - 2);  // "}\n"
    std::fwrite(text.data(), 1, text.size(), out);
    bool first = true;
    std::string o;
    a.rows([&](const row &w) {
        o.clear();
        jsonrow(o, w, first, r.strings);
        first = false;
        std::fwrite(o.data(), 1, o.size(), out);
    });
    std::fputs(first ? "}\n" : "]}\n", out);
}

std::string jsontext(const reply &x, const record &r)
{
    const approximation &a = x.a;
    // The top trains: one object each, best first, each with its rank and its product
    // as the fraction.
    if (a.trains.size() > 1) {
        std::string all;
        for (std::size_t k = 0; k < a.trains.size(); k++) {
            reply one = x;
            one.a.frac = a.trains[k].frac;
            one.a.trains = {a.trains[k]};
            std::string line = jsontext(one, r);
            line.insert(line.find('{') + 1, "\"rank\":" + std::to_string(k + 1) + ",");
            all += line;
        }
        return all;
    }
    std::string o;
    putjsonrecord(o, r);
    o += "\"number\":";
    putjsonreal(o, a.number);
    o += ",";
    putjsonfraction(o, a.frac, r.strings);
    o += ",\"accuracy_percent\":";
    if (a.accuracy)
        putjsonreal(o, *a.accuracy);
    else
        o += "null";
    putjsonbounds(o, a, r.strings);
    if (!a.trains.empty())
        putjsontrain(o, a.trains.front(), r.strings);
    mpq_class abs, rel;
    bool relative = wholeerror(a, abs, rel);
    o += ",\"relative_error\":";
    o += relative ? ratapprox::jsonnumber(rel) : "null";
    o += ",\"absolute_error\":";
    o += ratapprox::jsonnumber(abs);
    if (!x.unit.empty()) {
        o += ",\"unit\":" + jsonstring(x.unit) + ",\"difference\":";
        putjsonreal(o, x.difference);
    }
    for (std::size_t i = 0; i < a.table.size(); i++)
        jsonrow(o, a.table[i], i == 0, r.strings);
    if (!a.table.empty())
        o += "]";
    o += "}\n";
    return o;
}

std::string jsonerror(const record &r, std::string_view why)
{
    std::string o;
    putjsonrecord(o, r);
    o += "\"error\":" + jsonstring(why) + "}\n";
    return o;
}

// "{" and the fields that say which input a batch line's object answers: its file where
// there are files, its line and its text.
static void putjsonrecord(std::string &o, const record &r)
{
    o.reserve(320);  // a double's answer and its line, at one allocation
    o += "{";
    if (r.file) {
        o += "\"file\":";
        putjsonstring(o, r.file);
        o += ",";
    }
    if (r.line == 0 && r.named) {
        o += "\"input\":";
        putjsonstring(o, r.input);
        o += ",";
    }
    if (r.line > 0) {
        std::array<char, 24> n;  // 19 digits of a long long and a sign
        auto [end, ec] = std::to_chars(n.data(), n.data() + n.size(), r.line);
        o += "\"line\":";
        o.append(n.data(), static_cast<std::size_t>(end - n.data()));
        o += ",\"input\":";
        putjsonstring(o, r.input);
        o += ",";
    }
}

// An integer of any size, digits with a '-' where negative, under its name: as a JSON
// number with its twin name_text, a string of the same digits; or with strings, as that
// string alone.
static void putjsonint(std::string &o, const char *name, const mpz_class &v, bool strings)
{
    o += "\"";
    o += name;
    o += strings ? "\":\"" : "\":";
    wordtext small;
    std::string big;
    std::string_view digits = digitsof(v, small, big);
    o += digits;
    if (strings) {
        o += "\"";
        return;
    }
    o += ",\"";
    o += name;
    o += "_text\":\"";
    o += digits;
    o += "\"";
}

void putdigits(std::string &o, const mpz_class &v)
{
    wordtext small;
    std::string big;
    o += digitsof(v, small, big);
}

std::string digits(const mpz_class &v)
{
    std::string o;
    putdigits(o, v);
    return o;
}

// v's digits, in small where it fits a word, else in big.
static std::string_view digitsof(const mpz_class &v, wordtext &small, std::string &big)
{
    if (mpz_fits_slong_p(v.get_mpz_t())) {
        auto [end, ec] = std::to_chars(small.data(), small.data() + small.size(),
                                       mpz_get_si(v.get_mpz_t()));
        return {small.data(), static_cast<std::size_t>(end - small.data())};
    }
    big.resize(mpz_sizeinbase(v.get_mpz_t(), 10) + 2);  // a sign and the NUL
    mpz_get_str(big.data(), 10, v.get_mpz_t());
    big.resize(std::strlen(big.data()));
    return big;
}

// Row w of the table as JSON, into o: after ",\"convergents\":[" where it is the first.
static void jsonrow(std::string &o, const row &w, bool first, bool strings)
{
    o += first ? ",\"convergents\":[{" : ",{";
    if (w.is == kind::convergent) {
        o += "\"index\":" + std::to_string(w.index) + ",";
        putjsonint(o, "term", w.term, strings);
        o += ",";
    } else {
        o += "\"index\":null,\"term\":null,\"side\":\"";
        o += kindname(w.is);
        o += "\",";
    }
    putjsonfraction(o, w.frac, strings);
    o += w.chosen ? ",\"chosen\":true}" : ",\"chosen\":false}";
}

// What the approximation was bounded by, each field only where it was asked for: the
// tolerance, the bounds (digits of any size), the side, and whether the answer is far.
static void putjsonbounds(std::string &o, const approximation &a, bool strings)
{
    if (a.within) {
        o += ",\"within\":";
        putjsonreal(o, *a.within);
    }
    if (a.maxnumerator > 0) {
        o += ",";
        putjsonint(o, "max_numerator", a.maxnumerator, strings);
    }
    if (a.maxdenominator > 0) {
        o += ",";
        putjsonint(o, "max_denominator", a.maxdenominator, strings);
    }
    // The set as numbers and then as strings, or as strings alone.
    for (int pass = strings ? 1 : 0; pass < 2 && !a.denominators.empty(); pass++) {
        o += pass && !strings ? ",\"denominators_text\":[" : ",\"denominators\":[";
        for (std::size_t i = 0; i < a.denominators.size(); i++) {
            if (i > 0)
                o += ',';
            if (pass)
                o += '"';
            putdigits(o, a.denominators[i]);
            if (pass)
                o += '"';
        }
        o += "]";
    }
    if (a.only != ratapprox::side::either)
        o += a.only == ratapprox::side::below ? ",\"side\":\"below\"" : ",\"side\":\"above\"";
    if (a.far)
        o += ",\"far\":true";
}

// The fields of a fraction inside a JSON object, without braces: integers with all their
// digits, the whole part and the proper fraction as magnitudes beside the sign.
static void putjsonfraction(std::string &o, const fraction &f, bool strings)
{
    o += f.sign < 0 ? "\"sign\":-1," : f.sign > 0 ? "\"sign\":1," : "\"sign\":0,";
    putjsonint(o, "integer", f.whole, strings);
    o += ",";
    putjsonint(o, "numerator", f.num, strings);
    o += ",";
    putjsonint(o, "denominator", f.den, strings);
    o += ",";
    putjsonint(o, "improper_numerator", f.improper, strings);
    o += ",\"value\":";
    putjsonreal(o, f.value);
    o += ",\"error_percent\":";
    putshortest(o, f.error);
}

static void putjsonreal(std::string &o, const real &v)
{
    if (v.exact)
        o += ratapprox::jsonnumber(*v.exact);
    else
        putshortest(o, v.value);
}

std::string jsonstring(std::string_view text)
{
    std::string o;
    putjsonstring(o, text);
    return o;
}

static void putjsonstring(std::string &o, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    o += "\"";
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp;
        std::size_t len = utf8length(text.substr(i), cp);
        if (len == 0) {
            o += "\\ufffd";  // no part of a well-formed character
            i++;
            continue;
        }
        if (c == '"' || c == '\\') {
            o += '\\';
            o += static_cast<char>(c);
        } else if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || reorders(cp)) {
            // the controls, the two separators that end a line in JavaScript, and the
            // characters that reorder a line where the record is shown
            o += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                o += hex[(cp >> shift) & 0xf];
        } else {
            o.append(text.substr(i, len));
        }
        i += len;
    }
    o += "\"";
}

// text as printable makes it, into copy, but for its tabs, the white space a number may
// hold ("3\t/ 8"), which neither overwrite nor reorder what is shown; or text itself
// where it is plain printable ASCII, as nearly every number is: the batch shows
// millions of them.
static const char *printed(const std::string &text, std::string &copy)
{
    for (char c : text)
        if ((c < 0x20 && c != '\t') || c > 0x7e) {
            copy = printable(text);  // byte for byte: each byte it drops is one '?'
            for (std::size_t i = 0; i < text.size(); i++)
                if (text[i] == '\t')
                    copy[i] = '\t';
            return copy.c_str();
        }
    return text.c_str();
}

// v, finite, in the shortest form that reads back as v, as JSON writes a number; "null"
// for NaN or an infinity, which JSON lacks (the run makes none: the number is
// reportable, the error within 100 %). At most 17 significant digits, a sign, a point and
// "e-324": well within 32 characters.
static void putshortest(std::string &o, double v)
{
    std::array<char, 32> text;
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || !std::isfinite(v)) {
        o += "null";
        return;
    }
    o.append(text.data(), static_cast<std::size_t>(end - text.data()));
}

// A train's pairs as the report shows them: "30/20 x 40/127".
std::string trainline(const ratapprox::train &t)
{
    std::string s;
    for (std::size_t k = 0; k < t.numerators.size(); k++) {
        s += k ? " x " : "";
        putdigits(s, t.numerators[k]);
        s += "/";
        putdigits(s, t.denominators[k]);
    }
    return s;
}

// The top trains as a table after an empty line: rank, pairs, teeth, the product in
// lowest terms, its value, and both errors; aligned as the table of convergents is.
static void traintable(std::FILE *out, const std::vector<ratapprox::train> &trains)
{
    constexpr std::size_t n = 7;
    using line = std::array<std::string, n>;
    static const bool toright[n] = {true, false, true, false, true, true, true};
    std::vector<line> lines = {{"rank", "train", "teeth", "product", "value", "error %",
                                "of number %"}};
    for (std::size_t k = 0; k < trains.size(); k++) {
        const ratapprox::train &t = trains[k];
        lines.push_back({std::to_string(k + 1), trainline(t), digits(t.teeth),
                         digits(t.frac.improper) + "/" + digits(t.frac.den),
                         valuetext(t.frac.value), errortext(t.frac.error),
                         errortext(t.numbererror)});
    }
    std::array<std::size_t, n> width{};
    for (const line &l : lines)
        for (std::size_t i = 0; i < n; i++)
            width[i] = std::max(width[i], l[i].size());
    std::fputs("\n", out);
    for (const line &l : lines) {
        std::string text;
        for (std::size_t i = 0; i < n; i++) {
            std::string pad(width[i] - l[i].size(), ' ');
            text += (i ? "  " : "") + (toright[i] ? pad + l[i] : l[i] + pad);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        std::fputs((text + "\n").c_str(), out);
    }
}

// A train's fields of the JSON line: "train" its pairs as [numerator, denominator]
// (with the twin train_text of strings, or strings alone) and its teeth.
static void putjsontrain(std::string &o, const ratapprox::train &t, bool strings)
{
    for (int pass = strings ? 1 : 0; pass < 2; pass++) {
        o += pass && !strings ? ",\"train_text\":[" : ",\"train\":[";
        const char *q = pass ? "\"" : "";
        for (std::size_t k = 0; k < t.numerators.size(); k++) {
            o += k ? ",[" : "[";
            o += q;
            putdigits(o, t.numerators[k]);
            o += q;
            o += ",";
            o += q;
            putdigits(o, t.denominators[k]);
            o += q;
            o += "]";
        }
        o += "]";
    }
    o += ",";
    putjsonint(o, "teeth", t.teeth, strings);
}
