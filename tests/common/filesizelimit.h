#ifndef VELORIX_TESTS_FILESIZELIMIT_H
#define VELORIX_TESTS_FILESIZELIMIT_H

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// While alive, files of this process cannot grow past a few kilobytes, and
// writing past that fails instead of stopping the process: a full disk.
class ScopedFileSizeLimit
{
public:
    ScopedFileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace testsupport

#endif
