// The real device layer (app/device.cpp): how long a tone lasts, where its sound goes,
// and what the screen set-up and its undoing write.
#include "pty.h"

#include "device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// tone(hz, ms) in a child detached from every terminal (so that no bell rings on the
// one running the tests), with standard output on a pipe. Returns the milliseconds it
// took on the steady clock, or -1; what it wrote to standard output goes to *out.
long detached(std::int16_t hz, std::int32_t ms, std::string *out)
{
    int res[2], so[2];
    if (pipe(res) != 0 || pipe(so) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        dup2(so[1], STDOUT_FILENO);
        auto start = std::chrono::steady_clock::now();
        tone(hz, ms);
        long took = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start).count());
        ssize_t n = write(res[1], &took, sizeof took);
        _exit(n == sizeof took ? 0 : 1);
    }
    close(res[1]);
    close(so[1]);
    long took = -1;
    if (read(res[0], &took, sizeof took) != sizeof took)
        took = -1;
    char buf[256];
    for (ssize_t n; (n = read(so[0], buf, sizeof buf)) > 0;)
        out->append(buf, static_cast<std::size_t>(n));
    close(res[0]);
    close(so[0]);
    int status;
    waitpid(pid, &status, 0);
    return took;
}

}  // namespace

// The wait is the caller's: it lasts the whole duration whatever the frequency, so a
// refused answer always costs the user the same pause.
TEST(tone, waits)
{
    const struct { std::int16_t hz; std::int32_t ms; } rows[] = {
        {440, 100},   // the alert tone
        {0, 100},     // no frequency: silent, not a division by zero, still the wait
        {-440, 30},   // a negative frequency likewise
        {440, 0},     // no duration: back at once
        {440, -5},    // a negative duration is none
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.hz << " Hz " << r.ms << " ms");
        std::string out;
        long took = detached(r.hz, r.ms, &out);
        ASSERT_GE(took, 0);
        EXPECT_GE(took, r.ms > 0 ? r.ms : 0);
        EXPECT_EQ(out, "");
    }
}

// On a terminal that is no console the tone is its bell, sent to the terminal itself
// even when standard output goes elsewhere.
TEST(tone, bell)
{
    child c;
    ASSERT_TRUE(spawn(c, true, [] {
        tone(440, 100);
        std::fputs("done\n", stdout);
        std::fflush(stdout);
        _exit(0);
    }));
    ASSERT_NE(waitfor(c, "done", 0, true), std::string::npos);
    ASSERT_TRUE(finish(c));
    EXPECT_EQ(c.screen, "\a");
    EXPECT_EQ(c.out, "done\n");
}

// A file gets no control sequence, whatever the environment says of the terminal.
TEST(scrinit, file)
{
    std::FILE *f = std::tmpfile();
    setenv("TERM", "xterm", 1);
    unsetenv("NO_COLOR");
    scrinit(f);
    scrdone(f);
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
}

// What the set-up and the end of a run write to a terminal, for output that ended its
// line and for output left on an open line (a prompt).
TEST(scrdone, giveback)
{
    const char setup[] = "\033[0;93;42m\033[2J\033[H";
    const struct { const char *nocolor; const char *text; std::string want; } rows[] = {
        {"", "line\n", setup + std::string("line\r\n\033[0m\033[J")},  // reset, then erase below
        {"", "open ? ", setup + std::string("open ? \033[0m\r\n\033[J")},  // reset before the newline
        {"", "", setup + std::string("\033[0m\033[J")},  // the set-up leaves the cursor home
        {"1", "line\n", "line\r\n"},                     // no colours: nothing to reset
        {"1", "open ? ", "open ? \r\n"},                 // but the open line is still ended
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "NO_COLOR=" << r.nocolor << " " << r.text);
        child c;
        ASSERT_TRUE(spawn(c, false, [&] {
            setenv("TERM", "xterm", 1);
            setenv("NO_COLOR", r.nocolor, 1);
            std::FILE *out = scropen();
            scrinit(out);
            std::fputs(r.text, out);
            scrdone(out);
            _exit(0);
        }));
        ASSERT_TRUE(finish(c));
        EXPECT_EQ(c.screen, r.want);
    }
}
