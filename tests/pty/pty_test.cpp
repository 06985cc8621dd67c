// ratapprox as a person uses it: on a pseudo-terminal, typing at its prompts, reading the
// screen with its colours; and its options, from a shell's command line.
#include "pty.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>
#include <functional>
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

// Start the built program on a terminal of its own; redirect, when given, changes its
// standard descriptors just before the exec.
bool start(child &c, std::vector<std::string> args, const envlist &env = {}, bool piped = false,
           const std::function<void()> &redirect = {})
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
        if (redirect)
            redirect();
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

// A shell with one job: the program in a process group of its own, in the foreground
// (or, inback, in the background, as "ratapprox &" starts it), as a job-control shell
// runs it (a stop from the keyboard is discarded in a group with no parent in the
// session, so the program cannot be started directly). When the job stops, the shell
// takes the terminal, writes "[stopped]" and waits for a line: "bg" continues the job in
// the background, anything else gives the terminal back and continues it, as fg does.
// Its status is the job's. It writes to standard error, the terminal even when standard
// output is a pipe.
static void jobshell(bool inback)
{
    setenv("TERM", "xterm", 1);
    unsetenv("NO_COLOR");
    signal(SIGTTOU, SIG_IGN);  // tcsetpgrp from the background
    pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        if (!inback)
            tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        execl(PROG, PROG, static_cast<char *>(nullptr));
        _exit(127);
    }
    setpgid(job, job);
    if (!inback)
        tcsetpgrp(STDIN_FILENO, job);
    int st = 0;
    while (waitpid(job, &st, WUNTRACED) == job && WIFSTOPPED(st)) {
        tcsetpgrp(STDIN_FILENO, getpgrp());
        static const char said[] = "[stopped]\n";
        if (write(STDERR_FILENO, said, sizeof said - 1) < 0)
            _exit(126);
        char line[64];
        if (read(STDIN_FILENO, line, sizeof line) <= 0)
            _exit(126);
        if (std::strncmp(line, "bg", 2) != 0)
            tcsetpgrp(STDIN_FILENO, job);
        kill(-job, SIGCONT);
    }
    _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
}

// Ctrl-Z at a prompt: while the program is stopped the terminal has its own colours;
// continued, the dialogue goes on in yellow on green, the prompt drawn again at the start
// of the line the shell left the cursor on, with no empty line above it (the stop
// discarded what was typed, and the shell has written since), and the answer typed after
// it is read as the answer, not lost to the interruption. With the output piped the
// prompt is drawn again on the terminal, where it was, and without a control sequence.
TEST(pty, suspended)
{
    const std::string colours = "\033[0;93;42m";
    for (bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "output piped" : "output on the terminal");
        child c;
        ASSERT_TRUE(spawn(c, piped, [] { jobshell(false); }));
        std::size_t p1 = waitfor(c, numprompt);
        ASSERT_NE(p1, npos) << shown(c.screen);
        type(c, "12\x1a");
        std::size_t stop = waitfor(c, "[stopped]", p1);
        ASSERT_NE(stop, npos) << shown(c.screen);
        type(c, "\r");  // the shell's fg
        std::size_t again = waitfor(c, "\r\n" + (piped ? "\r" : colours + "\r\033[K") + numprompt,
                                    stop);
        ASSERT_NE(again, npos) << "the prompt was not drawn again: " << shown(c.screen);
        type(c, "0.5\r");
        std::size_t p2 = waitfor(c, accprompt, again);
        ASSERT_NE(p2, npos) << shown(c.screen);
        type(c, "1\r");
        ASSERT_TRUE(finish(c));
        EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;

        const std::string report = "Number = 0.5\n0 & 1/2 = 1/2 = 0.5\nApproximation Error = 0 %\n";
        view v = draw(c.screen);
        std::size_t after = v.text.find("[stopped]");
        ASSERT_NE(after, npos) << v.text;
        const cell *shell = cellof(v, "[stopped]");
        EXPECT_EQ(shell->fg, 39) << "the shell's text drawn in the program's colours";
        EXPECT_EQ(shell->bg, 49);
        // drawn again on a line of its own, with the answer typed after it
        EXPECT_NE(v.text.find(std::string("\n") + numprompt + "0.5\n", after), npos) << v.text;
        if (piped) {
            EXPECT_EQ(c.out, std::string(title) + "\n\n\n" + report);
            EXPECT_EQ(c.screen.find('\033'), npos) << shown(c.screen);
            continue;
        }
        EXPECT_NE(v.text.find(report), npos) << v.text;
        const cell *prompt = cellof(v, numprompt, after);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->fg, 93) << "the colours did not come back";
        EXPECT_EQ(prompt->bg, 42);
        const cell *said = cellof(v, "Number = 0.5");
        ASSERT_NE(said, nullptr);
        EXPECT_EQ(said->fg, 93);
        EXPECT_EQ(said->bg, 42);
        expectgivenback(v);
    }
}

