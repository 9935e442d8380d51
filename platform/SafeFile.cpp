#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/FileAttributes.h"
#include "platform/FileInPlace.h"
#include "platform/FileStatus.h"
#include "platform/ProgramState.h"
#include "platform/SaveTemporaries.h"

namespace {

CProgramSlot<CSafeFile::StepHook>& StepHookSlot() {
    static auto& slot = *new CProgramSlot<CSafeFile::StepHook>;
    return slot;
}

constexpr int kMaxLinks = 40;  // as the system follows them

mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The file a path names, its symbolic links followed; the path itself when nothing is there yet.
int ResolveLinks(const std::string& path, std::string& file) {
    file = path;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::vector<char> text(static_cast<std::size_t>(st.st_size) + 2);
        const ssize_t n = ::readlink(file.c_str(), text.data(), text.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= text.size()) continue;  // changed meanwhile: read it again
        const std::string to(text.data(), static_cast<std::size_t>(n));
        file = to.starts_with('/') ? to : FolderOfPath(file) + "/" + to;
    }
    return ELOOP;
}

// Gives the file at fd the owner and group of st where the saver may; false when it may not.
bool TakeIdentity(int fd, const struct stat& st) {
    const uid_t uid = st.st_uid == ::geteuid() ? static_cast<uid_t>(-1) : st.st_uid;
    const gid_t gid = st.st_gid == ::getegid() ? static_cast<gid_t>(-1) : st.st_gid;
    if (uid == static_cast<uid_t>(-1) && gid == static_cast<gid_t>(-1)) return true;
    return ::fchown(fd, uid, gid) == 0;
}

bool IsFolderError(int error) {
    return error == EACCES || error == EPERM;
}

// errno of writing the existing file, 0 when the user may; without a write permission for anybody
// it is read-only for the super-user as well.
int ReadOnlyError(const std::string& path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return EACCES;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

}  // namespace

CSafeFile::StepHook CSafeFile::SetStepHook(StepHook hook) {
    return StepHookSlot().Exchange(hook);
}

int CSafeFile::RunHook(Step step) {
    const StepHook hook = StepHookSlot().Get();
    return hook ? hook(step) : 0;
}

CSafeFile::~CSafeFile() {
    Discard();
}

void CSafeFile::Fail(int error, const std::string& path, bool folder) {
    if (m_failure.error == 0) m_failure = {error ? error : EIO, path, folder};
}

std::string CSafeFile::GetDescriptorPath() const {
    return "/proc/self/fd/" + std::to_string(m_fd);
}

void CSafeFile::Discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
}

BOOL CSafeFile::Open(const std::string& path, unsigned flags) {
    Discard();
    m_flags = flags;
    m_target.clear();
    m_exists = m_inPlace = m_hadBackup = false;
    m_backup.clear();
    m_oldBackup.clear();
    m_failure = {};
    if (const int err = ResolveLinks(path, m_target)) {
        Fail(err, path, err == EACCES || err == ENOTDIR);
        return FALSE;
    }
    const std::string folder = FolderOfPath(m_target);
    struct stat st {};
    m_exists = ::stat(m_target.c_str(), &st) == 0;
    if (m_exists && !S_ISREG(st.st_mode)) {
        Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, m_target);
        return FALSE;
    }
    // The temporary file's name is cut to fit; the name it is renamed to is not.
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t nameLength = m_target.size() - (m_target.find_last_of('/') + 1);  // npos + 1 is 0
    if (nameLength > static_cast<std::size_t>(nameMax > 0 ? nameMax : NAME_MAX)) {
        Fail(ENAMETOOLONG, path);
        return FALSE;
    }
    // A file the user may not write stays as it is, although its folder would allow the rename.
    if (m_exists) {
        if (const int err = ReadOnlyError(m_target, st)) {
            Fail(err, m_target);
            return FALSE;
        }
    }
    if (const int err = RunHook(kStepOpen)) {
        Fail(err, m_target);
        return FALSE;
    }
    RemoveStaleSaveTemporaries(m_target);
    m_fd = MakeSaveTemporary(m_target, m_temp);
    if (m_fd < 0) {
        const int err = errno;
        Fail(err, folder, true);
        // The folder is there: what failed is making a file in it (a folder of the kernel's).
        struct stat dir {};
        m_failure.create =
            (err == ENOENT || err == ENOTDIR) && ::stat(folder.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode);
        return FALSE;
    }
    if (m_exists) {
        m_mode = st.st_mode & 07777;
        // A new file in the old one's place would leave its other names on the old content, or
        // belong to another, or let other people read it.
        m_inPlace = (flags & kInPlace) || st.st_nlink > 1 || !TakeIdentity(m_fd, st) ||
                    RunHook(kStepAttributes) != 0 || !CopyFileAttributes(m_target, m_fd);
    } else {
        m_mode = 0666 & ~CurrentUmask();
    }
    return TRUE;
}

BOOL CSafeFile::Write(std::string_view bytes) {
    if (m_fd < 0 || m_failure.error) return FALSE;
    int err = RunHook(kStepWrite);
    if (err == 0 && WriteAll(m_fd, bytes, -1, err)) return TRUE;
    Fail(err, m_target);
    return FALSE;
}

