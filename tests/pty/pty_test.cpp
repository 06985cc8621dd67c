// ratapprox as a person uses it: on a pseudo-terminal, typing at its prompts, reading the
// screen with its colours; and its options, from a shell's command line.
#include "pty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <termios.h>
#include <utility>
#include <vector>

namespace {

const char title[] = "RATIONAL FRACTION APPROXIMATION";
const char numprompt[] = "Number to approximate [3.14159] ? ";
const char accprompt[] = "Desired approximation accuracy [0.01 %] ? ";
const char lastline[] = "Approximation Error = 0.00206254 %";
constexpr std::size_t npos = std::string::npos;

// The environment of a run: the terminal type, and what a row changes. A null value
// removes the variable.
using envlist = std::vector<std::pair<const char *, const char *>>;

// Replace this process by the built program with args; returns only if exec fails.
void execprog(std::vector<std::string> &args)
{
    std::vector<char *> argv;
    std::string prog = PROG;
    argv.push_back(prog.data());
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
}

// Start the built program on a terminal of its own.
bool start(child &c, std::vector<std::string> args, const envlist &env = {}, bool piped = false)
{
    return spawn(c, piped, [&] {
        setenv("TERM", "xterm", 1);
        unsetenv("NO_COLOR");
        for (const auto &[name, value] : env) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        execprog(args);
    });
}

// Bytes with their control characters made visible, for failure messages.
std::string shown(const std::string &bytes)
{
    std::string s;
    for (char b : bytes) {
        if (b == '\033')
            s += "\\e";
        else if (b == '\r')
            s += "\\r";
        else if (b == '\a')
            s += "\\a";
        else
            s += b;
    }
    return s;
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
    std::size_t homeat = npos;
    bool unknown = false;  // a control sequence these tests do not expect
};

void sgr(view &v, const std::string &params)
{
    std::size_t i = 0;
    do {
        std::size_t j = params.find(';', i);
        int p = std::atoi(params.substr(i, j == npos ? npos : j - i).c_str());
        if (p == 0)
            v.fg = 39, v.bg = 49;
        else if ((p >= 30 && p <= 39) || (p >= 90 && p <= 97))
            v.fg = p;
        else if ((p >= 40 && p <= 49) || (p >= 100 && p <= 107))
            v.bg = p;
        else
            v.unknown = true;
        i = j == npos ? npos : j + 1;
    } while (i != npos);
}

view draw(const std::string &bytes)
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

// The screen was cleared to yellow on green and the cursor homed before anything was
// drawn, and everything from the title to the report was drawn in those colours.
void expectcoloured(const view &v)
{
    ASSERT_FALSE(v.erased.empty());
    const erasure &e = v.erased.front();
    EXPECT_EQ(e.at, 0u);
    EXPECT_TRUE(e.all);
    EXPECT_EQ(e.fg, 93);
    EXPECT_EQ(e.bg, 42);
    EXPECT_TRUE(v.homed);
    EXPECT_EQ(v.homeat, 0u);
    for (const auto &c : v.cells)
        if (c.fg != 93 || c.bg != 42) {
            ADD_FAILURE() << "'" << c.c << "' drawn in " << c.fg << " on " << c.bg;
            break;
        }
    EXPECT_FALSE(v.unknown);
}

// The terminal given back: its own colours, the rest of the screen erased in them, and
// the cursor at the start of a line.
void expectgivenback(const view &v)
{
    EXPECT_EQ(v.fg, 39);
    EXPECT_EQ(v.bg, 49);
    ASSERT_GE(v.erased.size(), 2u);
    const erasure &e = v.erased.back();
    EXPECT_EQ(e.at, v.cells.size()) << "the erasure is not the last thing done";
    EXPECT_FALSE(e.all) << "the report must stay on the screen";
    EXPECT_EQ(e.fg, 39);
    EXPECT_EQ(e.bg, 49);
    EXPECT_EQ(v.col, 0);
}

// The answers 3.14159, then 150 (refused: the bell and the prompt again), then an empty
// line; each typed only once its prompt is on the screen. Leaves the child reaped.
void refusedsession(child &c)
{
    std::size_t p1 = waitfor(c, numprompt);
    ASSERT_NE(p1, npos) << c.screen;
    ASSERT_LT(c.screen.find(title), p1) << "the title comes first";
    EXPECT_EQ(c.screen.find("Desired"), npos) << "the run did not wait for the number";
    type(c, "3.14159\r");
    std::size_t p2 = waitfor(c, accprompt, p1);
    ASSERT_NE(p2, npos) << c.screen;
    type(c, "150\r");
    std::size_t echo = waitfor(c, "150\r\n", p2);
    ASSERT_NE(echo, npos) << c.screen;
    std::size_t p3 = waitfor(c, accprompt, echo);
    ASSERT_NE(p3, npos) << "the refused prompt was not shown again: " << c.screen;
    std::size_t bell = c.screen.find('\a', echo);
    EXPECT_LT(bell, p3) << "no bell between the refused answer and the prompt again";
    type(c, "\r");
    ASSERT_NE(waitfor(c, lastline, p3), npos) << c.screen;
    ASSERT_TRUE(finish(c));
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;
}

// Whether the program's line-discipline settings survived the run, as a usable
// terminal needs them: line editing, echo, signals from the keyboard.
tcflag_t lflags(const child &c)
{
    struct termios t = {};
    if (tcgetattr(c.master, &t) != 0)
        return 0;
    return t.c_lflag & (ICANON | ECHO | ISIG);
}

}  // namespace