// In the background nothing of the dialogue is drawn: bg after Ctrl-Z leaves the screen
// to the shell until the program, reading its answer, stops again; a run started with
// "&" sets no colours at all. The fg that follows, also after that second stop (SIGTTIN,
// the program reading from the background), draws the prompt again where the shell left
// the cursor, and the answer typed then is read.
TEST(pty, background)
{
    const std::string colours = "\033[0;93;42m";
    const struct {
        const char *name;
        bool inback;           // started in the background
        const char *first;     // typed at the prompt before the first stop, or null
        const char *shellsaw;  // the screen from the first "[stopped]" to the second, or null
        std::string redrawn;   // drawn after "fg" before the prompt
    } rows[] = {
        // painted over the shell's lines, or an empty line above the prompt again
        {"bg after Ctrl-Z", false, "\x1a", "[stopped]\r\nbg\r\n", colours + "\r\033[K"},
        {"started with &", true, nullptr, nullptr, "\r"},  // coloured from the background, or
                                                         // the prompt not drawn again
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        child c;
        bool inback = r.inback;
        ASSERT_TRUE(spawn(c, false, [inback] { jobshell(inback); }));
        std::size_t p1 = waitfor(c, numprompt);
        ASSERT_NE(p1, npos) << shown(c.screen);
        if (r.first)
            type(c, r.first);
        std::size_t stop = waitfor(c, "[stopped]", p1);
        ASSERT_NE(stop, npos) << shown(c.screen);
        if (r.shellsaw) {
            type(c, "bg\r");
            std::size_t again = waitfor(c, "[stopped]", stop + 1);
            ASSERT_NE(again, npos) << shown(c.screen);
            EXPECT_EQ(shown(c.screen.substr(stop, again - stop)), shown(r.shellsaw));
            stop = again;
        }
        type(c, "fg\r");
        std::size_t fg = waitfor(c, "fg\r\n", stop);
        ASSERT_NE(fg, npos) << shown(c.screen);
        std::size_t at = waitfor(c, numprompt, fg);
        ASSERT_NE(at, npos) << "the prompt was not drawn again: " << shown(c.screen);
        EXPECT_EQ(shown(c.screen.substr(fg + 4, at - fg - 4)), shown(r.redrawn));
        type(c, "0.5\r");
        ASSERT_NE(waitfor(c, accprompt, at), npos) << shown(c.screen);
        type(c, "1\r");
        ASSERT_TRUE(finish(c));
        EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;
        view v = draw(c.screen);
        EXPECT_NE(v.text.find("Number = 0.5\n0 & 1/2 = 1/2 = 0.5\n"), npos) << v.text;
        EXPECT_FALSE(v.unknown) << shown(c.screen);
        if (r.inback) {
            EXPECT_EQ(c.screen.find('\033'), npos) << shown(c.screen);
            continue;
        }
        const cell *prompt = cellof(v, numprompt, v.text.find("fg\n"));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->fg, 93) << "the colours did not come back";
        EXPECT_EQ(prompt->bg, 42);
        expectgivenback(v);
    }
}

