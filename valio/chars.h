// chars.h: the character classes every reader of the program's texts shares, header
// only, so that approx/ and app/ take them without linking valio.
#pragma once

#include <cstddef>
#include <string_view>

// The white space of isspace in the "C" locale, in which the program runs: what strtod
// and scanf skip before a number.
constexpr std::string_view blanks = " \t\n\v\f\r";

// c is one of blanks, told by two comparisons rather than a search of them.
constexpr bool isblank6(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Only the ten ASCII digits: no locale, and no byte above 127, counts as a digit.
constexpr bool isdigit09(char c)
{
    return c >= '0' && c <= '9';
}

// text without the white space at either end.
constexpr std::string_view trimmed(std::string_view text)
{
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}
