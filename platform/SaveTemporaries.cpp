/*
 * Names, makes and finds the files a save leaves beside its target: mkstemps temporaries, the
 * ".XBK" backup and the ".before-save" copy. NameStem shortens the target's name so each derived
 * name still fits NAME_MAX. MakeSaveTemporary and IsSaveTemporaryOf both build on TemporaryStem,
 * so a name made by one is recognized by the other. RemoveStaleSaveTemporaries scans the target's
 * folder and matches each entry against the temporaries of the target and of both backup names. It
 * unlinks only the entries that IsStale accepts.
 */
#include "platform/SaveTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <vector>

namespace {

// Set while the program starts: temporary files changed before it belong to no save of this process.
const std::time_t g_processStart = std::time(nullptr);
// Ten minutes, in seconds; IsStale also requires the change to predate g_processStart.
constexpr std::time_t kStaleAge = 10 * 60;

constexpr std::string_view kMarker = ".tessaray-";
constexpr std::string_view kRandom = "XXXXXX";
constexpr std::string_view kSuffix = ".tmp";
// The only characters IsSaveTemporaryOf accepts in the six places mkstemps fills.
constexpr std::string_view kRandomCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

constexpr std::string_view kInPlaceBackupSuffix = ".before-save";

// The target's file name as it begins the name of a file beside it, cut on a whole character so
// that the rest (of size) still fits NAME_MAX.
std::string_view NameStem(std::string_view target, std::size_t rest) {
    const auto slash = target.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? target : target.substr(slash + 1);
    const std::size_t room = NAME_MAX - rest;
    if (name.size() <= room) return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;  // name[cut] continues a character: the cut goes before its first byte
    return name.substr(0, cut);
}

std::string_view TemporaryStem(std::string_view target) {
    // The rest is 10 + 6 + 4 = 20 bytes, for the marker, the random part and the suffix.
    return NameStem(target, kMarker.size() + kRandom.size() + kSuffix.size());
}

bool IsStale(const std::string& path) {
    struct stat st {};
    // lstat keeps a symbolic link from counting as the regular file it points to; files of other
    // owners are never stale.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    return st.st_mtime < g_processStart && st.st_mtime <= std::time(nullptr) - kStaleAge;
}

}  // namespace

std::string FolderOfPath(std::string_view path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string SaveBackupPathOf(std::string_view target) {
    const auto slash = target.find_last_of('/');
    // A dot counts only after the last slash, so "dir.v/file" gets "dir.v/file.XBK" and "a/b.txt"
    // gets "a/b.XBK".
    const auto dot = target.find_last_of('.');
    const bool hasExtension =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(hasExtension ? target.substr(0, dot) : target) + ".XBK";
}

std::string InPlaceBackupPathOf(std::string_view target) {
    const std::string folder = FolderOfPath(target);
    // A bare name gets no folder prefix, so the result stays relative, as the target was.
    std::string path = target.find('/') == std::string_view::npos ? std::string() : folder + "/";
    return path.append(NameStem(target, kInPlaceBackupSuffix.size())).append(kInPlaceBackupSuffix);
}

int MakeSaveTemporary(const std::string& target, std::string& path) {
    std::string name = FolderOfPath(target) + "/";
    name.append(TemporaryStem(target)).append(kMarker).append(kRandom).append(kSuffix);
    // mkstemps rewrites its template in place, so the name is copied into a writable, terminated
    // buffer.
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    // The last four bytes (".tmp") are kept, and the six X's before them are replaced.
    const int fd = ::mkstemps(buf.data(), static_cast<int>(kSuffix.size()));
    if (fd >= 0) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        // path is set only on success; on failure it keeps its old value.
        path = buf.data();
    }
    return fd;
}

bool IsSaveTemporaryOf(const std::string& target, std::string_view name) {
    const std::string_view stem = TemporaryStem(target);
    // The exact length check rejects any name with extra text, and "." and "..", before any
    // comparison.
    if (name.size() != stem.size() + kMarker.size() + kRandom.size() + kSuffix.size()) return false;
    if (name.substr(0, stem.size()) != stem) return false;
    name.remove_prefix(stem.size());
    if (name.substr(0, kMarker.size()) != kMarker) return false;
    name.remove_prefix(kMarker.size());
    return name.substr(0, kRandom.size()).find_first_not_of(kRandomCharacters) == std::string_view::npos &&
           name.substr(kRandom.size()) == kSuffix;
}

int RemoveStaleSaveTemporaries(const std::string& target) {
    const std::string folder = FolderOfPath(target);
    const std::string backup = SaveBackupPathOf(target);
    const std::string kept = InPlaceBackupPathOf(target);
    // An unreadable folder removes nothing and reports zero.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!IsSaveTemporaryOf(target, name) && !IsSaveTemporaryOf(backup, name) &&
            !IsSaveTemporaryOf(kept, name))
            continue;
        const std::string path = folder + "/" + std::string(name);
        // Only successful unlinks are counted; a file that changed recently, or belongs to someone
        // else, stays.
        if (IsStale(path) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}