// Interrupted at a prompt, from the keyboard or by a signal from elsewhere: the program
// ends by that signal, so that a shell sees it killed (and stops a loop), the terminal's colours back, the interrupted line ended once (no
// empty line), the terminal's settings as they were.
TEST(pty, interrupted)
{
    const struct {
        const char *name;
        const char *prompt;  // where the run is interrupted
        const char *typed;   // typed there first, and on the screen before the interruption
        const char *key;     // typed to interrupt, or null to send sig with kill
        int sig;             // the signal the run must end by
        const char *echo;    // what the terminal shows of the keys
    } rows[] = {
        {"Ctrl-C at the number", numprompt, "", "\x03", SIGINT, "^C"},
        {"Ctrl-C at the accuracy", accprompt, "", "\x03", SIGINT, "^C"},
        {"Ctrl-C in a half-typed answer", accprompt, "12", "\x03", SIGINT, "12^C"},
        {"Ctrl-\\ at the accuracy", accprompt, "", "\x1c", SIGQUIT, "^\\"},  // left in colour
        {"SIGTERM", numprompt, "", nullptr, SIGTERM, ""},
        {"SIGHUP", accprompt, "", nullptr, SIGHUP, ""},
        {"SIGTERM in a half-typed answer", numprompt, "0.5", nullptr, SIGTERM, "0.5"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        child c;
        ASSERT_TRUE(start(c, {}, {}, false, [] {
            struct rlimit none = {0, 0};
            setrlimit(RLIMIT_CORE, &none);  // SIGQUIT's core dump would be left in the build
        }));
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
        if (r.key)
            type(c, r.key);
        else
            kill(c.pid, r.sig);
        ASSERT_TRUE(finish(c));
        tcflag_t after = lflags(c);
        ASSERT_TRUE(WIFSIGNALED(c.status)) << "ended, not killed: " << c.status;  // exit 128 + N
        EXPECT_EQ(WTERMSIG(c.status), r.sig);
        view v = draw(c.screen);
        expectcoloured(v);
        expectgivenback(v);
        std::string tail = v.text.substr(v.text.rfind("? ") + 2);
        EXPECT_EQ(tail, r.echo + std::string("\n"));
        EXPECT_EQ(after, before);
        EXPECT_EQ(before, tcflag_t{ICANON | ECHO | ISIG});
    }
}

// Ctrl-C in a shell loop over several runs ends the loop, not only the run: bash goes on
// to the next command when the child exited, whatever its status, and stops only when
// the child was killed by SIGINT.
TEST(pty, interruptedloop)
{
    child c;
    ASSERT_TRUE(spawn(c, false, [] {
        setenv("TERM", "xterm", 1);
        unsetenv("NO_COLOR");
        execl("/bin/bash", "bash", "-c", "for i in 1.5 2.5; do \"$0\" \"$i\"; done; echo after",
              PROG, static_cast<char *>(nullptr));
    }));
    ASSERT_NE(waitfor(c, accprompt), npos) << shown(c.screen);
    type(c, "\x03");
    ASSERT_TRUE(finish(c)) << "the loop went on: " << shown(c.screen);
    EXPECT_EQ(c.screen.find("Number = 2.5"), npos) << shown(c.screen);
    EXPECT_EQ(c.screen.find("after"), npos) << shown(c.screen);
    EXPECT_TRUE(WIFSIGNALED(c.status) && WTERMSIG(c.status) == SIGINT) << c.status;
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
        EXPECT_TRUE(WIFSIGNALED(i.status) && WTERMSIG(i.status) == SIGINT) << i.status;
        EXPECT_EQ(r.colour, i.screen.find('\033') != npos) << i.screen;
        EXPECT_EQ(draw(i.screen).col, 0) << shown(i.screen);
    }
}

// A run that asks nothing, at a terminal: the report alone, no screen set-up and no
// escape sequence, where a run that prompts still sets up its screen.
TEST(pty, asksnothing)
{
    child c;
    ASSERT_TRUE(start(c, {"--denominator", "16", "0.3125"}, {}));
    ASSERT_TRUE(finish(c));
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;
    // the terminal's line discipline turns each newline into CR LF
    EXPECT_EQ(c.screen, "Number = 0.3125\r\n0 & 5/16 = 5/16 = 0.3125\r\n"
                        "Approximation Error = 0 %\r\n");

    child p;
    ASSERT_TRUE(start(p, {"0.3125"}, {}));
    ASSERT_NE(waitfor(p, accprompt), npos) << p.screen;
    type(p, "\x03");
    ASSERT_TRUE(finish(p));
    expectcoloured(draw(p.screen));
}

