/*
 * Builds a complete JW_CAD drawing file in memory and saves it in one write. BuildFile calls the
 * steps in a fixed order that the code needs. WriteHeader runs ComputeScale, whose flag and
 * denominator the later steps use. WriteSettings then collects every layer's shapes through the
 * JwcShapeExport functions into the line, arc, string, mark and text arrays. WriteStringRange and
 * WriteRecords serialise those arrays, the text-kind tables and the layer names. Write reports a
 * failed build or save, and on success reports replaced characters, dropped marks and texts that
 * overflowed.
 */
#include "interchange/JwcWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "document/DocShapeArray.h"
#include "document/Layer.h"
#include "document/TessarayDoc.h"
#include "interchange/JwcFileIo.h"
#include "interchange/JwcReader.h"
#include "interchange/JwcShapeExport.h"
#include "model/shapes/CadShape.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "resources/ResourceIds.h"

namespace {

constexpr std::string_view kSignatureShort = "jw_cad(c)data.......a...m...............";
constexpr std::string_view kSignatureFloat = "jw_cad(c)data.......a.f.m...............";
constexpr double kPaperWidths[] = {297, 420, 594, 841, 1189, 1682, 2378, 3364, 4756, 10000, 50000, 100000};
constexpr int kPaperCodes[] = {4, 3, 2, 1, 0, 20, 30, 40, 50, 100, 500, 1000};
constexpr double kZero = 2.220446e-15;

// A 200-byte text block: the text, blanks up to byte 198, a line feed.
void AppendTextBlock(std::string& out, const std::string& text) {
    // Each block is exactly 200 bytes: 250 characters are cut to 199, and 10 characters are padded
    // with 189 blanks, before the line feed.
    std::string block = text.substr(0, MJWCWriter::kBlockSize - 1);
    block.resize(MJWCWriter::kBlockSize - 1, ' ');
    block += '\n';
    out += block;
}

}  // namespace

MJWCWriter::MJWCWriter(MTessarayDoc& doc) : m_doc(doc) {
    // The text heights are reset again in WriteSettings, so each build starts from the default
    // table.
    std::copy(std::begin(kJWCTextKindHeights), std::end(kJWCTextKindHeights), std::begin(m_heights));
}

MJWCWriter::~MJWCWriter() = default;

void MJWCWriter::ComputeScale() {
    const double a = m_doc.GetPaperInfo().GetScale();
    // Scales up to 1:1 are stored as a whole denominator: 0.01 gives 100, and 0.3 gives 3.33,
    // which is raised to 4.
    if (a <= 1) {
        m_scaleFlag = 1;
        const double inverse = 1.0 / a;
        // Subtracting a tiny amount keeps an inverse that lands a hair above a whole number from
        // being raised to the next one.
        double n = std::ceil(inverse - kZero);
        // A negative scale gives a negative inverse and falls back to 1; a scale of 0 gives
        // infinity, which is capped at kMaxDenominator.
        if (!(n >= 1)) n = 1;
        m_denominator = static_cast<int>(std::min<double>(n, kMaxDenominator));
        m_reciprocal = 1.0;
    } else {
        // The exact reciprocal, so that the file reads back at the scale it was written with.
        m_scaleFlag = 0;
        m_denominator = 1;
        // A scale of 2 is written as the reciprocal 0.5, with denominator 1.
        m_reciprocal = 1.0 / a;
    }
}

BOOL MJWCWriter::WriteHeader(std::string& out) {
    ComputeScale();
    // The header signature differs with the scale flag.
    out += m_scaleFlag ? kSignatureShort : kSignatureFloat;
    out.append(64, '\0');
    out.append(95, ' ');
    out += '\n';
    return TRUE;
}

