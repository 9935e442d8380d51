/*
 * Keeps the program-wide profile and builds the two kinds it can hold: an in-memory map of text
 * values, and the user's settings file opened through CreateSettingsProfile. The slot starts with
 * a memory profile, and AfxSetProfile swaps in another while handing back the old one, so the
 * caller decides when that one is destroyed. RemoveUserProfile first installs a memory profile so
 * the file's profile lets go of the file, then deletes the file, its lock file and possibly the
 * company folder.
 */
#include "platform/Profile.h"

#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "platform/ProgramState.h"
#include "platform/TextFile.h"
#include "platform/detail/SettingsProfile.h"

namespace {

constexpr const char* kCompany = "kel-vo";
constexpr const char* kApplication = "Tessaray";

class MemoryProfile : public CProfile {
public:
    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) override {
        const std::string* v = Find(section, entry);
        if (!v) return defaultValue;
        // A missing entry gives the default; stored text is parsed with AtoI.
        return AtoI(*v);
    }
    BOOL WriteProfileInt(std::string_view section, std::string_view entry, int value) override {
        // While the baseline is on, the write is dropped but still reports TRUE.
        if (!m_baseline) m_values[Key(section, entry)] = std::to_string(value);
        return TRUE;
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue) override {
        const std::string* v = Find(section, entry);
        return v ? *v : std::string(defaultValue);
    }
    BOOL WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value) override {
        if (!m_baseline) m_values[Key(section, entry)] = std::string(value);
        return TRUE;
    }
    BOOL GetProfileBinary(std::string_view section, std::string_view entry,
                          std::vector<BYTE>& data) override {
        const std::string* v = Find(section, entry);
        if (!v) return FALSE;
        // Any stored value, whether written as an int, a string or binary, comes back as its raw
        // bytes.
        data.assign(v->begin(), v->end());
        return TRUE;
    }
    BOOL WriteProfileBinary(std::string_view section, std::string_view entry, const void* data,
                            std::size_t size) override {
        if (!m_baseline) m_values[Key(section, entry)] = std::string(static_cast<const char*>(data), size);
        return TRUE;
    }
    BOOL HasEntry(std::string_view section, std::string_view entry) override {
        return Find(section, entry) != nullptr;
    }
    void Update(std::string_view section, const std::function<void(CProfile&)>& change) override {
        if (!m_baseline) change(*this);
    }
    // Nothing is shared: a baseline only keeps its writes out.
    void SetBaseline(bool on) override { m_baseline = on; }
    BOOL DeleteEntry(std::string_view section, std::string_view entry) override {
        return m_values.erase(Key(section, entry)) ? TRUE : FALSE;
    }
    BOOL DeleteSection(std::string_view section) override {
        // Entries of the section itself start with the section plus '\x01', and entries of its
        // subkeys start with the section plus a backslash. For "Settings", the keys
        // "Settings\x01Bars" and "Settings\\Bars\x01Width" go, but "Settings2\x01X" stays because
        // it matches neither prefix.
        const std::string prefix = std::string(section) + '\x01';
        const std::string subkeys = std::string(section) + '\\';
        bool any = false;
        for (auto it = m_values.begin(); it != m_values.end();) {
            if (it->first.starts_with(prefix) || it->first.starts_with(subkeys)) {
                it = m_values.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
        return any ? TRUE : FALSE;
    }
    BOOL DeleteAll() override {
        m_values.clear();
        return TRUE;
    }

private:
    static std::string Key(std::string_view section, std::string_view entry) {
        // For example, "Settings" and "Bars" give "Settings\x01Bars". The separator keeps a
        // section whose name is the start of another's apart, which DeleteSection relies on.
        return std::string(section) + '\x01' + std::string(entry);
    }
    const std::string* Find(std::string_view section, std::string_view entry) const {
        auto it = m_values.find(Key(section, entry));
        return it == m_values.end() ? nullptr : &it->second;
    }
    std::map<std::string, std::string> m_values;
    bool m_baseline = false;
};

// The settings file's name, found without opening it: a pipe in its place would never answer.
std::string UserProfilePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // QFile::encodeName gives the folder in the file system's encoding.
    return QFile::encodeName(config).toStdString() + '/' + kCompany + '/' + kApplication + ".ini";
}

}  // namespace

std::unique_ptr<CProfile> CreateMemoryProfile() {
    return std::make_unique<MemoryProfile>();
}
std::unique_ptr<CProfile> CreateUserProfile() {
    return CreateSettingsProfile(UserProfilePath());
}

CProgramSlot<std::unique_ptr<CProfile>>& AfxProfileSlot() {
    // Allocated and never freed, so the slot outlives static destruction at exit; its first
    // profile comes from CreateMemoryProfile.
    static auto& slot = *new CProgramSlot<std::unique_ptr<CProfile>>(CreateMemoryProfile);
    return slot;
}

CProfile& AfxGetProfile() {
    return *AfxProfileSlot().Get();
}

std::unique_ptr<CProfile> AfxSetProfile(std::unique_ptr<CProfile> profile) {
    // A null profile is replaced by a fresh memory profile, so AfxGetProfile always has one to
    // dereference. The previous profile is returned.
    return AfxProfileSlot().Exchange(profile ? std::move(profile) : CreateMemoryProfile());
}

BOOL RemoveUserProfile() {
    // The profile in use writes what it still holds before the file goes.
    AfxSetProfile(CreateMemoryProfile());
    namespace fs = std::filesystem;
    const fs::path file = UserProfilePath();
    for (const fs::path& path : {file, fs::path(file.string() + ".lock")}) {
        std::error_code ec;
        // remove gives false with no error when the path is already gone. Only a real error on a
        // path that still exists, checked without following links, counts as a failure.
        if (!fs::remove(path, ec) && ec && fs::symlink_status(path, ec).type() != fs::file_type::not_found)
            return FALSE;
    }
    // rmdir removes only an empty folder: the company's other files keep it.
    if (file.parent_path().filename() == kCompany) ::rmdir(file.parent_path().c_str());
    return TRUE;
}
