// The batch: numbers one a line from a file descriptor, each answered with its report.
#include "report.h"
#include "run.h"
#include "valio.h"

#include "exact.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <unistd.h>

// What one read asks for; a file on disk comes in blocks of this, and the answers to a
// whole block go out together.
constexpr std::size_t readcap = 65536;
// How much of a refused line its message shows.
constexpr std::size_t showcap = 40;

struct reader {
    int fd;
    std::array<char, readcap> buf;
    std::size_t at = 0, end = 0;
    bool eof = false;
};

static bool nextline(reader &r, std::FILE *out, std::string &line);
static void answer(const settings &s, const std::string &line, long long n, std::FILE *out,
                   std::FILE *err, bool *skipped);
static std::string shown(const std::string &text);
static std::array<char, 32> linename(long long n);

int batch(const settings &s, int in, std::FILE *out, std::FILE *err)
{
    // A file or a pipe takes the output in large blocks; a terminal keeps its lines.
    int fd = fileno(out);
    if (fd >= 0 && !isatty(fd))
        std::setvbuf(out, nullptr, _IOFBF, readcap);

    reader r{in, {}};
    std::string line;
    bool skipped = false;
    for (long long n = 1; nextline(r, out, line); n++)
        answer(s, line, n, out, err, &skipped);
    if (!flushed(out, err, "cannot write the report"))
        return exitfail;
    return skipped ? exitfail : exitok;
}

// The next line of r into line, without its newline and cut to linecap bytes, as a
// prompt keeps a line: the rest of a longer line is read and dropped, so memory stays
// flat however long a line is. False at the end of the input (a last line without a
// newline is a line). Before it waits for more input, what has been answered so far goes
// out: a line that arrives alone through a pipe is answered at once.
static bool nextline(reader &r, std::FILE *out, std::string &line)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (r.at == r.end) {
            if (r.eof)
                return any;
            std::fflush(out);
            ssize_t n = read(r.fd, r.buf.data(), r.buf.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {  // the end, or an error that ends the input as the end does
                r.eof = true;
                return any;
            }
            r.at = 0;
            r.end = static_cast<std::size_t>(n);
        }
        any = true;
        const char *start = r.buf.data() + r.at;
        const void *nl = std::memchr(start, '\n', r.end - r.at);
        std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char *>(nl) - start)
                             : r.end - r.at;
        if (line.size() < linecap)
            line.append(start, std::min(len, linecap - line.size()));
        r.at += len;
        if (nl) {
            r.at++;
            return true;
        }
    }
}

// One line: a number gets its report (or JSON line), a blank line nothing, anything
// else a message naming line n.
static void answer(const settings &s, const std::string &line, long long n, std::FILE *out,
                   std::FILE *err, bool *skipped)
{
    std::size_t first = line.find_first_not_of(" \t\r\f\v");
    if (first == std::string::npos)
        return;  // empty or blank, a CR before the newline included
    if (s.exact) {
        if (!exactline(s, line.c_str(), out)) {
            exactrefusal(err, linename(n).data(), shown(line).c_str());
            *skipped = true;
        }
        return;
    }
    double v = 0.0;
    bool found = readnumber(line.c_str() + first, &v);
    if (!found || !reportable(v)) {
        refusal(err, linename(n).data(), shown(line).c_str(), v, found);
        *skipped = true;
        return;
    }
    approximation a = approximate(s, std::fabs(v), s.accuracy);
    if (!a.met)
        unmet(err, linename(n).data(), a.accuracy);
    if (s.json)
        putjson(out, a);
    else
        report(out, a);
}

// text as its message shows it: white space around it dropped, at most showcap bytes,
// cut at the start of a character, not inside one, and "..." where it was cut.
static std::string shown(const std::string &text)
{
    std::size_t first = text.find_first_not_of(" \t\r\f\v");
    std::size_t last = text.find_last_not_of(" \t\r\f\v");
    std::string t = text.substr(first, last - first + 1);
    if (t.size() <= showcap)
        return t;
    std::size_t cut = showcap;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xc0) == 0x80)
        --cut;  // a UTF-8 continuation byte
    return t.substr(0, cut) + "...";
}

// "line " and n, for messages: 5 + 19 digits + ':' + NUL fit 32.
static std::array<char, 32> linename(long long n)
{
    std::array<char, 32> name;
    std::snprintf(name.data(), name.size(), "line %lld:", n);
    return name;
}
