/*
 * Implements byte files on POSIX descriptors (CFile) and on a byte vector (CMemFile), plus
 * whole-file reading into memory. CFile holds one descriptor in m_fd, -1 when closed, and its path
 * in m_path, which every error names. Read and Write loop until the request is met, retry
 * interrupted calls and throw CFileException on failure. CMemFile keeps the same interface over
 * its own buffer and position, so a parser can read from either. ReadWholeFile checks the path
 * with stat, opens it through CFile and fills one vector.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

// Open fills error before it returns FALSE, so the thrown exception carries the cause, the errno
// and the path.
CFile::CFile(const std::string& path, UINT flags) {
    CFileException error;
    if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() {
    if (m_fd >= 0) ::close(m_fd);
}

BOOL CFile::Open(const std::string& path, UINT flags, CFileException* error) {
    // An open descriptor is closed first, so reopening does not leak it; that close may throw.
    Close();
    int oflags = O_CLOEXEC;
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        // Without modeNoTruncate, creating also empties an existing file: modeCreate|modeWrite
        // gives O_WRONLY|O_CREAT|O_TRUNC.
        if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
    }
    m_fd = ::open(path.c_str(), oflags, 0666);
    // Kept even when open fails, so later errors still name the file.
    m_path = path;
    if (m_fd < 0) {
        if (error) *error = CFileException(CFileException::CauseFromErrno(errno), errno, path);
        return FALSE;
    }
    struct stat st {};
    // A folder can be opened read-only, so fstat catches it; it is reported as accessDenied with
    // EISDIR.
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        if (error) *error = CFileException(CFileException::accessDenied, EISDIR, path);
        return FALSE;
    }
    return TRUE;
}

void CFile::Close() {
    if (m_fd < 0) return;
    const int rc = ::close(m_fd);
    // Cleared before any throw, so the destructor never closes the same descriptor twice.
    m_fd = -1;
    if (rc != 0) AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_path);
}

UINT CFile::Read(void* buffer, UINT count) {
    auto* p = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, p + done, count - done);
        // End of file; a count below the one asked means the end was reached.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_path);
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    const auto* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        // write may take fewer bytes than given, so the rest is written on.
        const ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_path);
        }
        done += static_cast<UINT>(n);
    }
}

std::uint64_t CFile::Seek(std::int64_t offset, int from) {
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(m_fd, offset, whence);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_path);
    return static_cast<std::uint64_t>(pos);
}

std::uint64_t CFile::GetPosition() const {
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    // Errors give 0 rather than throw, so a closed CFile reports position 0; GetLength does the
    // same.
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

std::uint64_t CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

void CFile::Flush() {
    // EINVAL comes from descriptors that cannot be synced, such as pipes, and is not a failure.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        AfxThrowFileException(CFileException::CauseFromErrno(errno), errno, m_path);
}

CMemFile::CMemFile(const void* data, std::size_t size)
    : m_buffer(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size) {}

UINT CMemFile::Read(void* buffer, UINT count) {
    // A position past the end, which Seek allows, reads 0 bytes instead of underflowing.
    const std::size_t left = m_position < m_buffer.size() ? m_buffer.size() - m_position : 0;
    const auto n = static_cast<UINT>(std::min<std::size_t>(count, left));
    if (n) std::memcpy(buffer, m_buffer.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, UINT count) {
    // Writing past the end grows the buffer and zero-fills any gap: at position 10 in a 4-byte
    // buffer, writing 2 bytes gives 12 bytes.
    if (m_position + count > m_buffer.size()) m_buffer.resize(m_position + count);
    if (count) std::memcpy(m_buffer.data() + m_position, buffer, count);
    m_position += count;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, int from) {
    const std::int64_t base = from == begin     ? 0
                              : from == current ? static_cast<std::int64_t>(m_position)
                                                : static_cast<std::int64_t>(m_buffer.size());
    const std::int64_t pos = base + offset;
    // Only negative positions are refused; a position beyond the end is kept.
    if (pos < 0) AfxThrowFileException(CFileException::badSeek);
    m_position = static_cast<std::size_t>(pos);
    return m_position;
}

std::vector<BYTE> CMemFile::Detach() {
    std::vector<BYTE> out;
    out.swap(m_buffer);
    m_position = 0;
    return out;
}

std::vector<BYTE> ReadWholeFile(const std::string& path, std::uint64_t limit) {
    // Asked before opening: opening a pipe waits for a writer.
    struct stat st {};
    // When stat fails, the open below reports the error.
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) AfxThrowFileException(CFileException::invalidFile, 0, path);
        if (static_cast<std::uint64_t>(st.st_size) > limit)
            AfxThrowFileException(CFileException::genericException, EFBIG, path);
    }
    CFile file(path, CFile::modeRead);
    // One allocation of the file's size: growing the buffer copies a large file over and over.
    // A file that is longer than it said (or says nothing, like those of the kernel) is read on in
    // steps, up to the limit.
    std::vector<BYTE> data(static_cast<std::size_t>(std::min(file.GetLength(), limit)));
    std::size_t used = 0;
    while (used < data.size()) {
        // At most 1 GiB per call, so the count fits in a UINT.
        const std::size_t want = std::min<std::size_t>(data.size() - used, 1u << 30);
        const UINT n = file.Read(data.data() + used, static_cast<UINT>(want));
        if (n == 0) break;
        used += n;
    }
    // Drops the unused tail when the file was shorter than GetLength said.
    data.resize(used);
    BYTE chunk[65536];
    for (;;) {
        const UINT n = file.Read(chunk, sizeof chunk);
        if (n == 0) break;
        // A file reported as 0 bytes reads on in 64 KiB steps until its end, or throws EFBIG once
        // the total would pass limit.
        if (data.size() + n > limit) AfxThrowFileException(CFileException::genericException, EFBIG, path);
        data.insert(data.end(), chunk, chunk + n);
    }
    return data;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // Only regular files count; folders and devices give false.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
