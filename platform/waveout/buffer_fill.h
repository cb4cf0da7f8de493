#pragma once
// A buffer written to the device before all of its bytes are in. Whoever fills it names its
// fill here, by the buffer's address; a session that plays a buffer at that address renders
// only the bytes that have arrived, waits in silence while it has caught up with the filler,
// and ends where the data ends should the filler stop short of the buffer's length.

#include <atomic>
#include <cstddef>

namespace tarvelo::waveout {

class BufferFill {
public:
    // Bytes from the buffer's start that hold their data; it only ever grows.
    std::size_t filled() const { return m_filled.load(std::memory_order_acquire); }
    // Whether the filler has stopped: filled() is then where the data ends.
    bool complete() const { return m_complete.load(std::memory_order_acquire); }

    // The filler's side: raise once the bytes are written, finish after the last raise.
    void raise(std::size_t filled) { m_filled.store(filled, std::memory_order_release); }
    void finish() { m_complete.store(true, std::memory_order_release); }

private:
    std::atomic<std::size_t> m_filled{0};
    std::atomic<bool> m_complete{false};
};

// Names the fill of the buffer at `data`; null forgets it. A fill must be forgotten before its
// buffer is released, and must outlive every session that plays the buffer.
void setBufferFill(const char* data, const BufferFill* fill);
// The fill named for the buffer at `data`, or null: a buffer whose bytes are all in.
const BufferFill* bufferFillOf(const char* data);

}  // namespace tarvelo::waveout
