/*
 * Maps shape type ids to their text keywords and creator functions, and makes shapes from either.
 * The factory keeps one prototype per kind whose creator is set, built on first use and kept
 * sorted by type id, and makes new shapes through each prototype's CreateNew. The document layer
 * can add or remove a creator with SetCreator before or after that build. The text readers and
 * writers sit on top: a keyword line, then the class's own TAB-led lines, with losses reported to
 * the current MTextReadLosses. A global counter, raised and lowered by MTextNestingGuard, limits
 * how deeply group records nest.
 */
#include "model/shapes/ShapeFactory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <istream>
#include <ostream>

#include "model/helpers/TextStream.h"
#include "model/shapes/dimension/AngleShape.h"
#include "model/shapes/curves/ArcShape.h"
#include "model/shapes/annotation/BalloonShape.h"
#include "model/shapes/picture/BitmapShape.h"
#include "model/shapes/CadShape.h"
#include "model/shapes/TextReadLosses.h"
#include "model/shapes/curves/CircleShape.h"
#include "model/shapes/curves/EllipseShape.h"
#include "model/shapes/curves/FanShape.h"
#include "model/shapes/containers/GroupShape.h"
#include "model/shapes/annotation/LabelShape.h"
#include "model/shapes/lines/LineShape.h"
#include "model/shapes/lines/MarkShape.h"
#include "model/shapes/text/MultiTextShape.h"
#include "model/shapes/lines/PolygonShape.h"
#include "model/shapes/dimension/RadiusShape.h"
#include "model/shapes/lines/RectShape.h"
#include "model/shapes/dimension/SizeShape.h"
#include "model/shapes/curves/SplineLoopShape.h"
#include "model/shapes/curves/SplineShape.h"
#include "model/shapes/text/TextShape.h"
#include "platform/Exceptions.h"

namespace {

// One instantiation per class gives each row of the creator table a plain function pointer with no
// state.
template <class T>
MCadShape* Make() {
    return new T;
}

// Sizes the creator table, which is indexed by type id directly, so every id in kShapeTypes must
// be at most this.
constexpr int kMaxTypeId = 24;

const std::vector<MShapeType> kShapeTypes = {
    {kShapeLine, "LINE"},         {kShapeCircle, "CIRCLE"},
    {kShapeArc, "ARC"},           {kShapeFan, "FAN"},
    {kShapeEllipse, "ELLIPSE"},   {kShapeRect, "RECT"},
    {kShapePolygon, "POLYGON"},   {kShapeGroup, "GROUP"},
    {kShapeSpline, "SPLINE"},     {kShapeSplineLoop, "SPLINELOOP"},
    {kShapeSize, "SIZE"},         {kShapeRadius, "RADIUS"},
    {kShapeDiameter, "DIAMETER"}, {kShapeAngle, "ANGLE"},
    {kShapeText, "TEXT"},         {kShapeMultiText, "MULTITEXT"},
    {kShapeMark, "MARK"},         {kShapeOle2, "OLE2"},
    {kShapeBitmap, "BITMAP"},     {kShapeLabel, "LABEL"},
    {kShapeBalloon, "BALLOON"},
};

// The model's own classes. OLE2 belongs to the document layer, which registers it with SetCreator;
// the rows of classes not written yet stay empty.
std::array<MShapeCreator, kMaxTypeId + 1>& Creators() {
    // Filled once on first call; rows left value-initialised stay null, and Build skips them.
    static std::array<MShapeCreator, kMaxTypeId + 1> creators = [] {
        std::array<MShapeCreator, kMaxTypeId + 1> c{};
        c[kShapeLine] = &Make<MLineShape>;
        c[kShapeCircle] = &Make<MCircleShape>;
        c[kShapeArc] = &Make<MCircleArcShape>;
        c[kShapeFan] = &Make<MCircleFanShape>;
        c[kShapeEllipse] = &Make<MEllipseShape>;
        c[kShapeRect] = &Make<MRectShape>;
        c[kShapePolygon] = &Make<MPolygonShape>;
        c[kShapeGroup] = &Make<MGroupShape>;
        c[kShapeSpline] = &Make<MSplineShape>;
        c[kShapeSplineLoop] = &Make<MSplineLoopShape>;
        c[kShapeSize] = &Make<MSizeShape>;
        c[kShapeRadius] = &Make<MRadiusSizeShape>;
        c[kShapeDiameter] = &Make<MDiameterSizeShape>;
        c[kShapeAngle] = &Make<MAngleShape>;
        c[kShapeText] = &Make<MTextShape>;
        c[kShapeMultiText] = &Make<MMultiTextShape>;
        c[kShapeMark] = &Make<MMarkShape>;
        c[kShapeBitmap] = &Make<MBitmapShape>;
        c[kShapeLabel] = &Make<MLabelShape>;
        c[kShapeBalloon] = &Make<MBalloonShape>;
        return c;
    }();
    return creators;
}

// SetCreator accepts only ids listed here, so every creator row it writes lies within the table.
bool IsKnownId(int id) {
    return std::any_of(kShapeTypes.begin(), kShapeTypes.end(),
                       [id](const MShapeType& t) { return t.id == id; });
}

// Depth of the group records being read; shared by every MTextNestingGuard.
int g_textNesting = 0;

}  // namespace

