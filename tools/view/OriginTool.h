// The origin tool: a click makes the point the origin of the view and of the drawing (saved with
// it, outside undo); numeric input moves only the view's origin by a typed offset. Like the zoom,
// neither counts as a change of the drawing: it is not marked modified.
#pragma once

#include "tools/DrawTool.h"

class MOriginTool : public MDrawTool {
public:
    explicit MOriginTool(int toolId);

    void OnButtonDownAt(MTessarayView* view, CDC* dc, const MFloatPoint& pt, UINT flags) override;
    BOOL CanNumericInput() override { return TRUE; }
    void OnNumericInput(MTessarayView* view) override;
};
