/*
 * Holds the paper a drawing is laid out on: a size entry, a scale entry, an orientation flag and
 * an origin code from which the origin offset in drawing units is derived. Each setter that
 * changes size, scale, orientation or code recomputes the offset through UpdateOriginOffset.
 * Invalid sizes and scales are refused, so the offset never divides by a scale that is zero,
 * negative or not finite. Loading, from an archive or from the six-line text section, parses into
 * temporaries and rebuilds the whole object through the validating constructor.
 */
#include "model/PaperInfo.h"

#include <cmath>
#include <ostream>

#include "model/helpers/TextStream.h"
#include "platform/Archive.h"
#include "platform/TextFile.h"

namespace {

bool IsPositive(double v) {
    return std::isfinite(v) && v > 0.0;
}

// A value line of the paper section: TAB and text. A blank line gives an empty value; a section
// line ("[NAME]") or the end of the stream means the section was cut short.
bool ReadValueLine(std::istream& is, std::string& out) {
    const int c = is.peek();
    // Stops at a section header or at the end of input, so a cut-short section leaves the next
    // header for its own reader.
    if (!is.good() || c == std::char_traits<char>::eof() || c == '[') return false;
    if (c == '\n') {
        is.get();
        SkipTextComment(is);
        out.clear();
    } else {
        ReadTextString(is, out, TRUE);
    }
    // Only a broken stream counts as failure here; a value that does not parse is left for
    // ReadText to judge.
    return !is.bad();
}

// A name is one line of the file: line ends inside it would break the section apart.
std::string OneLine(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

MPaperSizeInfo::MPaperSizeInfo() : m_width(297.0), m_height(210.0), m_name("A4"), m_sizeText("297mm×210mm") {}

MPaperSizeInfo::MPaperSizeInfo(std::string name, std::string sizeText, double width, double height)
    : m_width(width), m_height(height), m_name(std::move(name)), m_sizeText(std::move(sizeText)) {}

void MPaperSizeInfo::Set(std::string name, std::string sizeText, double width, double height) {
    m_name = std::move(name);
    m_sizeText = std::move(sizeText);
    m_width = width;
    m_height = height;
}

bool MPaperSizeInfo::IsValid() const {
    return IsPositive(m_width) && IsPositive(m_height);
}

MPaperScaleInfo::MPaperScaleInfo() : m_scale(0.01), m_name("1 : 100") {}

MPaperScaleInfo::MPaperScaleInfo(std::string name, double scale) : m_scale(scale), m_name(std::move(name)) {}

void MPaperScaleInfo::Set(std::string name, double scale) {
    m_name = std::move(name);
    m_scale = scale;
}

bool MPaperScaleInfo::IsValid() const {
    return IsPositive(m_scale);
}

MPaperInfo::MPaperInfo() : m_originCode(kOriginTopLeft), m_horizontal(1) {}

MPaperInfo::MPaperInfo(const MPaperSizeInfo& size, const MPaperScaleInfo& scale, int horizontal,
                       int originCode)
    : m_originCode(kOriginTopLeft),
      m_size(size.IsValid() ? size : MPaperSizeInfo()),
      m_scaleInfo(scale.IsValid() ? scale : MPaperScaleInfo()),
      m_horizontal(horizontal != 0 ? 1 : 0) {
    // Called in the body because the offset needs the size, scale and orientation that the
    // initialiser list has already set.
    SetOriginPosition(originCode);
}

MFloatSize MPaperInfo::GetSize() const {
    return m_horizontal ? MFloatSize(m_size.m_width, m_size.m_height)
                        : MFloatSize(m_size.m_height, m_size.m_width);
}

void MPaperInfo::SetOriginPosition(int code) {
    // Codes outside 0 to 8 fall back to 6; -1, which ReadText uses for a missing code, becomes
    // bottom left.
    m_originCode = code >= 0 && code <= 8 ? code : kOriginBottomLeft;
    UpdateOriginOffset();
}

void MPaperInfo::SetScale(std::string name, double factor) {
    if (!IsPositive(factor)) return;
    m_scaleInfo.Set(std::move(name), factor);
    UpdateOriginOffset();
}

void MPaperInfo::SetSizeInfo(const MPaperSizeInfo& size) {
    if (!size.IsValid()) return;
    m_size = size;
    UpdateOriginOffset();
}

void MPaperInfo::SetHorizontal(int horizontal) {
    m_horizontal = horizontal != 0 ? 1 : 0;
    UpdateOriginOffset();
}

void MPaperInfo::UpdateOriginOffset() {
    const MFloatSize size = GetSize();
    const double scale = m_scaleInfo.m_scale;
    // For A4 landscape at 0.01 with code 4 (centre): x = 297 × 0.5 × 1 / 0.01 = 14850 and y = 210
    // × 0.5 × -1 / 0.01 = -10500; code 6 gives (0, -21000) and code 0 gives (0, 0).
    m_originOffset.x = size.cx * 0.5 * (m_originCode % 3) / scale;
    m_originOffset.y = size.cy * 0.5 * -(m_originCode / 3) / scale;
}

void MPaperInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_size.m_name << m_size.m_sizeText << m_size.m_width << m_size.m_height;
        ar << m_scaleInfo.m_name << m_scaleInfo.m_scale;
        ar << static_cast<std::int32_t>(m_horizontal) << static_cast<std::int32_t>(m_originCode);
        return;
    }
    MPaperSizeInfo size;
    MPaperScaleInfo scale;
    std::int32_t horizontal = 1;
    std::int32_t code = 0;
    ar >> size.m_name >> size.m_sizeText >> size.m_width >> size.m_height;
    ar >> scale.m_name >> scale.m_scale;
    ar >> horizontal >> code;
    *this = MPaperInfo(size, scale, horizontal, code);
}

