// wholerun: the built program against its C floors and its peers, as whole processes.
//
//   wholerun PROG BENCHDIR WORKDIR CC [STARTPAIRS [BATCHPAIRS [TABLEDIGITS]]]
//
// Start-up: "PROG -a 0.01 3.14159 </dev/null >/dev/null" against startfloor.c, a static
// C program that writes the same bytes (goal: at most 1), and "PROG -x
// --max-denominator 1000 pi" against the same floor; then the proven fraction of pi
// within 1e-10000 beside mpmath's 10,000 digits of pi and their continued fraction
// (bench/mpmathexpr.py). Batch: "PROG --batch -a 0.01" over a million numbers (numbers.h,
// a fixed seed) and the same with --json against batchfloor.c, which reads the same lines
// with fgets and strtod and prints each with printf("%.17g\n") (goal: at most 2 each);
// and the same batch under --exact, over numbers of up to 17 digits, also against
// gmpfloor.c, which reads each decimal with mpz_set_str and expands it with mpz_tdiv_qr
// (goal: at most 1.3). Long numbers: "-x -a 1e-500000" on 1,000,000 random digits over
// "-x -a 1e-50000" on 100,000 (goal: at most 25), "-x --max-denominator 10^50000" and "-x
// --simplest -a 1e-50000" on the 100,000 over the latter (goal: at most 3 each), the
// latter against gp finding the same convergent (goal: at most 0.05 times gp's), and the
// former against FLINT (flintfloor.c; goal: at most 0.8). "--batch --exact
// --max-denominator 1000" over the exact batch's numbers against Python with gmpy2
// (bench/gmpy2_maxden.py) and against gp's bestappr (bench/bestappr.gp), each where it is
// installed (goal: at most 0.7 times either). Memory: the program's own peak resident
// size of "-x --convergents -a 0" on 10,000 digits (peak.c; goal: 32 MiB) and when its
// first row comes (goal: within 10 % of its run). The library's calls (libcalls, built
// beside this program); pi, sqrt(2) and exp(1)+log2(3) within 1e-100000 % against mpmath
// and gp; both bounds against the denominator's alone and against kernelfloor.c (goal:
// at most 1.5); the table of TABLEDIGITS digits (100,000 unless given, 0: none) against
// writing its bytes (writefloor.c; goal: at most 2); and the table of the goals. The
// floors are compiled here, with CC, into WORKDIR. The two of a pair run one after the
// other, which first alternating, and the figure is the median of the pairs' ratios: a
// load on the shared machine that comes and goes then moves both runs of a pair alike.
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
#include <sys/stat.h>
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
                    const std::string &exe, const char *lib = nullptr,
                    const char *option = nullptr);
static void longnumbers(const std::string &prog, const std::string &work);
static void comparelong(const std::string &prog, const std::string &work, const std::string &number,
                        double ours);
static void comparemaxden(const std::string &prog, const std::string &src, const std::string &work,
                          const std::string &numbers);
static bool installed(const std::vector<std::string> &probe);
static void memory(const std::string &prog, const std::string &peak);
static double timed(const std::vector<std::string> &args, const char *in, int n);
static std::string randomdigits(std::size_t n, unsigned seed);
static std::string cliteral(const std::string &bytes);
static bool writefile(const std::string &path, const std::string &text);
static double pairs(const char *what, const std::vector<std::string> &prog,
                    const std::vector<std::string> &floor, const char *in, int n,
                    const char *against = "the C floor", double goal = 0);
static void goal(const std::string &what, double ratio, double most);
static long faults(const std::vector<std::string> &args, const char *in);
static void expressions(const std::string &prog, const std::string &src, const std::string &work);
static void flintlong(const std::string &prog, const std::string &src, const std::string &work,
                      const std::string &cc, const std::string &number);
static void longtable(const std::string &prog, const std::string &src, const std::string &work,
                      const std::string &cc, std::size_t digits);
static void library(const std::string &work);
static double median(std::vector<double> v);
static void deeppi(const std::string &prog, const std::string &src);
static void trains(const std::string &prog, const std::string &src, const std::string &work,
                   const std::string &cc);

static const char startnumber[] = "3.14159";

