// quote.h: a user's text as a message may show it, header only, so that the library's
// reasons and the program's messages quote it alike without linking valio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 character at the start of text (not empty), 1 for
// ASCII, and its code point in cp; 0 where the bytes there make no character (a stray
// continuation, an overlong form, a surrogate, past U+10FFFF, cut short).
inline std::size_t utf8length(std::string_view text, std::uint32_t &cp)
{
    auto c = static_cast<unsigned char>(text[0]);
    cp = c;
    if (c < 0x80)
        return 1;
    // The length from the lead byte, and the code point, which must take all of that
    // length (no overlong form), be no surrogate and end by U+10FFFF.
    std::size_t len = c >= 0xf0 && c < 0xf5   ? 4
                      : c >= 0xe0 && c < 0xf0 ? 3
                      : c >= 0xc2 && c < 0xe0 ? 2
                                              : 0;
    cp = len == 4 ? c & 0x07u : len == 3 ? c & 0x0fu : c & 0x1fu;
    bool ok = len > 0 && len <= text.size();
    for (std::size_t k = 1; ok && k < len; k++) {
        auto t = static_cast<unsigned char>(text[k]);
        ok = (t & 0xc0) == 0x80;
        cp = cp << 6 | (t & 0x3fu);
    }
    static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= least[len] && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
    return ok ? len : 0;
}

// Whether cp reorders or breaks the text around it on a terminal, as a control does: the
// bidirectional marks, embeddings, overrides and isolates, and the line and paragraph
// separators (U+0085, the C1 next line, is a control already).
inline bool reorders(std::uint32_t cp)
{
    return cp == 0x061c || cp == 0x200e || cp == 0x200f || (cp >= 0x202a && cp <= 0x202e) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x2028 || cp == 0x2029;
}

// text as a message may show it on a terminal: each byte of a control character (C0,
// DEL, C1), of a bidirectional formatting character or a line separator (U+061C,
// U+200E/F, U+202A..U+202E, U+2066..U+2069, U+2028, U+2029), and each byte that is no
// part of a well-formed UTF-8 character, becomes '?', so that input can neither send the
// terminal a control sequence nor make the message read otherwise than it is.
inline std::string printable(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp;
        std::size_t len = utf8length(text.substr(i), cp);
        // the C0 controls, DEL and the C1 controls, the characters that reorder the text,
        // or no character at all: each byte of it, as of a C1 control
        if (len == 0 || cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || reorders(cp)) {
            out.append(len == 0 ? 1 : len, '?');
            i += len == 0 ? 1 : len;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

// How much of a user's text a message quotes: a number of 64 digits is shown whole,
// while an argument of 100,000 bytes does not fill the screen.
constexpr std::size_t quotecap = 64;

// text as a message quotes it: printable, and cut after quotecap bytes (at the start of
// a character, not inside one) with "..." where it was cut.
inline std::string shown(std::string_view text)
{
    if (text.size() <= quotecap)
        return printable(text);
    std::size_t end = quotecap;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
        --end;  // a UTF-8 continuation byte: cut before its character
    return printable(text.substr(0, end)) + "...";
}
