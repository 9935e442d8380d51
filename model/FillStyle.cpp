/*
 * Keeps a shape's fill as an optional heap block. No block is the default state; a plain colour
 * carries one colour, and the linear, square and circular gradations carry two or three colours
 * plus a centre, an angle and a middle. The constructors, copies and setters create the block on
 * demand through Edit and Assign. The setters hand the block back through ReleaseIfDefault once it
 * returns to zero colours and positive-zero geometry. The archive and text readers build a
 * complete Data aside and only then Assign it, and equality compares only the fields a kind uses.
 */
#include "model/FillStyle.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <istream>
#include <ostream>

#include "platform/Archive.h"
#include "platform/Exceptions.h"

namespace {

// The colour counts a kind may carry; anything else in a file is damage (a reader would otherwise
// index colours that were never read).
bool IsValidPairing(int kind, int count) {
    // Plain takes exactly one colour and every gradation two or three; a plain kind with two
    // colours is rejected, and so is any unknown kind.
    if (kind == kFillPlain) return count == 1;
    if (kind == kFillLinear || kind == kFillSquare || kind == kFillCircular) return count == 2 || count == 3;
    return false;
}

// A decimal colour of the text form: 0 .. 0xFFFFFFFF.
bool ReadColorText(std::istream& is, COLORREF& out) {
    // Read as long long so that values below zero or above the 32-bit range can be seen and
    // refused instead of wrapping; for -1 or 4294967296 the failbit then reports them like a parse
    // error.
    long long v = 0;
    if (!(is >> v)) return false;
    if (v < 0 || v > 0xFFFFFFFFLL) {
        is.setstate(std::ios::failbit);
        return false;
    }
    out = static_cast<COLORREF>(v);
    return true;
}

// Only +0.0 is the default: a -0.0 or a NaN must still come back from the getters.
bool IsPositiveZero(double v) {
    // Compares the raw bits: +0.0 is the double whose bits are all zero, while -0.0 keeps its sign
    // bit and a NaN has exponent bits set, so neither counts as default.
    return std::bit_cast<std::uint64_t>(v) == 0;
}

}  // namespace

MFillStyle::MFillStyle(COLORREF c) {
    SetColor(c);
}

MFillStyle::MFillStyle(int kind, double angle, COLORREF c1, COLORREF c2)
    : m_data(std::make_unique<Data>(Data{kind, 2, {c1, c2}, 0.0, 0.0, angle, 0.0})) {}

MFillStyle::MFillStyle(int kind, double angle, COLORREF c1, COLORREF c2, COLORREF c3, double middle)
    : m_data(std::make_unique<Data>(Data{kind, 3, {c1, c2, c3}, 0.0, 0.0, angle, middle})) {}

MFillStyle::MFillStyle(int kind, double angle, double centerX, double centerY, COLORREF c1, COLORREF c2)
    : m_data(std::make_unique<Data>(Data{kind, 2, {c1, c2}, centerX, centerY, angle, 0.0})) {}

MFillStyle::MFillStyle(int kind, double angle, double centerX, double centerY, COLORREF c1, COLORREF c2,
                       COLORREF c3, double middle)
    : m_data(std::make_unique<Data>(Data{kind, 3, {c1, c2, c3}, centerX, centerY, angle, middle})) {}

MFillStyle::MFillStyle(int kind, double centerX, double centerY, COLORREF c1, COLORREF c2)
    : m_data(std::make_unique<Data>(Data{kind, 2, {c1, c2}, centerX, centerY, 0.0, 0.0})) {}

MFillStyle::MFillStyle(int kind, double centerX, double centerY, COLORREF c1, COLORREF c2, COLORREF c3,
                       double middle)
    : m_data(std::make_unique<Data>(Data{kind, 3, {c1, c2, c3}, centerX, centerY, 0.0, middle})) {}

// The copy gets its own block, so the two fills never share Data.
MFillStyle::MFillStyle(const MFillStyle& o)
    : m_data(o.m_data ? std::make_unique<Data>(*o.m_data) : nullptr) {}

