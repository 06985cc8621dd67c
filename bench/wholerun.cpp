// wholerun: the built program against its C floors, as whole processes.
//
//   wholerun PROG BENCHDIR WORKDIR CC [STARTPAIRS [BATCHPAIRS]]
//
// Start-up: "PROG 3.14159 </dev/null >/dev/null" against startfloor.c, a dynamically
// linked C program that writes the same bytes, and "PROG -x --max-denominator 1000 pi"
// against the same floor; then the proven fraction of pi within 1e-10000 beside
// mpmath's 10,000 digits of pi and their continued fraction (bench/mpmathpi.py). Batch: "PROG --batch -a 0.01" over a
// million numbers (numbers.h, a fixed seed) against batchfloor.c, which reads the same
// lines with fgets and strtod and prints each with printf("%.17g\n"); and the same
// batch under --exact, over numbers of up to 17 digits; last, the batch with a numerator
// bound and a denominator bound against the denominator's alone. The exact batch is
// also set against gmpfloor.c, which reads each decimal with mpz_set_str and expands it
// with mpz_tdiv_qr (goals: within 1.5 times it, and within 4 times the strtod floor).
// Long numbers: "-x -a 1e-500000" on 1,000,000 random digits over "-x -a 1e-50000" on
// 100,000 (goal: at most 25), "-x --max-denominator 10^50000" and "-x --simplest -a
// 1e-50000" on the 100,000 over the latter (goal: at most 3 each), and the latter against gp finding the same convergent (goal:
// at most 0.05 times gp's). "--batch --exact --max-denominator 1000" over the exact
// batch's numbers against Python with gmpy2 (bench/gmpy2_maxden.py) and against gp's
// bestappr (bench/bestappr.gp), each where it is installed (goal: at most 0.7 times
// either). Memory: the peak resident size of "-x --convergents -a 0" on 10,000
// digits (goal: 32 MiB) and when its first row comes (goal: within 10 % of its run). The
// floors are
// compiled here, with CC, into WORKDIR. The two of a pair run one after the other,
// which first alternating, and the figure is the median of the pairs' ratios: a load
// on the shared machine that comes and goes then moves both runs of a pair alike.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "numbers.h"

extern char **environ;

static pid_t launch(const std::vector<std::string> &args, const char *in, int outfd,
                    bool quiet, int closefd);
static int spawn(const std::vector<std::string> &args, const char *in, int outfd, bool quiet,
                 double *secs);
static bool capture(const std::vector<std::string> &args, const char *in, bool quiet,
                    std::string &out, int &status);
static bool compile(const std::string &cc, const std::string &src, const std::string &inc,
                    const std::string &exe, const char *lib = nullptr);
static void longnumbers(const std::string &prog, const std::string &work);
static void comparelong(const std::string &prog, const std::string &work, const std::string &number,
                        double ours);
static void comparemaxden(const std::string &prog, const std::string &src, const std::string &work,
                          const std::string &numbers);
static bool installed(const std::vector<std::string> &probe);
static void memory(const std::string &prog);
static double timed(const std::vector<std::string> &args, const char *in, int n);
static std::string randomdigits(std::size_t n, unsigned seed);
static std::string cliteral(const std::string &bytes);
static bool writefile(const std::string &path, const std::string &text);
static void pairs(const char *what, const std::vector<std::string> &prog,
                  const std::vector<std::string> &floor, const char *in, int n,
                  const char *against = "the C floor");
static double median(std::vector<double> v);
static void deeppi(const std::string &prog, const std::string &src);
static void trains(const std::string &prog, const std::string &src, const std::string &work,
                   const std::string &cc);

