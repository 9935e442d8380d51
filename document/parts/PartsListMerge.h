// Two instances of the program with one parts file: before a list is written, what another instance
// changed in the file since this one last read or wrote it is taken into the list, so that neither
// undoes the other. A part is known by what it is (scale, shape and icon), whatever its name. Parts
// added on either side stay (this side's after the file's); a part removed on one side is gone unless
// the other side changed it; a name or keep-size flag changed on one side is taken, this side's when
// both changed it; the same for the list's name. The order is the file's.
#pragma once

#include <vector>

#include "document/parts/CadPartsList.h"

class MCadParts;

class MPartsListMerge {
public:
    // list.m_inFile is what the list last read or wrote; file is the list as its file holds it now,
    // and gives up the parts that move into list.
    MPartsListMerge(MCadPartsList& list, MCadPartsList& file);
    // Unless committed, the list is put back as it was (its parts, names, flags and current part).
    ~MPartsListMerge();
    MPartsListMerge(const MPartsListMerge&) = delete;
    MPartsListMerge& operator=(const MPartsListMerge&) = delete;

    // Deletes the parts the merge left out.
    void Commit();

private:
    void Replace(const std::vector<MCadParts*>& parts, MCadParts* current);

    MCadPartsList& m_list;
    std::vector<MCadParts*> m_before;  // the list's parts as they were
    std::vector<MPartRecord> m_ours;   // their records then
    CString m_name;
    int m_current = 0;
    std::vector<MCadParts*> m_taken;    // the file's parts, now the list's
    std::vector<MCadParts*> m_dropped;  // removed in the file
    bool m_committed = false;
};