const std::vector<MShapeType>& GetShapeTypes() {
    return kShapeTypes;
}

const char* GetShapeKeyword(int id) {
    // Only the low 16 bits pick the kind, so an id with extra high bits finds the same keyword as
    // its low part, e.g. 0x00050003 as 3.
    const short low = static_cast<short>(id & 0xFFFF);
    for (const MShapeType& t : kShapeTypes)
        if (t.id == low) return t.keyword;
    return nullptr;
}

// 0 is the answer for an unknown keyword, the same value a shape with no kind reports.
short GetShapeTypeId(std::string_view keyword) {
    for (const MShapeType& t : kShapeTypes)
        if (keyword == t.keyword) return t.id;
    return 0;
}

// The factory owns every prototype it holds.
MCadShapeFactory::~MCadShapeFactory() {
    for (MCadShape* p : m_prototypes)
        delete p;
}

void MCadShapeFactory::Insert(MCadShape* prototype) {
    const short id = prototype->GetTypeId();
    // Finds the first prototype whose id is not below the new one, keeping the list in ascending
    // id order.
    auto it = std::find_if(m_prototypes.begin(), m_prototypes.end(),
                           [id](const MCadShape* p) { return p->GetTypeId() >= id; });
    // An equal id replaces the old prototype (deleted) rather than adding a second one for the
    // kind.
    if (it != m_prototypes.end() && (*it)->GetTypeId() == id) {
        delete *it;
        *it = prototype;
    } else {
        m_prototypes.insert(it, prototype);
    }
}

void MCadShapeFactory::Build() {
    // A non-empty list counts as built.
    if (!m_prototypes.empty()) return;
    for (const MShapeType& t : kShapeTypes)
        if (MShapeCreator create = Creators()[t.id]) Insert(create());
}

int MCadShapeFactory::GetCount() {
    Build();
    return static_cast<int>(m_prototypes.size());
}

MCadShape* MCadShapeFactory::GetAt(int index) {
    Build();
    // An index outside 0 to GetCount()-1 throws instead of reading past the list.
    if (index < 0 || index >= static_cast<int>(m_prototypes.size())) AfxThrowInvalidArgException();
    return m_prototypes[static_cast<std::size_t>(index)];
}

MCadShape* MCadShapeFactory::CreateById(int id) {
    Build();
    // The same low-16-bit rule as GetShapeKeyword.
    const short low = static_cast<short>(id & 0xFFFF);
    for (MCadShape* p : m_prototypes)
        if (p->GetTypeId() == low) return p->CreateNew();
    return nullptr;
}

