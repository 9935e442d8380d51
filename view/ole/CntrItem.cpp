/*
 * Keeps an embedded object's stored record and what can be shown of it. SetRecord is the one path
 * by which the archive load and the text read replace the record, so the shown data is always
 * parsed from the current bytes. Loading clears m_sizeFromItem, so a loaded shape keeps the size
 * it was saved with. OnChange turns an object's notifications into a one-time size update and
 * redraws of the owning shape.
 */
#include "view/ole/CntrItem.h"

#include <cmath>

#include "document/TessarayDoc.h"
#include "model/Dib.h"
#include "model/helpers/TextStream.h"
#include "model/shapes/TextReadLosses.h"
#include "platform/Archive.h"
#include "platform/Strings.h"
#include "view/ole/OleClientShape.h"

IMPLEMENT_SERIAL(MCntrItem, CObject, 0)

MOleShown::MOleShown() = default;
MOleShown::~MOleShown() = default;
MOleShown::MOleShown(MOleShown&&) noexcept = default;
MOleShown& MOleShown::operator=(MOleShown&&) noexcept = default;

void MOleShown::Read(const std::vector<BYTE>& record) {
    info = ReadOleItemPresentation(record.data(), record.size());
    picture.reset();
    // A record with no cached picture leaves picture null.
    if (info.dib.empty()) return;
    auto dib = std::make_unique<MDib>();
    // The picture is kept only when its bytes attach; otherwise it stays null.
    if (dib->Attach(info.dib.data(), info.dib.size())) picture = std::move(dib);
    // info.dib is emptied and its memory released whether or not a picture was made.
    info.dib.clear();
    info.dib.shrink_to_fit();
}

MCntrItem::MCntrItem() = default;

MCntrItem::MCntrItem(CDocument* document) : m_sizeFromItem(1), m_document(document) {}

MCntrItem::~MCntrItem() = default;

void MCntrItem::SetRecord(std::vector<BYTE> record) {
    m_record = std::move(record);
    m_shown.Read(m_record);
}

void MCntrItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_record.size());
        if (!m_record.empty()) ar.Write(m_record.data(), static_cast<UINT>(m_record.size()));
        return;
    }
    m_sizeFromItem = 0;
    DWORD n = 0;
    ar >> n;
    // The length is checked before anything is allocated.
    if (n > static_cast<DWORD>(kMaxBinaryBlock)) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(n, 1);
    std::vector<BYTE> record(n);
    if (n) ar.Read(record.data(), n);
    SetRecord(std::move(record));
    if (!m_document) m_document = ar.m_pDocument;
}

void MCntrItem::OnChange(int code, DWORD) {
    // The size is taken before the redraw below.
    if (code == OLE_CHANGED) UpdateSizeFromItem();
    if (code != OLE_CHANGED && code != OLE_CHANGED_STATE && code != OLE_CHANGED_ASPECT) return;
    if (m_document && m_shape) m_document->UpdateAllViews(nullptr, 1, m_shape);
}

void MCntrItem::WriteItemText(std::ostream& os) const {
    WriteBinaryBlock(os, m_record.data(), static_cast<int>(m_record.size()), TRUE);
}

void TellDamagedItem(std::istream& is) {
    MTextReadLosses* losses = MTextReadLosses::Current();
    if (!losses) {
        AfxMessageBox(kInvalidOleFile, MB_OK);
        return;
    }
    losses->ObjectDamaged();
    // Only a plain failure is cleared, so that the item's lines can be skipped.
    if (is.fail() && !is.bad() && !is.eof()) is.clear();
    SkipIndentedLines(is);
    // Failbit is set again so the caller sees the read failed.
    is.setstate(std::ios::failbit);
}

BOOL MCntrItem::ReadItemText(CDocument* document, std::istream& is) {
    m_sizeFromItem = 0;
    std::vector<BYTE> bytes = ReadBinaryBlockBytes(is, static_cast<std::size_t>(kMaxBinaryBlock));
    if (bytes.empty()) {
        TellDamagedItem(is);
        return FALSE;
    }
    SetRecord(std::move(bytes));
    if (!m_document) m_document = document;
    return TRUE;
}

void MCntrItem::UpdateSizeFromItem() {
    if (!m_sizeFromItem || !m_shape) return;
    const MOleItemPresentation& p = m_shown.info;
    // An unknown extent keeps the flag set, so a later OLE_CHANGED can try again.
    if (p.width <= 0 || p.height <= 0) return;
    const auto* doc = dynamic_cast<MTessarayDoc*>(m_document);
    // A document of another type is taken as scale 1.
    const double s = doc ? doc->GetPaperInfo().GetScale() : 1.0;
    if (!(s > 0) || !std::isfinite(s)) return;
    // An extent of 5000 by 3000 at scale 2 gives 5000 × 0.01 / 2 = 25 by 15.
    m_shape->SetSize(p.width * 0.01 / s, p.height * 0.01 / s);
    if (m_document) m_document->UpdateAllViews(nullptr, 1, m_shape);
    m_sizeFromItem = 0;
}
