// The batch: numbers one a line from files or a file descriptor, each answered with its
// report, its JSON line or its template's line.
#include "run.h"

#include "chars.h"
#include "held.h"
#include "output.h"
#include "read.h"
#include "report.h"
#include "template.h"
#include "valio.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <unistd.h>
#include <vector>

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
    bool lost = false; // the last line did not fit in memory: read to its end, dropped
    int rerr = 0;      // errno of a read that failed, which ends the input, else 0
    int werr = 0;      // errno of an output that failed while flushing, else 0
};

// One input of the run: its name for messages and records (null: standard input alone,
// whose lines are named by number only).
struct input {
    const char *name;
    int fd;
};

static bool readall(const settings &s, reader &r, const input &from, std::FILE *out,
                    std::FILE *err);
static bool nextline(reader &r, std::FILE *out, std::string &line);
static bool fill(reader &r);
static bool answerline(const settings &s, const reader &r, const input &from,
                       const std::string &line, long long n, std::FILE *out, std::FILE *err);
static bool answered(const settings &s, const entry &e, const record &at, const input *from,
                     const char *operand, std::FILE *out, std::FILE *err);
static void unanswered(const settings &s, const record &at, const char *why, std::FILE *out);
static bool outofmemory(const settings &s, const record &at, const input &from, long long n,
                        std::FILE *out, std::FILE *err);
static void flushbefore(std::FILE *out);
static std::string quoted(const std::string &text, bool cut);
static std::string linename(const input &from, long long n);

// Whether a report has been written in this run: the next is then set apart from it by
// an empty line, and the first by none.
static bool reported = false;

int answerall(const settings &s, std::FILE *out, std::FILE *err)
{
    reported = false;
    ratapprox::readmode m = modeof(s, false);
    bool several = s.operands.size() > 1;
    bool failed = false;
    for (const char *text : s.operands) {
        record at{nullptr, 0, text, s.jsonstrings, several};
        std::string quote = shown(text);
        // Of several, each message names its own; one alone is the run's, as it always was.
        std::string where = several ? "argument '" + quote + "':" : "";
        entry e = ratapprox::read(text, m);
        if (!e.ok) {
            flushbefore(out);
            refuse(err, m, false, "argument", quote.c_str(), e);
            at.named = true;
            unanswered(s, at, reason(m, false, e).c_str(), out);
            failed = true;
        } else if (!answered(s, e, at, nullptr, where.c_str(), out, err)) {
            failed = true;
        }
        if (std::ferror(out))
            break;
    }
    errno = 0;
    if (!flushed(out, err, "cannot write the report"))
        return exitfail;
    return failed ? exitfail : exitok;
}

int batch(const settings &s, int in, std::FILE *out, std::FILE *err)
{
    reported = false;
    // A file or a pipe takes the output in large blocks; a terminal keeps its lines.
    int fd = fileno(out);
    if (fd >= 0 && !isatty(fd))
        std::setvbuf(out, nullptr, _IOFBF, readcap);
    // There the answers are held whole, record by record (held.h), so that a signal
    // writes all those finished before it and cuts none; the guard closes the hold
    // however the batch ends.
    struct closer {
        std::FILE *h;
        ~closer()
        {
            if (h)
                holdclose(h);
        }
    } hold{fd >= 0 && !isatty(fd) ? holdopen(out) : nullptr};
    std::FILE *to = out;
    if (hold.h)
        out = hold.h;

    std::vector<input> inputs;
    for (const char *f : s.files)
        inputs.push_back({f, std::strcmp(f, "-") == 0 ? in : -1});
    if (inputs.empty())
        inputs.push_back({nullptr, in});
    bool failed = false;
    int werr = 0;
    for (input &from : inputs) {
        // A file may well open as descriptor 0 where standard input was closed, so what
        // is closed here is what was opened here, whatever its number.
        bool opened = from.fd < 0;
        if (opened)
            from.fd = open(from.name, O_RDONLY | O_CLOEXEC);
        if (from.fd < 0) {
            flushbefore(out);
            std::fprintf(err, "ratapprox: cannot open '%s': %s\n", printable(from.name).c_str(),
                         std::strerror(errno));
            failed = true;
            continue;
        }
        reader r{from.fd, {}};
        r.cap = s.exact ? ratapprox::maxtext : linecap;
        failed |= !readall(s, r, from, out, err);
        if (opened)
            close(from.fd);
        werr = r.werr;
        if (werr)
            break;
    }
    // Output that cannot be written ends the run at once: the rest would be lost too.
    if (werr) {
        cannotwrite(err, "cannot write the report", werr);
        return exitfail;
    }
    errno = 0;  // what is left in the buffer is all that can fail now
    if (hold.h) {
        std::FILE *h = hold.h;
        hold.h = nullptr;
        if (!holdclose(h)) {
            cannotwrite(err, "cannot write the report", errno);
            return exitfail;
        }
    }
    if (!flushed(to, err, "cannot write the report"))
        return exitfail;
    return failed ? exitfail : exitok;
}

