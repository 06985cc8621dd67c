// A child process on a pseudo-terminal of its own, for the terminal tests: the child
// sees a terminal of 80 by 25 as its controlling terminal, the test reads what that
// terminal shows and types into it. Also a child with no terminal at all, its output on
// pipes, as a shell pipeline runs it. Waits are bounded by a deadline only so that a
// fault cannot hang the test; the tests synchronise on text, never on time.
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr auto ptydeadline = std::chrono::seconds(10);

struct child {
    pid_t pid = -1;
    int master = -1;     // the terminal's other side: what the child draws, where keys go
    int piped = -1;      // the child's standard output, when a pipe and not the terminal
    int errpipe = -1;    // the child's standard error, when a pipe
    std::string screen;  // every byte the terminal has been sent
    std::string out;     // every byte of a piped standard output
    std::string err;     // every byte of a piped standard error
    int status = -1;     // as waitpid gives it, once the child is reaped
    bool ended[3] = {};  // the terminal, the output pipe, the error pipe: all read, or none

    child() = default;
    child(const child &) = delete;
    child &operator=(const child &) = delete;
    ~child()
    {
        if (pid > 0 && status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        for (int fd : {master, piped, errpipe})
            if (fd >= 0)
                close(fd);
    }
};

// Start fn (which should exec or _exit) in c on a new pseudo-terminal, with standard
// output on a pipe when piped. False if no terminal could be had.
inline bool spawn(child &c, bool piped, const std::function<void()> &fn)
{
    int fds[2] = {-1, -1};
    if (piped && pipe2(fds, O_CLOEXEC) != 0)
        return false;
    struct winsize ws = {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
    if (c.pid < 0)
        return false;
    if (c.pid == 0) {
        if (piped)
            dup2(fds[1], STDOUT_FILENO);
        fn();
        _exit(127);
    }
    if (piped) {
        close(fds[1]);
        c.piped = fds[0];
    }
    c.ended[1] = !piped;
    c.ended[2] = true;  // standard error is the terminal
    return true;
}

// Start fn (which should exec or _exit) in c with no terminal, in a session of its own
// (as in CI, whatever runs the tests): standard input holds input, standard output and
// standard error are pipes. The input goes in before fn starts, so that a child which
// ends without reading it cannot break the pipe under the test; it must be short
// enough for a pipe to hold. False if the pipes could not be had.
inline bool spawnbare(child &c, const std::string &input, const std::function<void()> &fn)
{
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return false;
    ssize_t n = write(in[1], input.data(), input.size());
    (void)n;
    close(in[1]);
    c.pid = fork();
    if (c.pid < 0)
        return false;
    if (c.pid == 0) {
        setsid();
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        fn();
        _exit(127);
    }
    for (int fd : {in[0], out[1], err[1]})
        close(fd);
    c.piped = out[0];
    c.errpipe = err[0];
    c.ended[0] = true;  // no terminal
    return true;
}

// Read what is there, waiting at most until end. False once the terminal and the pipes
// have all ended. The terminal stays open, so that its settings can still be read.
inline bool pump(child &c, std::chrono::steady_clock::time_point end)
{
    const int fds[3] = {c.master, c.piped, c.errpipe};
    std::string *sinks[3] = {&c.screen, &c.out, &c.err};
    struct pollfd p[3];
    for (int i = 0; i < 3; i++)
        p[i] = {c.ended[i] ? -1 : fds[i], POLLIN, 0};
    if (c.ended[0] && c.ended[1] && c.ended[2])
        return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now()).count();
    if (left <= 0 || poll(p, 3, static_cast<int>(left)) <= 0)
        return true;
    char buf[4096];
    for (int i = 0; i < 3; i++) {
        if (p[i].fd < 0 || p[i].revents == 0)
            continue;
        ssize_t n = read(p[i].fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            sinks[i]->append(buf, static_cast<std::size_t>(n));
            continue;
        }
        c.ended[i] = true;  // 0, or EIO once the child's side of the terminal is closed
    }
    return true;
}

// Read until text is on the screen (or, with inout, in the piped output) at or after
// from. Its position, or npos if the deadline or the end came first.
inline std::size_t waitfor(child &c, const std::string &text, std::size_t from = 0,
                           bool inout = false)
{
    auto end = std::chrono::steady_clock::now() + ptydeadline;
    for (;;) {
        const std::string &s = inout ? c.out : c.screen;
        std::size_t at = from <= s.size() ? s.find(text, from) : std::string::npos;
        if (at != std::string::npos)
            return at;
        if (std::chrono::steady_clock::now() >= end || !pump(c, end))
            return std::string::npos;
    }
}

inline void type(child &c, const std::string &keys)
{
    ssize_t n = write(c.master, keys.data(), keys.size());
    (void)n;
}

// Read to the end and reap the child. False if it had not ended by the deadline; then it
// is killed.
inline bool finish(child &c)
{
    auto end = std::chrono::steady_clock::now() + ptydeadline;
    while (std::chrono::steady_clock::now() < end && pump(c, end)) {
    }
    bool ended = c.ended[0] && c.ended[1] && c.ended[2];
    if (!ended)
        kill(c.pid, SIGKILL);
    waitpid(c.pid, &c.status, 0);
    return ended;
}

// The screen as the terminal draws it, reduced to what these tests look at: each
// character shown with the colours it was drawn in, the erasures, and where the
// cursor and the colours are at the end. Colours are SGR numbers, 39 and 49 the
// terminal's own.
struct cell {
    char c;
    int fg, bg;
};
struct erasure {
    std::size_t at;  // the number of characters drawn before it
    bool all;        // the whole screen (ED 2), else from the cursor on (ED 0)
    int fg, bg;      // the colours it fills with
};
struct view {
    std::vector<cell> cells;
    std::vector<erasure> erased;
    std::string text;   // the characters alone, lines ended by '\n'
    int fg = 39, bg = 49;
    int col = 0;        // the cursor column at the end
    bool homed = false; // the cursor was sent top-left
    std::size_t homeat = std::string::npos;
    bool unknown = false;  // a control sequence these tests do not expect
};

inline void sgr(view &v, const std::string &params)
{
    std::size_t i = 0;
    do {
        std::size_t j = params.find(';', i);
        int p = std::atoi(params.substr(i, j == std::string::npos ? std::string::npos : j - i).c_str());
        if (p == 0)
            v.fg = 39, v.bg = 49;
        else if ((p >= 30 && p <= 39) || (p >= 90 && p <= 97))
            v.fg = p;
        else if ((p >= 40 && p <= 49) || (p >= 100 && p <= 107))
            v.bg = p;
        else
            v.unknown = true;
        i = j == std::string::npos ? std::string::npos : j + 1;
    } while (i != std::string::npos);
}

inline view draw(const std::string &bytes)
{
    view v;
    for (std::size_t i = 0; i < bytes.size(); i++) {
        char b = bytes[i];
        if (b == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) ||
                                        bytes[j] == ';'))
                j++;
            if (j == bytes.size())
                break;
            std::string params = bytes.substr(i + 2, j - i - 2);
            switch (bytes[j]) {
            case 'm':
                sgr(v, params);
                break;
            case 'J':
                v.erased.push_back({v.cells.size(), params == "2", v.fg, v.bg});
                break;
            case 'K':
                break;  // erase in line: nothing drawn, and the cells the tests read stay
            case 'H':
                v.homed = params.empty() || params == "1;1";
                v.homeat = v.cells.size();
                v.col = 0;
                break;
            default:
                v.unknown = true;
            }
            i = j;
        } else if (b == '\033') {
            v.unknown = true;
        } else if (b == '\r') {
            v.col = 0;
        } else if (b == '\n') {
            v.text += '\n';
        } else if (static_cast<unsigned char>(b) >= ' ') {
            v.cells.push_back({b, v.fg, v.bg});
            v.text += b;
            v.col++;
        }
        // the bell and other controls draw nothing
    }
    return v;
}

// The cell of the first character of text on the screen v, or null: v.text holds the
// cells in order, with a newline after each line.
inline const cell *cellof(const view &v, const std::string &text, std::size_t from = 0)
{
    std::size_t at = v.text.find(text, from);
    if (at == std::string::npos)
        return nullptr;
    auto lines = std::count(v.text.begin(), v.text.begin() + static_cast<long>(at), '\n');
    return &v.cells[at - static_cast<std::size_t>(lines)];
}
