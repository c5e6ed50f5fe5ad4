#pragma once
// The arrange and group commands: the drawing order of the selection (to front, to back, one
// step either way, reversed), Group, Ungroup, Make Path, Explode, Unmask, Switch Direction,
// Select All, Delete All, Delete Last, Delete Selection, and the Delete Any and Delete Part
// tools that take what the user clicks. Each change is one undoable step: the shapes taken
// out of the drawing leave empty slots, so that undo puts every one back at its place.
#include <functional>

#include "document/core/tool.h"

class CDrawVar;
class CExplodeDlg;
class CShapeList;
class CToolContext;

class CArrangeTools final : public CTool {
public:
    void OnBringToFront(CToolContext& ctx);
    void OnPutToBack(CToolContext& ctx);
    void OnBringForwardOne(CToolContext& ctx);
    void OnPutBackOne(CToolContext& ctx);
    void OnReverseOrder(CToolContext& ctx);
    void OnGroup(CToolContext& ctx);
    void OnUngroup(CToolContext& ctx);
    void OnMakePath(CToolContext& ctx);
    void OnExplode(CToolContext& ctx);
    void OnUnmask(CToolContext& ctx);
    void OnSwitchDirection(CToolContext& ctx);
    void OnSelectAll(CToolContext& ctx);
    void OnDeleteAll(CToolContext& ctx);
    void OnDeleteLast(CToolContext& ctx);
    void OnDeleteSelection(CToolContext& ctx);
    // They repeat until cancelled; Delete Part keeps the pieces of the clicked shape beyond its
    // nearest crossings with other shapes on either side of the click.
    void OnDeleteAny(CToolContext& ctx);
    void OnDeletePart(CToolContext& ctx);

    // The drawing-order tests of the bars: they walk the whole drawing, and the bars ask at every
    // idle pass, so each answer is kept until the drawing's list or the selection changes.
    bool CommandState(CToolContext& ctx, int id, int& state) override;
    void Reset() override { m_tests = {}; }

    // The Explode Settings dialog's exchange with the tool variables.
    static void ExchangeExplode(CDrawVar& variables, CExplodeDlg& dlg, bool apply);
    // Runs the Explode Settings dialog: true on Continue. Tests and editions without the dialog
    // replace it.
    void SetExplodeDialog(std::function<bool(CToolContext&)> dialog) { m_explodeDialog = std::move(dialog); }

private:
    void Arrange(CToolContext& ctx, int id);
    void RunDeleteTool(CToolContext& ctx, bool part);
    bool RunExplodeDialog(CToolContext& ctx);

    struct CTestCache {
        const CShapeList* shapes = nullptr;
        unsigned shapesStamp = 0;
        unsigned selectionStamp = 0;
        int answers[4] = {};
        bool valid = false;
    } m_tests;
    std::function<bool(CToolContext&)> m_explodeDialog;
};
