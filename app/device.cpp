// The device layer for Linux terminals.
#include "device.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

static bool colourterm(std::FILE *out);
static void bell();

// Select bright yellow (colour 14) on green (colour 2), clear the screen in those
// colours and home the cursor.
static const char setup[] = "\033[0;93;42m\033[2J\033[H";

void scrinit(std::FILE *out)
{
    if (!colourterm(out))
        return;  // a pipe or a file keeps a clean transcript
    std::fputs(setup, out);
}

void tone(std::int16_t hz, std::int32_t ms)
{
    if (hz > 0)
        bell();
    // A steady clock, not processor time: the wait is in real time.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    std::this_thread::sleep_until(end);
}

static bool colourterm(std::FILE *out)
{
    int fd = fileno(out);
    if (fd < 0 || !isatty(fd))
        return false;
    const char *nocolor = std::getenv("NO_COLOR");  // set and not empty, by convention
    if (nocolor && *nocolor)
        return false;
    const char *term = std::getenv("TERM");
    return !(term && std::strcmp(term, "dumb") == 0);
}

// The terminal bell, written to the controlling terminal so that it never lands in a
// redirected standard output.
static void bell()
{
    int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    ssize_t n = write(fd, "\a", 1);
    (void)n;  // a bell that could not ring changes nothing in the run
    close(fd);
}
