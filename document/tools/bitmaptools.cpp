#include "document/tools/bitmaptools.h"

#include <memory>
#include <vector>

#include "document/core/toolcontext.h"
#include "document/tools/bitmapcmdids.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

using namespace bitmapcmd;

namespace {

// Copies of the selection are changed first; only when a picture among them changed do they
// replace the selection, so a command that finds nothing to change keeps the last undo step.
template <typename Op>
void ChangeSelectedBitmaps(CToolContext& ctx, Op op)
{
    ctx.BeginWait(kPromptChangingBitmaps);
    CShapeList copies;
    bool complete = true;
    CShapeList& selection = ctx.Selection();
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
        CShape* shape = selection.GetNextShape(pos);
        CShape* copy = shape ? shape->CreateCopy(FALSE) : nullptr;
        if (!copy) {
            complete = false;
            break;
        }
        copies.AddShape(copy);
    }
    if (complete && op(copies)) {
        ctx.BeginUndoStep();
        CShapeList& added = ctx.NewShapes();
        added.RemoveAll();
        for (POSITION pos = copies.GetHeadPosition(); pos;)
            added.AddShape(copies.GetNextShape(pos));
        copies.RemoveAll();
        ctx.CommitReplacement();
    } else {
        for (POSITION pos = copies.GetHeadPosition(); pos;)
            delete copies.GetNextShape(pos);
        copies.RemoveAll();
    }
    ctx.EndWait();
}

}  // namespace

void CBitmapTools::SetTransparency(CToolContext& ctx, bool on)
{
    ChangeSelectedBitmaps(ctx, [on](CShapeList& list) { return list.SetTransparency(on) != FALSE; });
}

void CBitmapTools::SetHideWhite(CToolContext& ctx, bool on)
{
    ChangeSelectedBitmaps(ctx, [on](CShapeList& list) { return list.SetHideWhite(on) != FALSE; });
}

void CBitmapTools::SetColourMode(CToolContext& ctx, int mode)
{
    ChangeSelectedBitmaps(ctx, [mode](CShapeList& list) { return list.SetColourMode(mode) != FALSE; });
}

void CBitmapTools::SetInverted(CToolContext& ctx, bool on)
{
    ChangeSelectedBitmaps(ctx, [on](CShapeList& list) { return list.SetInverted(on) != FALSE; });
}