BOOL MJWCWriter::WriteSettings(std::string& out) {
    std::copy(std::begin(kJWCTextKindHeights), std::end(kJWCTextKindHeights), std::begin(m_heights));
    const double width = m_doc.GetPaperInfo().GetSize().cx;
    m_paperWidth = 420;
    m_paperCode = 3;
    for (std::size_t i = 0; i < std::size(kPaperWidths); ++i) {
        // The first standard width that the paper width stays under by a 10% margin is taken: 450
        // stays at 420 with code 3, and 500 moves to 594. A width beyond every entry keeps 420.
        if (width < kPaperWidths[i] * 1.1) {
            m_paperWidth = kPaperWidths[i];
            m_paperCode = kPaperCodes[i];
            break;
        }
    }
    // With width 420 and denominator 100 this gives 518 / 420 / 100, about 0.01233.
    m_factor = 518.0 / m_paperWidth / (m_scaleFlag ? m_denominator : m_reciprocal);
    const double paperScale = m_doc.GetPaperInfo().GetScale();

    m_lines.RemoveAll();
    m_arcs.RemoveAll();
    m_strings.RemoveAll();
    m_marks.RemoveAll();
    m_texts.RemoveAll();
    m_replaced = 0;
    m_marks.AddNew();  // entry 0 stays empty
    const MDocShapeArray* layers = m_doc.GetLayers();
    for (int i = 0; i < layers->GetLayerCount(); ++i) {
        const MLayer* layer = layers->GetLayer(i);
        // Layers past 255 all share JW layer 255.
        const int jwLayer = std::min(i, 255);
        for (int j = 0; j < layer->GetSize(); ++j) {
            const MCadShape* shape = layer->GetAt(j);
            if (!shape) continue;
            // Each shape is offered to all four exporters, and each one appends what it produces
            // to its own array.
            ExportShapeJwcLines(*shape, m_lines, jwLayer, m_factor, paperScale);
            ExportShapeJwcArcs(*shape, m_arcs, jwLayer, m_factor, paperScale);
            ExportShapeJwcStrings(*shape, m_strings, jwLayer, m_factor, paperScale, m_texts, m_heights);
            ExportShapeJwcPoints(*shape, m_marks, jwLayer, m_factor, paperScale);
        }
    }
    // The count is the number of entries the reader takes after the empty entry 0; the block
    // holds 100 of them.
    const int marks = m_marks.GetSize() - 1;
    // Marks beyond kMaxMarks are left out of the count, and the rest are kept in m_droppedMarks
    // for the warning in Write.
    m_markCount = std::min(marks, kMaxMarks);
    m_droppedMarks = marks - m_markCount;

    // The counts come first, in the order lines, arcs, strings, a 0, and marks, followed by fixed
    // values and then the scale as a whole denominator or an exact decimal.
    std::string line = std::to_string(m_lines.GetSize()) + "," + std::to_string(m_arcs.GetSize()) + "," +
                       std::to_string(m_strings.GetSize()) + ",0," + std::to_string(m_markCount) +
                       ",3,2,1,1,";
    line += m_scaleFlag ? std::to_string(m_denominator) : FormatExact(m_reciprocal);
    line += ",0," + std::to_string(m_paperCode) + ",2,1,155.861,202.944,5,10,100,0,0,0,1,2,3,5,5,0,0,0,518,0";
    AppendTextBlock(out, line);
    return TRUE;
}

BOOL MJWCWriter::WriteFixedBlock(std::string& out) {
    AppendTextBlock(out,
                    "0.5,0.0,3.0,15.0,1,1,0,0,0,1,0.0,0.0,0.0,0.0,0.0,0.0,0,0,0,1000.000,1000.000,100.000,"
                    "200.000,300.000,500.000,0,0,1");
    return TRUE;
}

