#pragma once
// What the code under test writes on the process's real stderr (file descriptor 2) while one
// of these lives: the descriptor points at a temporary file until text() or the end.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

class CapturedStderr {
public:
    CapturedStderr()
    {
        const char* dir = std::getenv("TMPDIR");
        std::string name = std::string(dir && *dir ? dir : "/tmp") + "/tarvelo-stderr.XXXXXX";
        m_file = mkstemp(name.data());
        if (m_file >= 0)
            unlink(name.c_str());
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        if (m_file >= 0 && m_saved >= 0)
            dup2(m_file, STDERR_FILENO);
    }
    ~CapturedStderr()
    {
        text();
        if (m_file >= 0)
            close(m_file);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Everything written since the start; stderr is the real one again from here on.
    std::string text()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
            std::string captured;
            char buffer[4096];
            ssize_t n = 0;
            for (off_t at = 0; (n = pread(m_file, buffer, sizeof buffer, at)) > 0; at += n)
                captured.append(buffer, std::size_t(n));
            m_text = captured;
        }
        return m_text;
    }

private:
    int m_file = -1;
    int m_saved = -1;
    std::string m_text;
};