// Every line of one input answered, the header aside; false when a line was skipped or
// the input could not be read to its end, each named on err.
static bool readall(const settings &s, reader &r, const input &from, std::FILE *out,
                    std::FILE *err)
{
    std::string line;
    bool whole = true;
    long long n = 1;
    for (; nextline(r, out, line); n++) {
        if (n == 1 && s.skipheader)
            continue;
        whole &= answerline(s, r, from, line, n, out, err);
        if (!holdmark(out) || std::ferror(out)) {
            r.werr = errno;  // the failed write's, as nothing has run since
            return false;
        }
    }
    if (r.rerr && !r.werr) {
        flushbefore(out);
        bool named = from.name && std::strcmp(from.name, "-") != 0;
        std::string after = n > 1 ? " after line " + std::to_string(n - 1) : "";
        std::fprintf(err, "ratapprox: cannot read %s%s%s%s: %s\n", named ? "'" : "",
                     named ? printable(from.name).c_str() : "standard input", named ? "'" : "",
                     after.c_str(), std::strerror(r.rerr));
        return false;
    }
    return whole;
}

// The next line of r into line, without its newline and cut to r.cap bytes, as a
// prompt keeps a line: the rest of a longer line is read and dropped, so memory stays
// flat however long a line is, and r.cut says so. False at the end of the input (a last
// line without a newline is a line), when the input cannot be read (r.rerr; the line
// it was in the middle of is not known whole, and is dropped) or when the output fails.
// Before it waits for more input, what has been answered so far goes out: a line that
// arrives alone through a pipe is answered at once.
static bool nextline(reader &r, std::FILE *out, std::string &line)
{
    line.clear();
    r.cut = false;
    r.lost = false;
    bool any = false;
    for (;;) {
        if (r.at == r.end) {
            if (r.eof)
                return any;
            if (!holdflush(out)) {
                r.werr = errno ? errno : EIO;
                return false;
            }
            if (!fill(r))
                return false;
            if (r.eof)
                return any;
        }
        any = true;
        const char *start = r.buf.data() + r.at;
        const void *nl = std::memchr(start, '\n', r.end - r.at);
        std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char *>(nl) - start)
                             : r.end - r.at;
        std::size_t room = r.cap - line.size();
        try {
            if (!r.lost)
                line.append(start, std::min(len, room));
        } catch (const std::bad_alloc &) {
            r.lost = true;  // the rest is read and dropped, as past the cap
            std::string().swap(line);
        }
        r.cut |= len > room;
        r.at += len;
        if (nl) {
            r.at++;
            return true;
        }
    }
}

