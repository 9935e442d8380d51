#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// A lock file that is a pipe or a device would never answer as a file does.
int OpenRegular(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

void CFileLock::Unlock() {
    if (m_fd >= 0) ::close(m_fd);  // closing the only descriptor releases the lock
    m_fd = -1;
}

BOOL CFileLock::Take(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return TRUE;
        m_error = errno;
        if ((m_error != EWOULDBLOCK && m_error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            Unlock();
            return FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

BOOL CFileLock::LockBeside(const std::string& lockPath, int timeoutMs) {
    return Lock(lockPath, O_RDWR | O_CREAT | O_NOFOLLOW, timeoutMs);
}

BOOL CFileLock::LockFile(const std::string& path, int timeoutMs) {
    return Lock(path, O_RDONLY, timeoutMs);
}

BOOL CFileLock::Lock(const std::string& path, int flags, int timeoutMs) {
    Unlock();
    m_error = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        m_fd = OpenRegular(path, flags);
        if (m_fd < 0) {
            m_error = errno;
            return m_error == ENOENT && !(flags & O_CREAT) ? TRUE : FALSE;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!Take(static_cast<int>(std::max<long long>(0, left.count())))) return FALSE;
        // The file was replaced or removed while we waited (a writer's rename, the settings
        // removed): its name leads elsewhere now, where another instance may lock it.
        struct stat held {};
        struct stat named {};
        if (::fstat(m_fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return TRUE;
        Unlock();
        if (std::chrono::steady_clock::now() >= deadline) {
            m_error = EWOULDBLOCK;
            return FALSE;
        }
    }
}
