#include "platform/system/file_reader.h"

#include "platform/system/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace tarvelo::sys {

namespace {

std::mutex g_readCallMutex;
ReadCall g_readCall;

ssize_t readFile(int fd, void* dst, std::size_t n, std::uint64_t offset)
{
    ReadCall call;
    {
        std::lock_guard lock(g_readCallMutex);
        call = g_readCall;
    }
    return call ? call(fd, dst, n, offset) : ::pread(fd, dst, n, off_t(offset));
}

}  // namespace

void setReadCall(ReadCall call)
{
    std::lock_guard lock(g_readCallMutex);
    g_readCall = std::move(call);
}

FileReader::~FileReader()
{
    close();
}

bool FileReader::open(const QString& systemPath)
{
    close();
    const std::optional<QString> native = toNativePath(systemPath);
    if (!native)
        return false;
    // Non-blocking for the open only: a FIFO would otherwise wait here for a writer. It is
    // refused right after, and a regular file reads the same either way.
    const int fd = ::open(encodeNativePath(*native).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_size = std::uint64_t(st.st_size);
    return true;
}

void FileReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_readError.store(0);
}

std::size_t FileReader::readAt(std::uint64_t offset, void* dst, std::size_t n) const
{
    if (m_fd < 0)
        return 0;
    auto* out = static_cast<char*>(dst);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = readFile(m_fd, out + done, n - done, offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            int none = 0;
            m_readError.compare_exchange_strong(none, errno);
        }
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

}  // namespace tarvelo::sys
