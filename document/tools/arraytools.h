#pragma once
// Rectangular Array and Circular Array: copies of the selected shapes moved into rows and
// columns, or round a centre, as one undoable step.
#include "document/core/tool.h"

class CCircArrayDlg;
class CRectArrayDlg;
class CToolContext;

class CArrayTools final : public CTool {
public:
    void OnRectangularArray(CToolContext& ctx);
    void OnCircularArray(CToolContext& ctx);
    // The settings dialogs' exchange with the tool variables: apply reads the dialog back.
    static void ExchangeRectArray(CToolContext& ctx, CRectArrayDlg& dlg, bool apply);
    static void ExchangeCircArray(CToolContext& ctx, CCircArrayDlg& dlg, bool apply);
};