// Each figure that has a goal, for the table of goals at the end: what, the ratio (below
// 0 where it could not be measured) and the goal, at most.
struct goalrow {
    std::string what;
    double ratio, most;
};
static std::vector<goalrow> goals;
constexpr int batchnumbers = 1000000;

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: wholerun PROG BENCHDIR WORKDIR CC [STARTPAIRS [BATCHPAIRS]]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shown as it is taken
    std::string prog = argv[1], src = argv[2], work = argv[3], cc = argv[4];
    int startpairs = argc > 5 ? std::atoi(argv[5]) : 2000;
    int batchpairs = argc > 6 ? std::atoi(argv[6]) : 7;
    std::size_t tabledigits = argc > 7 ? std::strtoul(argv[7], nullptr, 10) : 100000;
    std::vector<std::string> start = {prog, "-a", "0.01", startnumber};

    // Start-up: the floor writes what one run of the program writes, byte for byte.
    std::string report, again;
    int status = 0;
    if (!capture(start, "/dev/null", false, report, status) || status != 0) {
        std::fprintf(stderr, "wholerun: %s %s failed (status %d)\n", prog.c_str(), startnumber, status);
        return 1;
    }
    // The floor is linked static, as the program is: no loader on either side. Where the
    // C library has no archive, dynamically, and the figure says so.
    std::string startfloor = work + "/startfloor";
    if (!writefile(work + "/floortext.h", "static const char text[] = " + cliteral(report) + ";\n"))
        return 1;
    const char *floorkind = "the static C floor";
    if (!compile(cc, src + "/startfloor.c", work, startfloor, nullptr, "-static")) {
        floorkind = "the C floor, linked dynamically (no static C library here)";
        if (!compile(cc, src + "/startfloor.c", work, startfloor))
            return 1;
    }
    if (!capture({startfloor}, "/dev/null", false, again, status) || again != report) {
        std::fprintf(stderr, "wholerun: the start-up floor does not write the program's bytes\n");
        return 1;
    }
    pairs("start-up", start, {startfloor}, "/dev/null", startpairs, floorkind, 1.0);
    std::printf("start-up: page faults of one run: program %ld, floor %ld\n",
                faults(start, "/dev/null"), faults({startfloor}, "/dev/null"));
    trains(prog, src, work, cc);

    // An expression's whole run: pi enclosed by interval arithmetic and its fraction of
    // --max-denominator 1000 proven, against the same floor. Goal: within 3 times.
    pairs("pi start-up", {prog, "-x", "--max-denominator", "1000", "pi"}, {startfloor},
          "/dev/null", std::max(startpairs / 4, 1), floorkind);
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
    pairs("batch", batch, {batchfloor}, numbers.c_str(), batchpairs, "the C floor", 2.0);
    pairs("json batch", {prog, "--batch", "--json", "-a", "0.01"}, {batchfloor}, numbers.c_str(),
          batchpairs, "the C floor", 2.0);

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
              exactnumbers.c_str(), 3, "the C and GMP floor", 1.3);
    comparemaxden(prog, src, work, exactnumbers);
    longnumbers(prog, work);
    flintlong(prog, src, work, cc, work + "/digits1m.txt");
    std::string peak = work + "/peak";
    if (compile(cc, src + "/peak.c", work, peak, nullptr, "-static") ||
        compile(cc, src + "/peak.c", work, peak))
        memory(prog, peak);
    library(work);
    expressions(prog, src, work);

    // A numerator bound with the denominator's, against the denominator's alone, over the
    // batch's numbers: the bound 10^7 binds above 10^4, on a third of them, and no whole
    // part exceeds it. Goal: within 1.5 times.
    pairs("both bounds",
          {prog, "--batch", "--max-numerator", "10000000", "--max-denominator", "1000"},
          {prog, "--batch", "--max-denominator", "1000"}, numbers.c_str(), 3,
          "--max-denominator 1000 alone");
    // The same against the bounded continued fraction in machine words (kernelfloor.c),
    // which prints the report's three lines. Goal: within 1.5 times.
    std::string kernelfloor = work + "/kernelfloor";
    if (compile(cc, src + "/kernelfloor.c", work, kernelfloor, "-lm"))
        pairs("both bounds",
              {prog, "--batch", "--max-numerator", "10000000", "--max-denominator", "1000"},
              {kernelfloor, "10000000", "1000"}, numbers.c_str(), 3,
              "the C loop of the bounded continued fraction in machine words", 1.5);
    if (tabledigits > 0)
        longtable(prog, src, work, cc, tabledigits);

    std::printf("\ngoals (ratio: ours over the floor or peer, lower is faster):\n");
    for (const goalrow &row : goals) {
        if (row.ratio < 0)
            std::printf("  %-76s  not measured  goal at most %-5g\n", row.what.c_str(), row.most);
        else
            std::printf("  %-76s  %12.3f  goal at most %-5g %s\n", row.what.c_str(), row.ratio,
                        row.most, row.ratio <= row.most ? "met" : "not met");
    }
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
                    const std::string &exe, const char *lib, const char *option)
{
    std::string out;
    int status = 0;
    std::vector<std::string> args = {cc, "-O2", "-I", inc, src, "-o", exe};
    if (option)
        args.push_back(option);
    if (lib)
        args.push_back(lib);
    if (!capture(args, "/dev/null", option != nullptr, out, status) || status != 0) {
        if (option)  // the caller tries without it
            return false;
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
static double pairs(const char *what, const std::vector<std::string> &prog,
                    const std::vector<std::string> &floor, const char *in, int n,
                    const char *against, double most)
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
            if (most > 0)
                goal(what, -1, most);
            return -1;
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
                "(medians: program %.6f s, against %.6f s)",
                what, cmd.c_str(), in, n, median(ratios), against, median(progs),
                median(floors));
    if (most > 0) {
        std::printf(" (goal: at most %g)", most);
        goal(std::string(what) + ": ratapprox" + cmd, median(ratios), most);
    }
    std::printf("\n");
    return median(ratios);
}