MFillStyle& MFillStyle::operator=(const MFillStyle& o) {
    if (this == &o) return *this;
    // Reuses the existing block when there is one; a source without a block drops ours.
    if (!o.m_data)
        m_data.reset();
    else
        Assign(*o.m_data);
    return *this;
}

MFillStyle::Data& MFillStyle::Edit() {
    if (!m_data) m_data = std::make_unique<Data>();
    return *m_data;
}

void MFillStyle::Assign(const Data& d) {
    if (m_data)
        *m_data = d;
    else
        m_data = std::make_unique<Data>(d);
}

// A record that comes back to the all-default state lets its block go, so that shapes whose fill
// was cleared cost no more than shapes that never had one.
void MFillStyle::ReleaseIfDefault() {
    // Only the count and the geometry decide; Clear resets the kind to plain before it calls this.
    const Data& d = *m_data;
    if (d.count == 0 && IsPositiveZero(d.centerX) && IsPositiveZero(d.centerY) && IsPositiveZero(d.angle) &&
        IsPositiveZero(d.middle))
        m_data.reset();
}

COLORREF MFillStyle::GetColor(int index) const {
    // The index is checked against the colours in use, so index 2 on a two-colour gradation throws
    // even though the colour array has room for three.
    if (index < 0 || index >= GetColorCount()) AfxThrowInvalidArgException();
    return m_data->colors[index];
}

void MFillStyle::SetCenter(double centerX, double centerY) {
    // A +0.0 write on a fill without a block would create a block that ReleaseIfDefault frees at
    // once, so it is skipped; -0.0 or NaN still creates one so that the getter returns it.
    if (!m_data && IsPositiveZero(centerX) && IsPositiveZero(centerY)) return;
    Data& d = Edit();
    d.centerX = centerX;
    d.centerY = centerY;
    // Writing 0.0 back to the last non-zero value of a colourless record frees the block.
    ReleaseIfDefault();
}

void MFillStyle::SetAngle(double angle) {
    if (!m_data && IsPositiveZero(angle)) return;
    Edit().angle = angle;
    ReleaseIfDefault();
}

void MFillStyle::SetMiddle(double middle) {
    if (!m_data && IsPositiveZero(middle)) return;
    Edit().middle = middle;
    ReleaseIfDefault();
}

void MFillStyle::SetColor(COLORREF c) {
    if (c == kNoColor) {
        Clear();
        return;
    }
    // Geometry left by an earlier gradation stays in the block; only the kind, the count and the
    // first colour change.
    Data& d = Edit();
    d.kind = kFillPlain;
    d.count = 1;
    d.colors[0] = c;
}

void MFillStyle::Clear() {
    if (!m_data) return;
    // Geometry is kept, so the block survives a Clear while any centre, angle or middle is
    // non-zero.
    m_data->kind = kFillPlain;
    m_data->count = 0;
    ReleaseIfDefault();
}

bool MFillStyle::IsStorable() const {
    return IsNone() || IsValidPairing(GetKind(), GetColorCount());
}

bool MFillStyle::operator==(const MFillStyle& o) const {
    // A fill without colours equals only another fill without colours.
    if (IsNone() || o.IsNone()) return IsNone() && o.IsNone();
    const Data& a = *m_data;
    const Data& b = *o.m_data;
    if (a.kind != b.kind || a.count != b.count || !std::equal(a.colors, a.colors + a.count, b.colors))
        return false;
    // Only the fields a kind draws with are compared: two linear fills with the same colours and
    // angle are equal even when their centres differ.
    switch (a.kind) {
        case kFillPlain:
            return true;
        case kFillLinear:
            if (a.angle != b.angle) return false;
            break;
        case kFillSquare:
            if (a.angle != b.angle || a.centerX != b.centerX || a.centerY != b.centerY) return false;
            break;
        case kFillCircular:
            if (a.centerX != b.centerX || a.centerY != b.centerY) return false;
            break;
        default:
            break;
    }
    // The middle counts only for three-colour records.
    return a.count != 3 || a.middle == b.middle;
}

