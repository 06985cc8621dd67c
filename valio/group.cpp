// group: commas between the groups of three integer digits of a rendering (ungroup,
// which takes them out of a number as it is read, is in chars.h).
#include <algorithm>
#include <cassert>

#include "chars.h"
#include "notation.h"

static void intdigits(std::string_view text, std::size_t &first, std::size_t &end);

// The digits grouped are those of the number the text begins with, found from the front:
// text[first, end), after the blanks of a field width and one sign. Found from the back
// (from the last '.' or the last digit), the exponent of "1 E3" or a digit in a unit
// after the number would be taken for the integer part.
static void intdigits(std::string_view text, std::size_t &first, std::size_t &end)
{
    first = std::min(text.find_first_not_of(' '), text.size());
    if (first < text.size() && (text[first] == '+' || text[first] == '-'))
        ++first;
    end = first;
    while (end < text.size() && isdigit09(text[end]))
        ++end;
}

// In place, a comma before each group of three from the right, so that each insertion
// leaves the places still to come where they were.
void group(std::string &text)
{
    std::size_t first, end;
    intdigits(text, first, end);
    for (std::size_t p = end; p - first > 3;) {
        p -= 3;
        text.insert(p, 1, ',');
    }
}

// Copying, a comma before each group of three but the first, which holds what is left
// over from the right: one to three digits.
std::size_t group(std::string_view text, std::span<char> out)
{
    assert(out.size() >= text.size() + text.size() / 3);
    std::size_t first, end;
    intdigits(text, first, end);
    char *o = std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(first),
                        out.data());
    for (std::size_t p = first; p < end; ++p) {
        if (p > first && (end - p) % 3 == 0)
            *o++ = ',';
        *o++ = text[p];
    }
    o = std::copy(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), o);
    return static_cast<std::size_t>(o - out.data());
}