// The next block of r's input into its buffer, r.eof at the end; false after a read
// error, in r.rerr. A non-blocking input with nothing yet to read is waited for, as a
// blocking one is: its lines are late, not missing.
static bool fill(reader &r)
{
    for (;;) {
        ssize_t n = read(r.fd, r.buf.data(), r.buf.size());
        if (n > 0) {
            r.at = 0;
            r.end = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            r.eof = true;
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd p{r.fd, POLLIN, 0};
            if (poll(&p, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        r.rerr = errno;
        r.eof = true;
        return false;
    }
}

// One line: a number gets its answer (the report, the JSON line or the template's), a
// blank line nothing (an empty line under --format), anything else a message naming it
// (and its record under --json, an empty line under --format). False when the line was
// skipped. Memory that runs out while the line is answered ends that line alone: the
// lines before it have been written, and those after it may well fit.
static bool answerline(const settings &s, const reader &r, const input &from,
                       const std::string &line, long long n, std::FILE *out, std::FILE *err)
{
    std::string_view text = trimmed(line);
    record at{from.name, n, text, s.jsonstrings};
    if (r.lost)  // a line that memory could not hold: named, and the batch goes on
        return outofmemory(s, at, from, n, out, err);
    // Empty or blank, a CR before the newline included.
    if (text.empty() && !r.cut) {
        if (s.hasformat)
            std::fputs("\n", out);
        return true;
    }
    try {
        // A line past the cap is not known whole, so nothing is made of its start. Under
        // --exact the cap is that of the longest number's text.
        if (r.cut) {
            flushbefore(out);
            std::string why;
            if (s.exact) {
                static_assert(ratapprox::maxtext == 4194304, "the message names the cap");
                why = "longer than 4,194,304 bytes, past what --exact reads";
            } else {
                std::array<char, 64> cap;
                std::snprintf(cap.data(), cap.size(), "longer than the line cap of %zu bytes",
                              r.cap);
                why = cap.data();
            }
            std::fprintf(err, "ratapprox: %s '%s': %s\n", linename(from, n).c_str(),
                         quoted(line, true).c_str(), why.c_str());
            unanswered(s, at, why.c_str(), out);
            return false;
        }
        ratapprox::readmode m = modeof(s, false);
        entry e = ratapprox::read(line, m);
        if (!e.ok) {
            flushbefore(out);
            refuse(err, m, false, linename(from, n).c_str(), quoted(line, false).c_str(), e);
            unanswered(s, at, reason(m, false, e).c_str(), out);
            return false;
        }
        return answered(s, e, at, &from, nullptr, out, err);
    } catch (const std::bad_alloc &) {
        return outofmemory(s, at, from, n, out, err);
    }
}

// Line n of from, at, named as one whose memory ran out, its record or empty line in the
// output where there is memory left for them; false, as the line is skipped.
static bool outofmemory(const settings &s, const record &at, const input &from, long long n,
                        std::FILE *out, std::FILE *err)
{
    flushbefore(out);
    try {
        std::fprintf(err, "ratapprox: %s out of memory\n", linename(from, n).c_str());
        unanswered(s, at, "out of memory", out);
    } catch (const std::bad_alloc &) {
        // the record too is beyond what is left: the message has said it, or tried
    }
    return false;
}

// e's answer on out as s shows it, after the warnings that it misses its accuracy or
// is far from the number, which name line at.line of from, or else the operand's where
// (empty: the run's one number); false, after its message, for an expression whose
// value could not be decided. The JSON line is made whole before any of it is written,
// so that a line that fails leaves no half of itself behind; so is the template's line,
// up to template.h's spillcap, past which it goes out as it is made. The names and quotes are made only for a message: a batch has millions of
// lines that need none.
static bool answered(const settings &s, const entry &e, const record &at, const input *from,
                     const char *operand, std::FILE *out, std::FILE *err)
{
    std::string why;  // only an expression's approximation can fail: it was not decided
    reply x = e.irrational ? answer(s.req, e, why) : answer(s.req, e);
    const ratapprox::approximation &a = x.a;
    auto where = [&] { return from ? linename(*from, at.line) : std::string(operand); };
    if (!why.empty()) {
        flushbefore(out);
        std::string text = from ? quoted(std::string(at.input), false) : shown(at.input);
        noexpression(err, from ? where().c_str() : "argument", text.c_str(), why.c_str());
        record named = at;
        named.named = true;
        unanswered(s, named, why.c_str(), out);
        return false;
    }
    std::string line;
    if (s.json && !a.rows)
        line = jsontext(x, at);
    if (!a.met || a.far)
        flushbefore(out);
    if (!a.met)
        unmet(err, where().c_str(), a, s.req.how);
    if (a.far)
        far(err, where().c_str(), a);
    if (s.json && a.rows)
        putjson(out, x, at);  // a streamed table, which is never held whole
    else if (s.json)
        std::fwrite(line.data(), 1, line.size(), out);
    else if (s.hasformat)
        putfilled(out, s.format, x);
    else
        report(out, x, reported);
    reported = true;
    return true;
}

// What stands in the output for a line that has no answer: its record under --json, an
// empty line under --format, so that no row of the input goes missing; nothing in the
// report, whose messages name the line.
static void unanswered(const settings &s, const record &at, const char *why, std::FILE *out)
{
    if (s.json) {
        std::string text = jsonerror(at, why);
        std::fwrite(text.data(), 1, text.size(), out);
    } else if (s.hasformat) {
        std::fputs("\n", out);
    }
}

// Before a message: what was answered before it goes out first, so that the two stay in
// order where standard output and standard error go to one file.
static void flushbefore(std::FILE *out)
{
    holdflush(out);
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

// Line n of from, for messages: "line 12:" on standard input alone, "sizes.txt:12:" in a
// file given by name ("-:12:" for standard input among them).
static std::string linename(const input &from, long long n)
{
    std::string name = from.name ? printable(from.name) + ":" : "line ";
    return name + std::to_string(n) + ":";
}