TEST(pty, session)
{
    child c;
    ASSERT_TRUE(start(c, {}));
    refusedsession(c);
    view v = draw(c.screen);
    expectcoloured(v);
    expectgivenback(v);
    // The report as the user reads it, and no empty line added after it.
    EXPECT_NE(v.text.find("Number = 3.14159\n3 & 16/113 = 355/113 = 3.14159292\n"
                          "Approximation Error = 0.00206254 %\n"), npos) << v.text;
    EXPECT_EQ(v.text.substr(v.text.size() - sizeof lastline), lastline + std::string("\n"));
}

// Ctrl-D at both prompts: the defaults, the report, the terminal given back. The end of
// input ends each prompt's line, as the Enter key's echo would: the report's empty line
// then stands where it stands after typed answers.
TEST(pty, endofinput)
{
    child c;
    ASSERT_TRUE(start(c, {}));
    std::size_t p1 = waitfor(c, numprompt);
    ASSERT_NE(p1, npos) << c.screen;
    type(c, "\x04");
    std::size_t p2 = waitfor(c, accprompt, p1);
    ASSERT_NE(p2, npos) << c.screen;
    EXPECT_EQ(c.screen.substr(p1, p2 - p1), numprompt + std::string("\r\n")) << shown(c.screen);
    type(c, "\x04");
    ASSERT_NE(waitfor(c, lastline, p2), npos) << c.screen;
    EXPECT_NE(c.screen.find(accprompt + std::string("\r\n\r\nNumber = 3.14159\r\n"), p2), npos)
        << shown(c.screen);
    ASSERT_TRUE(finish(c));
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;
    view v = draw(c.screen);
    expectcoloured(v);
    expectgivenback(v);
}

// The cell of the first character of text on the screen v, or null: v.text holds the
// cells in order, with a newline after each line.
static const cell *cellof(const view &v, const std::string &text)
{
    std::size_t at = v.text.find(text);
    if (at == npos)
        return nullptr;
    auto lines = std::count(v.text.begin(), v.text.begin() + static_cast<long>(at), '\n');
    std::size_t n = at - static_cast<std::size_t>(lines);
    return &v.cells[n];
}

// A shell with one job: the program in a process group of its own, in the foreground,
// as a job-control shell runs it (a stop from the keyboard is discarded in a group with
// no parent in the session, so the program cannot be started directly). When the job
// stops, the shell takes the terminal, writes "[stopped]", waits for a line, then gives
// the terminal back and continues the job, as fg does. Its status is the job's.
static void jobshell()
{
    setenv("TERM", "xterm", 1);
    unsetenv("NO_COLOR");
    signal(SIGTTOU, SIG_IGN);  // tcsetpgrp from the background
    pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        execl(PROG, PROG, static_cast<char *>(nullptr));
        _exit(127);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    int st = 0;
    while (waitpid(job, &st, WUNTRACED) == job && WIFSTOPPED(st)) {
        tcsetpgrp(STDIN_FILENO, getpgrp());
        static const char said[] = "[stopped]\n";
        if (write(STDOUT_FILENO, said, sizeof said - 1) < 0)
            _exit(126);
        char line[64];
        if (read(STDIN_FILENO, line, sizeof line) <= 0)
            _exit(126);
        tcsetpgrp(STDIN_FILENO, job);
        kill(-job, SIGCONT);
    }
    _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
}

