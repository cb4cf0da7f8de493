#include "platform/waveout/buffer_fill.h"

#include <mutex>
#include <unordered_map>

namespace tarvelo::waveout {

namespace {

std::mutex g_mutex;
// A handful at most: the buffers being filled, and those whose sessions were given up.
std::unordered_map<const char*, const BufferFill*> g_fills;

}  // namespace

void setBufferFill(const char* data, const BufferFill* fill) {
    std::lock_guard lock(g_mutex);
    if (fill)
        g_fills[data] = fill;
    else
        g_fills.erase(data);
}

const BufferFill* bufferFillOf(const char* data) {
    std::lock_guard lock(g_mutex);
    const auto it = g_fills.find(data);
    return it == g_fills.end() ? nullptr : it->second;
}

}  // namespace tarvelo::waveout
