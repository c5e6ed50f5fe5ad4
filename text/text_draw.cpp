// A text draws, answers distances and boxes, and reaches machines only through its parts:
// the combined outline when it has one, else its characters.
#include <algorithm>
#include <limits>
#include <memory>

#include "shapes/core/drawparams.h"
#include "shapes/core/keptselection.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/layervisibility.h"
#include "text/chartextrun.h"
#include "text/text.h"

namespace {

// How many characters a text draws between two polls of the input queue, as a list walk polls
// every few of its members: a key press still ends the walk a few characters later.
constexpr unsigned kPollEveryCharacters = 32;

} // namespace

int CText::Draw(CDrawParams* ctx)
{
    if (!ctx || !ctx->MeetsUpdateRect(DisplayExtentKept()) || !IsDrawnIn(ctx))
        return 0;
    CKVFileType* target = ctx->m_outputMode == kOutputFileType ? ctx->m_pFileType : nullptr;
    if (target && target->HasOutputFailed())
        return 0;
    ctx->EnsureGraphics();
    // Machines bracket the characters of one text; the answer says whether to close it.
    const int opened = target ? target->BeginText(this, ctx) : 0;
    int result = 0;
    if (m_combined && GetCombinedShape()) {
        CDrawParams local(*ctx);
        result = GetCombinedShape()->Draw(&local);
        ctx->CopyState(local);
    } else {
        result = DrawCharacters(ctx) ? 1 : 0;
    }
    if (opened && target)
        target->EndText(this, ctx);
    return result;
}

BOOL CText::DrawCharacters(CDrawParams* ctx)
{
    // The characters draw on a copy of the context, so that what one of them changes in it
    // stays with the text. The runs change nothing of it but the thin pen's flag, which is kept
    // here instead: the copy is made only when a character draws itself, as the copy made first
    // would stand at that point. Held apart, so that a text whose characters all go through the
    // runs clears no room for it.
    std::unique_ptr<CDrawParams> local;
    CDrawParams* drawOn = ctx;
    const int thinPen = ctx->m_thinPen;
    BOOL aborted = FALSE;
    // The walk of a list's draw: the kept selection and layer table for its length, the abort
    // test before each character and the poll after the first and every few after it.
    if (ctx->IsAborted())
        return TRUE;
    const auto walk = [&] {
        const CLayerVisibilityScope layerVisibility(ctx, m_characters.GetCount());
        CCharTextRun run(ctx);
        CCharBodyRun bodies(ctx);
        unsigned sincePoll = kPollEveryCharacters - 1;
        for (POSITION pos = m_characters.GetHeadPosition(); pos;) {
            auto* c = static_cast<CChar*>(m_characters.GetNextShape(pos));
            if (!c || !drawOn->MeetsUpdateRect(c->DisplayExtent()))
                continue;
            // Only output to a file is stopped without the flag (as a list walk asks).
            if ((drawOn->m_abortFlag || drawOn->m_outputMode == kOutputFileType) && drawOn->IsAborted())
                break;
            // Whatever the characters before drawn as text goes to the device before the body;
            // the bodies go before anything after them is drawn.
            const int body = bodies.Add(*c);
            if (body > 0) {
                run.Close();
            } else if (body < 0 && !run.Add(*c)) {
                if (!local) {
                    // The copy ends with this walk, inside the walk that drew the text: that
                    // walk's layer table and kept selection serve the characters as they serve
                    // its other shapes.
                    local = std::make_unique<CDrawParams>(*ctx);
                    local->m_layerVisibility = ctx->m_layerVisibility;
                    local->m_keptSelection = ctx->m_keptSelection;
                    drawOn = local.get();
                    run.DrawOn(drawOn);
                    bodies.DrawOn(drawOn);
                }
                c->Draw(drawOn);
            }
            if (++sincePoll == kPollEveryCharacters) {
                sincePoll = 0;
                PostDrawPoll(drawOn);
            }
        }
        bodies.Flush();
        run.Close();
        aborted = drawOn->IsAborted();
    };
    // A text drawn within a walk that keeps the selection uses that one, as a scope of its own
    // would: such a scope lends its selection only where none is kept.
    if (ctx->m_keptSelection) {
        walk();
    } else {
        const CKeptSelectionScope keptSelection(ctx);
        walk();
    }
    if (local)
        ctx->CopyState(*local);
    ctx->m_thinPen = thinPen;
    return aborted;
}

void CText::DrawFill(CDrawParams* ctx, CLineType*) { Draw(ctx); }

BOOL CText::GetStoredExtent(CDRect* extent) const
{
    if (!extent)
        return FALSE;
    if (m_combined && GetCombinedShape())
        return GetCombinedShape()->GetStoredExtent(extent);
    bool found = false;
    for (POSITION pos = m_characters.GetHeadPosition(); pos;) {
        CShape* c = m_characters.GetNextShape(pos);
        CDRect one;
        if (!c || !c->GetStoredExtent(&one))
            continue;
        if (!found)
            *extent = one;
        else
            extent->UnionWith(one);
        found = true;
    }
    return found;
}

double CText::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    double best = std::numeric_limits<double>::max();
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (CShape* c = m_characters.GetNextShape(pos))
            best = std::min(best, c->DistanceTo(point, ctx, toPenEdge));
    return best;
}

int CText::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    const CDRect e = DisplayExtentKept();
    const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const double bottom = std::min(box.top, box.bottom), top = std::max(box.top, box.bottom);
    if (e.left > right || e.right < left || e.bottom > top || e.top < bottom)
        return 0;
    if (e.left >= left && e.right <= right && e.bottom >= bottom && e.top <= top)
        return 1;
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        if (CShape* c = m_characters.GetNextShape(pos))
            if (const int hit = c->TouchesBox(box, filter))
                return hit;
    return 0;
}
