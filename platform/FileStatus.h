// A file's state on disk as a save compares it: which file it is (device and inode), its size and
// its modification time. A file that another window or program replaced or rewrote differs in one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WinTypes.h"

struct CFileStatus {
    // The path the state was taken of; empty when none was.
    std::string m_path;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::uint64_t m_size = 0;
    std::int64_t m_mtimeNs = 0;

    bool IsSameFile(const CFileStatus& other) const {
        return m_device == other.m_device && m_inode == other.m_inode;
    }
    // The same file, unchanged.
    bool IsSameState(const CFileStatus& other) const {
        return IsSameFile(other) && m_size == other.m_size && m_mtimeNs == other.m_mtimeNs;
    }
};

// The state of the file the path names (through links); FALSE, with an empty state, when no file has
// the path.
BOOL AfxGetFileStatus(const std::string& path, CFileStatus& status);
