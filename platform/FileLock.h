// The lock that instances of the program take around reading a file that each of them changes, and
// writing it back with their own changes (the settings, a parts list), so that none writes over what
// another wrote in between. An advisory lock (flock) held until the object goes or the process ends;
// taking it waits a bounded time, as the holder keeps it only while it reads and writes.
#pragma once

#include <string>

#include "platform/WinTypes.h"

// How long a write waits for another instance's read and write of the same file.
inline constexpr int kFileLockWaitMs = 3000;

class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock() { Unlock(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // The lock of the file at lockPath, a file of its own beside the one it guards (made, empty, when
    // missing, and made again when it was removed while we waited): for a file that is replaced by
    // each write.
    BOOL LockBeside(const std::string& lockPath, int timeoutMs);
    // The lock of the file at path itself, taken again when a write replaced the file meanwhile; TRUE
    // without a lock when there is no such file (nobody wrote it yet).
    BOOL LockFile(const std::string& path, int timeoutMs);
    void Unlock();

    // The errno value of a failed lock: EWOULDBLOCK when another instance held it all the time.
    int GetError() const { return m_error; }

private:
    BOOL Lock(const std::string& path, int flags, int timeoutMs);
    BOOL Take(int timeoutMs);

    int m_fd = -1;
    int m_error = 0;
};
