// group: commas between the groups of three integer digits of a rendering.
#include "notation.h"

static bool isdigit09(char c);

// Only the ten ASCII digits: no locale, and no byte above 127, counts as a digit.
static bool isdigit09(char c)
{
    return c >= '0' && c <= '9';
}

// The digits grouped are those of the number the text begins with, found from the front.
// Found from the back (from the last '.' or the last digit), the exponent of "1 E3" or
// a digit in a unit after the number would be taken for the integer part.
void group(std::string &text)
{
    // Step 1: the integer digits, after the blanks of a field width and one sign
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return;
    if (text[first] == '+' || text[first] == '-')
        ++first;
    std::size_t end = first;
    while (end < text.size() && isdigit09(text[end]))
        ++end;

    // Step 2: a comma before each group of three, from the right, so that each insertion
    // leaves the places still to come where they were
    for (std::size_t p = end; p - first > 3;) {
        p -= 3;
        text.insert(p, 1, ',');
    }
}
