/*
 * Decodes the binary records of a JW_CAD file into shapes, using pen and text-kind tables that the
 * caller fills before decoding. The jwc helpers read little-endian numbers and turn the settings
 * line into checked numbers. Each Read*Record call scales coordinates by m_factor, styles the
 * shape through ApplyPen or the kind colour rule, and passes it to Deliver. Deliver drops shapes
 * with non-finite values and hands the rest to the virtual AddShape. A text record must pass
 * CheckTextRecord before ReadTextRecord, and ReportLosses, which also resets the text counters,
 * belongs at the end of a reading.
 */
#include "interchange/JwcReaderBase.h"

#include <bit>
#include <cmath>
#include <memory>
#include <string>

#include "interchange/JwcPenSettings.h"
#include "model/geometry/Geometry.h"
#include "model/helpers/StoredText.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/curves/EllipseShape.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/lines/PolygonShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/Cp932.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "resources/ResourceIds.h"

namespace jwc {

// Byte 0 is the lowest, so the bytes 01 00 00 00 read as 1.
std::uint32_t U32(const BYTE* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float F32(const BYTE* p) {
    // The four bytes are taken as the bit pattern of an IEEE float; a NaN or infinity passes
    // through and is caught later by Deliver.
    return std::bit_cast<float>(U32(p));
}

std::vector<std::string> SplitSettings(std::string_view block) {
    // Anything after the first NUL is ignored; with no NUL the whole block is used.
    block = block.substr(0, block.find('\0'));
    std::vector<std::string> tokens;
    std::size_t i = 0;
    auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; };
    // Runs of separators produce no empty tokens, so "12, 3,,4" gives the three tokens 12, 3 and
    // 4.
    while (i < block.size()) {
        while (i < block.size() && separator(block[i]))
            ++i;
        const std::size_t start = i;
        while (i < block.size() && !separator(block[i]))
            ++i;
        if (i > start) tokens.emplace_back(block.substr(start, i - start));
    }
    return tokens;
}

bool TokenNumber(const std::vector<std::string>& tokens, int n, double& out) {
    if (n < 1 || static_cast<std::size_t>(n) > tokens.size()) return false;
    const std::string& t = tokens[static_cast<std::size_t>(n - 1)];
    TextInput in(t);
    double v = 0;
    in >> v;
    // A failed read or an infinite or NaN value is refused before out is touched.
    if (in.fail() || !std::isfinite(v)) return false;
    // The peek reaches end of input only when the number used up the whole token, so "12abc" is
    // refused even though 12 was read.
    in.peek();
    if (!in.eof()) return false;
    out = v;
    return true;
}

bool TokenCount(const std::vector<std::string>& tokens, int n, std::int64_t limit, std::int64_t& out) {
    double v = 0;
    if (!TokenNumber(tokens, n, v)) return false;
    // The floor test refuses fractions: "3.0" gives 3, while "2.5", "-1" or a value above limit
    // give FALSE and leave out unchanged.
    if (v < 0 || v > static_cast<double>(limit) || v != std::floor(v)) return false;
    out = static_cast<std::int64_t>(v);
    return true;
}

std::string FixedName(const BYTE* p, std::size_t width) {
    std::size_t n = 0;
    // The name ends at the first NUL or at width bytes, whichever comes first, so a field filled
    // to the end needs no terminator.
    while (n < width && p[n] != 0)
        ++n;
    return Cp932ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

}  // namespace jwc

namespace {
// Angles are stored as degrees in steps of 1/65536, so 90 degrees is 5898240 units, which gives
// pi/2.
constexpr double kUnitsToRadians = kPi / 180.0 / 65536.0;
constexpr double kDefaultHeights[MJWCReaderBase::kTextKinds] = {4.0, 2.0, 2.5, 3.0, 4.0, 5.0,
                                                                6.0, 7.0, 8.0, 9.0, 10.0};
constexpr int kDefaultKindColors[MJWCReaderBase::kTextKinds] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 7, 5};
constexpr double kDefaultSpacings[MJWCReaderBase::kTextKinds] = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1, 1};
constexpr int kAuxiliaryStyle = 0x88;
constexpr int kFallbackKind = 1;
}  // namespace

