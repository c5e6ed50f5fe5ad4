/*
 * Replaces the whole selection in one undo step, with one new shape for each old one. The three
 * commands share the same walk and differ only in the CText method they pass to it.
 */
#include "document/tools/normalisetexttools.h"

#include "document/core/toolcontext.h"
#include "foundation/promptids.h"
#include "shapes/core/shapelist.h"
#include "text/text.h"

void CNormaliseTextTools::NormaliseSelectedTexts(CToolContext& ctx, CText* (CText::*normalise)() const)
{
    CShapeList& selection = ctx.Selection();
    if (ctx.EditsNodes() || !selection.HasShapes())
        return;
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    ctx.BeginUndoStep();
    // This is the context's own list: what is gathered here is what CommitReplacement puts in the
    // selection's place.
    CShapeList& results = ctx.NewShapes();
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
        const CShape* s = selection.GetNextShape(pos);
        if (!s)
            continue;
        CShape* replacement = nullptr;
        if (const auto* text = dynamic_cast<const CText*>(s))
            replacement = (text->*normalise)();
        // Reached by shapes that are not texts and by texts whose method returned null. Two texts
        // and a circle thus still give three results.
        if (!replacement)
            replacement = static_cast<CShape*>(s->Duplicate());
        results.AddShape(replacement);
    }
    if (results.HasShapes())
        ctx.CommitReplacement();
    ctx.EndWait();
}

void CNormaliseTextTools::OnRemoveCharacterShifts(CToolContext& ctx)
{
    NormaliseSelectedTexts(ctx, &CText::CopyWithoutShifts);
}

void CNormaliseTextTools::OnRemoveTextDistortion(CToolContext& ctx)
{
    NormaliseSelectedTexts(ctx, &CText::CopyWithoutEnvelope);
}

void CNormaliseTextTools::OnRemoveTextFromPath(CToolContext& ctx)
{
    NormaliseSelectedTexts(ctx, &CText::CopyDetachedFromPath);
}