// Ctrl-Z at a prompt: while the program is stopped the terminal has its own colours;
// continued, the dialogue goes on in yellow on green, and the answer typed after it is
// read as the answer, not lost to the interruption.
TEST(pty, suspended)
{
    child c;
    ASSERT_TRUE(spawn(c, false, jobshell));
    std::size_t p1 = waitfor(c, numprompt);
    ASSERT_NE(p1, npos) << c.screen;
    type(c, "12\x1a");
    std::size_t stop = waitfor(c, "[stopped]", p1);
    ASSERT_NE(stop, npos) << shown(c.screen);
    type(c, "\r");  // the shell's fg
    ASSERT_NE(waitfor(c, "\033[0;93;42m", stop), npos) << "colours not taken again: "
                                                       << shown(c.screen);
    type(c, "0.5\r");
    std::size_t p2 = waitfor(c, accprompt, stop);
    ASSERT_NE(p2, npos) << shown(c.screen);
    type(c, "1\r");
    ASSERT_NE(waitfor(c, "Approximation Error = 0 %", p2), npos) << shown(c.screen);
    ASSERT_TRUE(finish(c));
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;

    view v = draw(c.screen);
    EXPECT_NE(v.text.find("Number = 0.5\n0 & 1/2 = 1/2 = 0.5\n"), npos) << v.text;
    const cell *shell = cellof(v, "[stopped]");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->fg, 39) << "the shell's text drawn in the program's colours";
    EXPECT_EQ(shell->bg, 49);
    const cell *report = cellof(v, "Number = 0.5");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->fg, 93) << "the colours did not come back";
    EXPECT_EQ(report->bg, 42);
    expectgivenback(v);
}

// Interrupted at a prompt, from the keyboard or by a signal from elsewhere: the status
// 128 + the signal, the terminal's colours back, the interrupted line ended once (no
// empty line), the terminal's settings as they were.
TEST(pty, interrupted)
{
    const struct {
        const char *name;
        const char *prompt;  // where the run is interrupted
        const char *typed;   // typed there first, and on the screen before the interruption
        int sig;             // sent with kill; 0 for Ctrl-C, the terminal's own SIGINT
        const char *echo;    // what the terminal shows of the keys
        int status;
    } rows[] = {
        {"Ctrl-C at the number", numprompt, "", 0, "^C", 130},
        {"Ctrl-C at the accuracy", accprompt, "", 0, "^C", 130},
        {"Ctrl-C in a half-typed answer", accprompt, "12", 0, "12^C", 130},
        {"SIGTERM", numprompt, "", SIGTERM, "", 143},
        {"SIGHUP", accprompt, "", SIGHUP, "", 129},
        {"SIGTERM in a half-typed answer", numprompt, "0.5", SIGTERM, "0.5", 143},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        child c;
        ASSERT_TRUE(start(c, {}));
        std::size_t at = waitfor(c, numprompt);
        ASSERT_NE(at, npos) << c.screen;
        tcflag_t before = lflags(c);
        if (r.prompt == accprompt) {
            type(c, "\r");
            at = waitfor(c, accprompt, at);
            ASSERT_NE(at, npos) << c.screen;
        }
        if (*r.typed) {
            // Typed apart from Ctrl-C: the terminal drops output not yet read when it
            // turns Ctrl-C into a signal, the echo of keys typed just before among it.
            type(c, r.typed);
            ASSERT_NE(waitfor(c, r.typed, at), npos) << c.screen;
        }
        if (r.sig)
            kill(c.pid, r.sig);
        else
            type(c, "\x03");
        ASSERT_TRUE(finish(c));
        tcflag_t after = lflags(c);
        EXPECT_TRUE(WIFEXITED(c.status)) << "killed, not ended: " << c.status;
        EXPECT_EQ(WEXITSTATUS(c.status), r.status);
        view v = draw(c.screen);
        expectcoloured(v);
        expectgivenback(v);
        std::string tail = v.text.substr(v.text.rfind("? ") + 2);
        EXPECT_EQ(tail, r.echo + std::string("\n"));
        EXPECT_EQ(after, before);
        EXPECT_EQ(before, tcflag_t{ICANON | ECHO | ISIG});
    }
}