MCadShape* MCadShapeFactory::CreateByName(std::string_view keyword) {
    // Every prototype's name is its id's keyword: the table is searched without asking each shape
    // for a new copy of its name, which reading a drawing would do for every shape it holds.
    const short id = GetShapeTypeId(keyword);
    return id ? CreateById(id) : nullptr;
}

void MCadShapeFactory::SetCreator(short id, MShapeCreator creator) {
    // An unlisted id throws before the table is touched.
    if (!IsKnownId(id)) AfxThrowInvalidArgException();
    Creators()[id] = creator;
    // The creator row is already updated, so Build will pick it up.
    if (m_prototypes.empty()) return;  // built later, from the creators known then
    if (creator) {
        Insert(creator());
    } else {
        // A null creator removes that kind's prototype, so CreateById then returns null for it.
        auto it = std::find_if(m_prototypes.begin(), m_prototypes.end(),
                               [id](const MCadShape* p) { return p->GetTypeId() == id; });
        if (it != m_prototypes.end()) {
            delete *it;
            m_prototypes.erase(it);
        }
    }
}

MCadShapeFactory& GetShapeFactory() {
    static MCadShapeFactory factory;
    return factory;
}

void WriteShapeText(CDocument* doc, std::ostream& os, const MCadShape* shape) {
    // A null shape writes nothing, not even a keyword line.
    if (!shape) return;
    os << shape->GetTypeName() << '\n';
    shape->WriteText(doc, os);
}

// Skips lines that begin with white space (the field lines of a record it could not read) and
// returns the first other line; empty at the end of the stream, at a NUL or before a section line.
std::string ReadShapeKeyword(std::istream& is) {
    // A section line ends the list: no keyword begins with "[".
    while (is.good() && is.peek() != 0 && is.peek() != '[') {
        std::string line;
        ReadTextString(is, line, FALSE);
        // A failed read that gave no text ends the search instead of looping on the broken stream.
        if (is.fail() && line.empty()) break;
        if (!line.empty() && !std::isspace(static_cast<unsigned char>(line[0]))) return line;
    }
    return {};
}

MCadShape* ReadShapeText(CDocument* doc, std::istream& is, const std::string& keyword) {
    if (keyword.empty()) return nullptr;
    MTextReadLosses* losses = MTextReadLosses::Current();
    MCadShape* shape = GetShapeFactory().CreateByName(keyword);
    if (!shape) {
        // A kind unknown here: the next keyword search passes over its lines.
        if (losses) losses->LoseRecord(keyword);
        return nullptr;
    }
    // Taken before reading so that a damage report the shape's ReadText makes is not told a second
    // time as a dropped shape.
    const int damagedObjects = losses ? losses->GetDamagedObjects() : 0;
    shape->ReadText(doc, is);
    if (is.fail() || is.bad()) {
        // A number out of range or a damaged line: told, unless the file ended or broke off there,
        // or the shape's own object was told as damaged.
        if (losses && !is.bad() && !is.eof() && losses->GetDamagedObjects() == damagedObjects)
            losses->DropShape(keyword);
        delete shape;
        return nullptr;
    }
    return shape;
}

MCadShape* ReadShapeText(CDocument* doc, std::istream& is) {
    return ReadShapeText(doc, is, ReadShapeKeyword(is));
}

// Sets the depth back to 0; guards still alive later stop their decrement at 0 instead of going
// negative.
void ResetTextNesting() {
    g_textNesting = 0;
}

MTextNestingGuard::MTextNestingGuard() {
    ++g_textNesting;
}
MTextNestingGuard::~MTextNestingGuard() {
    if (g_textNesting > 0) --g_textNesting;
}
// Exceeded is true only past kMaxGroupNesting; AtLimit below is already true at that depth.
bool MTextNestingGuard::Exceeded() const {
    return g_textNesting > kMaxGroupNesting;
}
bool MTextNestingGuard::AtLimit() const {
    return g_textNesting >= kMaxGroupNesting;
}
