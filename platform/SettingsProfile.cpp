#include "platform/detail/SettingsProfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/FileFailure.h"
#include "platform/FileLock.h"
#include "platform/Profile.h"
#include "platform/SafeFile.h"
#include "platform/Strings.h"
#include "platform/detail/IniProfile.h"
#include "platform/detail/IniText.h"
#include "resources/ResourceIds.h"

namespace {

// Settings are a few kilobytes; a file far larger is no settings file.
constexpr std::uint64_t kMaxProfileFile = 64ull << 20;

// A file's size and a digest of its bytes, taken in pieces of kDigestPiece: the same bytes give the
// same digest, other bytes of that size the same one about once in 2^64.
struct FileDigest {
    std::uint64_t size = 0;
    std::size_t hash = 0;
    bool operator==(const FileDigest&) const = default;
};
constexpr std::size_t kDigestPiece = 1 << 16;

std::size_t WithPiece(std::size_t hash, std::string_view piece) {
    return (hash * 0x100000001B3ull) ^ std::hash<std::string_view>{}(piece);
}

FileDigest DigestOf(std::string_view bytes) {
    FileDigest digest{bytes.size(), 0};
    for (std::size_t at = 0; at < bytes.size(); at += kDigestPiece)
        digest.hash = WithPiece(digest.hash, bytes.substr(at, kDigestPiece));
    return digest;
}

// Up to size bytes from fd; fewer at the end of the file or on an error.
std::size_t ReadUpTo(int fd, char* to, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, to + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// Whether the file at path holds the bytes of that digest (none for a missing file), read in pieces.
bool FileHasDigest(const std::string& path, const FileDigest& digest) {
    // Not blocking: a pipe in the file's place would never answer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT && digest.size == 0;
    struct stat st {};
    bool same =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == digest.size;
    std::vector<char> piece(kDigestPiece);
    std::size_t hash = 0;
    for (std::uint64_t at = 0; same && at < digest.size; at += kDigestPiece) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(kDigestPiece, digest.size - at));
        same = ReadUpTo(fd, piece.data(), want) == want;
        hash = WithPiece(hash, std::string_view(piece.data(), want));
    }
    // A file longer than it says (the kernel's) is not the one read.
    same = same && hash == digest.hash && ReadUpTo(fd, piece.data(), 1) == 0;
    ::close(fd);
    return same;
}

