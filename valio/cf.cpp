// cf: the type code of a spec, from the letters in it; and the storage behind each code.
#include <string_view>

#include "code.h"
#include "valio.h"

// Which of the letters cf decides by a spec holds.
struct specletters {
    bool c = false, s = false, di = false, u = false, real = false, h = false, l = false;
};

// One pass over the spec, not a search for each letter: vpr asks the code of every value
// it prints.
static specletters scan(std::string_view spec)
{
    specletters found;
    for (char ch : spec) {
        switch (ch) {
        case 'c': found.c = true; break;
        case 's': found.s = true; break;
        case 'd': case 'i': found.di = true; break;
        case 'u': found.u = true; break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': found.real = true; break;
        case 'h': found.h = true; break;
        case 'l': case 'L': found.l = true; break;
        default: break;
        }
    }
    return found;
}

// Each later letter test overrides the one before, so "lu" is unsigned and "hlf" is a
// float: h takes a double down to a long, l brings that back up to a float.
std::int8_t speccode(std::string_view spec)
{
    specletters found = scan(spec);
    if (found.c)
        return vchar;
    if (found.s)
        return vstr;
    int code = -1;
    if (found.di)
        code = vint;
    if (found.u)
        code = vuint;
    if (found.real)
        code = vfloat;
    if (found.h)
        code -= 2;
    if (found.l)
        code += code == vfloat ? 1 : 2;
    return static_cast<std::int8_t>(code);
}

std::int8_t cf(const char *spec, std::FILE *out)
{
    std::int8_t code = speccode(spec);
    if (code < 0)
        cferror(out);
    return code;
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
