// Text in an area: a click near one edge of a closed region finds the region's boundary, and
// the text typed in Text Entry is enveloped by that boundary. The tool stays ready for the next
// region after each text, and after a search that found nothing or was stopped with Esc.
#include <memory>

#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/tools/boundaryids.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/texttools.h"
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "shapes/core/transformparams.h"
#include "text/text.h"

namespace {

enum AreaTextStep : int {
    kAreaStepStart = 0,
    kAreaStepBoundary = 1,
    kAreaStepEnd = 10,
};

// Text Entry's placement kind for a text that fills an area.
constexpr int kPlacementArea = 3;

}  // namespace

void COrlaDoc::StartAreaText()
{
    m_step = kAreaStepStart;
    if (CheckObjectLimit())
        return;
    SetPickFlags(1, 0);
    EndOperation(1, 1, 1, 1, 1);
    NextStep(kPromptLocateFillEdge, kRubberStartPoint);
}

void COrlaDoc::AreaTextTool()
{
    const int event = ToolEvent();
    if (m_step == kAreaStepStart) {
        StartAreaText();
        return;
    }
    if (m_step != kAreaStepBoundary)
        return;
    if (event == kEventCancel) {
        DeleteGhostsAndPreviewsForTool();
        m_step = kAreaStepEnd;
        if (CDocFrameLink* f = Frame())
            f->EndCurrentTool(0);
        return;
    }
    if (event != kEventLeftDown)
        return;
    int message = 0;
    if (!TraceIntoPreview(&message)) {
        DeleteGhostsAndPreviewsForTool();
        // Ready for another click at once; the reason stays on the prompt line.
        StartAreaText();
        ReportTraceFailure(message);
        return;
    }
    PlaceTextInTracedArea();
    DeleteGhostsAndPreviewsForTool();
    StartAreaText();
}

void COrlaDoc::PlaceTextInTracedArea()
{
    CShape* boundary = m_previews[0];
    CTransformParams params;
    if (CShape* simpler = boundary->MakeReplacement(CurrentLayer(), &params)) {
        delete boundary;
        boundary = simpler;
        m_previews[0] = simpler;
    }
    CText working;
    working.CopyFrom(m_drawVar.m_envelopeText);
    working.SetLayer(CurrentLayer(), nullptr);
    working.SetEnvelope(static_cast<CShape*>(boundary->Duplicate()));
    auto text = std::make_unique<CText>();
    if (!CTextTools::RunTextEntry(ContextOf(*this), working, kPlacementArea, nullptr, *text))
        return;
    m_drawVar.m_envelopeText.CopyLayoutAndStyle(*text, FALSE);
    UpdateViewsNow();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    DrawShapeInViews(boundary, 1);
    m_previewMode = 0;
    text->Recalc();
    const int layer = text->GetLayer();
    AddNewShapeOnLayer(text.release(), 1, layer);
    BeginWait(FALSE, 0, 0);
}
