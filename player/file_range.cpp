#include "player/file_range.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A single read is capped below 2 GiB by the kernel; pieces keep each call modest.
constexpr std::size_t kPiece = std::size_t(64) << 20;
// Filling a fresh block is bound by faulting in its pages, not by the copy, and page faults
// of different threads are served side by side: a large read is split over a few threads.
// Parts stay on huge-page boundaries so that no page is faulted by two of them.
constexpr std::size_t kMinPart = std::size_t(64) << 20;
constexpr std::size_t kPartAlign = std::size_t(2) << 20;
constexpr unsigned kMaxParts = 4;

void readSerially(const tarvelo::sys::FileReader& file, std::uint64_t offset, char* dst, std::size_t n)
{
    while (n > 0) {
        const std::size_t got = file.readAt(offset, dst, std::min(n, kPiece));
        if (got == 0)
            return;
        offset += got;
        dst += got;
        n -= got;
    }
}

// Where part k of `parts` begins: near k/parts of the way, on a huge-page boundary of memory.
std::size_t partBoundary(const char* dst, std::size_t n, unsigned k, unsigned parts)
{
    if (k == parts)
        return n;
    const auto address = reinterpret_cast<std::uintptr_t>(dst) + n / parts * k;
    const std::uintptr_t aligned = (address + kPartAlign - 1) & ~std::uintptr_t(kPartAlign - 1);
    return std::min<std::size_t>(aligned - reinterpret_cast<std::uintptr_t>(dst), n);
}
}  // namespace

void readFileRange(const tarvelo::sys::FileReader& file, std::uint64_t offset, char* dst, std::size_t n)
{
    const unsigned parts = unsigned(std::clamp<std::size_t>(n / kMinPart, 1, kMaxParts));
    std::vector<std::thread> helpers;
    // The calling thread reads the first part itself; a part no thread can be had for is
    // read here too.
    for (unsigned k = 1; k < parts; ++k) {
        const std::size_t begin = partBoundary(dst, n, k, parts);
        const std::size_t length = partBoundary(dst, n, k + 1, parts) - begin;
        try {
            helpers.emplace_back(readSerially, std::cref(file), offset + begin, dst + begin, length);
        } catch (const std::system_error&) {
            readSerially(file, offset + begin, dst + begin, length);
        }
    }
    readSerially(file, offset, dst, partBoundary(dst, n, 1, parts));
    for (std::thread& helper : helpers)
        helper.join();
}
