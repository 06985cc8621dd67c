// fuzz_json: the JSON line of any number the run can answer, checked to be one valid
// JSON object (RFC 8259) on a line of its own, with no key twice in an object.
//
// Data: a mode byte (bit 0 --exact, bits 1 and 2 the way: the dialogue's,
// --max-denominator, --simplest, --denominator; bit 3 --convergents, bit 4 --inches,
// bits 5 and 6 the side: either, below, above; bit 7 a numerator bound), a byte b for the
// bounds (1 + b * b), a byte for the accuracy (its value / 2.55 percent) or, with bit 7 of
// the mode under the dialogue's way and --simplest, a tolerance of 1/(b+1); then the
// number's text, read as a batch line is.
#include "memio.h"
#include "read.h"
#include "report.h"

#include <gmpxx.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

static bool value(std::string_view t, std::size_t &at, int depth);

static void blanks(std::string_view t, std::size_t &at)
{
    while (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\n' || t[at] == '\r'))
        at++;
}

// A string at t[at], which must be a double quote, into *s: escapes as JSON has them,
// no raw control character.
static bool string(std::string_view t, std::size_t &at, std::string *s)
{
    if (at >= t.size() || t[at] != '"')
        return false;
    for (at++; at < t.size(); at++) {
        auto c = static_cast<unsigned char>(t[at]);
        if (c == '"') {
            at++;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c == '\\') {
            if (++at >= t.size())
                return false;
            if (t[at] == 'u') {
                for (int k = 0; k < 4; k++)
                    if (++at >= t.size() || !std::isxdigit(static_cast<unsigned char>(t[at])))
                        return false;
            } else if (std::string_view("\"\\/bfnrt").find(t[at]) == std::string_view::npos) {
                return false;
            }
        }
        s->push_back(t[at]);
    }
    return false;
}

// A number by JSON's grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
static bool number(std::string_view t, std::size_t &at)
{
    auto digits = [&] {
        std::size_t from = at;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9')
            at++;
        return at > from;
    };
    if (at < t.size() && t[at] == '-')
        at++;
    if (at < t.size() && t[at] == '0')
        at++;
    else if (!digits())
        return false;
    if (at < t.size() && t[at] == '.' && (++at, !digits()))
        return false;
    if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
        at++;
        if (at < t.size() && (t[at] == '+' || t[at] == '-'))
            at++;
        if (!digits())
            return false;
    }
    return true;
}

static bool word(std::string_view t, std::size_t &at, std::string_view w)
{
    if (t.substr(at, w.size()) != w)
        return false;
    at += w.size();
    return true;
}

static bool value(std::string_view t, std::size_t &at, int depth)
{
    blanks(t, at);
    if (at >= t.size() || depth > 16)
        return false;
    std::string s;
    switch (t[at]) {
    case '{': {
        std::set<std::string> keys;
        blanks(t, ++at);
        if (at < t.size() && t[at] == '}')
            return ++at, true;
        for (;;) {
            std::string key;
            blanks(t, at);
            if (!string(t, at, &key) || !keys.insert(key).second)
                return false;
            blanks(t, at);
            if (!word(t, at, ":") || !value(t, at, depth + 1))
                return false;
            blanks(t, at);
            if (word(t, at, "}"))
                return true;
            if (!word(t, at, ","))
                return false;
        }
    }
    case '[':
        blanks(t, ++at);
        if (at < t.size() && t[at] == ']')
            return ++at, true;
        for (;;) {
            if (!value(t, at, depth + 1))
                return false;
            blanks(t, at);
            if (word(t, at, "]"))
                return true;
            if (!word(t, at, ","))
                return false;
        }
    case '"':
        return string(t, at, &s);
    case 't':
        return word(t, at, "true");
    case 'f':
        return word(t, at, "false");
    case 'n':
        return word(t, at, "null");
    default:
        return number(t, at);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto mode = take<std::uint8_t>(data, size);
    auto b = take<std::uint8_t>(data, size);
    auto acc = take<std::uint8_t>(data, size);
    settings s;
    s.exact = mode & 1;
    s.json = true;
    s.req.how = static_cast<ratapprox::way>(mode >> 1 & 3);
    s.req.table = mode & 8;
    s.req.stream = s.req.table && s.exact;  // as a run streams an exact number's rows
    s.inches = mode & 16;
    s.req.only = static_cast<ratapprox::side>((mode >> 5 & 3) % 3);
    if (!usesaccuracy(s))  // only the bounded ways take a bound
        s.req.bound = 1 + b * b;
    s.precision = fuzzbits;
    mpq_class pct(acc * 100, 255);
    pct.canonicalize();
    s.req.accuracy = pct;
    if (mode & 128) {
        if (usesaccuracy(s)) {
            mpq_class w(1, b + 1);
            s.req.within = w;
        } else {
            s.req.how = ratapprox::way::maxden;
            s.req.maxnumerator = 1 + b;
        }
    }

    std::string text(reinterpret_cast<const char *>(data), size);
    entry e = ratapprox::read(text, modeof(s, false));
    if (!e.ok)
        return 0;
    // The table of a long exact number has a row for each of its terms, each a fraction
    // of its length: "2.897184448^918", 8,000 digits, makes 280 MB of JSON, a second's
    // work for the program, more than libFuzzer's 5 s under AddressSanitizer. A table
    // is taken for numbers of up to tablecap digits; the longer ones go without.
    constexpr std::size_t tablecap = 1000;
    if (e.exact && (mpz_sizeinbase(e.exact->get_num_mpz_t(), 10) > tablecap ||
                    mpz_sizeinbase(e.exact->get_den_mpz_t(), 10) > tablecap))
        s.req.table = s.req.stream = false;
    reply a;
    try {
        a = answer(s.req, e);
    } catch (const std::invalid_argument &) {
        return 0;  // what the run refuses before it asks (a bound past 32 bits, say)
    } catch (const std::range_error &) {
        return 0;  // an expression's answer that its working precision cannot decide
    }
    memout out;
    openout(out);
    // as a batch line's record: its line, its text (any bytes, escaped), and with the
    // table's bit also every integer as a string alone
    putjson(out.f, a, record{nullptr, 1 + b, text, s.req.table});
    std::string line = closeout(out);

    require(!line.empty() && line.back() == '\n' && line.find('\n') == line.size() - 1,
            "one line", line);
    std::size_t at = 0;
    std::string_view t(line.data(), line.size() - 1);
    require(!t.empty() && t[0] == '{' && value(t, at, 0) && at == t.size(),
            "one valid JSON object, each key once", line);
    return 0;
}