// Every kind starts at its default height, colour and spacing, and its width starts equal to its
// height.
MJWCReaderBase::MJWCReaderBase() {
    for (int i = 0; i < kTextKinds; ++i) {
        m_kindHeights[i] = kDefaultHeights[i];
        m_kindColors[i] = kDefaultKindColors[i];
        m_kindWidths[i] = kDefaultHeights[i];
        m_kindSpacings[i] = kDefaultSpacings[i];
    }
    for (int i = 0; i < kPens; ++i) {
        // All pens start with width 0 and colour 0 until SetPen or SetPenSettings runs.
        m_penWidths[i] = 0.0;
        m_penColors[i] = 0;
    }
}

MJWCReaderBase::~MJWCReaderBase() = default;

void MJWCReaderBase::AddShape(MCadShape* shape, int) {
    // The base has nowhere to put the shape, so it deletes it; this keeps ownership single whether
    // or not a derived reader overrides.
    delete shape;
}

double MJWCReaderBase::GetUnitScale() const {
    return 1.0;
}

void MJWCReaderBase::SetPenSettings(const MJWCPenSettings& settings) {
    // Pen 0 is reset separately because the settings supply only pens from 1 up.
    SetPen(0, 0.0, 0);
    for (int pen = 1; pen <= MJWCPenSettings::kPens; ++pen)
        SetPen(pen, settings.GetWidthMm(pen), settings.GetColor(pen));
}

void MJWCReaderBase::SetPen(int pen, double width, COLORREF color) {
    // Pens outside 0..6 are ignored silently.
    if (pen < 0 || pen >= kPens) return;
    m_penWidths[pen] = width;
    m_penColors[pen] = color;
}

double MJWCReaderBase::GetPenWidth(int pen) const {
    return (pen >= 0 && pen < kPens) ? m_penWidths[pen] : 0.0;
}

COLORREF MJWCReaderBase::GetPenColor(int pen) const {
    return (pen >= 0 && pen < kPens) ? m_penColors[pen] : 0;
}

int MJWCReaderBase::LineStyleOfType(int lineType) {
    // Type 3, for example, gives style 2, and type 0 or 10 gives style 0.
    if (lineType >= 1 && lineType <= 8) return lineType - 1;
    if (lineType == 9) return kAuxiliaryStyle;
    return 0;
}

void MJWCReaderBase::ApplyPen(MCadShape* shape, int pen, int lineType, bool withWidth) const {
    const int style = lineType >= 0 ? LineStyleOfType(lineType) : -1;
    // Pens 1..6 with a colour take the line type and their colour.
    if (pen >= 1 && pen <= 6 && m_penColors[pen] != kNoColor) {
        if (style >= 0) shape->SetLineStyle(style);
        shape->SetColor(m_penColors[pen]);
    } else if (pen <= 7) {
        // Pens 0 and 7, and pens switched off in the settings, are JW_CAD's auxiliary lines.
        shape->SetLineStyle(kAuxiliaryStyle);
    } else {
        // Pens above 7 keep the line type but are drawn in colour 0.
        if (style >= 0) shape->SetLineStyle(style);
        shape->SetColor(0);
    }
    // Pen 7 and above have no slot in the width table, so they get width 0.
    if (withWidth) shape->SetLineWidth(pen < kPens ? m_penWidths[pen] : 0.0);
}

void MJWCReaderBase::ReportLosses() {
    // Both counts are noted only when non-zero, then cleared so that a later reading starts from
    // 0.
    if (m_defaultHeightTexts > 0)
        m_losses.Note(AfxFormatString1(IDS_JWC_TEXT_HEIGHTS, std::to_string(m_defaultHeightTexts)));
    if (m_unknownKindTexts > 0)
        m_losses.Note(AfxFormatString1(IDS_JWC_TEXT_KINDS, std::to_string(m_unknownKindTexts)));
    m_defaultHeightTexts = m_unknownKindTexts = 0;
    m_losses.Report(false);
}