// The settings file's entries and the digest of its bytes; TRUE with none when there is no file,
// else FALSE with the reason told in *why.
bool ReadSettingsFile(const std::string& path, IniEntries& entries, FileDigest& digest, std::string* why) {
    entries.clear();
    digest = {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
    try {
        const std::vector<BYTE> bytes = ReadWholeFile(path, kMaxProfileFile);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        entries = ParseIniText(text);
        digest = DigestOf(text);
        return true;
    } catch (const CFileException& e) {
        if (why)
            *why = e.m_cause == CFileException::invalidFile ? AfxFormatString1(IDS_FILE_NOT_REGULAR, path)
                                                            : FileFailureText({e.m_lOsError, path});
    } catch (const std::bad_alloc&) {
        if (why) *why = FileFailureText({ENOMEM, path});
    }
    return false;
}

// The user's settings: the entries as this instance read them and its changes since. A write takes the
// file as it is then and makes only those changes there, so that what other instances wrote stays;
// the entries the program reads stay this instance's own (a value written back unchanged at the end
// is no change that would undo another's).
class SettingsProfile : public IniProfile {
public:
    explicit SettingsProfile(std::string path) : m_path(std::move(path)) {
        std::string why;
        FileDigest digest;
        m_readable = ReadSettingsFile(m_path, m_read, digest, &why);
        if (m_readable) m_synced = digest;
        if (!m_readable)
            AfxMessageBox(why + "\n\n" + AfxLoadString(IDS_SETTINGS_NOT_SAVED), MB_OK | MB_ICONEXCLAMATION);
    }
    ~SettingsProfile() override { Sync(); }

    void Update(std::string_view section, const std::function<void(CProfile&)>& change) override {
        if (m_baseline) return;
        m_updates.push_back({IniGroupOf(section), change});
        change(*this);
        // Made again over the file even when nothing changed here: another instance may have
        // changed the section meanwhile.
        Changed();
    }
    void SetBaseline(bool on) override { m_baseline = on; }
    BOOL DeleteAll() override {
        m_read.clear();
        m_changes.clear();
        m_updates.clear();
        m_synced.reset();
        m_cleared = true;
        Changed();
        return Sync();
    }
    BOOL Sync() override {
        if (!m_changed) return m_failed ? FALSE : TRUE;
        m_failed = !WriteChanges();
        // A failed write is tried again with the next change or Sync.
        m_changed = m_failed;
        return m_failed ? FALSE : TRUE;
    }

protected:
    const IniValue* Find(const std::string& key) const override {
        const auto changed = m_changes.find(key);
        if (changed != m_changes.end()) return changed->second.value ? &*changed->second.value : nullptr;
        const auto read = m_read.find(key);
        return read == m_read.end() ? nullptr : &read->second;
    }
    void Put(const std::string& key, std::optional<IniValue> value) override {
        const IniValue* held = Find(key);
        if (m_baseline) {
            if (value && !held) m_defaults[key] = std::move(*value);
            return;
        }
        if (value ? held && *held == *value : !held) return;
        const auto read = m_read.find(key);
        if (value ? read != m_read.end() && read->second == *value : read == m_read.end()) {
            m_changes.erase(key);
        } else {
            // A missing entry written as the default this instance took for it fills the file's gap
            // and never replaces what another instance wrote there.
            const auto defaulted = m_defaults.find(key);
            const bool fill =
                value && read == m_read.end() && defaulted != m_defaults.end() && defaulted->second == *value;
            m_changes[key] = {std::move(value), fill};
        }
        Changed();
    }
    std::vector<std::string> KeysIn(const std::string& group) const override {
        std::set<std::string> keys;
        AddKeysIn(m_read, group, keys);
        for (auto it = m_changes.lower_bound(group); it != m_changes.end() && it->first.starts_with(group);
             ++it)
            if (IniInGroup(it->first, group)) keys.insert(it->first);
        std::erase_if(keys, [this](const std::string& key) { return !Find(key); });
        return {keys.begin(), keys.end()};
    }
    void ReadDefault(const std::string& key, IniValue value) override { m_defaults[key] = std::move(value); }

private:
    struct SectionUpdate {
        std::string group;
        std::function<void(CProfile&)> change;
    };

    bool Updated(const std::string& key) const {
        return std::any_of(m_updates.begin(), m_updates.end(),
                           [&](const SectionUpdate& u) { return IniInGroup(key, u.group); });
    }
    void Changed() {
        if (m_changed) return;
        m_changed = true;
        if (QCoreApplication::instance()) QTimer::singleShot(0, &m_turn, [this] { Sync(); });
    }
    bool WriteChanges();
    void MakeChanges(IniEntries& file, IniUndo& undo) const;
    void Adopt(const IniEntries& file);
    void Written();

    std::string m_path;
    IniEntries m_read;  // as read, with this instance's changes once written
    // The file's digest while it holds m_read and nothing else (read or written last by this instance).
    std::optional<FileDigest> m_synced;
    std::map<std::string, IniEntryChange> m_changes;
    std::vector<SectionUpdate> m_updates;
    std::map<std::string, IniValue> m_defaults;  // what missing entries were taken as
    bool m_readable = true;
    bool m_baseline = false;
    bool m_cleared = false;
    bool m_changed = false;
    bool m_failed = false;
    bool m_toldBusy = false;
    QObject m_turn;  // ends the pending write of a profile that is gone
};

bool SettingsProfile::WriteChanges() {
    // Settings that could not be read are never written over: they would come back as defaults.
    if (!m_readable) return false;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ignored);
    CFileLock lock;
    if (!lock.LockBeside(m_path + ".lock", kFileLockWaitMs)) {
        if (lock.GetError() == EWOULDBLOCK && !m_toldBusy) {
            m_toldBusy = true;
            AfxMessageBox(AfxFormatString1(IDS_FILE_BUSY, m_path), MB_OK | MB_ICONEXCLAMATION);
        }
        return false;
    }
    // A file that holds what this instance read or wrote last (or is to hold nothing) is not read and
    // parsed again: the changes are made over the entries as read, which are the file's.
    const bool overRead = m_cleared || (m_synced && FileHasDigest(m_path, *m_synced));
    IniEntries file;
    FileDigest digest = m_synced.value_or(FileDigest());
    if (!overRead && !ReadSettingsFile(m_path, file, digest, nullptr)) return false;
    IniEntries& entries = overRead ? m_read : file;
    IniUndo undo;
    MakeChanges(entries, undo);
    // A file the changes leave as it was (a list made again as it stood) is not written again.
    if (m_cleared || IniEntriesChanged(entries, undo)) {
        const std::string text = IniText(entries);
        if (!WriteFileSafely(m_path, text)) {
            if (overRead) RevertIniEntries(m_read, undo);
            return false;
        }
        digest = DigestOf(text);
    }
    if (overRead)
        Written();
    else
        Adopt(file);
    m_synced = overRead || m_read == file ? std::optional(digest) : std::nullopt;
    return true;
}

void SettingsProfile::MakeChanges(IniEntries& file, IniUndo& undo) const {
    IniFileEntries entries(file, undo);
    for (const SectionUpdate& u : m_updates)
        u.change(entries);
    for (const auto& [key, change] : m_changes)
        if (!Updated(key)) entries.Make(key, change);
}

void SettingsProfile::Adopt(const IniEntries& file) {
    for (auto& [key, change] : m_changes) {
        if (Updated(key)) continue;
        if (change.value)
            m_read[key] = std::move(*change.value);
        else
            m_read.erase(key);
    }
    // The updated sections as the file now has them, the other instances' entries with this one's.
    for (const SectionUpdate& u : m_updates) {
        std::erase_if(m_read, [&](const auto& entry) { return IniInGroup(entry.first, u.group); });
        for (const auto& entry : file)
            if (IniInGroup(entry.first, u.group)) m_read.insert(entry);
    }
    Written();
}

void SettingsProfile::Written() {
    m_changes.clear();
    m_updates.clear();
    m_cleared = false;
}

}  // namespace

std::unique_ptr<CProfile> CreateSettingsProfile(std::string path) {
    return std::make_unique<SettingsProfile>(std::move(path));
}
