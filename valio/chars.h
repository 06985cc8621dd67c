// chars.h: the character classes every reader of the program's texts shares, and
// ungroup, header only, so that approx/ and app/ take them without linking valio.
#pragma once

#include <cstddef>
#include <string>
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

// Whether text holds at at a comma and then exactly three digits: a fourth makes no group.
inline bool isgroup(std::string_view text, std::size_t at)
{
    if (text.size() - at < 4 || text[at] != ',')
        return false;
    for (std::size_t i = at + 1; i < at + 4; ++i)
        if (!isdigit09(text[i]))
            return false;
    return text.size() - at == 4 || !isdigit09(text[at + 4]);
}

// text with the commas of its leading number taken out where they group its integer
// digits as group writes them, so that strtod or an integer scan then reads the whole
// number: after white space and one sign, one to three digits, then each comma followed
// by exactly three digits (and no fourth). The first comma that makes no such group
// ends the number, and it and everything after it stay as they are: "1,234,567.5"
// becomes "1234567.5", while "3,5", "1234,567" and "0x1,000" are unchanged and
// "1,234,56" becomes "1234,56".
// One pass, copying: on a line of 64 KiB of groups, erasing each comma in place would
// take quadratic time.
inline std::string ungroup(std::string_view text)
{
    // Step 1: the first group, one to three digits after the white space strtod skips
    // and one sign
    std::size_t first = 0;
    while (first < text.size() && isblank6(text[first]))
        ++first;
    if (first < text.size() && (text[first] == '+' || text[first] == '-'))
        ++first;
    std::size_t end = first;
    while (end < text.size() && isdigit09(text[end]))
        ++end;
    if (end == first || end - first > 3)
        return std::string(text);

    // Step 2: each following comma with its group of three, the comma left out
    std::string plain(text.substr(0, end));
    for (; isgroup(text, end); end += 4)
        plain += text.substr(end + 1, 3);
    plain += text.substr(end);
    return plain;
}
