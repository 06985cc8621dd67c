// group: commas between the groups of three integer digits of a rendering.
#include <algorithm>
#include <cassert>

#include "notation.h"

static bool isdigit09(char c);

// Only the ten ASCII digits: no locale, and no byte above 127, counts as a digit.
static bool isdigit09(char c)
{
    return c >= '0' && c <= '9';
}

void group(std::string &text)
{
    std::string grouped(text.size() + text.size() / 3, '\0');
    grouped.resize(group(text, grouped));
    text = std::move(grouped);
}

// The digits grouped are those of the number the text begins with, found from the front.
// Found from the back (from the last '.' or the last digit), the exponent of "1 E3" or
// a digit in a unit after the number would be taken for the integer part.
std::size_t group(std::string_view text, std::span<char> out)
{
    assert(out.size() >= text.size() + text.size() / 3);
    // Step 1: the integer digits, after the blanks of a field width and one sign
    std::size_t first = std::min(text.find_first_not_of(' '), text.size());
    if (first < text.size() && (text[first] == '+' || text[first] == '-'))
        ++first;
    std::size_t end = first;
    while (end < text.size() && isdigit09(text[end]))
        ++end;

    // Step 2: the text with a comma before each group of three but the first, which
    // holds what is left over from the right: one to three digits
    char *o = std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(first), out.data());
    for (std::size_t p = first; p < end; ++p) {
        if (p > first && (end - p) % 3 == 0)
            *o++ = ',';
        *o++ = text[p];
    }
    o = std::copy(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), o);
    return static_cast<std::size_t>(o - out.data());
}
