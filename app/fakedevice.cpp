// The recording stand-in for device.cpp; see fakedevice.h.
#include "fakedevice.h"

#include "device.h"

std::vector<initcall> inits;
std::vector<tonecall> tones;

static std::FILE *screen = nullptr;  // the stream of the last scrinit

static long written(std::FILE *out);

void scrinit(std::FILE *out)
{
    screen = out;
    inits.push_back({out, written(out)});
}

void tone(std::int16_t hz, std::int32_t ms)
{
    tones.push_back({hz, tonecount(hz), ms, written(screen)});
}

// No signal is caught here: nothing to write at one.
void keepheld(int, const char *, const volatile std::sig_atomic_t *,
              const volatile std::sig_atomic_t *)
{
}

// The prompts go with the rest of the output, as on a pipe.
std::FILE *askopen()
{
    return nullptr;
}

// How far the run has written into out: the position of a memory or file stream after a
// flush, so that a test can tell what came before the call.
static long written(std::FILE *out)
{
    if (!out || std::fflush(out) != 0)
        return -1;
    return std::ftell(out);
}