// The colours only where they were asked for; the bell rings without them too, and an
// interrupted line is still ended.
TEST(pty, colours)
{
    const struct { const char *name; envlist env; bool colour; } rows[] = {
        {"xterm", {}, true},
        {"NO_COLOR empty", {{"NO_COLOR", ""}}, true},  // empty means unset, by convention
        {"NO_COLOR=1", {{"NO_COLOR", "1"}}, false},
        {"NO_COLOR=0", {{"NO_COLOR", "0"}}, false},     // any value, even 0
        {"TERM=dumb", {{"TERM", "dumb"}}, false},
        {"TERM unset", {{"TERM", nullptr}}, false},
        {"TERM empty", {{"TERM", ""}}, false},
        {"TERM=linux", {{"TERM", "linux"}}, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        child c;
        ASSERT_TRUE(start(c, {}, r.env));
        refusedsession(c);
        view v = draw(c.screen);
        if (r.colour) {
            expectcoloured(v);
            expectgivenback(v);
        } else {
            EXPECT_EQ(c.screen.find('\033'), npos) << c.screen;
            EXPECT_EQ(v.col, 0);
        }

        child i;
        ASSERT_TRUE(start(i, {"2.5"}, r.env));
        ASSERT_NE(waitfor(i, accprompt), npos) << i.screen;
        type(i, "\x03");
        ASSERT_TRUE(finish(i));
        EXPECT_TRUE(WIFEXITED(i.status) && WEXITSTATUS(i.status) == 130) << i.status;
        EXPECT_EQ(r.colour, i.screen.find('\033') != npos) << i.screen;
        EXPECT_EQ(draw(i.screen).col, 0) << shown(i.screen);
    }
}

// Standard output on a pipe while the user types at the terminal: the transcript holds
// text alone, and the bell goes to the terminal, not into it.
TEST(pty, pipedout)
{
    child c;
    ASSERT_TRUE(start(c, {}, {}, true));
    std::size_t p1 = waitfor(c, numprompt, 0, true);
    ASSERT_NE(p1, npos) << c.out;
    type(c, "3.14159\r");
    std::size_t p2 = waitfor(c, accprompt, p1, true);
    ASSERT_NE(p2, npos) << c.out;
    type(c, "150\r");
    std::size_t p3 = waitfor(c, accprompt, p2 + 1, true);
    ASSERT_NE(p3, npos) << c.out;
    type(c, "\r");
    ASSERT_TRUE(finish(c));
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;
    EXPECT_EQ(c.out, std::string(title) + "\n\n" + numprompt + accprompt + accprompt +
                         "\nNumber = 3.14159\n3 & 16/113 = 355/113 = 3.14159292\n" +
                         lastline + "\n");
    EXPECT_EQ(c.screen, "3.14159\r\n150\r\n\a\r\n");  // the echo of the typing, and the bell

    child i;
    ASSERT_TRUE(start(i, {}, {}, true));
    ASSERT_NE(waitfor(i, numprompt, 0, true), npos) << i.out;
    type(i, "\x03");
    ASSERT_TRUE(finish(i));
    EXPECT_TRUE(WIFEXITED(i.status) && WEXITSTATUS(i.status) == 130) << i.status;
    EXPECT_EQ(i.out, std::string(title) + "\n\n" + numprompt);  // nothing added to a pipe
    EXPECT_EQ(i.screen, "^C");
}

namespace {

struct shellrun {
    int status = -1;  // the exit status, or -1 when the program did not exit
    std::string out, err;
};

// The built program as a shell runs it in a pipeline: words as arguments, answers on
// standard input, standard output and standard error each to a pipe (or standard output
// to the file tofile).
shellrun piped(std::vector<std::string> words, const std::string &answers,
               const char *tofile = nullptr)
{
    shellrun r;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        return r;
    // The answers go in before the program starts, so that one which ends without
    // reading them (--help) cannot break the pipe under the test. They are short, and
    // a pipe holds them.
    ssize_t n = write(in[1], answers.data(), answers.size());
    (void)n;
    close(in[1]);
    pid_t pid = fork();
    if (pid == 0) {
        setsid();  // no terminal: as in CI, whatever runs the tests
        dup2(in[0], STDIN_FILENO);
        int o = tofile ? open(tofile, O_WRONLY) : out[1];
        dup2(o, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], out[0], out[1], err[0], err[1]})
            close(fd);
        execprog(words);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Read both to their end; a bounded poll keeps a fault from hanging the test.
    auto end = std::chrono::steady_clock::now() + ptydeadline;
    struct pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    while ((p[0].fd >= 0 || p[1].fd >= 0) && std::chrono::steady_clock::now() < end) {
        if (poll(p, 2, 1000) <= 0)
            continue;
        for (int i = 0; i < 2; i++) {
            if (p[i].fd < 0 || p[i].revents == 0)
                continue;
            char buf[4096];
            ssize_t got = read(p[i].fd, buf, sizeof buf);
            if (got > 0) {
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(got));
            } else {
                close(p[i].fd);
                p[i].fd = -1;
            }
        }
    }
    if (p[0].fd >= 0 || p[1].fd >= 0)
        kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    return r;
}

}  // namespace

