// fuzz_options: the command line, any words, read into the settings of a run.
//
// Data: the words after the program's name, each ended by a NUL (at most 32 of them).
// The promises: the status is one options() can give; the help or the version goes to
// the output alone, and a refusal to the error stream alone, in lines short enough to
// read (a quoted word is cut) and safe on a terminal, whatever bytes the words hold.
#include "memio.h"
#include "options.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The longest line of a refusal: its own words, an option's name and a quoted word of
// at most 64 bytes, each of which can show as 3 question marks.
constexpr std::size_t longestline = 400;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> words{"ratapprox"};
    while (size > 0 && words.size() <= 32)
        words.push_back(field(data, size));
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    settings s;
    memout out, err;
    openout(out);
    openout(err);
    int status = options(static_cast<int>(words.size()), argv.data(), s, out.f, err.f);
    std::string o = closeout(out);
    std::string e = closeout(err);

    require(status == goon || status == exitok || status == exitusage,
            "the status of an end or none", e);
    if (status == goon) {
        require(o.empty() && e.empty(), "nothing written for a run to go on", o + e);
        require(!(s.batch && s.operand), "no number with --batch");
        bool inargv = !s.operand;
        for (std::size_t i = 1; i < words.size(); i++)
            inargv |= s.operand == argv[i];
        require(inargv, "the number is one of the words");
    } else if (status == exitok) {
        require(!o.empty() && e.empty(), "the help or the version on the output alone", e);
        require(o.rfind("Usage: ratapprox ", 0) == 0 || o.rfind("ratapprox ", 0) == 0,
                "the help or the version", o);
    } else {
        require(o.empty(), "a refusal writes no output", o);
        require(!e.empty() && e.back() == '\n', "a refusal is whole lines", e);
        require(terminalsafe(e), "a refusal is safe on a terminal", e);
        for (std::size_t at = 0, nl; (nl = e.find('\n', at)) != std::string::npos; at = nl + 1)
            require(nl - at <= longestline, "a refusal's lines are short", e);
    }
    return 0;
}
