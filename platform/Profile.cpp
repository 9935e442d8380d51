#include "platform/Profile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/ProgramState.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"
#include "platform/detail/IniText.h"

namespace {

constexpr const char* kCompany = "kel-vo";
constexpr const char* kApplication = "Tessaray";
// Settings are a few kilobytes; a file far larger is no settings file.
constexpr std::uint64_t kMaxProfileFile = 64ull << 20;

class MemoryProfile : public CProfile {
public:
    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) override {
        const std::string* v = Find(section, entry);
        if (!v) return defaultValue;
        return AtoI(*v);
    }
    BOOL WriteProfileInt(std::string_view section, std::string_view entry, int value) override {
        m_values[Key(section, entry)] = std::to_string(value);
        return TRUE;
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue) override {
        const std::string* v = Find(section, entry);
        return v ? *v : std::string(defaultValue);
    }
    BOOL WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) override {
        m_values[Key(section, entry)] = std::string(value);
        return TRUE;
    }
    BOOL GetProfileBinary(std::string_view section, std::string_view entry, std::vector<BYTE>& data) override {
        const std::string* v = Find(section, entry);
        if (!v) return FALSE;
        data.assign(v->begin(), v->end());
        return TRUE;
    }
    BOOL WriteProfileBinary(std::string_view section, std::string_view entry, const void* data,
                            std::size_t size) override {
        m_values[Key(section, entry)] = std::string(static_cast<const char*>(data), size);
        return TRUE;
    }
    BOOL HasEntry(std::string_view section, std::string_view entry) override {
        return Find(section, entry) != nullptr;
    }
    BOOL DeleteEntry(std::string_view section, std::string_view entry) override {
        return m_values.erase(Key(section, entry)) ? TRUE : FALSE;
    }
    BOOL DeleteSection(std::string_view section) override {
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
        return std::string(section) + '\x01' + std::string(entry);
    }
    const std::string* Find(std::string_view section, std::string_view entry) const {
        auto it = m_values.find(Key(section, entry));
        return it == m_values.end() ? nullptr : &it->second;
    }
    std::map<std::string, std::string> m_values;
};

QString QStr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The settings library's place for the program's INI file.
QString UserProfileFileName() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kCompany, kApplication).fileName();
}

// Subkeys become nested groups; the INI file keeps the program's own section names.
QString GroupKey(std::string_view section, std::string_view entry) {
    QString group = QStr(section);
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group + QLatin1Char('/') + QStr(entry);
}

// The INI file of the user's settings, read once and written whole on the program's road for files
// whenever a change is made (at the event loop's next turn, or on Sync).
class SettingsProfile : public CProfile {
public:
    SettingsProfile() : m_path(QFile::encodeName(UserProfileFileName()).toStdString()) {
        // The toolkit keeps the files it has read and trusts their time and size, so a file rewritten
        // here within a millisecond at the same size would read as it was: a private copy reads afresh.
        std::vector<BYTE> bytes;
        try {
            if (FileExists(m_path)) bytes = ReadWholeFile(m_path, kMaxProfileFile);
        } catch (const CException&) {
            // Settings that cannot be read are none, as the toolkit took them.
        }
        if (bytes.empty()) return;
        QTemporaryFile copy;
        if (!copy.open() || copy.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) < 0 ||
            !copy.flush())
            return;
        const QSettings file(copy.fileName(), QSettings::IniFormat);
        for (const QString& key : file.allKeys())
            m_values[key] = file.value(key);
    }
    ~SettingsProfile() override { Sync(); }

    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) override {
        const QVariant v = Value(section, entry);
        if (!v.isValid()) return defaultValue;
        bool ok = false;
        const int i = v.toInt(&ok);
        return ok ? i : AtoI(v.toString().toStdString());
    }
    BOOL WriteProfileInt(std::string_view section, std::string_view entry, int value) override {
        const QString key = GroupKey(section, entry);
        if (!HoldsText(key, QString::number(value))) Set(key, value);
        return TRUE;
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue) override {
        const QVariant v = Value(section, entry);
        if (!v.isValid()) return std::string(defaultValue);
        return v.toString().toStdString();
    }
    BOOL WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) override {
        const QString key = GroupKey(section, entry);
        const QString text = QStr(value);
        if (!HoldsText(key, text)) Set(key, text);
        return TRUE;
    }
    BOOL GetProfileBinary(std::string_view section, std::string_view entry, std::vector<BYTE>& data) override {
        const QVariant v = Value(section, entry);
        if (!v.isValid()) return FALSE;
        const QByteArray bytes = v.toByteArray();
        data.assign(bytes.begin(), bytes.end());
        return TRUE;
    }
    BOOL WriteProfileBinary(std::string_view section, std::string_view entry, const void* data,
                            std::size_t size) override {
        const QString key = GroupKey(section, entry);
        const QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
        const QVariant held = Value(key);
        if (held.typeId() != QMetaType::QByteArray || held.toByteArray() != bytes) Set(key, bytes);
        return TRUE;
    }
    BOOL HasEntry(std::string_view section, std::string_view entry) override {
        return Value(section, entry).isValid() ? TRUE : FALSE;
    }
    BOOL DeleteEntry(std::string_view section, std::string_view entry) override {
        if (m_values.erase(GroupKey(section, entry)) == 0) return FALSE;
        Changed();
        return TRUE;
    }
    BOOL DeleteSection(std::string_view section) override {
        QString group = QStr(section);
        group = Normalized(group.replace(QLatin1Char('\\'), QLatin1Char('/')));
        const QString below = group + QLatin1Char('/');
        for (auto it = m_values.begin(); it != m_values.end();) {
            if (group.isEmpty() || it->first == group || it->first.startsWith(below)) {
                it = m_values.erase(it);
                Changed();
            } else {
                ++it;
            }
        }
        return TRUE;
    }
    BOOL DeleteAll() override {
        m_values.clear();
        Changed();
        return Sync();
    }
    BOOL Sync() override {
        if (!m_changed) return m_failed ? FALSE : TRUE;
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ignored);
        m_failed = !WriteFileSafely(m_path, IniText(m_values));
        // A failed write is tried again with the next change or Sync.
        m_changed = m_failed;
        return m_failed ? FALSE : TRUE;
    }