// Which words are options: only those that begin with "--", and "-h"; the first option
// decides wherever it stands; "--" ends them. A negative number stays the number.
TEST(options, words)
{
    const std::string help = piped({"--help"}, "").out;
    const std::string report = "2 & 3/4 = 11/4 = 2.75\n";
    const std::string unknown = "Try 'ratapprox --help' for more information.\n";
    const struct {
        std::vector<std::string> words;
        int status;
        std::string out;  // all of standard output, or with a "..." prefix a line of it
        std::string err;  // all of standard error
    } rows[] = {
        {{"-h"}, 0, help, ""},
        {{"--version"}, 0, "ratapprox " VERSION "\n", ""},
        {{"-2.75"}, 0, "..." + report, ""},                       // a number, not an option
        {{"2.75", "--help"}, 0, help, ""},                        // an option after the number
        {{"--help", "--bogus"}, 0, help, ""},                     // the first option decides
        {{"--bogus", "--help"}, 2, "", "ratapprox: unknown option '--bogus'\n" + unknown},
        {{"--bogus"}, 2, "", "ratapprox: unknown option '--bogus'\n" + unknown},
        {{"--help=all"}, 2, "", "ratapprox: unknown option '--help=all'\n" + unknown},
        {{"--HELP"}, 2, "", "ratapprox: unknown option '--HELP'\n" + unknown},
        {{"--versio"}, 2, "", "ratapprox: unknown option '--versio'\n" + unknown},  // no abbreviations
        {{"2.75", "--bogus"}, 2, "", "ratapprox: unknown option '--bogus'\n" + unknown},
        {{"--5"}, 2, "", "ratapprox: unknown option '--5'\n" + unknown},
        {{"--", "-2.75"}, 0, "..." + report, ""},                 // "--" ends the options
        {{"--", "--help"}, 2, "", "ratapprox: argument '--help': no number in it\n"},
        {{"2.75", "--"}, 0, "..." + report, ""},
        {{"2.75", "extra", "-h"}, 0, help, ""},
        {{"-h2"}, 2, "", "ratapprox: argument '-h2': no number in it\n"},  // -h alone only
        {{"-"}, 2, "", "ratapprox: argument '-': no number in it\n"},
    };
    ASSERT_EQ(help.rfind("Usage: ratapprox [OPTION]... [NUMBER]\n", 0), 0u) << help;
    for (const auto &r : rows) {
        std::string line;
        for (const auto &w : r.words)
            line += " " + w;
        SCOPED_TRACE(line);
        shellrun got = piped(r.words, "\n");
        EXPECT_EQ(got.status, r.status);
        if (r.out.rfind("...", 0) == 0)
            EXPECT_NE(got.out.find(r.out.substr(3)), npos) << got.out;
        else
            EXPECT_EQ(got.out, r.out);
        EXPECT_EQ(got.err, r.err);
    }
}

// The help tells every exit status the program can end with.
TEST(options, help)
{
    shellrun got = piped({"--help"}, "");
    EXPECT_EQ(got.status, 0);
    std::size_t at = got.out.find("Exit status:\n");
    ASSERT_NE(at, npos) << got.out;
    for (const char *status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  128+N ", "130"})
        EXPECT_NE(got.out.find(status, at), npos) << status;
    EXPECT_NE(got.out.find("NO_COLOR"), npos);
}

// Help or version that cannot be written is a failure, as a lost report is.
TEST(options, fulloutput)
{
    for (const char *word : {"--help", "--version"}) {
        SCOPED_TRACE(word);
        shellrun got = piped({word}, "", "/dev/full");
        EXPECT_EQ(got.status, 1);
        EXPECT_EQ(got.err, "ratapprox: cannot write: No space left on device\n");
    }
}