void MPaperInfo::WriteText(std::ostream& os) const {
    os << '\t' << OneLine(m_size.m_name) << '\n';
    os << '\t' << OneLine(m_size.m_sizeText) << '\n';
    os << '\t' << FormatG(m_size.m_width, 15) << ' ' << FormatG(m_size.m_height, 15) << '\n';
    os << '\t' << OneLine(m_scaleInfo.m_name) << '\n';
    os << '\t' << FormatG(m_scaleInfo.m_scale, 15) << '\n';
    os << '\t' << m_horizontal << ' ' << m_originCode << '\n';
}

bool MPaperInfo::ReadText(std::istream& is) {
    std::string lines[6];
    // All six lines are read before anything changes, so a short section returns false with the
    // paper untouched.
    for (std::string& line : lines)
        if (!ReadValueLine(is, line)) return false;

    bool taken = true;
    MPaperSizeInfo size;
    {
        TextInput numbers(lines[2]);
        double width = 0.0;
        double height = 0.0;
        // Both numbers must parse; a lone width leaves the default size and makes the result
        // false.
        taken = static_cast<bool>(numbers >> width >> height);
        if (taken) size.Set(lines[0], lines[1], width, height);
    }
    MPaperScaleInfo scale;
    {
        TextInput number(lines[4]);
        double factor = 0.0;
        const bool read = static_cast<bool>(number >> factor);
        if (read) scale.Set(lines[3], factor);
        taken = taken && read;
    }
    int horizontal = 1;
    int code = -1;  // missing: bottom left
    {
        TextInput numbers(lines[5]);
        int h = 0;
        // Without a first number the orientation stays landscape and the code stays -1, which the
        // constructor maps to bottom left, so the comparison at the end reports the fallback.
        if (numbers >> h) {
            horizontal = h;
            int c = 0;
            if (numbers >> c) code = c;
        }
    }
    *this = MPaperInfo(size, scale, horizontal, code);
    // Any orientation other than 0 is landscape as the file means it; the other values change the
    // drawing when they fall back.
    return taken && size.IsValid() && scale.IsValid() && m_originCode == code;
}
