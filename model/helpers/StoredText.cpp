/*
 * Keeps texts within the bytes of code page 932 that a drawing line holds: each line is cut on its
 * own, and a profile value is first cut at its first line end.
 */
#include "model/helpers/StoredText.h"

#include <algorithm>

#include "platform/Cp932.h"
#include "platform/Profile.h"

bool CutToStoredText(std::string& text) {
    // No line's code page form is longer than its UTF-8 form.
    if (text.size() <= kMaxStoredTextBytes) return false;
    std::string kept;
    bool cut = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string::npos ? text.size() : newline;
        const std::string_view line(text.data() + start, end - start);
        // The byte size is tested first, so Cp932Length is measured only for lines that could pass
        // the limit.
        if (line.size() > kMaxStoredTextBytes && Cp932Length(line) > kMaxStoredTextBytes) {
            kept += Cp932Cut(line, kMaxStoredTextBytes);
            cut = true;
        } else {
            kept += line;
        }
        if (newline == std::string::npos) break;
        kept += '\n';
        start = newline + 1;
    }
    // The rebuilt copy replaces the text only when a line was cut.
    if (cut) text = std::move(kept);
    return cut;
}

std::string GetProfileTextLine(CProfile& profile, std::string_view section, std::string_view entry) {
    std::string line = profile.GetProfileString(section, entry);
    // With no line end, find_first_of gives npos and the whole string stays.
    line.resize(std::min(line.size(), line.find_first_of("\r\n")));
    CutToStoredText(line);
    return line;
}
