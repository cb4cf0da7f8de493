#include "platform/waveout/buffer_fill.h"

#include <mutex>
#include <unordered_map>

namespace tarvelo::waveout {

namespace {

std::mutex g_mutex;
// A handful at most: the buffers being filled, and those whose sessions were given up.
std::unordered_map<const char*, BufferFill*> g_fills;

}  // namespace

// The reader stores before it looks for a waiter, the filler announces itself before it looks
// at what was read (both in one order for all threads): either the filler sees the new mark,
// or the reader sees the filler waiting and wakes it.
void BufferFill::waitForRead(std::size_t bytes)
{
    m_awaited.store(bytes);
    for (std::size_t seen = m_read.load(); seen < bytes; seen = m_read.load())
        m_read.wait(seen);
    m_awaited.store(kNobodyWaits);
}

void BufferFill::readAll()
{
    m_read.store(kNobodyWaits);
    m_read.notify_all();
}

void BufferFill::markRead(std::size_t bytes)
{
    std::size_t seen = m_read.load();
    while (seen < bytes && !m_read.compare_exchange_weak(seen, bytes)) {
    }
    if (bytes >= m_awaited.load())
        m_read.notify_all();
}

void setBufferFill(const char* data, BufferFill* fill)
{
    std::lock_guard lock(g_mutex);
    if (fill)
        g_fills[data] = fill;
    else
        g_fills.erase(data);
}

BufferFill* bufferFillOf(const char* data)
{
    std::lock_guard lock(g_mutex);
    const auto it = g_fills.find(data);
    return it == g_fills.end() ? nullptr : it->second;
}

}  // namespace tarvelo::waveout
