#pragma once
// Reading a file by its system path, at any offset, straight into the caller's buffer.

#include <QString>

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tarvelo::sys {

class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // False when the file cannot be opened for reading: missing, on an unmapped drive,
    // access denied, or not a regular file.
    bool open(const QString& systemPath);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // The file's whole size in bytes (0 when not open).
    std::uint64_t size() const { return m_size; }

    // Reads up to n bytes from offset into dst; returns how many were read (fewer at the end
    // of the file or on a read error).
    std::size_t readAt(std::uint64_t offset, void* dst, std::size_t n) const;
    // The errno of the first read that failed since the open, or 0: a short read is the end of
    // the file only while this is 0.
    int readError() const { return m_readError.load(); }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    mutable std::atomic<int> m_readError{0};
};

// For tests: stands in for pread(2) in every reader, with pread's contract (bytes read, or -1
// with errno set), so that a test can have reads fail or stall as a failing or slow disk
// would; no unprivileged process here can make a real disk do either. Null, the product's,
// reads the file.
using ReadCall = std::function<ssize_t(int fd, void* dst, std::size_t n, std::uint64_t offset)>;
void setReadCall(ReadCall call);

}  // namespace tarvelo::sys
