#include "document/tools/tooldialogs.h"

#include <memory>

#include "dialogs/tools/tooldialogtable.h"
#include "dialogs/tools/toolids.h"
#include "document/core/docids.h"
#include "document/core/opentooldialog.h"
#include "document/core/toolbox.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/cornertools.h"
#include "document/tools/linetools.h"
#include "document/tools/roundtools.h"
#include "document/tools/shapetools.h"
#include "document/tools/texttools.h"
#include "platform/base/exceptions.h"
#include "platform/ui/winapp.h"
#include "shell/kvdialog.h"

namespace {

// A re-entry that shows no dialog, besides the one after an applied dialog or an undo.
constexpr int kEventQuietReentry = 14;

// Every settings command shows the current tool's dialog, whichever command it was.
constexpr int kSettingsCommands[] = {
    33034, 33101, 33104, 33117, 33139, 33140, 33142, 33143, 33154, 33161, 33162, 33163, 33166, 33168,
    33169, 33170, 33171, 33172, 33173, 33174, 33175, 33176, 33177, 33178, 33179, 33181, 33182, 33215,
    33217, 33219, 33222, 33223, 33233, 33240, 33264, 33277, 33278, 33279, 33313, 33407, 33415, 33457,
    33464, 33514, 33527, 33556, 33557, 33670, 33672, 33674, 33751, 33836, 33856, 33879};

// Without a main frame the tools follow the display options a new drawing starts with.
const CDrawDisplay& DisplayOf(const CToolContext& ctx)
{
    static const CDrawDisplay defaults;
    const CDrawDisplay* display = ctx.DisplaySettings();
    return display ? *display : defaults;
}

// The dialog on screen shows again which of its values the tool takes as typed.
void RewriteOpenDialog()
{
    CKVDialog* dlg = COpenToolDialog::Dialog();
    if (dlg != nullptr && dlg->IsWindow()) {
        dlg->WriteNotApplicable();
        dlg->SaveValues();
    }
}

} // namespace

std::span<const int> CToolDialogs::SettingsCommands() { return kSettingsCommands; }

bool CToolDialogs::DialogOnScreen() const { return COpenToolDialog::OpenedBy(this); }

bool CToolDialogs::RunDialog(CToolContext& ctx, int settingsId)
{
    std::unique_ptr<CKVDialog> dlg = ctx.MakeSettingsDialog(settingsId);
    if (!dlg)
        return true;
    ctx.ExchangeSettings(settingsId, *dlg, false);
    if (ctx.RunModal(*dlg) != IDOK)
        return false;
    ctx.ExchangeSettings(settingsId, *dlg, true);
    return true;
}

int CToolDialogs::Show(CToolContext& ctx)
{
    const int settingsId = ctx.SettingsTool();
    const bool permanent = DisplayOf(ctx).m_modalDialogs == 0;
    // The text settings dialog is a font dialog of its own, always modal.
    if (CTextTools::IsTextSettingsId(settingsId)) {
        if (permanent)
            COpenToolDialog::Close();
        return CTextTools::ShowTextSettings(ctx, settingsId);
    }
    auto runModal = [&]() -> int {
        std::unique_ptr<CKVDialog> dlg = ctx.MakeSettingsDialog(settingsId);
        if (!dlg)
            return kToolDialogNotApplied;
        ctx.ExchangeSettings(settingsId, *dlg, false);
        const int result = ctx.RunModal(*dlg);
        if (result != IDOK)
            return result;
        ctx.ExchangeSettings(settingsId, *dlg, true);
        return kToolDialogApplied;
    };
    if (!permanent)
        return runModal();   // an open modeless dialog is left as it is

    COpenToolDialog::Close();
    if (IsAlwaysModalToolDialog(settingsId))
        return runModal();
    try {
        std::unique_ptr<CKVDialog> dlg = ctx.MakeSettingsDialog(settingsId);
        if (dlg) {
            ctx.ExchangeSettings(settingsId, *dlg, false);
            // Without a place of its own a dialog behaves as modal: OK would only hide it.
            if (dlg->Position == nullptr)
                dlg->Position = &m_places[settingsId];
            if (dlg->Create(dlg->GetTemplateId(), nullptr))
                COpenToolDialog::Open(dlg.release(), settingsId, this, &ctx.Tools());   // it deletes itself with its window
        }
    } catch (const CException&) {
        // No dialog is left on screen; the command ends quietly.
        COpenToolDialog::Close();
    }
    return kToolDialogNotApplied;
}