BOOL MJWCWriter::WriteStringRange(std::string& out) {
    char end[8];
    // Only the low 16 bits of the text block's running offset are written, as four hex digits.
    std::snprintf(end, sizeof end, "%04x", static_cast<unsigned>(m_texts.GetRunningOffset() & 0xFFFF));
    AppendTextBlock(
        out, std::string("6834:0000,6834:") + end + ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,36,-23.45,0,0,-1,215,0");
    return TRUE;
}

BOOL MJWCWriter::WriteRecords(std::string& out) {
    // Entries past the block were counted as dropped above; only 101 entries are written.
    m_marks.AppendMarkBlockTo(out);

    // Each text-kind table has 11 entries written as 16-bit values; the sizes table is written
    // twice in a row.
    static const int kColors[11] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    static const int kSizes[11] = {20, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
    static const int kSpacings[11] = {0, 0, 0, 5, 5, 5, 10, 10, 10, 10, 10};
    for (int v : kColors)
        AppendJwc16(out, v);
    for (int v : kSizes)
        AppendJwc16(out, v);
    for (int v : kSizes)
        AppendJwc16(out, v);
    for (int v : kSpacings)
        AppendJwc16(out, v);

    // 16 scale entries follow, as 16-bit denominators or as floats depending on the scale flag.
    for (int i = 0; i < 16; ++i) {
        if (m_scaleFlag)
            AppendJwc16(out, m_denominator);
        else
            AppendJwcFloat(out, ToJWCFloat(m_reciprocal));
    }
    out.append(544, '\x01');
    for (int i = 0; i < 16; ++i)
        out += static_cast<char>(i * 16);

    // The record arrays follow in a fixed order: lines, arcs, strings, then the text bytes.
    m_lines.AppendTo(out);
    m_arcs.AppendTo(out);
    m_strings.AppendTo(out);
    m_texts.AppendTo(out);

    const MDocShapeArray* layers = m_doc.GetLayers();
    // 256 layer-name fields of 8 bytes each; a layer the document lacks is written as eight NULs.
    for (int i = 0; i < 256; ++i) {
        std::string field;
        if (const MLayer* layer = layers->GetLayer(i)) {
            std::size_t replaced = 0;
            // The name is cut to 7 characters so that byte 8 stays NUL, and characters that code
            // page 932 cannot hold are counted for the warning.
            field = Utf8ToCp932(Cp932Cut(layer->GetName(), 7), &replaced);
            m_replaced += static_cast<int>(replaced);
        }
        field.resize(8, '\0');
        out += field;
    }
    out.append(16 * 16, '\0');
    return TRUE;
}

std::string MJWCWriter::BuildFile() {
    std::string out;
    out.reserve(4096);
    // The steps run in order and stop at the first FALSE; the empty string then tells Write that
    // the build failed.
    if (!WriteHeader(out) || !WriteSettings(out) || !WriteFixedBlock(out) || !WriteStringRange(out) ||
        !WriteRecords(out))
        return {};
    return out;
}

int MJWCWriter::Write(const std::string& path) {
    const std::string bytes = BuildFile();
    if (bytes.empty()) {
        AfxMessageBox(AfxLoadString(IDS_CANNOT_OPEN_FILE), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The same road and words as a save of the drawing itself.
    CFileFailure failure;
    // Nothing is reported about lost content unless the file was actually saved.
    if (!WriteFileSafely(path, bytes, &failure)) {
        MTessarayDoc::ReportFileFailure(failure);
        return 0;
    }
    if (m_replaced + m_texts.GetReplacedCount() > 0) MTessarayDoc::ReportCharactersReplaced();
    if (m_droppedMarks > 0)
        AfxMessageBox(AfxFormatString1(IDS_JWC_MARKS_DROPPED, std::to_string(m_droppedMarks)),
                      MB_OK | MB_ICONWARNING);
    if (m_texts.HasOverflowed()) AfxMessageBox(AfxLoadString(IDS_JWC_TEXTS_DROPPED), MB_OK | MB_ICONWARNING);
    // Returns 1 on success and 0 on any failure, after its message has been shown.
    return 1;
}
