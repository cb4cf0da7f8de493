#include "player/pcm_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// Filling a fresh block faults in one page at a time; for a large file that costs more than
// the copy itself. Huge pages make the faults 512 times fewer. Only the aligned interior of
// the block can be backed by them; the hint is harmless where the kernel declines it.
void adviseHugePages(char* block, std::size_t n)
{
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + n) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

char* allocatePcmBlock(std::size_t n)
{
    auto* block = static_cast<char*>(std::calloc(n ? n : 1, 1));
    if (block && n >= 2 * kHugePage)
        adviseHugePages(block, n);
    return block;
}

void freePcmBlock(char* block)
{
    std::free(block);
}