void CToolDialogs::OnToolSettings(CToolContext& ctx)
{
    if (Show(ctx) == kToolDialogApplied)
        ctx.ReapplySettings(true);
}

void CToolDialogs::OnToolSettingsSynced(CToolContext& ctx)
{
    RememberState(ctx);
    OnToolSettings(ctx);
}

void CToolDialogs::OnApply(CToolContext& ctx)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SetFocus();
    // Only the dialog this drawing opened writes into it.
    if (!DialogOnScreen())
        return;
    if (CKVDialog* dlg = COpenToolDialog::Dialog())
        ctx.ExchangeSettings(COpenToolDialog::SettingsId(), *dlg, true);
    if (COpenToolDialog::SettingsId() == ctx.SettingsTool())
        ctx.ReapplySettings(true);
}

void CToolDialogs::OnClose(CToolContext& ctx)
{
    const int closedId = COpenToolDialog::SettingsId();
    COpenToolDialog::Close();
    RememberState(ctx);
    if (ctx.SettingsTool() == closedId)
        ctx.ReapplySettings(false);
}

void CToolDialogs::RememberState(CToolContext& ctx)
{
    const int tool = ctx.CurrentTool();
    CToolBox& tools = ctx.Tools();
    switch (ctx.SettingsTool()) {
    case kSettingsLine:
    case kSettingsDimension:
    case kSettingsDoubleLine:
    case kSettingsTrack: tools.Get<CLineTools>().LineDlgState().ResetForTool(tool); break;
    case kSettingsCircle: tools.Get<CRoundTools>().CircleDlgState().ResetForTool(tool); break;
    case kSettingsArc: tools.Get<CRoundTools>().ArcDlgState().ResetForTool(tool); break;
    case kSettingsLineDivider: tools.Get<CCornerTools>().LineDividerDlgState().ResetForTool(tool); break;
    case kSettingsLineAtAngle: tools.Get<CLineTools>().LineAngleLineDlgState().ResetForTool(tool); break;
    case kSettingsRegularPolygon: tools.Get<CShapeTools>().RegPolyDlgState().ResetForTool(tool); break;
    default: break;
    }
}

void CToolDialogs::Refresh(CToolContext& ctx)
{
    RememberState(ctx);
    if (DialogOnScreen())
        RewriteOpenDialog();
}

void CToolDialogs::RefreshInUse(int settingsId)
{
    if (DialogOnScreen() && COpenToolDialog::SettingsId() == settingsId)
        RewriteOpenDialog();
}

void CToolDialogs::Offer(CToolContext& ctx, bool starting)
{
    const CDrawDisplay& d = DisplayOf(ctx);
    const bool permanent = d.m_modalDialogs == 0;
    switch (ctx.Event()) {
    case kEventReapply:
    case kEventQuietReentry:
        return;
    case kEventStartStep:
    case kEventLeaveTool:
        ctx.SetEvent(kEventNone);
        if (permanent && COpenToolDialog::Dialog() != nullptr)
            return;
        RememberState(ctx);
        return;
    default:
        break;
    }
    RememberState(ctx);
    const bool show = permanent ? (d.m_autoPopUp == 0 || starting) : (d.m_autoPopUp == 1 && starting);
    if (show)
        Show(ctx);
}
