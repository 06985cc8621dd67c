// A batch's output held record by record (see held.h). stdio writes a full buffer
// wherever it is full, mid-record, and a signal drops what it holds: so the records go
// through a buffer of this file's own, whose whole part a signal handler may write out
// with write(2) alone.
#include "held.h"

#include "device.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/types.h>

// The most held at a time: the whole records not yet out and the record being made. A
// record longer than that (a template line of megabytes) goes out as it comes, and only
// it can be cut by a signal.
constexpr std::size_t holdcap = 1 << 20;
// Whole records go out together once they come to this much, as the batch reads its
// input in blocks of as much.
constexpr std::size_t holdout = 1 << 16;

struct hold {
    std::FILE *stream = nullptr;  // the stream made on it, which the batch writes to
    std::FILE *out = nullptr;
    std::size_t used = 0;  // bytes in buf
    // buf[from, marked): whole records not yet out, which the signal handler writes; set
    // with signals blocked, or as one store of marked, so that it never reads them half-set
    volatile std::sig_atomic_t from = 0, marked = 0;
    char buf[holdcap];
};

// The one hold open: a run has one batch at a time, and the signal handler one output.
static hold *held = nullptr;

static ssize_t put(void *cookie, const char *data, std::size_t n);
static int shut(void *cookie);
static bool drain(hold &h);
static bool emit(std::FILE *out, const char *p, std::size_t n);
static void block(sigset_t &old);

std::FILE *holdopen(std::FILE *out)
{
    if (held)
        return nullptr;
    auto h = std::make_unique<hold>();
    h->out = out;
    cookie_io_functions_t io = {nullptr, put, nullptr, shut};
    std::FILE *f = fopencookie(h.get(), "w", io);
    if (!f)
        return nullptr;
    h->stream = f;
    held = h.release();  // shut frees it
    keepheld(fileno(out), held->buf, &held->from, &held->marked);
    return f;
}

bool holdmark(std::FILE *f)
{
    if (!held || held->stream != f)
        return true;
    if (std::fflush(f) != 0)  // the record into buf
        return false;
    held->marked = static_cast<std::sig_atomic_t>(held->used);
    if (static_cast<std::size_t>(held->marked - held->from) < holdout)
        return true;
    return drain(*held);
}

bool holdflush(std::FILE *f)
{
    if (!held || held->stream != f)
        return std::fflush(f) == 0;
    if (std::fflush(f) != 0)
        return false;
    held->marked = static_cast<std::sig_atomic_t>(held->used);
    return drain(*held);
}

bool holdclose(std::FILE *f)
{
    bool ok = holdflush(f);
    return std::fclose(f) == 0 && ok;
}

// The stream's writes: into buf, after the whole records where it would overflow.
static ssize_t put(void *cookie, const char *data, std::size_t n)
{
    hold &h = *static_cast<hold *>(cookie);
    if (h.used + n > holdcap && !drain(h))
        return -1;
    if (h.used + n <= holdcap) {
        std::memcpy(h.buf + h.used, data, n);
        h.used += n;
        return static_cast<ssize_t>(n);
    }
    // A record longer than the hold: what there is of it, then the rest as it comes.
    sigset_t old;
    block(old);
    bool ok = emit(h.out, h.buf, h.used) && emit(h.out, data, n);
    h.used = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return ok ? static_cast<ssize_t>(n) : -1;
}

static int shut(void *cookie)
{
    hold *h = static_cast<hold *>(cookie);
    keepheld(-1, nullptr, nullptr, nullptr);
    if (held == h)
        held = nullptr;
    delete h;
    return 0;
}

// The whole records to out, and the record being made moved to the front of buf, with
// the signals that end the run blocked meanwhile; false where out failed, errno set.
static bool drain(hold &h)
{
    sigset_t old;
    block(old);
    auto from = static_cast<std::size_t>(h.from), marked = static_cast<std::size_t>(h.marked);
    bool ok = emit(h.out, h.buf + from, marked - from);
    std::memmove(h.buf, h.buf + marked, h.used - marked);
    h.used -= marked;
    h.from = 0;
    h.marked = 0;
    int e = errno;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = e;
    return ok;
}

// n bytes at p to out, and out flushed, so that nothing of them stays in its buffer;
// errno as it was where that worked (a caller's message may be about to read it), else
// the failure's.
static bool emit(std::FILE *out, const char *p, std::size_t n)
{
    int was = errno;
    errno = 0;
    bool ok = (n == 0 || std::fwrite(p, 1, n, out) == n) && std::fflush(out) == 0;
    if (!ok && errno == 0)
        errno = EIO;
    if (ok)
        errno = was;
    return ok;
}

// The signals that end the run blocked; old the mask before.
static void block(sigset_t &old)
{
    sigset_t all;
    sigemptyset(&all);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
        sigaddset(&all, s);
    sigprocmask(SIG_BLOCK, &all, &old);
}