static void goal(const std::string &what, double ratio, double most)
{
    goals.push_back({what, ratio, most});
}

// The minor page faults of one run of args.
static long faults(const std::vector<std::string> &args, const char *in)
{
    int null = open("/dev/null", O_WRONLY);
    pid_t pid = launch(args, in, null, true, -1);
    close(null);
    int ws = 0;
    rusage ru{};
    if (pid < 0)
        return -1;
    while (wait4(pid, &ws, 0, &ru) < 0 && errno == EINTR) {
    }
    return ru.ru_minflt;
}

// The proven fraction of pi within 1e-10000 %, as a whole process, beside mpmath's own
// 10,000 digits of pi and their continued fraction to the same convergent in Python,
// timed inside its process (bench/mpmathexpr.py: the interpreter's start and the import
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
        if (!capture({"python3", src + "/mpmathexpr.py", "pi", "10000"}, "/dev/null", true, out, status) ||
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
        std::printf("max denominator: python3 with gmpy2 not installed (apt-get install "
                    "python3-gmpy2): not compared\n");
    else
        pairs("max denominator", ours, {python, src + "/gmpy2_maxden.py"}, numbers.c_str(), 3,
              "Python and gmpy2 (goal: at most 0.7)");
    std::string driver = work + "/maxden.gp";
    if (!installed({"gp", "--version-short"})) {
        std::printf("max denominator: gp not installed (apt-get install pari-gp): not compared\n");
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
        std::printf("long numbers: gp not installed (apt-get install pari-gp): not compared\n");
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
    goal("long number: -x -a 1e-50000 of 100,000 digits / gp's contfrac", ours / t, 0.05);
}

// The peak resident size of a streamed table of 10,000 digits and when its first row
// comes: its output read through a pipe, timed to the table's header line. The program is
// started by peak (peak.c), which writes down the program's own peak, without this
// process's memory that the kernel would count in a child of it.
static void memory(const std::string &prog, const std::string &peak)
{
    std::string peakfile = peak + ".txt";
    std::string number = randomdigits(10000, 3);
    number.pop_back();
    int fds[2];
    if (pipe(fds) != 0)
        return;
    timespec t0, t1, t2;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = launch({peak, peakfile, prog, "-x", "--convergents", "-a", "0", number},
                       "/dev/null", fds[1], false, fds[0]);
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
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    clock_gettime(CLOCK_MONOTONIC, &t2);
    long kib = -1;
    if (std::FILE *f = std::fopen(peakfile.c_str(), "r")) {
        if (std::fscanf(f, "%ld", &kib) != 1)
            kib = -1;
        std::fclose(f);
    }
    auto secs = [](timespec a, timespec b) {
        return static_cast<double>(b.tv_sec - a.tv_sec) + 1e-9 * static_cast<double>(b.tv_nsec - a.tv_nsec);
    };
    if (!first || ws != 0 || kib < 0) {
        std::printf("memory: the table run failed (wait status %d)\n", ws);
        return;
    }
    std::printf("memory: -x --convergents -a 0 on 10,000 digits: the program's own peak resident %.1f MiB "
                "(goal: at most 32), first row after %.3f s of %.3f s, %.1f %% (goal: "
                "within 10 %%)\n", static_cast<double>(kib) / 1024.0, secs(t0, t1),
                secs(t0, t2), 100.0 * secs(t0, t1) / secs(t0, t2));
}

// The long number of 1,000,000 digits, -x -a 1e-500000, against FLINT (flintfloor.c): as
// many terms as the program's answer has found by fmpq_get_cfrac and their convergent
// by fmpq_set_cfrac, the same fraction. Goal: at most 0.8 times FLINT's.
static void flintlong(const std::string &prog, const std::string &src, const std::string &work,
                      const std::string &cc, const std::string &number)
{
    std::string flint = work + "/flintfloor", out, terms;
    int status = 0;
    const char *what = "long number: -x -a 1e-500000 of 1,000,000 digits / FLINT";
    if (!compile(cc, src + "/flintfloor.c", work, flint, "-lgmp", "-lflint")) {
        std::printf("long numbers: FLINT not installed (apt-get install libflint-dev): not "
                    "compared\n");
        goal(what, -1, 0.8);
        return;
    }
    std::vector<std::string> ours = {prog, "-x", "--batch", "-a", "1e-500000"};
    if (!capture(ours, number.c_str(), true, out, status) || status != 0) {
        std::printf("long numbers: the run for FLINT's terms failed\n");
        goal(what, -1, 0.8);
        return;
    }
    std::size_t amp = out.find(" & "), slash = out.find('/', amp), end = out.find(' ', slash);
    std::string qfile = work + "/flintq.txt";
    if (amp == std::string::npos || slash == std::string::npos || end == std::string::npos ||
        !writefile(qfile, out.substr(slash + 1, end - slash - 1) + "\n") ||
        !capture({flint, number, "-q", qfile}, "/dev/null", true, terms, status) ||
        status != 0 || terms.empty() || terms[0] == '-') {
        std::printf("long numbers: FLINT did not find the program's convergent\n");
        goal(what, -1, 0.8);
        return;
    }
    terms.erase(terms.find('\n'));
    char label[] = "long number of 1,000,000 digits";
    double r = pairs(label, ours, {flint, number, terms}, number.c_str(), 3,
                     "FLINT's fmpq_get_cfrac of as many terms and fmpq_set_cfrac");
    goal(what, r, 0.8);
}

// pi, sqrt(2) and exp(1)+log2(3) within 1e-100000 %, as the program finds them by default,
// against mpmath (mpmathexpr.py) and gp (exprpeer.gp) finding the same convergent, each
// timed in its own process (their start left out), the program as a whole process.
// Goals: at most 0.5 times mpmath's and 0.3 times gp's. Where the default run fails, the
// figure is taken with --precision 2000000 and says so.
static void expressions(const std::string &prog, const std::string &src, const std::string &work)
{
    struct expr {
        const char *ours, *gp;
    };
    const expr exprs[] = {{"pi", "Pi"}, {"sqrt(2)", "sqrt(2)"}, {"exp(1)+log2(3)", "exp(1)+log(3)/log(2)"}};
    const char *places = "100000";
    bool mpm = installed({"python3", "-c", "import mpmath"}), gp = installed({"gp", "--version-short"});
    if (!mpm)
        std::printf("expressions: mpmath not installed (apt-get install python3-mpmath): not compared\n");
    if (!gp)
        std::printf("expressions: gp not installed (apt-get install pari-gp): not compared\n");
    for (const expr &e : exprs) {
        std::vector<std::string> ours = {prog, "-x", "-a", "1e-100000", e.ours};
        std::string out, how = "by default";
        int status = 0;
        if (!capture(ours, "/dev/null", true, out, status) || status != 0) {
            std::printf("expressions: ratapprox -x -a 1e-100000 %s exits with %d by default\n",
                        e.ours, status);
            ours.insert(ours.begin() + 1, {"--precision", "2000000"});
            how = "with --precision 2000000";
        }
        double t = timed(ours, "/dev/null", 3);
        auto peer = [&](const char *name, std::vector<std::string> args, double most) {
            std::vector<double> secs;
            std::string said;
            for (int i = 0; i < 3; ++i) {
                if (!capture(args, "/dev/null", true, said, status) || status != 0)
                    break;
                secs.push_back(std::strtod(said.c_str(), nullptr));
            }
            std::string what = std::string("expression ") + e.ours + ", -a 1e-100000 / " + name;
            if (secs.size() != 3 || t <= 0) {
                std::printf("expressions: %s: a run failed\n", what.c_str());
                goal(what, -1, most);
                return;
            }
            double m = median(secs);
            std::printf("expressions: ratapprox -x -a 1e-100000 %s (%s): %.3f s; %s, in process: "
                        "%.3f s (its last run: seconds, digits of the denominator, terms: %s): "
                        "%.3f times (goal: at most %g)\n", e.ours, how.c_str(), t, name, m,
                        said.substr(0, said.find('\n')).c_str(), t / m, most);
            goal(what + (how == "by default" ? "" : " (" + how + ")"), t / m, most);
        };
        if (mpm)
            peer("mpmath", {"python3", src + "/mpmathexpr.py", e.ours, places}, 0.5);
        std::string driver = work + "/expr.gp";
        if (gp && writefile(driver, std::string("expr = \"") + e.gp + "\"; places = " + places +
                                        ";\nread(\"" + src + "/exprpeer.gp\");\nquit()\n"))
            peer("gp", {"gp", "-q", "-f", "-s", "1000000000", driver}, 0.3);
    }
}

// The table of a long number, -x --convergents -a 1e-(digits/2), written to a file,
// against writing the same bytes from memory into a file (writefloor.c): once each, as
// the table of 100,000 digits is 2.4 GB. Goal: within 2 times.
static void longtable(const std::string &prog, const std::string &src, const std::string &work,
                      const std::string &cc, std::size_t digits)
{
    std::string number = randomdigits(digits, 4), writer = work + "/writefloor";
    number.pop_back();
    std::string table = work + "/table.txt", copy = work + "/tablecopy.txt";
    std::string acc = "1e-" + std::to_string(digits / 2);
    if (!compile(cc, src + "/writefloor.c", work, writer))
        return;
    auto into = [](const std::vector<std::string> &args, const std::string &path, double &secs) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return -1;
        int ws = spawn(args, "/dev/null", fd, true, &secs);
        close(fd);
        return ws;
    };
    double ours = 0, floor = 0;
    std::string what = "table of " + std::to_string(digits) + " digits, -x --convergents -a " +
                       acc + " / writing its bytes";
    if (into({prog, "-x", "--convergents", "-a", acc, number}, table, ours) != 0 ||
        into({writer, table}, copy, floor) != 0) {
        std::printf("table: a run failed\n");
        goal(what, -1, 2);
    } else {
        struct stat st{};
        stat(table.c_str(), &st);
        std::printf("table: ratapprox -x --convergents -a %s of %zu digits into a file, %.1f MB: "
                    "%.3f s; the same bytes written from memory into a file: %.3f s: %.2f times "
                    "(goal: at most 2)\n", acc.c_str(), digits,
                    static_cast<double>(st.st_size) / 1e6, ours, floor, ours / floor);
        goal(what, ours / floor, 2);
    }
    unlink(table.c_str());
    unlink(copy.c_str());
}

// The library's calls in process (libcalls.cpp, built beside this program), their lines
// passed on and their ratios put among the goals.
static void library(const std::string &work)
{
    std::string out;
    int status = 0;
    if (!capture({work + "/libcalls"}, "/dev/null", false, out, status) || status != 0) {
        std::printf("library: libcalls failed (status %d)\n", status);
        return;
    }
    std::fputs(out.c_str(), stdout);
    for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = out.substr(at, end - at);
        std::size_t colon = line.find(": a million calls"), times = line.find(" times "),
                    pairs5 = line.find("pairs: "), g = line.find("(goal: at most ");
        if (colon == std::string::npos || times == std::string::npos ||
            pairs5 == std::string::npos || g == std::string::npos)
            continue;
        goal(line.substr(0, colon), std::strtod(line.c_str() + pairs5 + 7, nullptr),
             std::strtod(line.c_str() + g + 15, nullptr));
    }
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
