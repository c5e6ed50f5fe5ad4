#pragma once
// Bringing shapes into the drawing: Paste and Paste here from the clipboard, File/Add and
// File/Load Component from drawing files, Import Bitmap from picture files. Every one of them fills the merge drawing and ends in
// the one insertion routine, which merges layers and pad definitions, scales, places, groups
// and selects the shapes as one undoable step.
#include "document/core/tool.h"
#include "foundation/drect.h"

class CDrawing;
class CShapeList;
class CToolContext;
struct CInsertPlacement;

// How the shapes of the merge drawing go in.
struct CInsertOptions {
    bool group = false;        // the shapes become one group
    bool fit = false;          // scaled to fill the sheet's design area
    int place = 0;             // InsertPlace (insertids.h)
    bool componentSnap = false;   // the offset snaps to the step, never to the grid
};

class CInsertTools final : public CTool {
public:
    void OnPaste(CToolContext& ctx) { Paste(ctx, false); }
    void OnPasteHere(CToolContext& ctx) { Paste(ctx, true); }
    void OnFileAdd(CToolContext& ctx);
    void OnLoadComponent(CToolContext& ctx);
    void OnImportBitmap(CToolContext& ctx);

    // Moves the shapes of the merge drawing into the drawing; the merge drawing is empty after.
    static void InsertMergedShapes(CToolContext& ctx, const CInsertOptions& options);
    // The offset that places extent e as the options ask (before any fit).
    static CDPoint PlacementOffset(const CInsertPlacement& p, const CInsertOptions& options, const CDRect& e);
    // An offset rounded to the spacing, kept so that the extent still meets the view (lo and hi
    // are the extent's edges along the axis, viewLo and viewHi the view's).
    static double RoundOffset(double offset, double spacing, double lo, double hi, double viewLo, double viewHi);

private:
    void Paste(CToolContext& ctx, bool here);
    void LoadAndInsert(CToolContext& ctx, int titleId, int extensionId, int filterId, const CInsertOptions& options);
};