static const char startnumber[] = "3.14159";
constexpr int batchnumbers = 1000000;

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: wholerun PROG BENCHDIR WORKDIR CC [STARTPAIRS [BATCHPAIRS]]\n");
        return 2;
    }
    std::string prog = argv[1], src = argv[2], work = argv[3], cc = argv[4];
    int startpairs = argc > 5 ? std::atoi(argv[5]) : 2000;
    int batchpairs = argc > 6 ? std::atoi(argv[6]) : 7;

    // Start-up: the floor writes what one run of the program writes, byte for byte.
    std::string report, again;
    int status = 0;
    if (!capture({prog, startnumber}, "/dev/null", false, report, status) || status != 0) {
        std::fprintf(stderr, "wholerun: %s %s failed (status %d)\n", prog.c_str(), startnumber, status);
        return 1;
    }
    std::string startfloor = work + "/startfloor";
    if (!writefile(work + "/floortext.h", "static const char text[] = " + cliteral(report) + ";\n") ||
        !compile(cc, src + "/startfloor.c", work, startfloor))
        return 1;
    if (!capture({startfloor}, "/dev/null", false, again, status) || again != report) {
        std::fprintf(stderr, "wholerun: the start-up floor does not write the program's bytes\n");
        return 1;
    }
    pairs("start-up", {prog, startnumber}, {startfloor}, "/dev/null", startpairs);
    trains(prog, src, work, cc);

    // An expression's whole run: pi enclosed by interval arithmetic and its fraction of
    // --max-denominator 1000 proven, against the same floor. Goal: within 3 times.
    pairs("pi start-up", {prog, "-x", "--max-denominator", "1000", "pi"}, {startfloor},
          "/dev/null", std::max(startpairs / 4, 1));
    deeppi(prog, src);

    // Batch: only once the program has --batch (before, it refuses it as an unknown
    // option, with status 2).
    std::string probe = work + "/probe.txt", answer;
    if (!writefile(probe, std::string(startnumber) + "\n"))
        return 1;
    std::vector<std::string> batch = {prog, "--batch", "-a", "0.01"};
    if (!capture(batch, probe.c_str(), true, answer, status) || status != 0 || answer.empty()) {
        std::printf("batch: not available (%s --batch -a 0.01 exited with status %d)\n",
                    prog.c_str(), status);
        return 0;
    }
    std::string numbers = work + "/numbers.txt", text, batchfloor = work + "/batchfloor";
    std::mt19937_64 g(20261222);
    for (int i = 0; i < batchnumbers; ++i)
        text += numbertext(g) + "\n";
    if (!writefile(numbers, text) || !compile(cc, src + "/batchfloor.c", work, batchfloor))
        return 1;
    pairs("batch", batch, {batchfloor}, numbers.c_str(), batchpairs);

    // The same under --exact, over numbers of up to 17 digits, which it takes as the
    // decimals they are: no goal, the figure for the record.
    std::string exactnumbers = work + "/exactnumbers.txt";
    text.clear();
    for (int i = 0; i < batchnumbers; ++i)
        text += numbertext(g, 17) + "\n";
    if (!writefile(exactnumbers, text))
        return 1;
    pairs("exact batch", {prog, "--exact", "--batch", "-a", "0.01"}, {batchfloor},
          exactnumbers.c_str(), 3);
    std::string gmpfloor = work + "/gmpfloor";
    if (compile(cc, src + "/gmpfloor.c", work, gmpfloor, "-lgmp"))
        pairs("exact batch", {prog, "--exact", "--batch", "-a", "0.01"}, {gmpfloor},
              exactnumbers.c_str(), 3, "the C and GMP floor");
    comparemaxden(prog, src, work, exactnumbers);
    longnumbers(prog, work);
    memory(prog);

    // A numerator bound with the denominator's, against the denominator's alone, over the
    // batch's numbers: the bound 10^7 binds above 10^4, on a third of them, and no whole
    // part exceeds it. Goal: within 1.5 times.
    pairs("both bounds",
          {prog, "--batch", "--max-numerator", "10000000", "--max-denominator", "1000"},
          {prog, "--batch", "--max-denominator", "1000"}, numbers.c_str(), 3,
          "--max-denominator 1000 alone");
    return 0;
}

// Start args[0] (looked for on the PATH when it has no slash) with args, standard input
// from the file in, standard output on outfd, standard error on /dev/null when quiet, and
// closefd (where not -1) closed in it. Its pid, or -1 when it could not be started.
static pid_t launch(const std::vector<std::string> &args, const char *in, int outfd,
                    bool quiet, int closefd)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    posix_spawn_file_actions_addopen(&acts, 0, in, O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&acts, outfd, 1);
    if (quiet)
        posix_spawn_file_actions_addopen(&acts, 2, "/dev/null", O_WRONLY, 0);
    if (closefd >= 0)
        posix_spawn_file_actions_addclose(&acts, closefd);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &acts, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acts);
    return rc == 0 ? pid : -1;
}

// Run args as launch starts them; its wall-clock time from the spawn to the end into
// *secs. The wait status, or -1 when it could not be started.
static int spawn(const std::vector<std::string> &args, const char *in, int outfd, bool quiet,
                 double *secs)
{
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = launch(args, in, outfd, quiet, -1);
    if (pid < 0)
        return -1;
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    clock_gettime(CLOCK_MONOTONIC, &t1);
    if (secs)
        *secs = static_cast<double>(t1.tv_sec - t0.tv_sec) + 1e-9 * static_cast<double>(t1.tv_nsec - t0.tv_nsec);
    return ws;
}

