// The list of the files last opened or saved, newest first, kept in the profile under
// "Recent File List" ("File1", "File2", ...). The same file (by its canonical path) is listed once.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CProfile;

class MRecentFileList {
public:
    explicit MRecentFileList(std::size_t size = 4);

    std::size_t GetMaxSize() const { return m_size; }
    std::size_t GetSize() const { return m_paths.size(); }
    bool IsEmpty() const { return m_paths.empty(); }
    const std::string& operator[](std::size_t index) const { return m_paths[index]; }
    const std::vector<std::string>& Paths() const { return m_paths; }

    // Puts the path at the top, dropping its older entry and, when the list is full, the oldest.
    void Add(const std::string& path);
    // Removes the entry naming the same file; false when there is none.
    bool Remove(const std::string& path);

    // Replaces the list with the profile's entries (empty and repeated entries are skipped).
    void ReadList(CProfile& profile);
    // Writes every entry and removes the keys of the unused places.
    void WriteList(CProfile& profile) const;
    // Add or Remove, made in the profile's list too, over what other instances of the program put
    // there meanwhile (their files follow this one's newest); the list is then the profile's.
    void AddTo(CProfile& profile, const std::string& path) { Record(profile, path, true); }
    void RemoveFrom(CProfile& profile, const std::string& path) { Record(profile, path, false); }
    // Makes every addition and removal of this list's life again in the profile's list, over what
    // is there now (at the end, or into the profile that replaces the one they went to).
    void RecordAgain(CProfile& profile);

    // The menu text of entry `index`: "&1 " and the shortened path, "&" doubled in the path.
    std::string GetMenuText(std::size_t index) const;
    // The path as a menu shows it: the file name alone for a file in the current folder, else
    // the path with folders after the root replaced by "..." until it fits maxLength characters
    // (the file name is always whole).
    static std::string GetDisplayName(const std::string& path, std::size_t maxLength = 30);

private:
    std::size_t Find(const std::string& path) const;
    void Record(CProfile& profile, const std::string& path, bool add);

    std::size_t m_size;
    std::vector<std::string> m_paths;
    // What AddTo and RemoveFrom did, the last for each path, oldest first.
    std::vector<std::pair<std::string, bool>> m_recorded;
};