private:
    // As the settings library names keys: no leading, trailing or doubled slashes.
    static QString Normalized(const QString& key) {
        return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    }
    static QString GroupKey(std::string_view section, std::string_view entry) {
        return Normalized(::GroupKey(section, entry));
    }
    QVariant Value(const QString& key) const {
        const auto it = m_values.find(key);
        return it == m_values.end() ? QVariant() : it->second;
    }
    QVariant Value(std::string_view section, std::string_view entry) const {
        return Value(GroupKey(section, entry));
    }
    void Set(const QString& key, const QVariant& value) {
        m_values[key] = value;
        Changed();
    }
    void Changed() {
        if (m_changed) return;
        m_changed = true;
        if (QCoreApplication::instance()) QTimer::singleShot(0, &m_turn, [this] { Sync(); });
    }
    // Whether the entry already holds this text (as a number or a text): then it is not written
    // again, since every change saves the whole file anew, flushed to the disk, and every start
    // writes the same few entries.
    bool HoldsText(const QString& key, const QString& text) const {
        const QVariant held = Value(key);
        switch (held.typeId()) {
            case QMetaType::QString:
            case QMetaType::Int:
                return held.toString() == text;
            default:
                return false;
        }
    }

    std::string m_path;
    std::map<QString, QVariant> m_values;
    bool m_changed = false;
    bool m_failed = false;
    QObject m_turn;  // ends the pending write of a profile that is gone
};

}  // namespace

std::unique_ptr<CProfile> CreateMemoryProfile() { return std::make_unique<MemoryProfile>(); }
std::unique_ptr<CProfile> CreateUserProfile() { return std::make_unique<SettingsProfile>(); }

CProgramSlot<std::unique_ptr<CProfile>>& AfxProfileSlot() {
    static auto& slot = *new CProgramSlot<std::unique_ptr<CProfile>>(CreateMemoryProfile);
    return slot;
}

CProfile& AfxGetProfile() {
    return *AfxProfileSlot().Get();
}

std::unique_ptr<CProfile> AfxSetProfile(std::unique_ptr<CProfile> profile) {
    return AfxProfileSlot().Exchange(profile ? std::move(profile) : CreateMemoryProfile());
}

BOOL RemoveUserProfile() {
    // The profile in use writes what it still holds before the file goes.
    AfxSetProfile(CreateMemoryProfile());
    const QFileInfo file(UserProfileFileName());
    if (file.exists() && !QFile::remove(file.filePath())) return FALSE;
    // rmdir removes only an empty folder: the company's other files keep it.
    const QDir company = file.dir();
    if (company.dirName() == QLatin1String(kCompany)) QDir().rmdir(company.path());
    return TRUE;
}
