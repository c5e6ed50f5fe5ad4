// The pad placement tool: the pad of the command's kind and angle, made from the remembered
// pad of that kind, hangs on the cursor by its centre and is added at every click.
#include <new>

#include "board/pad.h"
#include "dialogs/properties/padpropsdlg.h"
#include "document/core/orladoc.h"
#include "document/tools/padtoolids.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/pointtool.h"

namespace {

// The remembered pads, in the tool variables' order: round, square, smooth corners across and
// upright, sharp corners across and upright, ellipse across and upright, edge connector.
int TemplateIndex(int kind, double angle)
{
    const bool turned = angle != 0.0;
    switch (kind) {
    case kPadSquare: return 1;
    case kPadRoundRect: return turned ? 3 : 2;
    case kPadRect: return turned ? 5 : 4;
    case kPadEllipse: return turned ? 7 : 6;
    case kPadEdgeConnector: return 8;
    default: return 0;
    }
}

// The remembered pad a pad command places; the first pad's for any other command.
CPad& ToolPadOf(CDrawVar& v, int command)
{
    for (const CPadCommand& c : kPadCommands)
        if (c.command == command)
            return v.m_pads[static_cast<size_t>(TemplateIndex(c.kind, c.angle))];
    return v.m_pads[0];
}

} // namespace

void COrlaDoc::ExchangePad(CEditPadDlg& dlg, BOOL apply)
{
    CPad& remembered = ToolPadOf(m_drawVar, m_curTool);
    if (apply) {
        remembered.CopyFrom(dlg.m_pad);
        UpdateSelectionSummary();
        return;
    }
    dlg.m_pad.CopyFrom(remembered);
    dlg.m_layers = &m_drawing.m_layers;
    dlg.Units = &m_drawSet.m_units;
    dlg.Position = &m_padDlgPlace;
}

CPad* COrlaDoc::NewToolPad(int kind, double angle, const CDPoint& centre) const
{
    const CDrawVar& v = m_drawVar;
    auto* pad = new (std::nothrow) CPad;
    if (!pad)
        return nullptr;
    const CPad& remembered = v.m_pads[static_cast<size_t>(TemplateIndex(kind, angle))];
    pad->CopyValuesFrom(remembered);
    pad->m_kind = kind;
    pad->m_angle = angle;
    pad->m_centre = centre;
    pad->SetLayer(v.m_padLayer, nullptr);
    // The drawing pen and fill would make uncoloured, unfilled copper: pads keep the pad
    // colours their remembered pad carries.
    pad->SetPenAndBrush(remembered.GetPen(), remembered.GetBrush());
    pad->Recalc();
    return pad;
}

void COrlaDoc::PadTool(int kind, double angle)
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = 0,
                              .reappliesHere = true,
                              .show =
                                  [this, kind, angle] {
                                      m_savedStep = 0;
                                      m_eventPoint = m_lastPoint;
                                      ClearGhosts();
                                      CEditState& e = m_editState;
                                      e.ghosts[0] = NewToolPad(kind, angle, m_eventPoint);
                                      e.ghostCount = e.ghosts[0] ? 1 : 0;
                                      e.chosenGhost = 0;
                                      NextStep(kPromptLocatePad, kRubberKindMoveGhost);
                                  }}),
                   {1, false, false,
                    [this](int event) {
                        if (event == kEventLeftDown && Ghost(0)) {
                            // The pad goes where it hangs, and the next one hangs at once.
                            AcceptGhost(0);
                            m_step = 0;
                        } else if (event == kEventCancel) {
                            m_step = kFinishedStep;
                        }
                    }},
               })
        .Run();
}

void COrlaDoc::InstallPadToolCommands()
{
    for (const CPadCommand& c : kPadCommands) {
        const int kind = c.kind;
        const double angle = c.angle;
        OnCommandId(static_cast<UINT>(c.command), [this, kind, angle] { PadTool(kind, angle); });
    }
}
