// The device operations of the run: the screen set-up, the alert tone, the stream for
// the prompts, and the terminal given back when the run ends. They are the only code
// that touches the terminal beyond the dialogue's own text.
//
// The run (the target run) does not link them: the program links device.cpp, while
// tests and an in-process fuzzer of run() link a recording stand-in (fakedevice.h) that
// neither writes to a terminal nor waits.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>

// The timer's input clock: a tone's count is this divided by its frequency.
constexpr std::int32_t timerhz = 1193180;

// The timer count of a tone of hz hertz: 1,193,180 / hz in 32 bits, of which only the
// low 16 bits reach the timer (2711 for 440 Hz). 0, meaning silence, for hz <= 0.
constexpr std::uint16_t tonecount(std::int16_t hz)
{
    if (hz <= 0)
        return 0;
    return static_cast<std::uint16_t>(timerhz / hz);  // keeps the low 16 bits
}

// The argument of a Linux console's KDMKTONE request: the duration in milliseconds in
// the high 16 bits (at most 65535, the most the request can carry), the count in the
// low 16. The kernel ends the tone by itself when the duration is up.
constexpr std::uint32_t kdtone(std::int16_t hz, std::int32_t ms)
{
    std::uint32_t dur = ms <= 0 ? 0u : ms > 0xffff ? 0xffffu : static_cast<std::uint32_t>(ms);
    return dur << 16 | tonecount(hz);
}

// Prepare the screen for the dialogue on out: cleared to yellow on green with the
// cursor top-left, and later output in those colours. Writes nothing unless out is a
// terminal that takes colours (NO_COLOR unset or empty, TERM set and not "dumb") and the
// program is in its foreground: a run started in the background gets no colours at all.
void scrinit(std::FILE *out);

// Sound hz for ms milliseconds: the console's own tone on a Linux virtual console, the
// terminal bell on any other controlling terminal, nothing without one. Returns when
// ms milliseconds of a steady clock have passed (at once for ms <= 0; a silent wait for
// hz <= 0). Writes nothing into the program's standard output.
void tone(std::int16_t hz, std::int32_t ms);

// Before the run: from now on SIGINT, SIGTERM, SIGHUP and SIGQUIT stop a console tone,
// give the terminal back as scrdone does and then end the program by the signal itself
// (its default action), so that a shell sees it killed and reports 128 + the signal.
// SIGTSTP (Ctrl-Z) resets the colours while the program is stopped. SIGCONT, only while
// the program is in the terminal's foreground (fg, not bg), sets them again and draws a
// prompt still waiting again from the start of the cursor's line (the bytes of the open
// line, up to 256 of them). A signal ignored at start (nohup, a background job) stays
// ignored. Returns the stream the run should write to: when standard output is a
// terminal, a stream on it that remembers whether the last byte written ended a line,
// and the bytes of that line; otherwise stdout itself.
std::FILE *scropen();

// From now on a signal that ends the program first writes buf[*from, *to) to fd, all
// of it that fd takes: the whole records of a batch held on their way there (held.h),
// which are read as the signal comes and must be set with it blocked. fd -1: none.
void keepheld(int fd, const char *buf, const volatile std::sig_atomic_t *from,
              const volatile std::sig_atomic_t *to);

// After scropen, once: the stream for the prompts. When standard input is a terminal and
// standard output is not (a pipe, a file, or closed), a stream on the controlling
// terminal, which the user types at, in the terminal's own colours: it remembers an
// open line as scropen's stream does, and its descriptor is above 2 and closed on exec.
// Otherwise, or when there is no controlling terminal, null: the prompts go to the
// run's output stream.
std::FILE *askopen();

// After the run: flush out, reset the attributes scrinit set and leave the cursor at the
// start of a fresh line, so that the shell's prompt comes back in its own colours. On a
// pipe or a file, and on a terminal left uncoloured, it adds nothing but the newline
// that ends a line left open on a terminal; on askopen's stream the echo of the last
// answer has ended the line already.
void scrdone(std::FILE *out);
