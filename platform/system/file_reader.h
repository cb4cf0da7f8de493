#pragma once
// Reading a file by its system path, at any offset, straight into the caller's buffer.

#include <QString>

#include <cstddef>
#include <cstdint>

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

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

}  // namespace tarvelo::sys
