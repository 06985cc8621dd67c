/* peak FILE PROG ARGS...: runs PROG with ARGS and writes its peak resident size in KiB
   into FILE, then exits with its status. The kernel counts, in a child's peak, the
   memory of the process it was forked from up to its exec: a small process of its own
   to fork from, so that the figure is the program's and not the benchmark's. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int ws = 0;
    struct rusage ru;
    if (pid < 0 || wait4(pid, &ws, 0, &ru) < 0)
        return 127;
    FILE *f = fopen(argv[1], "w");
    if (!f || fprintf(f, "%ld\n", ru.ru_maxrss) < 0 || fclose(f) != 0)
        return 127;
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128;
}
