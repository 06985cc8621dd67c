// The device layer for Linux terminals and consoles.
//
// DOS left the screen yellow on green when the program ended, and a DOS shell repainted
// nothing either; on Linux the user's shell would carry on in those colours, so here the
// terminal is given back at every end of the run, interrupted ones included.
#include "device.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

static bool colourterm(int fd);
static bool foreground(int fd);
static int outfd(std::FILE *out);
static int openhigh(const char *path, int flags);
static int ttyfd();
static void sound(std::int16_t hz, std::int32_t ms);
static std::FILE *track(int fd);
static ssize_t trackwrite(void *cookie, const char *buf, std::size_t n);
static void keepline(const char *buf, std::size_t n);
static void putfixed(int fd, const char *s, std::size_t n);
static void giveback();
static void catchsignals();
static void onsignal(int sig);
static void onstop(int sig);
static void oncont(int sig);

// Select bright yellow (colour 14) on green (colour 2), clear the screen in those
// colours and home the cursor.
static const char colours[] = "\033[0;93;42m";
static const char setup[] = "\033[0;93;42m\033[2J\033[H";
// Default attributes; written before the newline that ends an open line, so that a
// scroll paints the new line in the terminal's colours, not in green.
static const char sgr0[] = "\033[0m";
// Erase from the cursor to the end of the screen: the set-up painted every cell green,
// and the line of the shell's prompt should not stay so. The report above is kept.
static const char erase[] = "\033[J";
// Back to the start of the line and erase it, before a prompt is drawn again: fg leaves
// the cursor at the start of an empty line, and a continue without the shell in between
// leaves it after the old prompt, which is then drawn over rather than repeated below.
static const char redraw[] = "\r\033[K";

// The state the signal handler reads: only sig_atomic_t, set before it matters.
static volatile std::sig_atomic_t linefd = -1;    // the terminal the tracked stream is on
static volatile std::sig_atomic_t coloured = 0;   // standard output shows scrinit's colours now
static volatile std::sig_atomic_t paused = 0;     // they were taken off for a stop, to come back
static volatile std::sig_atomic_t atline = 1;     // the tracked stream's line is ended
static volatile std::sig_atomic_t consolefd = -1; // the console whose tone may sound
// A batch's whole records held on their way to heldfd, which a signal writes (keepheld).
static volatile std::sig_atomic_t heldfd = -1;
static const char *heldbuf = nullptr;
static const volatile std::sig_atomic_t *heldfrom = nullptr, *heldto = nullptr;

// The bytes of the tracked stream's open line, for the stop handler to draw again: a
// prompt. The run's prompts are below 50 bytes; a longer line is drawn again as its first
// 256, which still say what is asked. The handler reads pendinglen bytes, and keepline
// sets that only once they are in place.
constexpr std::size_t pendingcap = 256;
static char pending[pendingcap];
static volatile std::sig_atomic_t pendinglen = 0;

// The one stream that tracks its line: scropen's on standard output, or else askopen's
// on the controlling terminal (askopen makes none when standard output is a terminal).
static std::FILE *tracked = nullptr;
static int tty = -2;                  // the controlling terminal; -2 until first opened

void scrinit(std::FILE *out)
{
    int fd = outfd(out);
    if (!colourterm(fd))
        return;  // a pipe or a file keeps a clean transcript
    if (!foreground(fd))
        return;  // "ratapprox &": the screen is the shell's, and fg cannot paint it back whole
    coloured = 1;  // before the first byte: an interruption half-way still resets
    std::fputs(setup, out);
    std::fflush(out);
    atline = 1;  // the set-up ends with the cursor home
    pendinglen = 0;
}

void tone(std::int16_t hz, std::int32_t ms)
{
    // A steady clock, not processor time: the wait is in real time, from before the
    // sound starts, and a clock set back meanwhile cannot stretch it.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    if (hz > 0 && ms > 0)
        sound(hz, ms);
    std::this_thread::sleep_until(end);
}

std::FILE *scropen()
{
    catchsignals();
    if (!isatty(STDOUT_FILENO))
        return stdout;
    std::FILE *f = track(STDOUT_FILENO);
    return f ? f : stdout;  // colours still work; only an open line may go unended
}

void keepheld(int fd, const char *buf, const volatile std::sig_atomic_t *from,
              const volatile std::sig_atomic_t *to)
{
    heldfd = -1;  // not read while the rest is set
    heldbuf = buf;
    heldfrom = from;
    heldto = to;
    heldfd = buf ? fd : -1;
}

