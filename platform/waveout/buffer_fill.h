#pragma once
// A buffer written to the device before all of its bytes are in. Whoever fills it names its
// fill here, by the buffer's address; a session that plays a buffer at that address renders
// only the bytes that have arrived, waits in silence while it has caught up with the filler,
// and ends where the data ends should the filler stop short of the buffer's length. The
// session marks how far it has read, so that the filler may keep a stretch ahead of it
// instead of reading everything at once.

#include <atomic>
#include <cstddef>
#include <limits>

namespace tarvelo::waveout {

class BufferFill {
public:
    // Bytes from the buffer's start that hold their data; it only ever grows.
    std::size_t filled() const { return m_filled.load(std::memory_order_acquire); }
    // Whether the filler has stopped: filled() is then where the data ends.
    bool complete() const { return m_complete.load(std::memory_order_acquire); }
    // How far the reader has read (everything, after readAll()).
    std::size_t read() const { return m_read.load(); }

    // The filler's side: raise once the bytes are written, finish after the last raise.
    void raise(std::size_t filled) { m_filled.store(filled, std::memory_order_release); }
    void finish() { m_complete.store(true, std::memory_order_release); }
    // Waits until the reader has read `bytes`, or readAll() was called.
    void waitForRead(std::size_t bytes);
    // The reader's need from now on is the whole buffer, at once; ends a wait.
    void readAll();

    // The reader's side: it has read the buffer up to `bytes`.
    void markRead(std::size_t bytes);

private:
    static constexpr std::size_t kNobodyWaits = std::numeric_limits<std::size_t>::max();
    std::atomic<std::size_t> m_filled{0};
    std::atomic<bool> m_complete{false};
    std::atomic<std::size_t> m_read{0};
    std::atomic<std::size_t> m_awaited{kNobodyWaits};  // what a waiting filler waits for
};

// Names the fill of the buffer at `data`; null forgets it. A fill must be forgotten before its
// buffer is released, and must outlive every session that plays the buffer.
void setBufferFill(const char* data, BufferFill* fill);
// The fill named for the buffer at `data`, or null: a buffer whose bytes are all in.
BufferFill* bufferFillOf(const char* data);

}  // namespace tarvelo::waveout
