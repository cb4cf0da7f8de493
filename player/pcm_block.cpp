#include "player/pcm_block.h"

#include "platform/waveout/buffer_fill.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// Read before the loader returns: the device's first requests (three seconds of CD sound, a
// twelfth of a second of eight channels of 32 bits at 192 kHz), in well under a millisecond.
constexpr std::size_t kFirstBytes = std::size_t(512) << 10;
// From the device's first read on, the filling keeps this far ahead of it (three minutes of
// CD sound, five seconds of the largest frames), reading a huge page at a time: so at any
// moment it has little to do, and nothing of it competes with a session that is being opened
// or closed (faulting in fresh memory stalls every thread of the process that unmaps).
constexpr std::size_t kAhead = std::size_t(32) << 20;
constexpr std::size_t kPiece = std::size_t(2) << 20;

// What a block keeps in front of its bytes.
struct Filling {
    tarvelo::waveout::BufferFill fill;
    std::atomic<bool> stop{false};
    std::atomic<int> readError{0};  // set before the fill finishes
    std::thread thread;
};
constexpr std::size_t kFront = (sizeof(Filling) + 63) / 64 * 64;

Filling& fillingOf(char* block)
{
    return *std::launder(reinterpret_cast<Filling*>(block - kFront));
}

std::mutex g_observerMutex;
PcmFillObserver g_observer;

// Filling a fresh block faults in one page at a time; for a large file that costs more than
// the copy itself. Huge pages make the faults 512 times fewer, and the release of the block
// as cheap. Only the aligned interior of the block can be backed by them; the hint is
// harmless where the kernel declines it.
void adviseHugePages(char* block, std::size_t n)
{
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + n) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Reads on from `done` bytes to n, a piece at a time as the reader needs it, raising the fill
// after each, until the block is full, the file ends or the block is released.
void fillRest(Filling& filling, char* block, const tarvelo::sys::FileReader& file, std::uint64_t offset,
              std::size_t done, std::size_t n)
{
    PcmFillObserver observer;
    {
        std::lock_guard lock(g_observerMutex);
        observer = g_observer;
    }
    while (done < n) {
        filling.fill.waitForRead(done > kAhead ? done - kAhead + 1 : 1);
        if (filling.stop.load())
            break;
        if (observer)
            observer(done);
        const std::size_t piece = std::min(kPiece, n - done);
        const std::size_t got = file.readAt(offset + done, block + done, piece);
        done += got;
        filling.fill.raise(done);
        if (got < piece) {
            filling.readError.store(file.readError());
            break;
        }
    }
    filling.fill.finish();
}

}  // namespace

char* allocatePcmBlock(std::size_t n)
{
    void* base = std::calloc(kFront + (n ? n : 1), 1);
    if (!base)
        return nullptr;
    new (base) Filling;
    char* block = static_cast<char*>(base) + kFront;
    // The first bytes, read before the load returns, are faulted in small pages: a huge page
    // would have its whole 2 MiB cleared first.
    if (n >= kFirstBytes + 2 * kHugePage)
        adviseHugePages(block + kFirstBytes, n - kFirstBytes);
    return block;
}

int fillPcmBlock(char* block, std::unique_ptr<tarvelo::sys::FileReader> file, std::uint64_t offset, std::size_t n)
{
    Filling& filling = fillingOf(block);
    const std::size_t first = std::min(n, kFirstBytes);
    const std::size_t got = file->readAt(offset, block, first);
    filling.fill.raise(got);
    tarvelo::waveout::setBufferFill(block, &filling.fill);
    if (got < first || first == n) {
        filling.readError.store(file->readError());
        filling.fill.finish();
        return file->readError();
    }
    // Shared, so that the reader is still there should no thread be had.
    const std::shared_ptr<const tarvelo::sys::FileReader> reader(std::move(file));
    const auto rest = [&filling, block, reader, offset, first, n] {
        fillRest(filling, block, *reader, offset, first, n);
    };
    try {
        filling.thread = std::thread(rest);
    } catch (const std::system_error&) {
        rest();  // the load reads it all itself
    }
    return 0;
}

int pcmBlockReadError(char* block)
{
    if (!block)
        return 0;
    const Filling& filling = fillingOf(block);
    return filling.fill.complete() ? filling.readError.load() : 0;
}

std::size_t waitForPcmBlock(char* block)
{
    Filling& filling = fillingOf(block);
    filling.fill.readAll();
    if (filling.thread.joinable())
        filling.thread.join();
    return filling.fill.filled();
}

void freePcmBlock(char* block)
{
    if (!block)
        return;
    Filling& filling = fillingOf(block);
    filling.stop.store(true);
    filling.fill.readAll();  // a filling that waits for the reader looks up and stops
    // Forgotten now, while the address is still taken: no new block can have it yet.
    tarvelo::waveout::setBufferFill(block, nullptr);
    const bool inBackground = filling.thread.joinable() || filling.fill.filled() > kFirstBytes;
    auto release = [block, filler = std::move(filling.thread)]() mutable {
        if (filler.joinable())
            filler.join();
        fillingOf(block).~Filling();
        std::free(block - kFront);
    };
    // A block that is being read, or was read beyond its first bytes, is let go on a thread of
    // its own: the wait for the piece being read and the unmapping of what the block holds
    // (tens of milliseconds for a gigabyte in small pages) are no one's to wait for. Any other
    // (a small file's, or one that was only allocated) goes at once.
    if (inBackground) {
        try {
            std::thread(std::move(release)).detach();
            return;
        } catch (const std::system_error&) {
        }
    }
    release();
}

void setPcmFillObserver(PcmFillObserver observer)
{
    std::lock_guard lock(g_observerMutex);
    g_observer = std::move(observer);
}
