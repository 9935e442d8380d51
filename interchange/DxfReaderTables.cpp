// The reader's HEADER and TABLES: the limits, the version and code page, and the line types, layers
// and text styles the entities refer to.
#include <cmath>
#include <string>
#include <vector>

#include "document/Layer.h"
#include "document/TessarayDoc.h"
#include "interchange/DxfColor.h"
#include "interchange/DxfReader.h"
#include "interchange/DxfReaderKeywords.h"
#include "model/settings/LineStyle.h"
#include "platform/TextFile.h"

namespace {

// Turns the HEADER and TABLES groups into reader state. HandleHeader fills m_limits and the text
// encoding. HandleTables runs a small state machine in m_tableState that passes each group of a
// known table to HandleLineType, HandleLayer or HandleStyle. Each entry handler gathers groups
// until the next group 0 and then commits the entry, so the ENDTAB group closes the last entry
// before the state returns to between tables. Line types are mapped to indices of the program's
// line style table by MatchLineStyle, and layers are created in the document through LayerIndex.
// TableValue maps a table's group-2 name to its state; any other table is read past.
int TableValue(std::string_view name) {
    if (name == "LTYPE") return kDxfLineTypes;
    if (name == "LAYER") return kDxfLayers;
    if (name == "STYLE") return kDxfStyles;
    if (name == "ENDTAB") return kDxfBetweenTables;
    return kDxfIgnoredTable;
}

}  // namespace

// StoreGroup runs first so that the variable name and this group's coordinate are in m_store when
// the tests below read them. Groups 10 and 20 carry x and y separately, so each limit edge is set
// from its own group.
void MDXFReader::HandleHeader(int code, std::string_view value) {
    StoreGroup(code, value);
    const std::string& variable = m_store.variable;
    if (code == 10) {
        if (variable == "$LIMMIN")
            m_limits.left = m_store.points[0].x;
        else if (variable == "$LIMMAX")
            m_limits.right = m_store.points[0].x;
    } else if (code == 20) {
        if (variable == "$LIMMIN")
            m_limits.bottom = m_store.points[0].y;
        else if (variable == "$LIMMAX")
            m_limits.top = m_store.points[0].y;
    } else if (code == 1 && variable == "$ACADVER") {
        m_encoding.SetVersion(value);
    } else if (code == 3 && variable == "$DWGCODEPAGE") {
        m_encoding.SetCodePage(value);
    }
}

void MDXFReader::HandleTables(int code, std::string_view value) {
    switch (m_tableState) {
        case kDxfBetweenTables:
            if (code == 0 && DxfKeyword(value) == "TABLE") m_tableState = kDxfAfterTable;
            return;
        case kDxfAfterTable:
            if (code == 999) return;
            // Group 999 is a comment and leaves the state waiting for the name. Any group other
            // than the name in group 2 makes the whole table ignored until its ENDTAB.
            m_tableState = code == 2 ? TableValue(DxfKeyword(value)) : kDxfIgnoredTable;
            return;
        case kDxfLineTypes:
            HandleLineType(code, value);
            break;
        case kDxfLayers:
            HandleLayer(code, value);
            break;
        case kDxfStyles:
            HandleStyle(code, value);
            break;
        default:
            break;
    }
    if (code == 0 && DxfKeyword(value) == "ENDTAB") m_tableState = kDxfBetweenTables;
}

void MDXFReader::HandleLineType(int code, std::string_view value) {
    if (code == 2) {
        // Group 2 starts a new entry, so any dashes gathered before the name are dropped. The name
        // is decoded and its %% codes are replaced before it becomes a key.
        m_lineTypeName = DecodeDxfPercentCodes(m_encoding.Decode(value));
        m_dashes.clear();
    } else if (code == 49) {
        // A dash that is no finite number is left out of the pattern.
        if (const double dash = Real(value); std::isfinite(dash)) m_dashes.push_back(dash);
    } else if (code == 0) {
        // Line types are keyed by upper-cased name, so lookups ignore case. An entry without a
        // name is not stored, but its dashes are still cleared.
        if (!m_lineTypeName.empty()) m_lineTypes[DxfUpper(m_lineTypeName)] = MatchLineStyle(m_dashes);
        ForgetLayerTables();
        m_lineTypeName.clear();
        m_dashes.clear();
    }
}