std::FILE *askopen()
{
    if (!isatty(STDIN_FILENO) || isatty(STDOUT_FILENO))
        return nullptr;
    int fd = ttyfd();
    return fd < 0 ? nullptr : track(fd);
}

void scrdone(std::FILE *out)
{
    std::fflush(out);
    // On askopen's stream the last prompt was answered, and the terminal's echo of the
    // answer ended its line, unseen by the stream.
    if (tracked && linefd != STDOUT_FILENO)
        atline = 1;
    // A signal now would write the same bytes a second time, and a stop half-way would
    // take off colours that giveback then leaves on.
    sigset_t block, old;
    sigemptyset(&block);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT})
        sigaddset(&block, s);
    sigprocmask(SIG_BLOCK, &block, &old);
    giveback();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Whether fd is a terminal that takes colours. An unset or empty TERM names no terminal
// type, so like "dumb" it gets none.
static bool colourterm(int fd)
{
    if (fd < 0 || !isatty(fd))
        return false;
    const char *nocolor = std::getenv("NO_COLOR");  // set and not empty, by convention
    if (nocolor && *nocolor)
        return false;
    const char *term = std::getenv("TERM");
    return term && *term && std::strcmp(term, "dumb") != 0;
}

// Whether this process is in the foreground of fd's terminal: the job the terminal's keys
// go to, and the only one that should paint it. Safe in a signal handler.
static bool foreground(int fd)
{
    return tcgetpgrp(fd) == getpgrp();
}

// The descriptor behind out; the tracking stream has none of its own.
static int outfd(std::FILE *out)
{
    return out == tracked ? linefd : fileno(out);
}

// open(2) of path, close-on-exec, on a descriptor above 2; -1 when it fails. With a
// standard descriptor closed (">&-"), open would take its number, and everything the run
// then writes to that stream would go where path leads.
static int openhigh(const char *path, int flags)
{
    int fd = open(path, flags | O_CLOEXEC);
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    int high = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return high;
}

// The controlling terminal, opened on first use and kept for the run; -1 when there is
// none. O_NOCTTY: a run without a controlling terminal must not acquire one.
static int ttyfd()
{
    if (tty == -2) {
        tty = openhigh("/dev/tty", O_WRONLY | O_NOCTTY);
        char type;
        if (tty >= 0 && ioctl(tty, KDGKBTYPE, &type) == 0)  // only a virtual console answers
            consolefd = tty;
    }
    return tty;
}

// The tone itself. A console sounds it for ms and stops it by itself; a terminal has
// only its bell, whose sound is its own. Either goes to the controlling terminal, never
// into a redirected standard output; a tone that cannot sound changes nothing in the run.
static void sound(std::int16_t hz, std::int32_t ms)
{
    int fd = ttyfd();
    if (fd < 0)
        return;
    if (fd == consolefd) {
        ioctl(fd, KDMKTONE, static_cast<unsigned long>(kdtone(hz, ms)));
        return;
    }
    ssize_t n = write(fd, "\a", 1);
    (void)n;
}

// A stream on the terminal fd that remembers, through trackwrite, whether its last byte
// ended a line; line-buffered, as stdout on a terminal. Null if none can be made.
static std::FILE *track(int fd)
{
    cookie_io_functions_t io = {nullptr, trackwrite, nullptr, nullptr};
    std::FILE *f = fopencookie(nullptr, "w", io);
    if (!f)
        return nullptr;
    std::setvbuf(f, nullptr, _IOLBF, BUFSIZ);
    tracked = f;
    linefd = fd;
    return f;
}