void MJWCReaderBase::Deliver(std::unique_ptr<MCadShape> shape, int layer, const char* kind) {
    // The check runs before AddShape, and a dropped shape is freed when the unique_ptr goes out of
    // scope.
    if (!shape->HasFiniteValues()) {
        m_losses.Drop(kind);
        return;
    }
    AddShape(shape.release(), layer);
}

void MJWCReaderBase::ReadLineRecord(const BYTE* p) {
    // A line record holds two points as four floats, then the line type at byte 16, the pen at 17
    // and the layer at 18.
    const double x1 = jwc::F32(p) * m_factor, y1 = jwc::F32(p + 4) * m_factor;
    const double x2 = jwc::F32(p + 8) * m_factor, y2 = jwc::F32(p + 12) * m_factor;
    auto line = std::make_unique<MLineShape>(MFloatPoint(x1, y1), MFloatPoint(x2, y2));
    ApplyPen(line.get(), p[17], p[16], true);
    Deliver(std::move(line), p[18], kLineKind);
}

void MJWCReaderBase::ReadArcRecord(const BYTE* p) {
    const double cx = jwc::F32(p) * m_factor, cy = jwc::F32(p + 4) * m_factor;
    const double radius = jwc::F32(p + 8) * m_factor;
    // A flatness of 10000 means a circular shape; any other value scales the minor axis, so radius
    // 10 with flatness 5000 gives b = 5.
    const int flatness = jwc::U16(p + 12);
    const std::uint32_t startUnits = jwc::U32(p + 14), endUnits = jwc::U32(p + 18),
                        tiltUnits = jwc::U32(p + 22);
    const double start = startUnits * kUnitsToRadians, end = endUnits * kUnitsToRadians;
    const double tilt = tiltUnits * kUnitsToRadians;
    // Start and end both 0 mark a whole circle or ellipse rather than an arc.
    const bool angles = startUnits != 0 || endUnits != 0;

    std::unique_ptr<MCadShape> shape;
    if (flatness == 10000) {
        if (!angles) {
            auto circle = std::make_unique<MCircleShape>();
            circle->SetCircle(cx, cy, radius);
            shape = std::move(circle);
        } else {
            auto arc = std::make_unique<MCircleArcShape>();
            // The tilt is added to both ends, so a tilted circular arc becomes a plain arc turned
            // by that angle.
            arc->SetArc(cx, cy, radius, tilt + start, tilt + end);
            shape = std::move(arc);
        }
    } else {
        const double a = radius, b = radius * flatness * 0.0001;
        const MFloatPoint centre(cx, cy);
        auto at = [&](double t) {
            return centre + MFloatPoint(a * std::cos(t), b * std::sin(t)).GetRotated(tilt);
        };
        if (angles) {
            auto polygon = std::make_unique<MPolygonShape>(FALSE);
            // When the end does not lie past the start, a full turn is added so that the arc runs
            // counter-clockwise through the zero angle.
            const double last = end > start ? end : end + 2 * kPi;
            // 49 points span the arc from start to end inclusive in an open polygon.
            for (int i = 0; i <= 48; ++i)
                polygon->AddPoint(at(start + (last - start) * i / 48.0));
            shape = std::move(polygon);
        } else if (tiltUnits != 0) {
            auto polygon = std::make_unique<MPolygonShape>(TRUE);
            // 48 points at steps of pi/24, 7.5 degrees, make a closed polygon, because the tilt is
            // applied to each point.
            for (int i = 0; i < 48; ++i)
                polygon->AddPoint(at(i * kPi / 24));
            shape = std::move(polygon);
        } else {
            // An untilted whole ellipse is kept as a true ellipse with semi-axes a and b.
            auto ellipse = std::make_unique<MEllipseShape>();
            ellipse->SetEllipse(cx, cy, a, b);
            shape = std::move(ellipse);
        }
    }
    ApplyPen(shape.get(), p[27], p[26], true);
    Deliver(std::move(shape), p[28], kArcKind);
}

