// The batch: numbers one a line from a file descriptor, each answered with its report.
#include "run.h"

#include "chars.h"
#include "decimal.h"
#include "output.h"
#include "read.h"
#include "report.h"
#include "valio.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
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
    std::size_t cap = linecap;  // the most of a line kept: maxtext under --exact
    bool cut = false;  // the last line was longer than cap
    int werr = 0;      // errno of an output that failed while flushing, else 0
};

static bool nextline(reader &r, std::FILE *out, std::string &line);
static bool answerline(const settings &s, const reader &r, const std::string &line,
                       long long n, std::FILE *out, std::FILE *err);
static void flushbefore(std::FILE *out);
static std::string quoted(const std::string &text, bool cut);
static std::array<char, 32> linename(long long n);

int batch(const settings &s, int in, std::FILE *out, std::FILE *err)
{
    // A file or a pipe takes the output in large blocks; a terminal keeps its lines.
    int fd = fileno(out);
    if (fd >= 0 && !isatty(fd))
        std::setvbuf(out, nullptr, _IOFBF, readcap);

    reader r{in, {}};
    r.cap = s.exact ? maxtext : linecap;
    std::string line;
    bool skipped = false;
    for (long long n = 1; nextline(r, out, line); n++) {
        skipped |= !answerline(s, r, line, n, out, err);
        if (std::ferror(out)) {
            r.werr = errno;  // the failed write's, as nothing has run since
            break;
        }
    }
    // Output that cannot be written ends the run at once: the rest would be lost too.
    if (r.werr) {
        cannotwrite(err, "cannot write the report", r.werr);
        return exitfail;
    }
    errno = 0;  // what is left in the buffer is all that can fail now
    if (!flushed(out, err, "cannot write the report"))
        return exitfail;
    return skipped ? exitfail : exitok;
}

// The next line of r into line, without its newline and cut to r.cap bytes, as a
// prompt keeps a line: the rest of a longer line is read and dropped, so memory stays
// flat however long a line is, and r.cut says so. False at the end of the input (a last
// line without a newline is a line), or when the output fails. Before it waits for more
// input, what has been answered so far goes out: a line that arrives alone through a
// pipe is answered at once.
static bool nextline(reader &r, std::FILE *out, std::string &line)
{
    line.clear();
    r.cut = false;
    bool any = false;
    for (;;) {
        if (r.at == r.end) {
            if (r.eof)
                return any;
            if (std::fflush(out) != 0) {
                r.werr = errno ? errno : EIO;
                return false;
            }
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
        std::size_t room = r.cap - line.size();
        line.append(start, std::min(len, room));
        r.cut |= len > room;
        r.at += len;
        if (nl) {
            r.at++;
            return true;
        }
    }
}

// One line: a number gets its report (or JSON line), a blank line nothing, anything
// else a message naming line n. False when the line was skipped.
static bool answerline(const settings &s, const reader &r, const std::string &line,
                       long long n, std::FILE *out, std::FILE *err)
{
    std::size_t first = line.find_first_not_of(blanks);
    // Empty or blank, a CR before the newline included. A line cut while still blank held
    // more than blanks: at the prompt it would take the default, so here it is named.
    if (first == std::string::npos && !r.cut)
        return true;
    // Under --exact the whole text must be a decimal, NUL bytes and all; a cut one is not
    // whole. The dialogue's reading takes the number at the front.
    entry e;
    if (!(s.exact && r.cut))
        e = readentry(s, line);
    else
        e.over = limit::text;
    if (!e.ok) {
        flushbefore(out);
        refuse(err, s, linename(n).data(), quoted(line, r.cut).c_str(), e);
        return false;
    }
    ratapprox::approximation a = answer(s.req, e);
    if (!a.met || a.far)
        flushbefore(out);
    if (!a.met)
        unmet(err, linename(n).data(), a, s.req.how);
    if (a.far)
        far(err, linename(n).data(), a);
    show(out, a, s.json);
    return true;
}

// Before a message: what was answered before it goes out first, so that the two stay in
// order where standard output and standard error go to one file.
static void flushbefore(std::FILE *out)
{
    std::fflush(out);
}

// text as its message shows it: white space around it dropped, at most showcap bytes of
// it (cut at the start of a character, not inside one, "..." where it was cut, or where
// the line itself was, by the reader), and made printable.
static std::string quoted(const std::string &text, bool cut)
{
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return cut ? "..." : "";
    std::size_t last = text.find_last_not_of(blanks);
    std::string_view t(text.data() + first, last - first + 1);
    if (t.size() <= showcap)
        return printable(t) + (cut ? "..." : "");
    std::size_t end = showcap;
    while (end > 0 && (static_cast<unsigned char>(t[end]) & 0xc0) == 0x80)
        --end;  // a UTF-8 continuation byte
    return printable(t.substr(0, end)) + "...";
}

// "line " and n, for messages: 5 + 19 digits + ':' + NUL fit 32.
static std::array<char, 32> linename(long long n)
{
    std::array<char, 32> name;
    std::snprintf(name.data(), name.size(), "line %lld:", n);
    return name;
}
