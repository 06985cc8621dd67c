// The run through the recording device (app/fakedevice.h): the tones it asks for, and
// the screen set-up, without a terminal and without waiting.
#include "fakedevice.h"

#include "device.h"
#include "run.h"

#include "capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char numprompt[] = "Number to approximate [3.14159] ? ";
const char accprompt[] = "Desired approximation accuracy [0.01 %] ? ";

bool endswith(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct result {
    int status;
    std::string out;  // everything the run wrote to its output stream
};

// Run with number as the number's text (null: asked for), answers fed from a file.
result runwith(const char *number, const std::string &answers)
{
    std::FILE *err = std::tmpfile();
    settings s;
    s.operand = number;
    inits.clear();
    tones.clear();
    result r{exitok, ""};
    r.out = dialogue(answers, [&](std::FILE *in, std::FILE *out) {
        r.status = run(s, in, out, nullptr, err);
    });
    std::fclose(err);
    return r;
}

}  // namespace

TEST(tonecount, table)
{
    const struct { std::int16_t hz; std::uint16_t count; } rows[] = {
        {440, 2711},    // the alert tone
        {1, 13532},     // 1,193,180 keeps its low 16 bits only
        {18, 751},      // 66,287 is the first count above 16 bits
        {19, 62798},    // the lowest frequency whose count fits
        {32767, 36},    // the highest frequency a 16-bit value holds
        {0, 0},         // no division by zero: silence
        {-440, 0},      // a negative frequency is silence too
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.hz);
        EXPECT_EQ(tonecount(r.hz), r.count);
    }
}

TEST(kdtone, table)
{
    const struct { std::int16_t hz; std::int32_t ms; std::uint32_t arg; } rows[] = {
        {440, 100, 100u << 16 | 2711},        // the alert tone on a console
        {440, 65535, 0xffffu << 16 | 2711},   // the longest the request holds
        {440, 70000, 0xffffu << 16 | 2711},   // longer is cut, not wrapped to 4464
        {440, 0, 2711},                       // no duration: the kernel sounds nothing
        {440, -1, 2711},                      // nor for a negative one
        {0, 100, 100u << 16},                 // count 0 stops a tone
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.hz << " Hz " << r.ms << " ms");
        EXPECT_EQ(kdtone(r.hz, r.ms), r.arg);
    }
}

// Each refused answer asks for one alert tone, 440 Hz (count 2711) for 100 ms, once
// the refused prompt is out and before the prompt comes again.
TEST(run, tones)
{
    const struct { const char *number; const char *answers; int tones; } rows[] = {
        {nullptr, "3.14159\n\n", 0},                    // the defaults
        {nullptr, "", 0},                               // end of input takes them too
        {nullptr, "2.75\n0\n", 0},                      // 0 % is in range
        {nullptr, "2.75\n100\n", 0},                    // so is 100 %
        {nullptr, "3.14159\n150\n\n", 1},               // above the range
        {nullptr, "3.14159\n-0.0001\n100.0001\n\n", 2}, // just below, then just above
        {"-2.75", "150\n\n", 1},                        // the number from the argument
        {nullptr, "inf\n2.75\n\n", 1},                  // a number no report can show
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.answers);
        result got = runwith(r.number, r.answers);
        EXPECT_EQ(got.status, exitok);
        ASSERT_EQ(tones.size(), static_cast<std::size_t>(r.tones));
        for (const auto &t : tones) {
            EXPECT_EQ(t.hz, 440);
            EXPECT_EQ(t.count, 2711);
            EXPECT_EQ(t.ms, 100);
            // The prompt that was refused is on the screen, and is shown again after.
            ASSERT_GT(t.at, 0);
            std::string before = got.out.substr(0, static_cast<std::size_t>(t.at));
            std::string after = got.out.substr(static_cast<std::size_t>(t.at));
            std::string prompt = endswith(before, numprompt) ? numprompt : accprompt;
            EXPECT_TRUE(endswith(before, prompt)) << before;
            EXPECT_EQ(after.rfind(prompt, 0), 0u) << after;
        }
    }
}

// The screen is set up once, on the run's own output, before the title; a refused
// argument leaves it untouched.
TEST(run, screen)
{
    result got = runwith(nullptr, "3.14159\n150\n\n");
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].at, 0);
    EXPECT_EQ(got.out.rfind("RATIONAL FRACTION APPROXIMATION\n", 0), 0u);

    got = runwith("abc", "");
    EXPECT_EQ(got.status, exitusage);
    EXPECT_TRUE(inits.empty());
    EXPECT_EQ(got.out, "");
}
