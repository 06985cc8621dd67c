// fuzz_valio: vpr and vin over any spec, label, unit, value, default and answer.
//
// Data: one flags byte, then five NUL-ended fields: spec, label, unit, value, default;
// the rest is vin's input. The value is text, read as the spec's type code says (a
// number for the numeric codes, hex floats, "nan(...)" and "inf" included, the text
// itself for a string, NUL-ended only when shorter than the capacity); the default is
// read by strtod. Flags: bit 0 places the variable one byte off alignment; bits 1 and 2
// choose its size from k = flags >> 3:
//   0  the storage of the code exactly (a string: capacity k + 1)
//   1  the storage and k bytes more
//   2  less than the storage (k modulo it), a misuse
//   3  k bytes
// The variable is a heap block that ends where its size ends, so AddressSanitizer
// reports the first byte read or written past it.
#include "format.h"
#include "memio.h"
#include "notation.h"
#include "valio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

static std::size_t sizefor(std::int8_t code, std::uint8_t flags);
static void setvalue(std::int8_t code, unsigned char *addr, std::size_t size,
                     const std::string &text);
static void checkvin(std::int8_t code, const unsigned char *addr, const unsigned char *before,
                     std::size_t size, double def, const std::string &line);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    auto flags = take<std::uint8_t>(data, size);
    std::string spec = field(data, size);
    std::string label = field(data, size);
    std::string unit = field(data, size);
    std::string value = field(data, size);
    std::string deftext = field(data, size);
    double def = std::strtod(deftext.c_str(), nullptr);

    std::int8_t code = cf(spec.c_str(), nullptr);
    std::size_t vsize = sizefor(code, flags);
    std::size_t skew = flags & 1;
    auto block = std::make_unique<unsigned char[]>(vsize + skew);
    unsigned char *var = block.get() + skew;
    setvalue(code, var, vsize, value);
    auto before = std::make_unique<unsigned char[]>(vsize);
    std::memcpy(before.get(), var, vsize);

    // vpr: a misuse prints its two lines and nothing else; the value is only read.
    memout out;
    openout(out);
    vpr(label.c_str(), var, vsize, spec.c_str(), out.f);
    std::string printed = closeout(out);
    require(std::memcmp(var, before.get(), vsize) == 0, "vpr leaves the variable alone", printed);
    bool misuse = code < 0 || vsize < storage(code);
    if (misuse)
        require(printed == "cf ERROR\nvpr ERROR\n", "vpr's misuse lines", printed);

    // vin, then vpr of what it stored.
    std::FILE *in = openin(data, size);
    require(in != nullptr, "the input stream opens");
    openout(out);
    vin(label.c_str(), var, vsize, spec.c_str(), def, unit.c_str(), in, out.f);
    long consumed = std::ftell(in);
    std::fclose(in);
    std::string prompt = closeout(out);
    require(prompt.rfind(label + " [", 0) == 0, "vin's prompt starts with the label", prompt);
    // A format that takes other arguments than the code passes is a misuse too, which
    // only vpr's own check can tell; a prompt never ends in a message otherwise.
    bool refused = prompt == label + " [cf ERROR\nVIN ERROR\n";
    require(refused || !misuse, "vin's misuse lines", prompt);
    if (refused) {
        require(consumed == 0, "vin reads nothing on a misuse", prompt);
        require(std::memcmp(var, before.get(), vsize) == 0, "vin leaves the variable alone",
                prompt);
    } else {
        std::string line(reinterpret_cast<const char *>(data), size);
        line = line.substr(0, line.find('\n'));
        checkvin(code, var, before.get(), vsize, def, line);
    }
    openout(out);
    vpr(label.c_str(), var, vsize, spec.c_str(), out.f);
    closeout(out);
    return 0;
}

static std::size_t sizefor(std::int8_t code, std::uint8_t flags)
{
    std::size_t k = flags >> 3;
    std::size_t s = storage(code);
    switch ((flags >> 1) & 3) {
    case 0:
        return code == vstr ? k + 1 : s;
    case 1:
        return s + k;
    case 2:
        return s > 0 ? k % s : 0;
    default:
        return k;
    }
}

// The variable's first bytes (as many as it has of its code's storage) hold text read as
// the code's type; any bytes beyond are 0xa5, so that a read of them shows.
static void setvalue(std::int8_t code, unsigned char *addr, std::size_t size,
                     const std::string &text)
{
    std::memset(addr, 0xa5, size);
    std::size_t n = std::min(size, storage(code));
    const char *s = text.c_str();
    char *end = nullptr;
    if (code == vstr) {
        // a text as long as the capacity has no NUL, which vpr and vin must not look for
        std::size_t len = std::min(text.size(), size);
        std::memcpy(addr, s, len);
        if (len < size)
            addr[len] = '\0';
    } else if (code == vfloat) {
        float f = std::strtof(s, nullptr);
        std::memcpy(addr, &f, n);
    } else if (code == vdouble) {
        double d = std::strtod(s, nullptr);
        std::memcpy(addr, &d, n);
    } else if (code >= 0) {
        // the low bytes of a 64-bit integer are the low bytes of any narrower one
        auto v = static_cast<std::uint64_t>(std::strtoll(s, &end, 0));
        if (end == s && code == vchar && !text.empty())
            v = static_cast<unsigned char>(text[0]);
        std::memcpy(addr, &v, n);
    } else {
        std::memcpy(addr, s, std::min(size, text.size()));
    }
}

// What vin stored from the answer line, where its contract is simple enough to state: a
// string takes the line cut to its capacity (an empty line leaves it), a double the
// longest numeric prefix of the line, its grouping commas taken out, or else the default.
static void checkvin(std::int8_t code, const unsigned char *addr, const unsigned char *before,
                     std::size_t size, double def, const std::string &line)
{
    if (code == vstr && size > 0) {
        if (line.empty()) {
            require(std::memcmp(addr, before, size) == 0, "an empty answer keeps the text", line);
            return;
        }
        std::size_t n = std::min(line.size(), size - 1);
        require(std::memcmp(addr, line.data(), n) == 0 && addr[n] == '\0',
                "the answer, cut to the capacity", line);
    } else if (code == vdouble && size >= sizeof(double)) {
        std::string plain = ungroup(line);
        const char *s = plain.c_str();
        char *end = nullptr;
        double want = std::strtod(s, &end);
        if (end == s)
            want = def;
        double got;
        std::memcpy(&got, addr, sizeof got);
        require((std::isnan(got) && std::isnan(want)) || std::memcmp(&got, &want, sizeof got) == 0,
                "a double takes the answer's numeric prefix, or the default", line);
    }
}
