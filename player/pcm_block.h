#pragma once
// The heap block that holds a file's PCM data from the loader until the session is closed.
// Allocation and release live together so that the two always match. A block is filled from
// its file while it plays: its first bytes before the loader returns, the rest by a thread of
// the block's own, from the device's first read on and a stretch ahead of it. The block names
// its fill to the waveform layer, so the device plays only what is in and tells the filling
// how far it has read. Releasing a block stops that thread; the block goes once it has.
// The operations below are called from one thread (the document's). Beside it run only the
// block's filling and, for a block released while it fills or after it was filled beyond its
// first bytes, a thread of the release's own that waits for the filling to stop and then
// gives the memory back, so that the caller waits for neither.

#include "platform/system/file_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// A zero-filled block of n bytes (at least one byte is taken, so an empty block is still a
// block), or null when it cannot be had.
char* allocatePcmBlock(std::size_t n);
// Reads what `file` holds of [offset, offset + n) into the block (n no more than its size):
// the first half megabyte before it returns, the rest in the background as it is played.
// Where the file ends early (it shrank under the read) or a read fails, the data ends: the
// bytes after it stay zero and are not played. Returns the errno of a failed read of the
// first bytes (the block then holds nothing worth playing), else 0.
int fillPcmBlock(char* block, std::unique_ptr<tarvelo::sys::FileReader> file, std::uint64_t offset, std::size_t n);
// The errno of the read that ended the block's data short, once its filling has stopped; 0
// while it fills and where the data ended with the file (or the block).
int pcmBlockReadError(char* block);
// Has the rest read at once and waits for it, for a reader of the whole block; the bytes the
// block holds of the file.
std::size_t waitForPcmBlock(char* block);
void freePcmBlock(char* block);

// For tests: called on the filling thread before each piece it reads, with the bytes in so
// far. A test may hold the filling there, as a slow disk would, or change the file meanwhile.
// The product sets none.
using PcmFillObserver = std::function<void(std::size_t filled)>;
void setPcmFillObserver(PcmFillObserver observer);
