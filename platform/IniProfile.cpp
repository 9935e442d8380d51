/*
 * Joins a section and an entry into one slash-separated key, and reads and changes a sorted map of
 * values through it. Reads pass through Readable, so kOther values count as missing.
 * IniFileEntries' Put records each key's value from before its first change, which
 * IniEntriesChanged compares and RevertIniEntries restores.
 */
#include "platform/detail/IniProfile.h"

#include <algorithm>

#include "platform/TextFile.h"

namespace {

// As the settings file names keys: subkeys as slashes, none leading, trailing or doubled.
std::string Normalized(std::string_view key) {
    std::string out;
    // Each pass takes the piece up to the next slash and drops it when empty; running on to i ==
    // size takes the last piece, so "/a//b/" gives "a/b".
    for (std::size_t i = 0; i <= key.size();) {
        const std::size_t end = std::min(key.find('/', i), key.size());
        if (end > i) {
            if (!out.empty()) out += '/';
            out.append(key.substr(i, end - i));
        }
        i = end + 1;
    }
    return out;
}

// Section "Recent\Files" with entry "x" gives "Recent/Files/x"; an empty section gives just "x".
std::string KeyOf(std::string_view section, std::string_view entry) {
    return Normalized(IniGroupOf(section) + '/' + std::string(entry));
}

}  // namespace

std::string IniGroupOf(std::string_view section) {
    std::string group(section);
    std::replace(group.begin(), group.end(), '\\', '/');
    return Normalized(group);
}

// The character after the prefix must be a slash, so group "a" holds "a" and "a/b" but not "ab";
// an empty group holds every key.
bool IniInGroup(const std::string& key, const std::string& group) {
    return group.empty() ||
           (key.starts_with(group) && (key.size() == group.size() || key[group.size()] == '/'));
}

int IniProfile::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) {
    const std::string key = KeyOf(section, entry);
    const IniValue* v = Readable(key);
    if (!v) ReadDefault(key, IniValue{IniValue::kText, std::to_string(defaultValue)});
    return v ? AtoI(v->data) : defaultValue;
}

BOOL IniProfile::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    Put(KeyOf(section, entry), IniValue{IniValue::kText, std::to_string(value)});
    return TRUE;
}

std::string IniProfile::GetProfileString(std::string_view section, std::string_view entry,
                                         std::string_view defaultValue) {
    const std::string key = KeyOf(section, entry);
    const IniValue* v = Readable(key);
    if (!v) ReadDefault(key, IniValue{IniValue::kText, std::string(defaultValue)});
    return v ? v->data : std::string(defaultValue);
}

BOOL IniProfile::WriteProfileString(std::string_view section, std::string_view entry,
                                    std::string_view value) {
    Put(KeyOf(section, entry), IniValue{IniValue::kText, std::string(value)});
    return TRUE;
}

BOOL IniProfile::GetProfileBinary(std::string_view section, std::string_view entry, std::vector<BYTE>& data) {
    const IniValue* v = Readable(KeyOf(section, entry));
    // Text values come back as their bytes too, and a miss records no default.
    if (!v) return FALSE;
    data.assign(v->data.begin(), v->data.end());
    return TRUE;
}

BOOL IniProfile::WriteProfileBinary(std::string_view section, std::string_view entry, const void* data,
                                    std::size_t size) {
    Put(KeyOf(section, entry), IniValue{IniValue::kBytes, std::string(static_cast<const char*>(data), size)});
    return TRUE;
}

BOOL IniProfile::HasEntry(std::string_view section, std::string_view entry) {
    return Readable(KeyOf(section, entry)) ? TRUE : FALSE;
}

BOOL IniProfile::DeleteEntry(std::string_view section, std::string_view entry) {
    const std::string key = KeyOf(section, entry);
    // Uses Find, not Readable, so a kOther value can still be deleted; a missing key is not put at
    // all.
    if (!Find(key)) return FALSE;
    Put(key, std::nullopt);
    return TRUE;
}

BOOL IniProfile::DeleteSection(std::string_view section) {
    // An empty section yields an empty group, which holds every key, so all are deleted; the
    // result is TRUE even when nothing matched.
    for (const std::string& key : KeysIn(IniGroupOf(section)))
        Put(key, std::nullopt);
    return TRUE;
}

void IniProfile::AddKeysIn(const IniEntries& entries, const std::string& group, std::set<std::string>& keys) {
    // Keys with the group as a prefix sit together from lower_bound on; IniInGroup drops those
    // like "ab" for group "a".
    for (auto it = entries.lower_bound(group); it != entries.end() && it->first.starts_with(group); ++it)
        if (IniInGroup(it->first, group)) keys.insert(it->first);
}

// Values of kinds the program never stores read as missing, as they did.
const IniValue* IniProfile::Readable(const std::string& key) const {
    const IniValue* v = Find(key);
    return v && v->kind != IniValue::kOther ? v : nullptr;
}

void IniFileEntries::Make(const std::string& key, const IniEntryChange& change) {
    // With fill, an existing key keeps its value; without it, the change is put as given, removing
    // the key when the value is empty.
    if (!change.fill || !m_entries.contains(key)) Put(key, change.value);
}

const IniValue* IniFileEntries::Find(const std::string& key) const {
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

void IniFileEntries::Put(const std::string& key, std::optional<IniValue> value) {
    const auto it = m_entries.find(key);
    // try_emplace keeps only the first recorded value, so the undo holds each key's state before
    // its first change, with nullopt for a key that was absent.
    m_undo.try_emplace(key, it == m_entries.end() ? std::nullopt : std::optional(it->second));
    if (value)
        m_entries.insert_or_assign(key, std::move(*value));
    else if (it != m_entries.end())
        m_entries.erase(it);
}

std::vector<std::string> IniFileEntries::KeysIn(const std::string& group) const {
    std::set<std::string> keys;
    AddKeysIn(m_entries, group, keys);
    return {keys.begin(), keys.end()};
}

bool IniEntriesChanged(const IniEntries& entries, const IniUndo& undo) {
    // A key set and then set back to its old value counts as unchanged, since only the current
    // value is compared with the kept one.
    return std::any_of(undo.begin(), undo.end(), [&entries](const auto& kept) {
        const auto it = entries.find(kept.first);
        return kept.second ? it == entries.end() || it->second != *kept.second : it != entries.end();
    });
}

void RevertIniEntries(IniEntries& entries, IniUndo& undo) {
    // Kept values are moved into entries, leaving those in undo moved-from.
    for (auto& [key, value] : undo)
        if (value)
            entries.insert_or_assign(key, std::move(*value));
        else
            entries.erase(key);
}
