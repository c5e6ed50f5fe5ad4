/*
 * Builds the texts of the prompts that interrupt an output run and turns the user's answer into a
 * dialog result. The caller fills in the public members (pen, pass, tool, tile, port) before
 * showing a prompt. Each prompt that has lines to compose does so in its OnInitDialog before
 * calling the base, because the base initialisation moves the members into the controls. The
 * colour swatch comes after the base call. When a change prompt closes with IDOK, the caller reads
 * m_skip to tell Skip from Continue.
 */
#include "dialogs/output/outputprompts.h"

#include "foundation/units.h"
#include "output/devicelists.h"
#include "output/millertool.h"
#include "output/plotterpen.h"
#include "output/plottersetup.h"
#include "platform/base/stringtable.h"
#include "shell/kvappbase.h"
#include "shell/kvbutton.h"

IMPLEMENT_DYNAMIC(CChangePrompt, CKVDialog)
IMPLEMENT_DYNAMIC(CPenChangeDlg, CChangePrompt)
IMPLEMENT_DYNAMIC(CPenPresChangeDlg, CChangePrompt)
IMPLEMENT_DYNAMIC(CToolChangeDlg, CChangePrompt)
IMPLEMENT_DYNAMIC(CTileChangeDlg, CChangePrompt)
IMPLEMENT_DYNAMIC(COutputTimeOutDlg, CKVDialog)
IMPLEMENT_DYNAMIC(COutputAbortDlg, CKVDialog)

namespace {

CString Text(UINT id) { return LoadStringOrMissing(id); }

BOOL UsesCreasingTool(const CPlotterSetup* setup) { return setup && setup->m_bUseCreasingTool; }

// "FIT CUTTER for colour", or the creasing tool's line during the score pass.
CString CutterFitLine(const CPlotterSetup* setup, int pass, const CString& forColour)
{
    // Both conditions are needed: a set-up with a creasing tool still asks for the cutter in the
    // cutting and cut-line passes.
    const UINT what = UsesCreasingTool(setup) && pass == kPromptPassScore ? IDS_FIT_CREASING_TOOL : IDS_FIT_CUTTER;
    return Text(what) + " " + forColour;
}

}  // namespace

// ---- the change prompts' common answer protocol ----

CChangePrompt::CChangePrompt(UINT templateId, UINT helpPrompt, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = static_cast<int>(helpPrompt);
}

BOOL CChangePrompt::OnInitDialog()
{
    if (m_important.SubclassDlgItem(kCtlImportant, this))
        m_important.LoadBitmaps(kImportantPicture);
    CKVDialog::OnInitDialog();
    // The keys go to Continue, never to the banner above it, which answers nothing.
    if (CWnd* proceed = GetDlgItem(IDOK)) {
        GotoDlgCtrl(proceed);
        // FALSE tells Windows that the focus has been placed already; TRUE would let it move to
        // the first control in the tab order.
        return FALSE;
    }
    return TRUE;
}

void CChangePrompt::DoDataExchange(CDataExchange* pDX)
{
    // The change prompts share this exchange though their templates differ, so each line is bound
    // only where its control exists; DDX_Text expects to find one.
    if (GetDlgItem(kCtlFitLine))
        DDX_Text(pDX, kCtlFitLine, m_fitLine);
    if (GetDlgItem(kCtlSetLine))
        DDX_Text(pDX, kCtlSetLine, m_setLine);
}

