// The recording stand-in for device.cpp; see fakedevice.h.
#include "fakedevice.h"

#include "device.h"

std::vector<devcall> devcalls;

static std::FILE *screen = nullptr;  // the stream of the last scrinit

static long written(std::FILE *out);

void scrinit(std::FILE *out)
{
    screen = out;
    devcalls.push_back({'s', out, written(out), 0, 0, 0});
}

void tone(std::int16_t hz, std::int32_t ms)
{
    devcalls.push_back({'t', screen, written(screen), hz, tonecount(hz), ms});
}

// Only the program's own main uses these three; a harness that calls them gets the plain
// streams and no signal handling.
std::FILE *scropen()
{
    return stdout;
}

std::FILE *askopen()
{
    return nullptr;
}

void scrdone(std::FILE *out)
{
    std::fflush(out);
}

// How far the run has written into out: the position of a memory or file stream after a
// flush, so that a test can tell what came before the call.
static long written(std::FILE *out)
{
    if (!out || std::fflush(out) != 0)
        return -1;
    return std::ftell(out);
}
