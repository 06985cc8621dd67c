// fuzz_batch: the --batch loop over any lines, read in pieces of any size, and a read
// that fails part of the way.
//
// Data: a mode byte (bit 0 --exact, bit 1 --json, bits 2 and 3 the way: the dialogue's,
// --max-denominator 1000, --simplest, --denominator 16; bit 4 --convergents, bit 5
// --inches, bit 6 --below, bit 7 the accuracy 0.5 %), the size of each read less one
// (1 to 256 bytes), a fault byte (0: none; else the read, 1 to 31 in its low five bits,
// that fails, with EIO, EISDIR, EBADF or EAGAIN by bits 5 and 6, and with bit 7 an EINTR
// before every other read), then the input, any bytes.
//
// The run reads its input with read(2), which this target links wrapped (-Wl,--wrap=read)
// so that the input comes from the data as the fault byte says. Without a failing read,
// the same input read in one piece must give the same output, messages and status: an
// answer depends on its line alone, never on where a read ends or an EINTR falls.
#include "memio.h"
#include "output.h"
#include "run.h"

#include <gmpxx.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// The input a wrapped read hands out, on the descriptor fd alone.
static struct {
    int fd = -1;
    const std::uint8_t *data = nullptr;
    std::size_t size = 0, piece = 0;
    int calls = 0, failat = 0, fault = 0;
    bool interrupts = false;
} feed;

extern "C" ssize_t __real_read(int fd, void *buf, std::size_t n);

extern "C" ssize_t __wrap_read(int fd, void *buf, std::size_t n)
{
    if (fd != feed.fd)
        return __real_read(fd, buf, n);
    feed.calls++;
    if (feed.interrupts && feed.calls % 2 == 1) {
        errno = EINTR;
        return -1;
    }
    if (feed.calls == feed.failat) {
        errno = feed.fault;
        return -1;
    }
    std::size_t k = std::min({n, feed.piece, feed.size});
    std::memcpy(buf, feed.data, k);
    feed.data += k;
    feed.size -= k;
    return static_cast<ssize_t>(k);
}

struct result {
    int status;
    std::string out, err;
};

static result once(const settings &s, const std::uint8_t *data, std::size_t size)
{
    feed.data = data;
    feed.size = size;
    feed.calls = 0;
    memout out, err;
    openout(out);
    openout(err);
    int status = batch(s, feed.fd, out.f, err.f);
    return {status, closeout(out), closeout(err)};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (feed.fd < 0)
        feed.fd = open("/dev/null", O_RDONLY);  // a real descriptor, never read itself
    auto mode = take<std::uint8_t>(data, size);
    auto piece = take<std::uint8_t>(data, size);
    auto fault = take<std::uint8_t>(data, size);

    settings s;
    s.batch = true;
    s.exact = mode & 1;
    s.json = mode & 2;
    s.req.how = static_cast<ratapprox::way>(mode >> 2 & 3);
    if (!usesaccuracy(s))  // only the bounded ways take a bound
        s.req.bound = s.req.how == ratapprox::way::maxden ? 1000 : 16;
    s.precision = fuzzbits;
    s.req.table = mode & 16;
    s.inches = mode & 32;
    if (mode & 64)
        s.req.only = ratapprox::side::below;
    if (mode & 128)
        s.req.accuracy = mpq_class(1, 2);

    static const int faults[] = {EIO, EISDIR, EBADF, EAGAIN};
    feed.piece = 1 + std::size_t{piece};
    feed.failat = fault & 31;
    feed.fault = faults[fault >> 5 & 3];
    feed.interrupts = fault & 128;
    result r = once(s, data, size);

    // Output to memory cannot fail.
    require(r.status == exitok || r.status == exitfail, "status 0 or 1", r.err);
    require(r.status == exitfail || r.err.empty() || usesaccuracy(s),
            "a run that succeeds writes no message, but for an accuracy unmet", r.err);
    require(terminalsafe(r.err), "the messages are safe on a terminal", r.err);
    require(r.out.empty() || r.out.back() == '\n', "the output ends with its line", r.out);
    if (feed.failat)
        return 0;

    feed.piece = size + 1;
    result whole = once(s, data, size);
    require(whole.status == r.status, "the status does not depend on the reads", r.err);
    require(whole.out == r.out, "the output does not depend on the reads", r.out);
    require(whole.err == r.err, "the messages do not depend on the reads", r.err);
    return 0;
}