// Standard output on a pipe (or into a file) while the user types at the terminal: the
// dialogue stays on the terminal, in its own colours, and the output holds what a pipe
// gets with the answers piped, less the prompts. The bell goes to the terminal too.
TEST(pty, pipedout)
{
    const std::string report = "\nNumber = 3.14159\n3 & 16/113 = 355/113 = 3.14159292\n" +
                               std::string(lastline) + "\n";
    const std::string head = std::string(title) + "\n\n";
    child c;
    ASSERT_TRUE(start(c, {}, {}, true));
    std::size_t p1 = waitfor(c, numprompt);
    ASSERT_NE(p1, npos) << shown(c.screen) << c.out;
    type(c, "3.14159\r");
    std::size_t p2 = waitfor(c, accprompt, p1);
    ASSERT_NE(p2, npos) << shown(c.screen);
    type(c, "150\r");
    std::size_t p3 = waitfor(c, accprompt, p2 + 1);
    ASSERT_NE(p3, npos) << shown(c.screen);
    type(c, "\r");
    ASSERT_TRUE(finish(c));
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;
    EXPECT_EQ(c.out, head + report);
    // the prompts and the echo of the typing, the bell, and no line added at the end
    EXPECT_EQ(shown(c.screen), shown(numprompt + std::string("3.14159\r\n") + accprompt +
                                     "150\r\n\a" + accprompt + "\r\n"));

    // The end of input ends each prompt's line on the terminal, not in the output.
    child d;
    ASSERT_TRUE(start(d, {}, {}, true));
    p1 = waitfor(d, numprompt);
    ASSERT_NE(p1, npos) << shown(d.screen);
    type(d, "\x04");
    ASSERT_NE(waitfor(d, accprompt, p1), npos) << shown(d.screen);
    type(d, "\x04");
    ASSERT_TRUE(finish(d));
    EXPECT_TRUE(WIFEXITED(d.status) && WEXITSTATUS(d.status) == 0) << d.status;
    EXPECT_EQ(d.out, head + report);
    EXPECT_EQ(shown(d.screen), shown(numprompt + std::string("\r\n") + accprompt + "\r\n"));

    // Interrupted: the prompt's line on the terminal is ended, and nothing is added to
    // the output.
    child i;
    ASSERT_TRUE(start(i, {}, {}, true));
    ASSERT_NE(waitfor(i, numprompt), npos) << shown(i.screen);
    type(i, "\x03");
    ASSERT_TRUE(finish(i));
    EXPECT_TRUE(WIFSIGNALED(i.status) && WTERMSIG(i.status) == SIGINT) << i.status;
    EXPECT_EQ(i.out, head);
    EXPECT_EQ(shown(i.screen), shown(numprompt + std::string("^C\r\n")));
}

// Answers from a pipe as well, on a terminal all the same: the prompts stay in the
// output, as with no terminal at all, and only the bell goes to the terminal.
TEST(pty, pipedboth)
{
    child c;
    ASSERT_TRUE(start(c, {}, {}, true, [] {
        int p[2];
        static const char answers[] = "3.14159\n150\n\n";
        if (pipe(p) != 0 || write(p[1], answers, sizeof answers - 1) != sizeof answers - 1)
            _exit(126);
        close(p[1]);
        dup2(p[0], STDIN_FILENO);
        close(p[0]);
    }));
    ASSERT_TRUE(finish(c));
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.status;
    EXPECT_EQ(c.out, std::string(title) + "\n\n" + numprompt + accprompt + accprompt +
                         "\nNumber = 3.14159\n3 & 16/113 = 355/113 = 3.14159292\n" +
                         lastline + "\n");
    EXPECT_EQ(shown(c.screen), "\\a");
}

// A standard descriptor closed by the shell (">&-"): the descriptor that the program
// opens for the bell must not take its number, or what the run writes there would reach
// the terminal. The accuracy 150 is refused, so the bell sounds before the report.
TEST(pty, closedstd)
{
    const std::string cannot = "ratapprox: cannot write the report: ";
    const struct {
        const char *name;
        std::vector<std::string> args;
        std::function<void()> redirect;
        const char *typed;  // typed ahead: with standard output closed no prompt shows
        int status;
        bool report;        // the report on the screen
        const char *said;   // on the screen, or null
        const char *unsaid; // not on the screen, or null
    } rows[] = {
        {"standard output", {"3.14159"}, [] { close(STDOUT_FILENO); }, "150\r1\r", 1,
         false, "ratapprox: cannot write the report: Bad file descriptor\r\n", nullptr},
        {"standard error, output unwritable", {"3.14159"},
         [] {
             dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
             close(STDERR_FILENO);
         },
         "150\r1\r", 1, false, nullptr, cannot.c_str()},  // the message has nowhere to go
        {"standard input", {}, [] { close(STDIN_FILENO); }, "", 0, true,
         "Number to approximate [3.14159] ? Desired approximation accuracy [0.01 %] ? ",
         nullptr},  // read as the end of input: the defaults
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        child c;
        ASSERT_TRUE(start(c, r.args, {}, false, r.redirect));
        type(c, r.typed);
        ASSERT_TRUE(finish(c));
        EXPECT_TRUE(WIFEXITED(c.status)) << c.status;
        EXPECT_EQ(WEXITSTATUS(c.status), r.status) << shown(c.screen);
        EXPECT_EQ(c.screen.find("Number = ") != npos, r.report) << shown(c.screen);
        EXPECT_EQ(c.screen.find(title) != npos, r.report) << shown(c.screen);
        if (r.said) {
            EXPECT_NE(c.screen.find(r.said), npos) << shown(c.screen);
        }
        if (r.unsaid) {
            EXPECT_EQ(c.screen.find(r.unsaid), npos) << shown(c.screen);
        }
    }
}

