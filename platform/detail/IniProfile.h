// Internal to platform: the profile's operations over the entries of the settings file
// (platform/detail/IniText.h), for the user's settings and for the file's entries that a write
// makes its changes over (platform/SettingsProfile.cpp).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Profile.h"
#include "platform/detail/IniText.h"

// A section's key prefix: subkeys as slashes, none leading, trailing or doubled.
std::string IniGroupOf(std::string_view section);
// Whether the key lies in the group (every key for the empty group).
bool IniInGroup(const std::string& key, const std::string& group);

// Where the entries are kept is the subclass's.
class IniProfile : public CProfile {
public:
    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) override;
    BOOL WriteProfileInt(std::string_view section, std::string_view entry, int value) override;
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue) override;
    BOOL WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value) override;
    BOOL GetProfileBinary(std::string_view section, std::string_view entry, std::vector<BYTE>& data) override;
    BOOL WriteProfileBinary(std::string_view section, std::string_view entry, const void* data,
                            std::size_t size) override;
    BOOL HasEntry(std::string_view section, std::string_view entry) override;
    BOOL DeleteEntry(std::string_view section, std::string_view entry) override;
    BOOL DeleteSection(std::string_view section) override;
    BOOL DeleteAll() override { return DeleteSection({}); }

protected:
    virtual const IniValue* Find(const std::string& key) const = 0;
    // Sets the entry, or removes it for nullopt.
    virtual void Put(const std::string& key, std::optional<IniValue> value) = 0;
    virtual std::vector<std::string> KeysIn(const std::string& group) const = 0;
    // A missing entry read as the default given.
    virtual void ReadDefault(const std::string& key, IniValue value) {}

    static void AddKeysIn(const IniEntries& entries, const std::string& group, std::set<std::string>& keys);

private:
    const IniValue* Readable(const std::string& key) const;
};

// A change an instance made to an entry, to be made again over the file.
struct IniEntryChange {
    std::optional<IniValue> value;  // nullopt: removed
    bool fill = false;              // only where the file has no such entry
};

// The earlier values of the entries a write changed, to take the changes back should it fail.
using IniUndo = std::map<std::string, std::optional<IniValue>>;

// The entries of the file as it is when an instance writes, for its changes to be made again there;
// what each entry was before is kept in the undo.
class IniFileEntries : public IniProfile {
public:
    IniFileEntries(IniEntries& entries, IniUndo& undo) : m_entries(entries), m_undo(undo) {}

    void Make(const std::string& key, const IniEntryChange& change);

protected:
    const IniValue* Find(const std::string& key) const override;
    void Put(const std::string& key, std::optional<IniValue> value) override;
    std::vector<std::string> KeysIn(const std::string& group) const override;

private:
    IniEntries& m_entries;
    IniUndo& m_undo;
};

// Whether an entry the undo kept differs now from what it was.
bool IniEntriesChanged(const IniEntries& entries, const IniUndo& undo);
// The entries as they were before the changes the undo kept.
void RevertIniEntries(IniEntries& entries, IniUndo& undo);