std::uint32_t MJWCReaderBase::StringIndex(const BYTE* p) const {
    // The address is the word at byte 18 times 16 plus the word at byte 16; words 2 and 5 give 37.
    const std::uint32_t address = static_cast<std::uint32_t>(jwc::U16(p + 18)) * 16 + jwc::U16(p + 16);
    return address - m_stringStart;  // wraps to a huge value below the start: refused by the checks
}

bool MJWCReaderBase::CheckTextRecord(const BYTE* p, std::size_t blockLength) const {
    const std::uint32_t address = static_cast<std::uint32_t>(jwc::U16(p + 18)) * 16 + jwc::U16(p + 16);
    // The first test comes before the subtraction, so an address below the start cannot wrap
    // around.
    return address >= m_stringStart && address - m_stringStart < blockLength;
}

void MJWCReaderBase::ReadTextRecord(const BYTE* p, std::string_view block) {
    const double x1 = jwc::F32(p) * m_factor, y1 = jwc::F32(p + 4) * m_factor;
    const double x2 = jwc::F32(p + 8) * m_factor, y2 = jwc::F32(p + 12) * m_factor;
    // A kind the file has no size and colour for reads as kind 1 at its default height; a kind
    // whose height cannot draw a text takes its default height.
    int kind = p[20];
    // Unknown kinds take kind 1's default height, 2.0, whatever the file set for kind 1.
    double height = kDefaultHeights[kFallbackKind];
    if (kind >= kTextKinds) {
        ++m_unknownKindTexts;
        kind = kFallbackKind;
    } else if (m_kindHeights[kind] > 0.0) {
        height = m_kindHeights[kind];
    } else {
        ++m_defaultHeightTexts;
        height = kDefaultHeights[kind];
    }
    const int layer = p[21];
    const int flags = jwc::U16(p + 22);
    // The text runs from its address to the first NUL or to the end of the block.
    std::string_view text = block.substr(StringIndex(p));
    text = text.substr(0, text.find('\0'));

    std::string string = Cp932ToUtf8(text);
    if (CutToStoredText(string)) m_losses.Note(kTextsCutNote);
    auto shape = std::make_unique<MTextShape>();
    shape->SetString(string);
    shape->SetFontName(m_fontName);
    // Heights are paper millimetres, so they are divided by the drawing units per millimetre.
    shape->SetTextSize(height / GetUnitScale());
    shape->SetAlignment(kAlignBottom);
    shape->SetPoint(MFloatPoint(x1, y1));
    double angle = MFloatPoint(x2 - x1, y2 - y1).GetAngle();
    // Flag 0x20 marks vertical text; it is turned a quarter turn and loses the bottom alignment.
    if (flags & 0x20) {
        shape->SetTextFlag(kTextVertical, TRUE);
        angle = NormalizeAngle(angle + kPi / 2);
        shape->SetAlignment(0);
    }
    shape->SetAngle(angle);

    const int c = m_kindColors[kind];
    COLORREF color = 0;
    // The kind's colour number is resolved through the pen table: pens 1..6 with a colour give
    // that colour, while 0, 7 or a switched-off pen give a framed text in auxiliary style with
    // colour 0xFF0000; any other number gives colour 0.
    if (c >= 1 && c <= 6 && m_penColors[c] != kNoColor) {
        color = m_penColors[c];
    } else if (c >= 0 && c <= 7) {
        shape->SetLineStyle(kAuxiliaryStyle);
        shape->SetTextFlag(kTextFrame, TRUE);
        color = 0xFF0000;
    }
    shape->SetColor(color);
    shape->SetTextColor(color);
    Deliver(std::move(shape), layer, kTextKind);
}

void MJWCReaderBase::ReadPointRecord(const BYTE* p) {
    // A point record holds x and y as floats, the layer at byte 8 and the pen at byte 9.
    const double x = jwc::F32(p) * m_factor, y = jwc::F32(p + 4) * m_factor;
    auto circle = std::make_unique<MCircleShape>();
    // A point is shown as a circle 0.5 paper millimetres across in radius, converted to drawing
    // units; no line type or width is applied.
    circle->SetCircle(x, y, 0.5 / GetUnitScale());
    ApplyPen(circle.get(), p[9], -1, false);
    Deliver(std::move(circle), p[8], kPointKind);
}