// Run args with standard input from in (and standard error on /dev/null when quiet);
// its standard output into out, its exit status into status. False when it could not be
// run or did not exit.
static bool capture(const std::vector<std::string> &args, const char *in, bool quiet,
                    std::string &out, int &status)
{
    std::FILE *tmp = std::tmpfile();
    if (!tmp)
        return false;
    int ws = spawn(args, in, fileno(tmp), quiet, nullptr);
    out.clear();
    std::rewind(tmp);
    for (int c; (c = std::getc(tmp)) != EOF;)
        out += static_cast<char>(c);
    std::fclose(tmp);
    status = ws >= 0 && WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    return ws >= 0 && WIFEXITED(ws);
}

// cc -O2 src into exe, with inc for its includes, linked with lib where given.
static bool compile(const std::string &cc, const std::string &src, const std::string &inc,
                    const std::string &exe, const char *lib)
{
    std::string out;
    int status = 0;
    std::vector<std::string> args = {cc, "-O2", "-I", inc, src, "-o", exe};
    if (lib)
        args.push_back(lib);
    if (!capture(args, "/dev/null", false, out, status) || status != 0) {
        std::fprintf(stderr, "wholerun: %s could not compile %s (status %d)\n", cc.c_str(),
                     src.c_str(), status);
        return false;
    }
    return true;
}

// bytes as a C string literal: printable ASCII as it is, all else in octal.
static std::string cliteral(const std::string &bytes)
{
    std::string lit = "\"";
    for (unsigned char c : bytes) {
        if (c >= ' ' && c < 127 && c != '"' && c != '\\' && c != '?') {
            lit += static_cast<char>(c);
        } else {
            std::array<char, 5> esc;  // a backslash, three octal digits, the NUL
            int n = std::snprintf(esc.data(), esc.size(), "\\%03o", c);
            if (n != 4)
                std::abort();
            lit += esc.data();
        }
    }
    return lit + "\"";
}

static bool writefile(const std::string &path, const std::string &text)
{
    std::FILE *f = std::fopen(path.c_str(), "w");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "wholerun: cannot write %s\n", path.c_str());
    return ok;
}

// n pairs of runs of prog and floor (the C floor, or what against names), output to
// /dev/null; prints the median ratio.
static void pairs(const char *what, const std::vector<std::string> &prog,
                  const std::vector<std::string> &floor, const char *in, int n,
                  const char *against)
{
    int null = open("/dev/null", O_WRONLY);
    std::vector<double> ratios, progs, floors;
    for (int i = 0; i < n; ++i) {
        double tp = 0, tf = 0;
        int wp, wf;
        if (i % 2 == 0) {
            wp = spawn(prog, in, null, false, &tp);
            wf = spawn(floor, in, null, false, &tf);
        } else {
            wf = spawn(floor, in, null, false, &tf);
            wp = spawn(prog, in, null, false, &tp);
        }
        if (wp != 0 || wf != 0) {
            std::printf("%s: a run failed (wait status %d and %d)\n", what, wp, wf);
            close(null);
            return;
        }
        ratios.push_back(tp / tf);
        progs.push_back(tp);
        floors.push_back(tf);
    }
    close(null);
    std::string cmd;
    for (std::size_t k = 1; k < prog.size(); ++k)
        cmd += " " + prog[k];
    std::printf("%s: ratapprox%s <%s, median of %d pairs: %.3f times %s "
                "(medians: program %.6f s, against %.6f s)\n",
                what, cmd.c_str(), in, n, median(ratios), against, median(progs),
                median(floors));
}

