// The render sweep of tests/rendersweep.h over millions of values, on up to six threads
// (the machine is shared): the counts, and exit status 1 with the differences found when
// the fast path differs from the printf path by one byte.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "rendersweep.h"

int main(int argc, char **argv)
{
    // doubles and as many floats, over all threads
    std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::vector<sweep::result> results(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // each thread its own stretch of values: its own seed
            results[t] = sweep::run(0x5eed0000 + t, count / threads + (t < count % threads));
        });
    for (std::thread &w : workers)
        w.join();

    sweep::result all;
    for (const sweep::result &r : results) {
        all.values += r.values;
        all.comparisons += r.comparisons;
        all.differences += r.differences;
        all.faults.insert(all.faults.end(), r.faults.begin(), r.faults.end());
    }
    std::printf("render sweep: %llu values (doubles and floats), %llu comparisons with "
                "snprintf and strtod, %llu differences\n",
                static_cast<unsigned long long>(all.values),
                static_cast<unsigned long long>(all.comparisons),
                static_cast<unsigned long long>(all.differences));
    for (const std::string &f : all.faults)
        std::printf("  %s\n", f.c_str());
    return all.differences == 0 ? 0 : 1;
}
