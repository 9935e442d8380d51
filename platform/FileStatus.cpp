/*
 * Fills a CFileStatus from stat of the path, following links, and clears it first so that a
 * failure leaves it empty.
 */
#include "platform/FileStatus.h"

#include <sys/stat.h>

BOOL AfxGetFileStatus(const std::string& path, CFileStatus& status) {
    status = CFileStatus();
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return FALSE;
    status.m_path = path;
    status.m_device = static_cast<std::uint64_t>(st.st_dev);
    status.m_inode = static_cast<std::uint64_t>(st.st_ino);
    status.m_size = static_cast<std::uint64_t>(st.st_size);
    // 2 seconds and 500 nanoseconds give 2000000500.
    status.m_mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return TRUE;
}