// The proven fraction of pi within 1e-10000 %, as a whole process, beside mpmath's own
// 10,000 digits of pi and their continued fraction to the same convergent in Python,
// timed inside its process (bench/mpmathpi.py: the interpreter's start and the import
// left out). Goal: no more time than mpmath's. The median of 5 runs of each.
static void deeppi(const std::string &prog, const std::string &src)
{
    constexpr int runs = 5;
    std::vector<double> ours, theirs;
    std::string out;
    int status = 0;
    int null = open("/dev/null", O_WRONLY);
    for (int i = 0; i < runs; ++i) {
        double t = 0;
        int ws = spawn({prog, "-x", "-a", "1e-10000", "pi"}, "/dev/null", null, false, &t);
        if (ws != 0) {
            std::printf("pi to 1e-10000: the run failed (wait status %d)\n", ws);
            close(null);
            return;
        }
        ours.push_back(t);
        if (!capture({"python3", src + "/mpmathpi.py"}, "/dev/null", true, out, status) ||
            status != 0 || out.rfind("unavailable", 0) == 0) {
            std::printf("pi to 1e-10000: mpmath is not available for the comparison\n");
            close(null);
            return;
        }
        theirs.push_back(std::strtod(out.c_str(), nullptr));
    }
    close(null);
    double a = median(ours), b = median(theirs);
    std::printf("pi to 1e-10000: ratapprox -x -a 1e-10000 pi, whole process, median of %d: "
                "%.6f s; mpmath's pi to 10,000 digits and its continued fraction in Python, "
                "in process: %.6f s (its last run: seconds, digits of the denominator, terms: %s): "
                "%.3f times mpmath's\n",
                runs, a, b, out.substr(0, out.find('\n')).c_str(), a / b);
}

static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// n random decimal digits after a point, from a fixed seed, and a newline.
static std::string randomdigits(std::size_t n, unsigned seed)
{
    std::mt19937 g(seed);
    std::string text = ".";
    for (std::size_t k = 0; k < n; ++k)
        text += static_cast<char>('0' + g() % 10);
    return text + "\n";
}

// The median wall time of n runs of args on in, output to /dev/null; -1 where one fails.
static double timed(const std::vector<std::string> &args, const char *in, int n)
{
    int null = open("/dev/null", O_WRONLY);
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        double secs = 0;
        if (spawn(args, in, null, false, &secs) != 0) {
            close(null);
            return -1;
        }
        t.push_back(secs);
    }
    close(null);
    return median(t);
}

// Half of the expansion of a long number, at two lengths: the growth from 100,000 to
// 1,000,000 digits (10 times the digits: a quadratic expansion would take 100 times).
static void longnumbers(const std::string &prog, const std::string &work)
{
    std::string small = work + "/digits100k.txt", large = work + "/digits1m.txt";
    if (!writefile(small, randomdigits(100000, 1)) || !writefile(large, randomdigits(1000000, 2)))
        return;
    double a = timed({prog, "-x", "--batch", "-a", "1e-50000"}, small.c_str(), 3);
    double b = timed({prog, "-x", "--batch", "-a", "1e-500000"}, large.c_str(), 3);
    if (a <= 0 || b <= 0) {
        std::printf("long numbers: a run failed\n");
        return;
    }
    std::printf("long numbers: -x -a 1e-500000 on 1,000,000 digits over -x -a 1e-50000 on "
                "100,000: %.3f s / %.3f s = %.1f times (goal: at most 25)\n", b, a, b / a);
    // The other ways on the same number walk its terms by halving too: each within a few
    // times the first convergent's run, where Euclid's steps one at a time took 40 times.
    const struct { const char *what; std::vector<std::string> args; } ways[] = {
        {"--max-denominator 10^50000", {"--max-denominator", "1" + std::string(50000, '0')}},
        {"--simplest -a 1e-50000", {"--simplest", "-a", "1e-50000"}},
    };
    for (const auto &w : ways) {
        std::vector<std::string> args = {prog, "-x", "--batch"};
        args.insert(args.end(), w.args.begin(), w.args.end());
        double c = timed(args, small.c_str(), 3);
        if (c <= 0) {
            std::printf("long numbers: -x %s: the run failed\n", w.what);
            continue;
        }
        std::printf("long numbers: -x %s on 100,000 digits over -x -a 1e-50000: %.3f s / "
                    "%.3f s = %.2f times (goal: at most 3)\n", w.what, c, a, c / a);
    }
    comparelong(prog, work, small, a);
}

// Whether probe runs and exits with 0: a tool that is there to compare with.
static bool installed(const std::vector<std::string> &probe)
{
    std::string out;
    int status = 0;
    return capture(probe, "/dev/null", true, out, status) && status == 0;
}

