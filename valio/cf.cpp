// cf: the type code of a spec, from the letters in it.
#include <string_view>

#include "code.h"
#include "valio.h"

// Each later letter test overrides the one before, so "lu" is unsigned and "hlf" is a
// float: h takes a double down to a long, l brings that back up to a float.
std::int8_t cf(const char *spec, std::FILE *out)
{
    std::string_view s(spec);
    if (has(s, "c"))
        return vchar;
    if (has(s, "s"))
        return vstr;
    int code = -1;
    if (has(s, "di"))
        code = vint;
    if (has(s, "u"))
        code = vuint;
    if (has(s, "eEfFgG"))
        code = vfloat;
    if (has(s, "h"))
        code -= 2;
    if (has(s, "lL"))
        code += code == vfloat ? 1 : 2;
    if (code < 0)
        cferror(out);
    return static_cast<std::int8_t>(code);
}

std::size_t storage(std::int8_t code)
{
    switch (code) {
    case vchar: case vstr: case vbyte: case vubyte:
        return 1;
    case vint: case vuint:
        return 2;
    case vlong: case vulong: case vfloat:
        return 4;
    case vdouble:
        return 8;
    default:
        return 0;
    }
}

void cferror(std::FILE *out)
{
    if (out)
        std::fputs("cf ERROR\n", out);
}
