#include "platform/FileInPlace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/FileAttributes.h"
#include "platform/FileStatus.h"
#include "platform/ProgramState.h"
#include "platform/SafeFile.h"
#include "platform/SaveTemporaries.h"

namespace {

// The backups of unfinished writes that the user was told of, as they were told.
CProgramSlot<std::vector<CFileStatus>>& ToldBackupsSlot() {
    static auto& slot = *new CProgramSlot<std::vector<CFileStatus>>;
    return slot;
}

// The told backup at path, while it is unchanged; nullptr otherwise. Every write asks: the file is
// looked at only when a backup of that name was told.
const CFileStatus* ToldBackup(const std::string& path) {
    const std::vector<CFileStatus>& told = ToldBackupsSlot().Get();
    const auto it =
        std::find_if(told.begin(), told.end(), [&](const CFileStatus& s) { return s.m_path == path; });
    CFileStatus now;
    return it != told.end() && AfxGetFileStatus(path, now) && it->IsSameState(now) ? &*it : nullptr;
}

// Gives staged the name backup, which no other file may have, unless it is the backup the user was
// told of: no file of the user's is ever replaced.
int PlaceBackup(const std::string& staged, const std::string& backup) {
    if (ToldBackup(backup)) return ::rename(staged.c_str(), backup.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without that flag: a second name, which fails where the name is taken.
    if (::link(staged.c_str(), backup.c_str()) == 0) {
        ::unlink(staged.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // Nor links (some shares): looked at, then renamed.
    struct stat st {};
    if (::lstat(backup.c_str(), &st) == 0) return EEXIST;
    return ::rename(staged.c_str(), backup.c_str()) == 0 ? 0 : errno;
}

// The old content of target (open at fd) as its backup, whole and on the disk; readable by whom
// the file is, else private: nobody may read it who could not read the file. 0 or the errno, with
// blame set to what failed.
int KeepOldContent(int fd, const std::string& target, const std::string& backup, off_t& size,
                   std::string& blame) {
    std::string staged;
    int err = StageCopy(fd, target, backup, false, staged, size);
    if (err == 0) {
        if ((err = PlaceBackup(staged, backup)) == 0) {
            SyncFolder(FolderOfPath(backup));
            return 0;
        }
        ::unlink(staged.c_str());
    }
    blame = staged.empty() ? FolderOfPath(backup) : backup;
    return err;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes, off_t at, int& err) {
    while (!bytes.empty()) {
        const ssize_t n =
            at < 0 ? ::write(fd, bytes.data(), bytes.size()) : ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (at >= 0) at += n;
    }
    return true;
}

bool CopyFileContent(int in, int out, off_t& size, int& err, bool hooked) {
    std::vector<char> chunk(1 << 16);
    size = 0;
    for (;;) {
        const ssize_t r = ::pread(in, chunk.data(), chunk.size(), size);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            err = errno;
            return false;
        }
        if (r == 0) return true;
        if (!WriteAll(out, std::string_view(chunk.data(), static_cast<std::size_t>(r)), size, err))
            return false;
        size += r;
        if (hooked && (err = CSafeFile::RunHook(CSafeFile::kStepOverwrite)) != 0) return false;
    }
}

int StageCopy(int in, const std::string& path, const std::string& beside, bool mustShare, std::string& staged,
              off_t& size) {
    staged.clear();
    const int out = MakeSaveTemporary(beside, staged);
    if (out < 0) return errno;
    // Taken before the copy reads the file, which may change its access time.
    struct stat st {};
    int err = 0;
    bool ok = ::fstat(in, &st) == 0 || (err = errno, false);
    ok = ok && (ShareLikeOriginal(path, st, out) || !mustShare || (err = errno, false));
    ok = ok && CopyFileContent(in, out, size, err);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && (::futimens(out, times) == 0 || (err = errno, false));
    ok = ok && (::fsync(out) == 0 || (err = errno, false));
    if (::close(out) != 0 && ok) ok = false, err = errno;
    if (ok) return 0;
    ::unlink(staged.c_str());
    return err ? err : EIO;
}

void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

bool OverwriteInPlace(const std::string& target, const std::string& from, CFileFailure& failure) {
    const std::string backup = InPlaceBackupPathOf(target);
    const int out = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (out < 0) {
        failure = {errno, target};
        return false;
    }
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    int err = in < 0 ? errno : 0;
    std::string blame = target;
    off_t oldSize = 0, newSize = 0;
    const bool kept = in >= 0 && (err = KeepOldContent(out, target, backup, oldSize, blame)) == 0;
    const bool ok = kept && CopyFileContent(in, out, newSize, err, true) &&
                    (::ftruncate(out, newSize) == 0 || (err = errno, false)) &&
                    (::fsync(out) == 0 || (err = errno, false));
    bool restored = !kept;
    if (kept && !ok) {
        // What was overwritten comes back from the backup; the backup stays where it cannot.
        int ignored = 0;
        off_t size = 0;
        const int old = ::open(backup.c_str(), O_RDONLY | O_CLOEXEC);
        restored = old >= 0 && CopyFileContent(old, out, size, ignored) && size == oldSize &&
                   ::ftruncate(out, oldSize) == 0 && ::fsync(out) == 0;
        if (old >= 0) ::close(old);
        if (!restored) blame = backup;
    }
    if (in >= 0) ::close(in);
    ::close(out);
    if (kept && (ok || restored)) {
        ::unlink(backup.c_str());
        SyncFolder(FolderOfPath(backup));
    }
    if (ok) return true;
    failure = {err ? err : EIO, blame, blame != target && blame != backup};
    return false;
}

void ForgetUnfinishedSave(const std::string& target) {
    auto& told = ToldBackupsSlot().Get();
    const std::string backup = InPlaceBackupPathOf(target);
    if (ToldBackup(backup)) ::unlink(backup.c_str());
    std::erase_if(told, [&backup](const CFileStatus& s) { return s.m_path == backup; });
}

void AfxAcknowledgeUnfinishedSave(const CFileStatus& backup) {
    auto& told = ToldBackupsSlot().Get();
    std::erase_if(told, [&backup](const CFileStatus& s) { return s.m_path == backup.m_path; });
    told.push_back(backup);
}