// The exact batch with a denominator bound against the same algorithm in Python with
// gmpy2 and against gp's bestappr, over the same numbers, each read as the exact rational
// it is. Debian's own python3 is tried first, as gmpy2 comes as its package. gp is given
// its stack on the command line: the script holds a million lines at once.
static void comparemaxden(const std::string &prog, const std::string &src, const std::string &work,
                          const std::string &numbers)
{
    std::vector<std::string> ours = {prog, "--batch", "--exact", "--max-denominator", "1000"};
    std::string python;
    for (const char *py : {"/usr/bin/python3", "python3"})
        if (python.empty() && installed({py, "-c", "import gmpy2"}))
            python = py;
    if (python.empty())
        std::printf("max denominator: python3 with gmpy2 not installed: not compared\n");
    else
        pairs("max denominator", ours, {python, src + "/gmpy2_maxden.py"}, numbers.c_str(), 3,
              "Python and gmpy2 (goal: at most 0.7)");
    std::string driver = work + "/maxden.gp";
    if (!installed({"gp", "--version-short"})) {
        std::printf("max denominator: gp not installed: not compared\n");
        return;
    }
    if (!writefile(driver, "numbers = \"" + numbers + "\";\nread(\"" + src +
                               "/bestappr.gp\");\nquit()\n"))
        return;
    pairs("max denominator", ours, {"gp", "-q", "-f", "-s", "400000000", driver},
          numbers.c_str(), 3, "gp's bestappr (goal: at most 0.7)");
}

// The long number's convergent, the program's answer to -x -a 1e-50000, found by gp as
// a whole process (ours: the program's time). gp's bestappr(x, q), q the answer's
// denominator, would give it, but on this rational it takes more than 8 GB of PARI's
// stack and fails (measured with parisizemax at 8 GB); so gp expands x with contfrac and
// walks the terms' convergents up to that denominator, the same convergent.
static void comparelong(const std::string &prog, const std::string &work, const std::string &number,
                        double ours)
{
    if (!installed({"gp", "--version-short"})) {
        std::printf("long numbers: gp not installed: not compared\n");
        return;
    }
    // "0 & p/q = p/q = ...": the denominator after the first slash
    std::string out, digits;
    int status = 0;
    if (!capture({prog, "-x", "--batch", "-a", "1e-50000"}, number.c_str(), true, out, status) ||
        status != 0) {
        std::printf("long numbers: the run for gp's bound failed\n");
        return;
    }
    std::size_t amp = out.find(" & "), slash = out.find('/', amp), end = out.find(' ', slash);
    std::FILE *f = std::fopen(number.c_str(), "r");
    for (int c; f && (c = std::getc(f)) != EOF;)
        if (c >= '0' && c <= '9')
            digits += static_cast<char>(c);
    if (f)
        std::fclose(f);
    if (amp == std::string::npos || slash == std::string::npos || end == std::string::npos ||
        digits.empty()) {
        std::printf("long numbers: no answer for gp's bound\n");
        return;
    }
    std::string q = out.substr(slash + 1, end - slash - 1);
    std::string script = work + "/long.gp";
    if (!writefile(script, "{\nmy(x = " + digits + " / 10^" + std::to_string(digits.size()) +
                               ", q = " + q + ", v = contfrac(x), p0 = 1, q0 = 0, p1 = v[1], "
                               "q1 = 1, k = 1);\n"
                               "while (q1 != q, k++; [p0, q0, p1, q1] = "
                               "[p1, q1, v[k] * p1 + p0, v[k] * q1 + q0]);\n"
                               "print(p1, \"/\", q1);\n}\nquit()\n"))
        return;
    std::vector<std::string> gp = {"gp", "-q", "-f", "-s", "1000000000", script};
    std::string theirs;
    if (!capture(gp, "/dev/null", true, theirs, status) || status != 0 ||
        theirs.find("/" + q + "\n") == std::string::npos) {
        std::printf("long numbers: gp did not reach the same convergent (status %d)\n", status);
        return;
    }
    double t = timed(gp, "/dev/null", 3);
    std::printf("long numbers: -x -a 1e-50000 on 100,000 digits against gp's contfrac and "
                "its convergent of the same denominator (%zu digits): %.3f s / %.3f s = %.3f "
                "times gp's (goal: at most 0.05)\n", q.size(), ours, t, ours / t);
}

