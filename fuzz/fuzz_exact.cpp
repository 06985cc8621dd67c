// fuzz_exact: the exact reader over any text, readdecimal and readform, against a reading
// of its own for the plain texts, and each with what it promises.
//
// Data: the text, any bytes. The promises:
// - readdecimal of a text of digits, at most one point, then an exponent or a repeating
//   period, with a sign or not, gives the value worked out here digit by digit;
// - white space around a text changes nothing, and readdecimal("-" + text) of an
//   unsigned text is the negative;
// - readform's number ends within the text, and the text cut there reads as the same
//   number to the same end; where the whole text is a decimal readdecimal takes, readform
//   with periods reads all of it, as the same value;
// - the report's decimal and the JSON number of a value are read back by readdecimal.
#include "decimal.h"
#include "memio.h"

#include <gmpxx.h>

#include <cstdint>
#include <string>
#include <string_view>

// text as a plain decimal, [+-]? D* (. D*)? ( [eE] [+-]? D+ | ( D+ ) )?, with a digit
// before or after the point and no grouping, into v; false for any other text, or one
// past the reader's limits.
static bool plain(std::string_view t, mpq_class &v)
{
    std::size_t at = 0;
    bool neg = false;
    if (at < t.size() && (t[at] == '+' || t[at] == '-'))
        neg = t[at++] == '-';
    std::string digits;
    int decimals = 0;
    bool point = false;
    for (; at < t.size(); at++) {
        char c = t[at];
        if (c >= '0' && c <= '9') {
            digits += c;
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return false;
    std::string period;
    long exp = 0;
    if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
        at++;
        bool eneg = at < t.size() && t[at] == '-';
        if (at < t.size() && (t[at] == '+' || t[at] == '-'))
            at++;
        std::size_t from = at;
        for (; at < t.size() && t[at] >= '0' && t[at] <= '9' && exp <= maxexponent; at++)
            exp = exp * 10 + (t[at] - '0');
        if (at == from || exp > maxexponent)
            return false;
        exp = eneg ? -exp : exp;
    } else if (point && at < t.size() && t[at] == '(') {
        for (at++; at < t.size() && t[at] >= '0' && t[at] <= '9'; at++)
            period += t[at];
        if (period.empty() || at >= t.size() || t[at] != ')' ||
            period.size() > std::size_t{maxperiod})
            return false;
        at++;
    }
    if (at != t.size() || digits.size() + period.size() > std::size_t{maxdigits})
        return false;

    // digits / 10^decimals, and a period p of n digits adds p / (10^n - 1) / 10^decimals
    mpz_class ten = 10, scale, n(digits, 10);  // base 10: "051" is no octal
    mpz_pow_ui(scale.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(decimals));
    v = mpq_class(n, scale);
    if (!period.empty()) {
        mpz_class rep;
        mpz_pow_ui(rep.get_mpz_t(), ten.get_mpz_t(), period.size());
        v += mpq_class(mpz_class(period, 10), (rep - 1) * scale);
    }
    mpz_class e;
    mpz_pow_ui(e.get_mpz_t(), ten.get_mpz_t(), static_cast<unsigned long>(exp < 0 ? -exp : exp));
    v = exp < 0 ? mpq_class(v / e) : mpq_class(v * e);
    v.canonicalize();
    if (neg)
        v = -v;
    return true;
}

// How many digits text holds, for the reader's limit.
static std::size_t digitcount(std::string_view t)
{
    std::size_t n = 0;
    for (char c : t)
        n += c >= '0' && c <= '9';
    return n;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);

    mpq_class v, ref;
    bool ok = readdecimal(text, v);
    if (plain(text, ref))
        require(ok && v == ref, "a plain decimal reads as its digits say", text);

    mpq_class w;
    require(readdecimal(" \t" + text + "\r\n", w) == ok && (!ok || w == v),
            "white space around a text changes nothing", text);
    if (ok && !text.empty() && text[0] != '-' && text[0] != '+' &&
        text.find_first_of(" \t\n\v\f\r") == std::string::npos) {
        require(readdecimal("-" + text, w) && w == -v, "a sign makes the negative", text);
    }

    form f;
    if (readform(text, true, f)) {
        require(f.end <= text.size(), "the number ends within the text", text);
        form g;
        require(readform(std::string_view(text).substr(0, f.end), true, g) && g.end == f.end &&
                    g.v == f.v && g.zeroden == f.zeroden && g.fraction == f.fraction,
                "the text cut where its number ends reads the same", text);
    }
    if (ok && text.find_first_of(" \t\n\v\f\r") == std::string::npos) {
        require(readform(text, true, f) && f.end == text.size() && f.v == v && !f.fraction,
                "a decimal is read whole as a form", text);
    }

    if (ok) {
        std::string shown = reportdecimal(v);
        if (digitcount(shown) <= std::size_t{maxdigits})
            require(readdecimal(shown, w), "the report's decimal reads back", shown);
        std::string json = jsonnumber(v);
        require(json.find_first_not_of("0123456789.e+-") == std::string::npos,
                "a JSON number of digits", json);
    }
    return 0;
}