BOOL CChangePrompt::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the control id. Skip has to be caught before the base sees the
    // command, as it is not one of the standard buttons.
    if (static_cast<UINT>(wParam & 0xFFFF) == kCtlSkip) {
        OnSkip();
        return TRUE;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void CChangePrompt::OnSkip()
{
    // Set before OnOK closes the dialog, because both answers end with IDOK and this flag is all
    // that tells them apart.
    m_skip = 1;
    OnOK();
}

void CChangePrompt::ShowSwatch(BOOL shown, COLORREF colour)
{
    if (!GetDlgItem(kCtlSwatch))
        return;
    // The control can be subclassed once only, so the flag lets later calls go straight to the
    // colour. Showing and hiding work even when the attachment failed.
    if (!m_swatchAttached)
        m_swatchAttached = m_swatch.SubclassDlgItem(kCtlSwatch, this);
    if (m_swatchAttached)
        m_swatch.SetColour(colour);
    if (CWnd* swatch = GetDlgItem(kCtlSwatch))
        swatch->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

CString CChangePrompt::Number(int value) const
{
    CString text;
    // Without a unit object the number is still shown, in plain decimal form.
    if (Units)
        Units->FormatInt(value, text);
    else
        text.Format("%d", value);
    return text;
}

CString CChangePrompt::ForColour()
{
    CString text;
    // The application's localised string comes first, as it can carry another spelling; with no
    // application object or no such string, the plain string table answers.
    if (const CKVAppBase* app = CKVAppBase::Current(); app && app->LoadLocalisedString(IDS_FOR_COLOUR, text))
        return text;
    return Text(IDS_FOR_COLOUR);
}

// ---- pen change ----

CPenChangeDlg::CPenChangeDlg(CWnd* parent) : CChangePrompt(kTemplatePenChange, IDS_HELP_PEN_CHANGE, parent) {}

BOOL CPenChangeDlg::OnInitDialog()
{
    // m_penMode decides here, not the pass: with it set, pen 3 reads as the fit-pen text and "3",
    // even in a cutting pass.
    m_fitLine = m_penMode ? Text(IDS_FIT_PEN) + " " + Number(m_pen) : CutterFitLine(m_pSetup, m_pass, ForColour());
    const BOOL ok = CChangePrompt::OnInitDialog();
    ShowSwatch(TRUE, m_colour);
    return ok;
}

// ---- pen and pressure change ----

CPenPresChangeDlg::CPenPresChangeDlg(CWnd* parent)
    : CChangePrompt(kTemplatePenPressureChange, IDS_HELP_PEN_PRESSURE_CHANGE, parent)
{
}

BOOL CPenPresChangeDlg::OnInitDialog()
{
    // Here the pass decides. In the score pass a set-up with a creasing tool gets the creasing
    // texts on both lines; without one, the fit line asks for the cutter and the set line for the
    // score force.
    m_fitLine = m_pass != kPromptPassPens ? CutterFitLine(m_pSetup, m_pass, ForColour())
                                          : Text(IDS_FIT_PEN) + " " + Number(m_pen);
    switch (m_pass) {
    case kPromptPassPens:
        m_setLine = Text(IDS_FORCE_PEN);
        break;
    case kPromptPassCutting:
        m_setLine = Text(IDS_FORCE_CUTTING);
        break;
    case kPromptPassScore:
        m_setLine = Text(UsesCreasingTool(m_pSetup) ? IDS_FORCE_CREASE : IDS_FORCE_SCORE);
        break;
    default:
        // Reached by kPromptPassCut and by a pass value outside the enum.
        m_setLine = Text(IDS_FORCE_CUT_LINES);
        break;
    }
    const BOOL ok = CChangePrompt::OnInitDialog();
    ShowSwatch(TRUE, m_colour);
    return ok;
}

// ---- tool change ----

CToolChangeDlg::CToolChangeDlg(CWnd* parent) : CChangePrompt(kTemplateToolChange, IDS_HELP_TOOL_CHANGE, parent) {}

BOOL CToolChangeDlg::OnInitDialog()
{
    // No tool gives number 0, which falls through to the general text at the end, with the number
    // left out.
    const int number = m_pTool ? m_pTool->GetNumber() : 0;
    // Reads m_pTool unchecked, so it may be called only in branches that have tested the pointer.
    // Without units, %g drops trailing zeros: 3.0 becomes "3 mm" and 0.8 becomes "0.8 mm".
    auto diameter = [this] {
        CString text;
        if (Units)
            Units->FormatMmOrInch(m_pTool->m_dDiameter, TRUE, text);
        else
            text.Format("%g mm", m_pTool->m_dDiameter);
        return text;
    };
    BOOL swatch = FALSE;
    if (m_pTool && number == kToolEngraving) {
        m_fitLine = Text(IDS_FIT_ENGRAVING_TOOL);
    } else if (m_pTool && number == kToolSlotDrill) {
        m_fitLine = Text(IDS_FIT_SLOT_DRILL) + " " + diameter();
    } else if (m_pTool && number >= kToolFirstBoardDrill && number <= kToolLastBoardDrill) {
        m_fitLine = Text(IDS_FIT_BOARD_DRILL) + " " + diameter();
    } else {
        // The tools named by kind have no colour line; this one mentions the colour, so the swatch
        // is shown with it.
        m_fitLine = Text(IDS_FIT_TOOL) + " " + (m_pTool ? Number(number) : CString()) + " " + ForColour();
        swatch = TRUE;
    }
    const BOOL ok = CChangePrompt::OnInitDialog();
    ShowSwatch(swatch, m_colour);
    return ok;
}

// ---- tile change ----

CTileChangeDlg::CTileChangeDlg(CWnd* parent) : CChangePrompt(kTemplateTileChange, IDS_HELP_TILE_CHANGE, parent) {}

BOOL CTileChangeDlg::OnInitDialog()
{
    m_setLine = Text(IDS_SET_UP_TILE) + " " + Number(m_tile);
    return CChangePrompt::OnInitDialog();
}

// ---- port time-out ----

COutputTimeOutDlg::COutputTimeOutDlg(CWnd* parent) : CKVDialog(kTemplateOutputTimeOut, parent)
{
    HelpPromptId = IDS_HELP_TIME_OUT;
}

void COutputTimeOutDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kCtlTimeOutMessage, m_message); }

BOOL COutputTimeOutDlg::OnInitDialog()
{
    if (m_bPortLost) {
        CString pass;
        pass.Format("%d", m_nPass);
        // The placeholders go by position: port, device, pass. A message passed in through
        // m_nLostMessage must use the same order.
        m_message = FormatPlaceholders(Text(m_nLostMessage ? m_nLostMessage : IDS_PORT_LOST_RETRY),
                                       {m_portName, m_deviceName, pass});
    } else {
        // One space is added after the first text; the remaining spacing around the two names has
        // to come from the strings themselves.
        m_message = Text(IDS_TIME_OUT_WRITING) + " " + m_portName + Text(IDS_TIME_OUT_DEVICE) + m_deviceName +
                    Text(IDS_TIME_OUT_NOT_READY);
    }
    return CKVDialog::OnInitDialog();
}

// ---- user abort ----

COutputAbortDlg::COutputAbortDlg(CWnd* parent) : CKVDialog(kTemplateOutputAbort, parent)
{
    HelpPromptId = IDS_HELP_ABORTED;
}