BOOL CSafeFile::Commit() {
    if (m_fd < 0) return FALSE;
    if (m_failure.error == 0) {
        if (const int err = RunHook(kStepSyncFile))
            Fail(err, m_target);
        else if (::fsync(m_fd) != 0)
            Fail(errno, m_target);
    }
    if (m_failure.error == 0 && !m_inPlace && ::fchmod(m_fd, m_mode) != 0) Fail(errno, m_target);
    if (::close(m_fd) != 0) Fail(errno, m_target);
    m_fd = -1;
    if (m_failure.error || ((m_flags & kKeepBackup) && m_exists && !KeepBackup())) {
        Discard();
        return FALSE;
    }
    if (m_inPlace) {
        const int err = RunHook(kStepRename);
        if (err || !OverwriteInPlace(m_target, m_temp, m_failure)) {
            Fail(err, m_target);
            Discard();
            RestoreBackup();
            return FALSE;
        }
        Discard();
    } else {
        const int err = RunHook(kStepRename);
        if (err || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
            const int error = err ? err : errno;
            Fail(error, IsFolderError(error) ? FolderOfPath(m_target) : m_target, IsFolderError(error));
            Discard();
            RestoreBackup();
            return FALSE;
        }
        m_temp.clear();
        // Makes the rename itself durable. The new file is in place whatever happens here.
        if (RunHook(kStepSyncFolder) == 0) SyncFolder(FolderOfPath(m_target));
    }
    ForgetUnfinishedSave(m_target);
    // The backup the earlier save kept has been replaced for good.
    if (!m_oldBackup.empty()) ::unlink(m_oldBackup.c_str());
    m_oldBackup.clear();
    m_backup.clear();
    return TRUE;
}

// The backup is a copy of the old target moved over the old backup in one step: the target never
// leaves its place, and the two never share one file. The old backup stays under a temporary name
// (a second link, or a copy where the file system has none) until the new file is in place.
bool CSafeFile::KeepBackup() {
    const std::string backup = SaveBackupPathOf(m_target);
    if (backup == m_target) return true;  // a target named *.XBK is its own backup
    if (const int err = RunHook(kStepBackup)) {
        Fail(err, backup);
        return false;
    }
    int err = 0;
    // Readable by whom the old file is, and nobody else: its ACL with it.
    const auto copy = [&err](const std::string& from, const std::string& to, std::string& staged) {
        const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return err = errno, false;
        off_t size = 0;
        err = StageCopy(in, from, to, true, staged, size);
        ::close(in);
        if (err) staged.clear();
        return err == 0;
    };
    std::string staged;
    if (!copy(m_target, backup, staged)) {
        Fail(err, IsFolderError(err) ? FolderOfPath(backup) : backup, IsFolderError(err));
        return false;
    }
    struct stat st {};
    m_hadBackup = ::lstat(backup.c_str(), &st) == 0;
    bool kept = !m_hadBackup;
    for (int tries = 0; !kept && tries < 10; ++tries) {
        // A free temporary name for a second link to the old backup.
        const int fd = MakeSaveTemporary(backup, m_oldBackup);
        if (fd < 0) {
            err = errno;
            break;
        }
        ::close(fd);
        ::unlink(m_oldBackup.c_str());
        kept = ::link(backup.c_str(), m_oldBackup.c_str()) == 0;
        if (!kept && errno != EEXIST) {
            m_oldBackup.clear();
            kept = S_ISREG(st.st_mode) && copy(backup, backup, m_oldBackup);
            break;
        }
    }
    if (kept && ::rename(staged.c_str(), backup.c_str()) == 0) {
        m_backup = backup;
        return true;
    }
    if (kept) err = errno;
    ::unlink(staged.c_str());
    if (!m_oldBackup.empty()) ::unlink(m_oldBackup.c_str());
    m_oldBackup.clear();
    Fail(err, backup);
    return false;
}

void CSafeFile::RestoreBackup() {
    if (m_backup.empty()) return;
    if (m_hadBackup)
        ::rename(m_oldBackup.c_str(), m_backup.c_str());
    else
        ::unlink(m_backup.c_str());
    m_backup.clear();
    m_oldBackup.clear();
}

BOOL WriteFileSafely(const std::string& path, std::string_view bytes, CFileFailure* failure) {
    CSafeFile file;
    const BOOL ok = file.Open(path) && file.Write(bytes) && file.Commit();
    if (!ok && failure) *failure = file.GetFailure();
    return ok;
}

BOOL AfxFindUnfinishedSave(const std::string& path, CFileStatus& backup) {
    backup = CFileStatus();
    std::string file;
    if (ResolveLinks(path, file) != 0) return FALSE;
    const std::string kept = InPlaceBackupPathOf(file);
    struct stat st {};
    return ::lstat(kept.c_str(), &st) == 0 && S_ISREG(st.st_mode) && AfxGetFileStatus(kept, backup);
}

BOOL AfxIsFileReadOnly(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ReadOnlyError(path, st) != 0;
}