// The peak resident size of a streamed table of 10,000 digits and when its first row
// comes: its output read through a pipe, timed to the table's header line.
static void memory(const std::string &prog)
{
    std::string number = randomdigits(10000, 3);
    number.pop_back();
    int fds[2];
    if (pipe(fds) != 0)
        return;
    timespec t0, t1, t2;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = launch({prog, "-x", "--convergents", "-a", "0", number}, "/dev/null", fds[1],
                       false, fds[0]);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    // the header's "index" may straddle two reads: the last few bytes are kept
    std::array<char, 65536> buf;
    std::string tail;
    bool first = false;
    for (ssize_t n; (n = read(fds[0], buf.data(), buf.size())) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        if (!first) {
            tail.append(buf.data(), static_cast<std::size_t>(n));
            if (tail.find("index") != std::string::npos) {
                first = true;
                clock_gettime(CLOCK_MONOTONIC, &t1);
            }
            tail.erase(0, tail.size() > 8 ? tail.size() - 8 : 0);
        }
    }
    close(fds[0]);
    int ws = 0;
    rusage ru{};
    while (wait4(pid, &ws, 0, &ru) < 0 && errno == EINTR) {
    }
    clock_gettime(CLOCK_MONOTONIC, &t2);
    auto secs = [](timespec a, timespec b) {
        return static_cast<double>(b.tv_sec - a.tv_sec) + 1e-9 * static_cast<double>(b.tv_nsec - a.tv_nsec);
    };
    if (!first || ws != 0) {
        std::printf("memory: the table run failed (wait status %d)\n", ws);
        return;
    }
    std::printf("memory: -x --convergents -a 0 on 10,000 digits: peak resident %.1f MiB "
                "(goal: at most 32), first row after %.3f s of %.3f s, %.1f %% (goal: "
                "within 10 %%)\n", static_cast<double>(ru.ru_maxrss) / 1024.0, secs(t0, t1),
                secs(t0, t2), 100.0 * secs(t0, t1) / secs(t0, t2));
}

// Gear trains: "--train 2 --teeth 20-127" and "--train 3" from a set of 20 gears, each over
// 1000 numbers, and "--train 3 --teeth 20-127" on one, each as a time a number against
// trainfloor.c, a brute-force C loop over every combination of the same parts (the
// first two, on the 108^6 combinations of the last, over a slice of 1/108^2 of them,
// scaled up). Goal: the first at most a millisecond a number.
static void trains(const std::string &prog, const std::string &src, const std::string &work,
                   const std::string &cc)
{
    std::string floor = work + "/trainfloor", numbers = work + "/trainnumbers.txt", text;
    if (!compile(cc, src + "/trainfloor.c", work, floor, "-lm"))
        return;
    std::mt19937_64 g(20261226);
    std::uniform_real_distribution<double> ratio(0.2, 5.0);
    constexpr int count = 1000;
    for (int i = 0; i < count; ++i) {
        std::array<char, 32> n;  // "%.6f" of a number below 5
        std::snprintf(n.data(), n.size(), "%.6f\n", ratio(g));
        text += n.data();
    }
    if (!writefile(numbers, text))
        return;
    const std::string gears = "20,24,25,28,30,32,35,36,40,42,45,48,50,54,56,60,63,64,72,127";
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string k, parts;
        int ours, theirs, slice;  // numbers for the program, for the floor; the floor's slice
    } rows[] = {
        {"train 2, teeth 20-127", {"--train", "2", "--teeth", "20-127"}, "2", "20-127", count, 10, 0},
        {"train 3, 20 gears", {"--train", "3", "--gears", gears}, "3", gears, count, 10, 0},
        {"train 3, teeth 20-127", {"--train", "3", "--teeth", "20-127"}, "3", "20-127", 1, 1, 1},
    };
    for (const auto &r : rows) {
        std::string head = work + "/trainhead.txt";
        std::string some;
        for (std::size_t at = 0, n = 0; n < static_cast<std::size_t>(r.ours); n++) {
            std::size_t nl = text.find('\n', at);
            some += text.substr(at, nl + 1 - at);
            at = nl + 1;
        }
        if (!writefile(head, some))
            return;
        std::vector<std::string> args = {prog, "--batch"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        double ours = timed(args, head.c_str(), 3);
        double theirs = timed({floor, r.k, r.parts, std::to_string(r.theirs),
                               std::to_string(r.slice)}, numbers.c_str(), 1);
        if (ours < 0 || theirs < 0) {
            std::printf("%s: a run failed\n", r.what);
            continue;
        }
        double per = ours / r.ours, floorper = theirs / r.theirs * (r.slice ? 108.0 * 108.0 : 1.0);
        std::string cmd;
        for (const std::string &a : r.args)
            cmd += " " + (a.size() > 20 ? std::string("(the 20 gears)") : a);
        std::printf("%s: ratapprox --batch%s, %d number%s: %.6f s a number; the brute-force "
                    "C loop %.6f s a number%s: %.0f times as long\n",
                    r.what, cmd.c_str(), r.ours, r.ours == 1 ? "" : "s", per, floorper,
                    r.slice ? " (from 1/11664 of its combinations)" : "", floorper / per);
    }
}
