/*
 * Turns the open drawing into DXF text in memory, then writes it to disk. BuildText settles every
 * layer's written name first, because WriteLayers and WriteEntities both index that one vector by
 * layer position. It writes the header and tables into one MDXFOutStream and the entities into a
 * second, so FillEmptyLineTypes touches only entity groups, and it escapes characters code page
 * 932 lacks over the finished text. Write sends that text through MMirrorOStream, reports any
 * failure with the drawing's own save messages, and then lists the renamed layers.
 */
#include "interchange/DxfWriter.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "document/Layer.h"
#include "document/MirrorOStream.h"
#include "document/TessarayDoc.h"
#include "interchange/DxfOutStream.h"
#include "interchange/DxfShapeExport.h"
#include "model/helpers/AsciiText.h"
#include "model/settings/LineStyle.h"
#include "model/shapes/CadShape.h"
#include "platform/Cp932.h"
#include "platform/Strings.h"
#include "platform/ui/Cursor.h"
#include "resources/ResourceIds.h"

namespace {

// Group 9 names a header variable; the caller writes the value groups that follow it.
void WriteVariable(MDXFOutStream& out, const char* name) {
    out.WriteString(9, name);
}

void TableStart(MDXFOutStream& out, const char* name, int count) {
    out.WriteString(0, "TABLE");
    out.WriteString(2, name);
    out.WriteInt(70, count);
}

// Decodes the UTF-8 sequence at text[i] (length len) to its code point.
unsigned CodePoint(const std::string& text, std::size_t i, std::size_t len) {
    // The lead byte keeps 5, 4 or 3 bits for 2-, 3- and 4-byte sequences, and each continuation
    // byte adds 6. For E2 82 AC the steps give 0x2, then 0x82, then 0x20AC.
    const auto b = static_cast<unsigned char>(text[i]);
    unsigned cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

// Callers pass at most 0xFFFF, so the result is always exactly four hex digits: 0x20AC gives
// \U+20AC.
void AppendEscape(std::string& out, unsigned unit) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\U+%04X", unit);
    out += buf;
}

}  // namespace

// Reads the text as pairs of lines, group code then value. A value is replaced only when it is
// empty and its code line is exactly "  6", the form group 6 takes here; every other pair is
// copied unchanged.
void FillEmptyLineTypes(std::string& groups) {
    std::string out;
    out.reserve(groups.size() + 64);
    std::size_t pos = 0;
    // The next line without its "\n"; empty past the end.
    const auto nextLine = [&]() {
        std::size_t end = groups.find('\n', pos);
        if (end == std::string::npos) end = groups.size();
        const std::string_view line(groups.data() + pos, end - pos);
        pos = end + 1;
        return line;
    };
    while (pos < groups.size()) {
        const std::string_view code = nextLine();
        out.append(code);
        out += '\n';
        // A code line with nothing after it is copied with a line feed and ends the loop; no value
        // line is added.
        if (pos > groups.size()) break;
        const std::string_view value = nextLine();
        out.append(code == "  6" && value.empty() ? std::string_view("CONTINUOUS") : value);
        out += '\n';
    }
    groups.swap(out);
}

std::string EscapeForCp932(const std::string& text) {
    if (IsAscii(text)) return text;
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += text[i++];
            continue;
        }
        const std::size_t len = std::min(text.size() - i, Utf8SequenceLength(b));
        const std::string_view ch(text.data() + i, len);
        // Only multi-byte characters that Utf8ToCp932 turns into "?" are escaped; a literal ASCII
        // question mark takes the branch above and stays.
        if (len > 1 && Utf8ToCp932(ch) == "?") {
            const unsigned cp = CodePoint(text, i, len);
            // Beyond U+FFFF the code point goes out as a UTF-16 surrogate pair: U+1F600 gives
            // \U+D83D\U+DE00.
            if (cp >= 0x10000) {
                AppendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
                AppendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                AppendEscape(out, cp);
            }
        } else {
            out.append(ch);
        }
        i += len;
    }
    return out;
}

MDXFWriter::MDXFWriter(MTessarayDoc& doc) : m_doc(doc) {}
MDXFWriter::~MDXFWriter() = default;

std::string MDXFWriter::DxfLayerName(const std::string& name) {
    return name.empty() ? "0" : name;
}

