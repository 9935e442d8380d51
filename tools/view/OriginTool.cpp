/*
 * A click makes the clicked point the origin of the document, when the view has one, and of the
 * view, then repaints the whole view. Numeric input asks for an offset and moves only the view's
 * origin by it.
 */
#include "tools/view/OriginTool.h"

#include "document/TessarayDoc.h"
#include "platform/Strings.h"
#include "resources/ResourceIds.h"
#include "tools/view/ViewToolDialogs.h"
#include "view/TessarayView.h"

MOriginTool::MOriginTool(int toolId) : MDrawTool(toolId) {
    LoadPrompt(IDS_ORIGIN_PROMPT, 0);
}

void MOriginTool::OnButtonDownAt(MTessarayView* view, CDC*, const MFloatPoint& pt, UINT) {
    if (MTessarayDoc* doc = Document(view)) doc->SetOrigin(pt);
    view->SetOrigin(pt.x, pt.y);
    view->InvalidateRect(nullptr, TRUE);
}

void MOriginTool::OnNumericInput(MTessarayView* view) {
    double dx = 0.0, dy = 0.0;
    // dx and dy start at zero and are read only after OK; a cancel returns before the view is
    // touched.
    MInputOriginDialog dialog(view, &dx, &dy);
    if (dialog.DoModal() != IDOK) return;
    // The offset is the view's: the drawing keeps the origin it stores.
    view->SetOrigin(view->userOrigin.x + dx, view->userOrigin.y + dy);
    view->InvalidateRect(nullptr, TRUE);
}