CArchive& operator<<(CArchive& ar, const MFillStyle& f) {
    ar << static_cast<std::int32_t>(f.GetKind()) << static_cast<std::int32_t>(f.GetColorCount());
    // An empty fill is just its kind and a count of 0, and the reader stops after those two
    // numbers.
    if (f.IsNone()) return ar;
    for (int i = 0; i < f.GetColorCount(); ++i)
        ar << static_cast<DWORD>(f.GetColor(i));
    return ar << f.GetCenterX() << f.GetCenterY() << f.GetAngle() << f.GetMiddle();
}

CArchive& operator>>(CArchive& ar, MFillStyle& f) {
    f.Clear();
    std::int32_t kind = 0, count = 0;
    ar >> kind >> count;
    // A count of 0 leaves the fill cleared whatever kind was stored, matching what the writer
    // emits for an empty fill.
    if (count == 0) return ar;
    // Checked before any colour is read, because a count above three would otherwise index past
    // the colours of Data.
    if (!IsValidPairing(kind, count)) AfxThrowArchiveException(CArchiveException::genericException);
    // Fields not listed start at zero, so the colours beyond the count stay 0.
    MFillStyle::Data read{kind, count};
    for (int i = 0; i < count; ++i) {
        DWORD v = 0;
        ar >> v;
        read.colors[i] = v;
    }
    ar >> read.centerX >> read.centerY >> read.angle >> read.middle;
    f.Assign(read);
    return ar;
}

void WriteFillStyleText(std::ostream& os, const MFillStyle& f) {
    const int kind = f.GetKind();
    if (f.IsNone()) {
        // Read back through SetColor, where kNoColor clears the fill.
        os << kNoColor;
        return;
    }
    switch (kind) {
        case kFillLinear:
            // A linear record comes out as "G1 angle count colours [middle]", for example "G1 45 2
            // 255 65280".
            os << "G1 " << f.GetAngle() << ' ';
            break;
        case kFillSquare:
            os << "G2 " << f.GetAngle() << ' ' << f.GetCenterX() << ' ' << f.GetCenterY() << ' ';
            break;
        case kFillCircular:
            os << "G3 " << f.GetCenterX() << ' ' << f.GetCenterY() << ' ';
            break;
        default:
            // A plain colour (a record of an unknown kind degrades to its first colour).
            os << f.GetColor(0);
            return;
    }
    os << f.GetColorCount();
    for (int i = 0; i < f.GetColorCount(); ++i)
        os << ' ' << f.GetColor(i);
    // The middle is written only for three colours, matching what the reader expects.
    if (f.GetColorCount() > 2) os << ' ' << f.GetMiddle();
}

void ReadFillStyleText(std::istream& is, MFillStyle& f) {
    is >> std::ws;
    const int c = is.peek();
    // Anything not starting with G or g is a plain decimal colour; a colour that fails to parse
    // clears the fill and leaves the stream failed.
    if (c != 'G' && c != 'g') {
        COLORREF color = kNoColor;
        if (!ReadColorText(is, color)) {
            f.Clear();
            return;
        }
        f.SetColor(color);
        return;
    }
    // Consumes the G so that the gradation number can be read.
    is.get();
    int t = 0;
    if (!(is >> t)) {
        f.Clear();
        return;
    }
    MFillStyle::Data read;
    int count = 0;
    switch (t) {
        case 1:
            read.kind = kFillLinear;
            is >> read.angle >> count;
            break;
        case 2:
            read.kind = kFillSquare;
            is >> read.angle >> read.centerX >> read.centerY >> count;
            break;
        case 3:
            read.kind = kFillCircular;
            is >> read.centerX >> read.centerY >> count;
            break;
        default:
            return;  // an unknown gradation leaves the record as it was
    }
    // A missing angle, centre or count clears the fill before any colour is read.
    if (!is) {
        f.Clear();
        return;
    }
    // Two colours, or else three and the middle whatever count the record gave.
    read.count = count == 2 ? 2 : 3;
    // Colours go into read first, so a record with too few colours ends cleared and is never half
    // replaced.
    for (int i = 0; i < read.count; ++i) {
        if (!ReadColorText(is, read.colors[i])) {
            f.Clear();
            return;
        }
    }
    if (read.count == 3 && !(is >> read.middle)) {
        f.Clear();
        return;
    }
    // Only a complete record reaches the fill.
    f.Assign(read);
}