// Works in two passes over the layers. The first reserves every name that is non-empty, needs no
// replacement and is the first of its case-insensitive spelling. The second builds the rest from
// the cleaned name, or "0", adding -2, -3, ... until a name is free. Because all kept names are
// reserved first, a made name never takes one of them. Layers "A", "a" and "" give "A", "a-2" and
// "0", and the last two are reported.
std::vector<std::string> MDXFWriter::LayerNames(Renaming* renamed) const {
    static constexpr std::string_view kForbidden = "<>/\\\":;?*|=`";
    // Bytes are compared unsigned, so UTF-8 bytes of 0x80 and above stay; only control characters
    // and the listed ones become '_'.
    const auto valid = [](std::string name) {
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos) c = '_';
        return name;
    };
    const MDocShapeArray* layers = m_doc.GetLayers();
    const std::size_t count = static_cast<std::size_t>(layers->GetLayerCount());
    const auto own = [&](std::size_t i) -> const std::string& {
        return layers->GetLayer(static_cast<int>(i))->GetName();
    };
    std::vector<std::string> names(count);  // empty until given
    // Holds the AsciiUpper form of each name given, so names that differ only in ASCII case count
    // as one.
    std::set<std::string> taken;            // upper case
    // Names that stand as they are keep them, the first of each in any case.
    for (std::size_t i = 0; i < count; ++i)
        if (!own(i).empty() && valid(own(i)) == own(i) && taken.insert(AsciiUpper(own(i))).second)
            names[i] = own(i);
    // Then the others are made, each apart from every other layer.
    for (std::size_t i = 0; i < count; ++i) {
        if (!names[i].empty()) continue;
        const std::string base = valid(DxfLayerName(own(i)));
        std::string name = base;
        for (int n = 2; !taken.insert(AsciiUpper(name)).second; ++n)
            name = base + "-" + std::to_string(n);
        names[i] = name;
        if (renamed) renamed->emplace_back(own(i), name);
    }
    return names;
}

MFloatPoint MDXFWriter::GetOriginOffset() const {
    const MPaperInfo& paper = m_doc.GetPaperInfo();
    const MFloatPoint& offset = paper.GetOriginOffset();
    // Negates the paper's origin offset and lowers y by the paper height in drawing units. A
    // height of 297 at scale 0.5 is 594, so an offset of (10, 20) gives (-10, -614).
    return MFloatPoint(-offset.x, -(paper.GetSize().cy / paper.GetScale()) - offset.y);
}