namespace {

struct shellrun {
    int status = -1;  // the exit status, or -1 when the program did not exit
    std::string out, err;
};

// The built program as a shell runs it in a pipeline: words as arguments, answers on
// standard input, standard output and standard error each to a pipe (or standard output
// to the file tofile), and no terminal.
shellrun piped(std::vector<std::string> words, const std::string &answers,
               const char *tofile = nullptr)
{
    shellrun r;
    child c;
    bool started = spawnbare(c, answers, [&] {
        if (tofile)
            dup2(open(tofile, O_WRONLY), STDOUT_FILENO);
        execprog(words);
    });
    if (!started)
        return r;
    if (finish(c) && WIFEXITED(c.status))
        r.status = WEXITSTATUS(c.status);
    r.out = c.out;
    r.err = c.err;
    return r;
}

}  // namespace

// Which words are options: those that begin with '-' and no digit or point; the first
// option decides wherever it stands; "--" ends them. A negative number stays the number.
TEST(options, words)
{
    const std::string help = piped({"--help"}, "").out;
    const std::string report = "2 & 3/4 = 11/4 = 2.75\n";
    const std::string unknown = "Try 'ratapprox --help' for more information.\n";
    const std::string licence =
        "License MIT: free to use, change and share; there is NO WARRANTY.\n";
    const struct {
        std::vector<std::string> words;
        int status;
        std::string out;  // all of standard output, or with a "..." prefix a line of it
        std::string err;  // all of standard error
    } rows[] = {
        {{"-h"}, 0, help, ""},
        {{"--version"}, 0, "ratapprox " VERSION "\n" + licence, ""},
        {{"-2.75"}, 0, "..." + report, ""},                       // a number, not an option
        {{"2.75", "--help"}, 0, help, ""},                        // an option after the number
        {{"--help", "--bogus"}, 0, help, ""},                     // the first option decides
        {{"--bogus", "--help"}, 2, "", "ratapprox: unknown option '--bogus'\n" + unknown},
        {{"--bogus"}, 2, "", "ratapprox: unknown option '--bogus'\n" + unknown},
        {{"--help=all"}, 2, "", "ratapprox: unknown option '--help=all'\n" + unknown},
        {{"--HELP"}, 2, "", "ratapprox: unknown option '--HELP'\n" + unknown},
        {{"--versio"}, 0, "ratapprox " VERSION "\n" + licence, ""},  // a prefix of one name
        {{"2.75", "--bogus"}, 2, "", "ratapprox: unknown option '--bogus'\n" + unknown},
        {{"--5"}, 2, "", "ratapprox: unknown option '--5'\n" + unknown},
        {{"--", "-2.75"}, 0, "..." + report, ""},                 // "--" ends the options
        {{"--", "--help"}, 2, "", "ratapprox: argument '--help': no number in it\n"},
        {{"2.75", "--"}, 0, "..." + report, ""},
        {{"2.75", "extra", "-h"}, 0, help, ""},
        {{"-xh"}, 0, help, ""},                                   // short names bundled
        {{"-pi"}, 2, "", "ratapprox: unknown option '-p' in '-pi'\nA negative constant or "
                         "expression goes after '--': ratapprox -- -pi\n" + unknown},
        {{"-"}, 2, "", "ratapprox: argument '-': no number in it\n"},
    };
    ASSERT_EQ(help.rfind("Usage: ratapprox [OPTION]... [NUMBER]...\n", 0), 0u) << help;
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