void MDXFReader::HandleLayer(int code, std::string_view value) {
    // Groups 2, 6 and 62 give the name, line type and colour, which the commit below reads back
    // from m_store.
    if (code == 2 || code == 6 || code == 62) {
        StoreGroup(code, value);
        return;
    }
    if (code != 0) return;
    // Entities name their layer in group 8, which has no "%%" codes: the entry's name is taken as
    // written so that the two always match.
    const CString& name = m_store.rawName;
    if (!name.empty()) {
        // Called for its side effect: it creates the document layer the first time a name is seen,
        // so layers are added in table order.
        LayerIndex(name);
        m_layerColors[name] = m_store.color;
        m_layerLineTypes[name] = m_store.lineType;
        ForgetLayerTables();
    }
    ResetGroupStore(true);
}

void MDXFReader::HandleStyle(int code, std::string_view value) {
    if (code == 2 || code == 70) {
        StoreGroup(code, value);
        return;
    }
    if (code != 0) return;
    // Style flags from group 70 are keyed by the upper-cased raw name, while layers keep the name
    // as written.
    if (!m_store.rawName.empty()) m_styleFlags[DxfUpper(m_store.rawName)] = m_store.i70;
    ResetGroupStore(true);
}

int MDXFReader::LayerIndex(const CString& name) {
    // Repeated lookups of the same name return from the cache without a map search. A negative
    // m_lastLayerIndex means nothing is cached yet.
    if (m_lastLayerIndex >= 0 && name == m_lastLayerName) return m_lastLayerIndex;
    const auto it = m_layerIndex.find(name);
    int index = it != m_layerIndex.end() ? it->second : -1;
    if (index < 0) {
        // A name longer than the program's own file keeps is cut like a long text.
        std::string layerName = name;
        CutLongText(layerName);
        index = m_doc.AddLayer(new MLayer(layerName, TRUE, TRUE, TRUE));
        // The map is keyed by the uncut name, so later lookups with the name as written still find
        // the layer.
        m_layerIndex.emplace(name, index);
    }
    m_lastLayerName = name;
    m_lastLayerIndex = index;
    return index;
}

// Compares patterns independently of scale. Each dash is divided by its pattern's length stretched
// to count elements, and the shorter pattern repeats cyclically. For dashes {2,-1} and a style
// {4,-2}: count is 2, h is 3 and f is 6, and the errors 2/3-4/6 and -1/3+2/6 are both 0. A tie on
// error goes to the smaller gap between h and f. An empty or zero-length pattern gives 0, and so
// does a table with no usable style.
int MDXFReader::MatchLineStyle(const std::vector<double>& dashes) {
    const std::size_t n = dashes.size();
    double length = 0.0;
    for (double d : dashes)
        length += std::fabs(d);
    if (n == 0 || !(length > 0.0) || !std::isfinite(length)) return 0;

    const MLineStyleTable& table = GetLineStyleTable();
    double bestError = 1e16, bestDifference = 1e16;
    int best = 0;
    for (int k = 0; k < table.GetSize(); ++k) {
        const MDoubleArray& style = table.GetAt(k).m_dashes;
        const std::size_t m = static_cast<std::size_t>(style.GetSize());
        if (m == 0) continue;
        double styleLength = 0.0;
        for (std::size_t j = 0; j < m; ++j)
            styleLength += std::fabs(style[static_cast<int>(j)]);
        const std::size_t count = std::max(n, m);
        const double h = static_cast<double>(count) * length / static_cast<double>(n);
        const double f = static_cast<double>(count) * styleLength / static_cast<double>(m);
        if (f == 0.0) continue;
        double error = 0.0;
        for (std::size_t j = 0; j < count; ++j) {
            const double e = dashes[j % n] / h - style[static_cast<int>(j % m)] / f;
            error += e * e;
        }
        const double difference = std::fabs(h - f);
        if (error < bestError || (error == bestError && difference < bestDifference)) {
            bestError = error;
            bestDifference = difference;
            best = k;
        }
    }
    return best;
}

// Numbers 1 to 255 are palette entries. A negative number gives kNoColor, 0 gives kByBlockColor,
// and 256 and above give 0.
COLORREF MDXFReader::ColorOfNumber(int number) {
    if (number >= 1 && number <= 255) return GetDXFPaletteColor(number);
    if (number < 0) return kNoColor;
    if (number == 0) return kByBlockColor;
    return 0;
}