// The tracking stream's write: everything to its terminal, and whether its last byte
// ended a line, for giveback. The line counts as open from before the first byte goes
// out until the write has returned: a signal in between (a user who interrupts the
// prompt the moment it shows) then gets a newline to spare rather than a shell prompt
// glued to the end of the program's line.
static ssize_t trackwrite(void *, const char *buf, std::size_t n)
{
    if (n > 0)
        atline = 0;
    std::size_t done = 0;
    while (done < n) {
        ssize_t w = write(linefd, buf + done, n - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;  // errno tells the run why its output failed
        done += static_cast<std::size_t>(w);
    }
    if (done > 0)
        atline = buf[done - 1] == '\n';
    keepline(buf, done);
    return done == n ? static_cast<ssize_t>(n) : -1;
}

// Keep in pending what the n bytes just written at buf leave of an open line: the bytes
// after their last newline, added to what was kept before when they hold none. The
// length is cleared before kept bytes are replaced and set after the new ones are in, so
// that a stop at any moment draws a whole prefix of the line.
static void keepline(const char *buf, std::size_t n)
{
    std::size_t start = n;
    while (start > 0 && buf[start - 1] != '\n')
        --start;
    if (start > 0)
        pendinglen = 0;
    auto len = static_cast<std::size_t>(pendinglen);
    std::size_t add = std::min(n - start, pendingcap - len);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the handler runs in this thread
    std::memcpy(pending + len, buf + start, add);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pendinglen = static_cast<std::sig_atomic_t>(len + add);
}

// write(2) of a fixed text to fd, all of it if the terminal takes it; safe in a signal
// handler.
static void putfixed(int fd, const char *s, std::size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Reset what scrinit set and end an open line; only fixed bytes through write(2), so
// that the signal handler can call it. Done once: it clears what it has given back.
static void giveback()
{
    if (coloured)
        putfixed(STDOUT_FILENO, sgr0, sizeof sgr0 - 1);
    if (linefd >= 0 && !atline)
        putfixed(linefd, "\n", 1);  // an interrupted prompt; a report ends its own line
    if (coloured)
        putfixed(STDOUT_FILENO, erase, sizeof erase - 1);
    coloured = 0;
    atline = 1;
}

static void catchsignals()
{
    static const int caught[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
    struct sigaction sa = {};
    // A read that a stop interrupts goes on after it; without this the answer being
    // typed would come back as an error and the prompt would take its default.
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (int s : caught)
        sigaddset(&sa.sa_mask, s);  // one handler at a time
    for (int s : caught) {
        struct sigaction old = {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sa.sa_handler = s == SIGTSTP ? onstop : s == SIGCONT ? oncont : onsignal;
        sigaction(s, &sa, nullptr);
    }
}

// An interrupted run. Nothing of stdio here: what the run had buffered is dropped, and
// at a prompt nothing is. ioctl is not on POSIX's list of async-signal-safe
// functions, but on Linux it is one system call with no state in user space.
// The program then dies of the signal itself, by its default action (SIGQUIT's core
// dump included), not by exit(128 + sig): a shell reports 128 + sig either way, but
// only a death by SIGINT stops a loop or a script that ran the program.
static void onsignal(int sig)
{
    if (consolefd >= 0)
        ioctl(consolefd, KDMKTONE, 0UL);  // a console tone still sounding stops now
    if (heldfd >= 0 && *heldto > *heldfrom)  // the batch's answers finished before it
        putfixed(heldfd, heldbuf + *heldfrom, static_cast<std::size_t>(*heldto - *heldfrom));
    giveback();
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: each caught signal but SIGTSTP ends the program
}

// Ctrl-Z: while the program is stopped the shell has the terminal, so it gets its own
// colours back; oncont gives the dialogue's back. The stop itself is the default action,
// taken from inside the handler; execution resumes after raise() on SIGCONT, whose
// handler runs once this one has returned (each handler blocks the others). Only calls
// that are safe in a signal handler.
static void onstop(int sig)
{
    int saved = errno;
    if (consolefd >= 0)
        ioctl(consolefd, KDMKTONE, 0UL);
    if (coloured) {
        putfixed(STDOUT_FILENO, sgr0, sizeof sgr0 - 1);
        coloured = 0;  // an end while stopped or in the background has nothing to reset
        paused = 1;
    }

    struct sigaction dfl = {}, mine = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, &mine);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);  // stopped here until continued
    sigprocmask(SIG_BLOCK, &only, nullptr);
    sigaction(sig, &mine, nullptr);
    errno = saved;
}

// Continued, after Ctrl-Z or after a stop for reading from the background: in the
// terminal's foreground (fg) the dialogue's colours come back, and a prompt still waiting
// is drawn again, as line editors do: the shell has written meanwhile, and the stop
// discarded what was typed. In the background (bg) nothing is drawn, since the screen is
// the shell's; the program stops again when it reads, and the fg after that comes here.
// The line is erased only on a terminal that takes colours: elsewhere no control
// sequence is written, and the carriage return alone starts the line.
static void oncont(int)
{
    int saved = errno;
    int fd = linefd >= 0 ? linefd : STDOUT_FILENO;
    if (!foreground(fd)) {
        errno = saved;
        return;
    }
    if (paused) {
        putfixed(STDOUT_FILENO, colours, sizeof colours - 1);
        paused = 0;
        coloured = 1;
    }
    if (linefd >= 0 && !atline) {
        if (coloured && linefd == STDOUT_FILENO)
            putfixed(linefd, redraw, sizeof redraw - 1);
        else
            putfixed(linefd, "\r", 1);
        putfixed(linefd, pending, static_cast<std::size_t>(pendinglen));
    }
    errno = saved;
}
