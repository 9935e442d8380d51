// The metafile export of the drawing (the document's ".EMF" save) and the metafile picture of the
// clipboard.
#include "view/output/ViewMetafile.h"

#include <cmath>
#include <string>

#include "document/TessarayDoc.h"
#include "model/render/DrawFlags.h"
#include "model/settings/OptionRecord.h"
#include "model/shapes/CadShape.h"
#include "platform/Strings.h"
#include "platform/gdi/MetaFileDC.h"
#include "platform/ui/Print.h"
#include "resources/ResourceIds.h"
#include "view/TessarayView.h"

namespace {

// The string constructors are given explicit lengths so that the embedded nulls survive: program
// name, null, picture name and a closing double null, 18 and 16 characters.
const std::string kExportDescription("Tessaray\0Drawing\0\0", 18);
const std::string kClipboardDescription("Tessaray\0Shape\0\0", 16);

}  // namespace

// Turns metafile drawing on for the scope's lifetime and off again on any exit.
MMetafileDrawingScope::MMetafileDrawingScope() {
    SetMetafileDrawing(true);
}
MMetafileDrawingScope::~MMetafileDrawingScope() {
    SetMetafileDrawing(false);
}

// Recalculating on destruction returns the view to its screen scale however the using function
// ends.
MScreenScaleRestorer::~MScreenScaleRestorer() {
    m_view.RecalcScale();
}

// With the metafile resolution option set, the printer's information context is the reference;
// when it cannot be created, or the option is off, the view's client context is used.
std::unique_ptr<CDC> CreateMetafileReference(MTessarayView& view) {
    if (GetOptionRecord().m_metafileRes) {
        auto printer = std::make_unique<CPrinterDC>();
        if (printer->CreateInfoDC(AfxGetPrinterSettings())) return printer;
    }
    return view.GetClientDC();
}

std::vector<BYTE> RenderShapeMetafile(MTessarayView& view, MCadShape* shape) {
    if (!shape) return {};
    std::unique_ptr<CDC> reference = CreateMetafileReference(view);
    MScreenScaleRestorer restore(view);
    view.SetScale(reference.get(), 1.0);
    CRect r = view.DocToLogicalRect(shape->GetDrawExtent());
    r.NormalizeRect();
    // Millimetres per reference pixel, as the metafile's header measures the reference.
    const double mmX = 25.4 / std::max(1, reference->GetDeviceCaps(LOGPIXELSX));
    const double mmY = 25.4 / std::max(1, reference->GetDeviceCaps(LOGPIXELSY));
    const RECT frame{0, 0, static_cast<LONG>((r.Width() + 1) * mmX * 100 + 0.5),
                     static_cast<LONG>((r.Height() + 1) * mmY * 100 + 0.5)};
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(reference.get(), "", &frame, kClipboardDescription)) return {};
    // Moving the window origin puts the shape's top-left corner at the metafile's origin.
    dc.SetWindowOrg(r.left, r.top);
    {
        MMetafileDrawingScope drawing;
        shape->Draw(&view, &dc);
    }
    std::vector<BYTE> bytes;
    // Every failure returns an empty vector, and the clipboard copy skips an empty metafile.
    if (!dc.CloseEnhanced(&bytes)) return {};
    return bytes;
}

BOOL MTessarayView::WriteMetafile(const std::string& path) {
    std::unique_ptr<CDC> reference = CreateMetafileReference(*this);
    MScreenScaleRestorer restore(*this);
    SetScale(reference.get(), 1.0);
    // Without paper information the frame is empty.
    const MFloatSize paper = GetPaperInfo() ? GetPaperInfo()->GetSize() : MFloatSize(0.0, 0.0);
    // The frame is the sheet in 0.01 mm; a negative size swaps that edge with 0.
    LONG w = static_cast<LONG>(paper.cx * 100), h = static_cast<LONG>(paper.cy * 100);
    RECT frame{0, 0, w, h};
    if (w < 0) frame.left = w, frame.right = 0;
    if (h < 0) frame.top = h, frame.bottom = 0;
    CMetaFileDC dc;
    // A failure says what failed and where, as a failed save of the drawing does.
    if (!dc.CreateEnhanced(reference.get(), path, &frame, kExportDescription)) {
        MTessarayDoc::ReportFileFailure(dc.GetFailure());
        return FALSE;
    }
    if (m_document) {
        MMetafileDrawingScope drawing;
        m_document->Draw(this, &dc);
    }
    if (!dc.CloseEnhanced()) {
        MTessarayDoc::ReportFileFailure(dc.GetFailure());
        return FALSE;
    }
    return TRUE;
}