int MDXFWriter::Write(const std::string& path) {
    CWaitCursor wait;
    MMirrorOStream out;
    out.Open(path, MMirrorOStream::kSafe);
    // The same words as a failed save of the drawing itself: a full disk says so.
    if (out.fail()) {
        out.Close();
        MTessarayDoc::ReportFileFailure(out.GetFailure());
        return 0;
    }
    Renaming renamed;
    try {
        const std::string text = BuildText(&renamed);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    } catch (...) {
        // Marking the stream bad before closing keeps a partly written file from replacing the
        // target; the exception then goes on to the caller.
        out.setstate(std::ios::badbit);
        out.Close();
        throw;
    }
    // Closing puts the new file in place; a failed write or rename leaves the target as it was.
    if (out.fail() || !out.Close()) {
        out.Close();
        MTessarayDoc::ReportFileFailure(out.GetFailure());
        return 0;
    }
    if (!renamed.empty()) {
        std::string text = AfxLoadString(IDS_DXF_LAYERS_RENAMED);
        for (const auto& [own, name] : renamed)
            text += "\n    " + (own.empty() ? "\"\"" : own) + " → " + name;
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
    return 1;
}

std::string MDXFWriter::BuildText(Renaming* renamed) const {
    const std::vector<std::string> names = LayerNames(renamed);
    MDXFOutStream out;
    WriteHeader(out);
    out.BeginSection("TABLES");
    WriteLineTypes(out);
    WriteStyles(out);
    WriteLayers(out, names);
    out.EndSection();

    MDXFOutStream entities;
    WriteEntities(entities, names);
    std::string text = out.TakeText();
    std::string body = entities.TakeText();
    // Runs on the entity text only; the tables already name CONTINUOUS for every layer.
    FillEmptyLineTypes(body);
    text += body;
    text += "  0\nEOF\n";
    return EscapeForCp932(text);
}

void MDXFWriter::WriteHeader(MDXFOutStream& out) const {
    const MPaperInfo& paper = m_doc.GetPaperInfo();
    // Extents and limits are the paper in drawing units: 420 mm at scale 0.01 gives 42000.
    const double width = paper.GetSize().cx / paper.GetScale();
    const double height = paper.GetSize().cy / paper.GetScale();
    out.BeginSection("HEADER");
    // The version and code page let other programs decode the Japanese text.
    WriteVariable(out, "$ACADVER");
    out.WriteString(1, "AC1009");
    WriteVariable(out, "$DWGCODEPAGE");
    out.WriteString(3, "ANSI_932");
    WriteVariable(out, "$EXTMIN");
    out.WriteInt(10, 0);
    out.WriteInt(20, 0);
    WriteVariable(out, "$EXTMAX");
    out.WriteDouble(10, width);
    out.WriteDouble(20, height);
    WriteVariable(out, "$LTSCALE");
    out.WriteInt(40, 1);
    WriteVariable(out, "$LIMMIN");
    out.WriteInt(10, 0);
    out.WriteInt(20, 0);
    WriteVariable(out, "$LIMMAX");
    out.WriteDouble(10, width);
    out.WriteDouble(20, height);
    WriteVariable(out, "$DIMSCALE");
    out.WriteInt(40, 1);
    out.EndSection();
}

void MDXFWriter::WriteLineTypes(MDXFOutStream& out) const {
    const MLineStyleTable& table = GetLineStyleTable();
    TableStart(out, "LTYPE", table.GetSize());
    for (int k = 0; k < table.GetSize(); ++k) {
        const MLineStyle& style = table.GetAt(k);
        out.WriteString(0, "LTYPE");
        out.WriteString(2, style.m_name);
        out.WriteInt(70, 64);
        out.WriteString(3, style.m_picture);
        out.WriteInt(72, 65);
        const int count = style.m_dashes.GetSize();
        // A style whose dashes are all zero, or that has no dashes, is written with no dash
        // elements and a pattern length of 0.
        bool allZero = true;
        for (int j = 0; j < count; ++j)
            if (style.m_dashes[j] != 0.0) allZero = false;
        if (allZero) {
            out.WriteInt(73, 0);
            out.WriteDouble(40, 0.0);
            continue;
        }
        out.WriteInt(73, count);
        out.WriteDouble(40, style.GetPatternLength());
        for (int j = 0; j < count; ++j)
            out.WriteDouble(49, style.m_dashes[j]);
    }
    // HOJO follows the document's styles as a fixed entry: a 0.625 dash and a 1.875 gap, 2.5 in
    // all.
    out.WriteString(0, "LTYPE");
    out.WriteString(2, "HOJO");
    out.WriteInt(70, 64);
    out.WriteString(3, "-   -   -   -   -   -   -   -   ");
    out.WriteInt(72, 65);
    out.WriteInt(73, 2);
    out.WriteDouble(40, 2.5);
    out.WriteDouble(49, 0.625);
    out.WriteDouble(49, -1.875);
    out.WriteString(0, "ENDTAB");
}

void MDXFWriter::WriteStyles(MDXFOutStream& out) const {
    TableStart(out, "STYLE", 2);
    const auto style = [&](const char* name, int flags, const char* bigFont) {
        out.WriteString(0, "STYLE");
        out.WriteString(2, name);
        out.WriteInt(70, flags);
        out.WriteDouble(40, 0.0);
        out.WriteDouble(41, 1.0);
        out.WriteDouble(42, 0.0);
        out.WriteDouble(50, 0.0);
        out.WriteInt(71, 0);
        out.WriteString(3, "TXT");
        out.WriteString(4, bigFont);
    };
    style("STANDARD", 64, "BIGFONT");
    style("TATEGAKI", 68, "EXTFONT");
    out.WriteString(0, "ENDTAB");
}

void MDXFWriter::WriteLayers(MDXFOutStream& out, const std::vector<std::string>& names) const {
    TableStart(out, "LAYER", static_cast<int>(names.size()));
    // Entries follow the vector's order, so each one matches by position the layer whose entities
    // carry that name. Each entry gets colour 7 and line type CONTINUOUS.
    for (const std::string& name : names) {
        out.WriteString(0, "LAYER");
        out.WriteString(2, name);
        out.WriteInt(70, 64);
        out.WriteInt(62, 7);
        out.WriteString(6, "CONTINUOUS");
    }
    out.WriteString(0, "ENDTAB");
}

void MDXFWriter::WriteEntities(MDXFOutStream& out, const std::vector<std::string>& names) const {
    const MDocShapeArray* layers = m_doc.GetLayers();
    const MFloatPoint origin = GetOriginOffset();
    const double scale = m_doc.GetPaperInfo().GetScale();
    out.BeginSection("ENTITIES");
    for (int i = 0; i < layers->GetLayerCount(); ++i) {
        const MLayer* layer = layers->GetLayer(i);
        const std::string& name = names[static_cast<std::size_t>(i)];
        // Null slots in a layer are skipped. Each shape writes its own groups with the layer's
        // written name, the origin offset and the paper scale.
        for (int k = 0; k < layer->GetSize(); ++k)
            if (const MCadShape* shape = layer->GetAt(k)) ExportShapeDxf(*shape, out, name, origin, scale);
    }
    out.EndSection();
}
