// A child process on a pseudo-terminal of its own, for the terminal tests: the child
// sees a terminal of 80 by 25 as its controlling terminal, the test reads what that
// terminal shows and types into it. Waits are bounded by a deadline only so that a
// fault cannot hang the test; the tests synchronise on text, never on time.
#pragma once

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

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
    std::string screen;  // every byte the terminal has been sent
    std::string out;     // every byte of a piped standard output
    int status = -1;     // as waitpid gives it, once the child is reaped
    bool ended[2] = {};  // the terminal, the pipe: all read, the child's side closed

    child() = default;
    child(const child &) = delete;
    child &operator=(const child &) = delete;
    ~child()
    {
        if (pid > 0 && status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (master >= 0)
            close(master);
        if (piped >= 0)
            close(piped);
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
    return true;
}

// Read what is there, waiting at most until end. False once the terminal and the pipe
// have both ended. The terminal stays open, so that its settings can still be read.
inline bool pump(child &c, std::chrono::steady_clock::time_point end)
{
    struct pollfd p[2] = {{c.ended[0] ? -1 : c.master, POLLIN, 0},
                          {c.ended[1] ? -1 : c.piped, POLLIN, 0}};
    if (c.ended[0] && c.ended[1])
        return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now()).count();
    if (left <= 0 || poll(p, 2, static_cast<int>(left)) <= 0)
        return true;
    char buf[4096];
    for (int i = 0; i < 2; i++) {
        if (p[i].fd < 0 || p[i].revents == 0)
            continue;
        ssize_t n = read(p[i].fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            (i == 0 ? c.screen : c.out).append(buf, static_cast<std::size_t>(n));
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
    bool ended = c.ended[0] && c.ended[1];
    if (!ended)
        kill(c.pid, SIGKILL);
    waitpid(c.pid, &c.status, 0);
    return ended;
}
