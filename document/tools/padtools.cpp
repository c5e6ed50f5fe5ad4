#include "document/tools/padtools.h"

#include <new>

#include "board/pad.h"
#include "dialogs/properties/padpropsdlg.h"
#include "dialogs/properties/trackpropsdlg.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/padtoolids.h"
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

const CPad& CPadTools::PadOfCommand(CDrawVar& v, int command) { return ToolPadOf(v, command); }

void CPadTools::ExchangePad(CToolContext& ctx, CEditPadDlg& dlg, bool apply)
{
    CPad& remembered = ToolPadOf(ctx.Variables(), ctx.CurrentTool());
    if (apply) {
        remembered.CopyFrom(dlg.m_pad);
        ctx.VariablesChanged();
        return;
    }
    dlg.m_pad.CopyFrom(remembered);
    dlg.m_layers = &ctx.Layers();
    dlg.Units = &ctx.Units();
    dlg.Position = &m_padDlgPlace;
}

// The width goes to the pen too: the track tools draw with the current pen.
void CPadTools::ExchangeTrack(CToolContext& ctx, CEditTrackDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    if (apply) {
        v.m_trackWidth = dlg.m_width;
        v.m_pen.m_width = dlg.m_width;
        ctx.VariablesChanged();
        return;
    }
    dlg.m_width = v.m_trackWidth;
    dlg.m_layers = &ctx.Layers();
    dlg.Units = &ctx.Units();
    dlg.Position = &m_trackDlgPlace;
}

CPad* CPadTools::NewToolPad(const CDrawVar& v, int kind, double angle, const CDPoint& centre)
{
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

void CPadTools::OnPlacePad(CToolContext& ctx, int kind, double angle)
{
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = 0,
                              .reappliesHere = true,
                              .show =
                                  [&ctx, kind, angle] {
                                      // The pad hangs where the cursor is.
                                      ctx.ClearGhosts();
                                      if (CPad* pad = NewToolPad(ctx.Variables(), kind, angle, ctx.CursorPoint()))
                                          ctx.SetGhost(0, pad);
                                      ctx.NextStep(kPromptLocatePad, kRubberKindMoveGhost);
                                  }}),
                   {1, false, false,
                    [&ctx](int event) {
                        if (event == kEventLeftDown && ctx.Ghost(0)) {
                            // The pad goes where it hangs, and the next one hangs at once.
                            ctx.AcceptGhost();
                            ctx.SetStep(0);
                        } else if (event == kEventCancel) {
                            ctx.SetStep(kFinishedStep);
                        }
                    }},
               })
        .Run();
}
