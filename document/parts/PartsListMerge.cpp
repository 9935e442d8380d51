/*
 * Merges three ways: this list's records (ours), what it last read or wrote (base) and the file's
 * records now (theirs) are matched by content. The list's array is rebuilt in the file's order,
 * followed by this side's unplaced parts, except those removed there and unchanged here. The
 * constructor applies the whole merge to the list at once and keeps what it needs to undo it.
 * Commit deletes the parts left out; without it, the destructor restores the array, names, flags
 * and current part and deletes the parts taken from the file.
 */
#include "document/parts/PartsListMerge.h"

#include <algorithm>
#include <map>

#include "document/parts/CadParts.h"

namespace {

// For each record, the index of the base record it is (the k-th of a content is the k-th of that
// content in base), or -1 for one that base lacks.
std::vector<int> MatchBase(const std::vector<MPartRecord>& base, const std::vector<MPartRecord>& records) {
    // Base indices per content, in base order, so duplicates are matched in turn.
    std::map<std::size_t, std::vector<int>> byContent;
    for (std::size_t i = 0; i < base.size(); ++i)
        byContent[base[i].content].push_back(static_cast<int>(i));
    std::map<std::size_t, std::size_t> used;
    std::vector<int> match(records.size(), -1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto same = byContent.find(records[i].content);
        if (same == byContent.end()) continue;
        // How many base records of this content are already matched; once all are, a further
        // duplicate counts as absent from base.
        std::size_t& k = used[records[i].content];
        if (k < same->second.size()) match[i] = same->second[k++];
    }
    return match;
}

}  // namespace

MPartsListMerge::MPartsListMerge(MCadPartsList& list, MCadPartsList& file)
    : m_list(list), m_ours(list.GetFileState().parts), m_name(list.m_name), m_current(list.m_current) {
    const MPartsFileState& base = list.m_inFile;
    const std::vector<MPartRecord>& theirs = file.m_inFile.parts;
    for (int i = 0; i < list.GetSize(); ++i)
        m_before.push_back(list.GetAt(i));
    const std::vector<int> ourBase = MatchBase(base.parts, m_ours);
    const std::vector<int> theirBase = MatchBase(base.parts, theirs);
    // The inverse of ourBase, so a record of theirs finds our part through the base record both
    // match.
    std::vector<int> baseToOurs(base.parts.size(), -1);
    for (std::size_t o = 0; o < ourBase.size(); ++o)
        if (ourBase[o] >= 0) baseToOurs[static_cast<std::size_t>(ourBase[o])] = static_cast<int>(o);

    std::vector<MCadParts*> parts;
    std::vector<bool> placed(m_ours.size(), false);
    for (std::size_t t = 0; t < theirs.size(); ++t) {
        const int b = theirBase[t];
        if (b < 0) {  // added there
            MCadParts* part = file.GetAt(static_cast<int>(t));
            // The file no longer holds the part; m_taken lets an undone merge delete it.
            file.SetAt(static_cast<int>(t), nullptr);
            m_taken.push_back(part);
            parts.push_back(part);
            continue;
        }
        const int o = baseToOurs[static_cast<std::size_t>(b)];
        if (o < 0) continue;  // removed here
        MCadParts* part = m_before[static_cast<std::size_t>(o)];
        const MPartRecord& was = base.parts[static_cast<std::size_t>(b)];
        const MPartRecord& ours = m_ours[static_cast<std::size_t>(o)];
        // Theirs replaces our name and flag only when ours are unchanged since base, so a change
        // made here wins.
        if (ours.name == was.name && ours.keepSize == was.keepSize) {
            part->m_name = theirs[t].name;
            part->m_keepSize = theirs[t].keepSize;
        }
        parts.push_back(part);
        placed[static_cast<std::size_t>(o)] = true;
    }
    for (std::size_t o = 0; o < m_ours.size(); ++o) {
        if (placed[o]) continue;
        const int b = ourBase[o];
        // Removed there and not changed here; a part added or changed here stays.
        if (b >= 0 && m_ours[o] == base.parts[static_cast<std::size_t>(b)])
            m_dropped.push_back(m_before[o]);
        else
            parts.push_back(m_before[o]);
    }
    if (list.m_name == base.name) list.m_name = file.m_name;
    // The current part keeps its place as current wherever it now stands.
    Replace(parts, list.GetAt(list.m_current));
}

MPartsListMerge::~MPartsListMerge() {
    if (m_committed) return;
    for (std::size_t i = 0; i < m_before.size(); ++i) {
        // Undoes the names and flags set from theirs in the constructor.
        m_before[i]->m_name = m_ours[i].name;
        m_before[i]->m_keepSize = m_ours[i].keepSize;
    }
    m_list.m_name = m_name;
    Replace(m_before, nullptr);
    // Set after Replace, which is given no part and so would only clamp the index.
    m_list.m_current = m_current;
    // These parts are no longer in the file, so nothing else would delete them.
    for (MCadParts* part : m_taken)
        delete part;
}

void MPartsListMerge::Commit() {
    for (MCadParts* part : m_dropped)
        delete part;
    // From here on the destructor leaves the merged list as it is.
    m_committed = true;
}

void MPartsListMerge::Replace(const std::vector<MCadParts*>& parts, MCadParts* current) {
    // CObArray's RemoveAll drops only the pointers; the parts themselves live on in parts.
    m_list.CObArray::RemoveAll();
    for (MCadParts* part : parts)
        m_list.CObArray::Add(part);
    const auto at = std::find(parts.begin(), parts.end(), current);
    // When no current part is found, the old index is clamped into range: index 5 in a list of 3
    // becomes 2, and an empty list gives 0.
    m_list.m_current = current && at != parts.end()
                           ? static_cast<int>(at - parts.begin())
                           : std::clamp(m_list.m_current, 0, std::max(0, m_list.GetSize() - 1));
}
