/*
 * Edits a board's plot set-up in m_setup, the dialog's own copy, which holds pen and cutter values
 * side by side while one mode's group is shown. OnInitDialog fills the cutter type list before
 * FillControls selects in it. A click on a mode button runs HandleCommand, OnMode,
 * ReadControls(FALSE) and UpdateControls, so the new mode reaches the copy before the groups are
 * switched. The device's options decide whether force, cutter type and cutter offset take part.
 */
#include "dialogs/board/pcbplotsetupdlg.h"

#include "output/odevice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CPCBPlotSetupDlg, CBoardSetupDlg)

namespace {

constexpr CBoardSetupFiles kPlotSetupFiles{IDS_PLOT_SETUP_LOAD, IDS_PLOT_SETUP_SAVE, IDS_PLOT_SETUP_EXTENSION,
                                           IDS_PLOT_SETUP_FILTER};

// The combo texts in type order, standard first.
constexpr UINT kCutterTypeTexts[] = {IDS_CUTTER_TYPE_STANDARD, IDS_CUTTER_TYPE_WIDE, IDS_CUTTER_TYPE_FINE};

// An unknown type number gets the standard text, so FillControls still has an entry to look for.
// CutterTypeOf goes the other way by text, which keeps the type free of the row order in the list.
CString CutterTypeText(int type)
{
    switch (type) {
    case kCutterTypeWide:
        return LoadStringOrMissing(IDS_CUTTER_TYPE_WIDE);
    case kCutterTypeFine:
        return LoadStringOrMissing(IDS_CUTTER_TYPE_FINE);
    default:
        return LoadStringOrMissing(IDS_CUTTER_TYPE_STANDARD);
    }
}

// Whatever the combo shows that is not one of the other two types is the standard one.
int CutterTypeOf(const CString& text)
{
    // Texts are compared as loaded, so the wide and fine strings must differ: with equal ones,
    // fine would be read back as wide.
    if (text == LoadStringOrMissing(IDS_CUTTER_TYPE_WIDE))
        return kCutterTypeWide;
    if (text == LoadStringOrMissing(IDS_CUTTER_TYPE_FINE))
        return kCutterTypeFine;
    return kCutterTypeStandard;
}

}  // namespace

CPCBPlotSetupDlg::CPCBPlotSetupDlg(CODevice& device, const CPCBPlotSetup& setup, CWnd* parent)
    : CBoardSetupDlg(kTemplatePCBPlotSetup, device, kPlotSetupFiles, parent)
{
    m_setup.CopyFrom(setup);
    HelpPromptId = kPromptPCBPlotSetup;
}

BOOL CPCBPlotSetupDlg::HasForce() const { return Device().m_nPressureControl == kForceByProgram; }

BOOL CPCBPlotSetupDlg::HasCutterType() const { return Device().m_nProgCutterType == kCutterTypeByProgram; }

BOOL CPCBPlotSetupDlg::HasCutterOffset() const { return Device().m_bProgCutterOffset; }

double CPCBPlotSetupDlg::MaxUpSpeed() const { return Device().m_dMaxSpeed; }

BOOL CPCBPlotSetupDlg::OnInitDialog()
{
    CBoardSetupDlg::OnInitDialog();
    // The list must be filled before FillControls runs, or its search for the type's text would
    // find nothing and leave no selection.
    if (HasCutterType()) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(boardplot::kCtlCutterType)))
            for (UINT id : kCutterTypeTexts)
                combo->AddString(LoadStringOrMissing(id).c_str());
    }
    // A pen plotter cannot be switched to cutting, and pen mode needs a device that has pens.
    Enable(boardplot::kCtlPlotCutterMode, Device().m_nKind != kDevicePenPlotter);
    Enable(boardplot::kCtlPlotPenMode, Device().m_bPens);
    FillControls();
    return TRUE;
}

void CPCBPlotSetupDlg::FillControls()
{
    FillUnitRadios();
    Check(boardplot::kCtlPlotCutterMode, m_setup.m_nMode == kBoardModeCutter);
    Check(boardplot::kCtlPlotPenMode, m_setup.m_nMode == kBoardModePen);
    PutLength(boardplot::kCtlPenDiameter, m_setup.m_pen.m_dDiameter);
    PutFeed(boardplot::kCtlPenSpeed, m_setup.m_pen.m_dSpeed);
    // The forces are written even when the device has no use for them; UpdateControls hides them
    // and ReadControls then leaves them unread.
    PutNumber(boardplot::kCtlPenForce, m_setup.m_pen.m_dForce);
    PutLength(boardplot::kCtlCutterDiameter, m_setup.m_dCutterDiameter);
    PutFeed(boardplot::kCtlCutterSpeed, m_setup.m_dCutterSpeed);
    PutNumber(boardplot::kCtlCutterForce, m_setup.m_dCutterForce);
    // The search from -1 covers the whole list, and selecting -1 clears the choice when the device
    // does not take its cutter type from the program.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(boardplot::kCtlCutterType)))
        combo->SetCurSel(HasCutterType() ? combo->FindStringExact(-1, CutterTypeText(m_setup.m_nCutterType).c_str())
                                         : -1);
    PutLength(boardplot::kCtlCutterOffset, m_setup.m_dCutterOffset);
    if (HasUpSpeed())
        PutFeed(kCtlBoardUpSpeed, m_setup.m_dUpSpeed);
    UpdateControls();
}

void CPCBPlotSetupDlg::UpdateControls()
{
    // Any mode other than pen shows the cutter group. An optional field needs both its mode and
    // its device option: with program force in pen mode, the pen's force appears and the cutter's
    // is hidden.
    const BOOL pen = m_setup.m_nMode == kBoardModePen;
    Show(boardplot::kCtlPenGroup, pen);
    Show(boardplot::kCtlPenForceLabel, pen && HasForce());
    Show(boardplot::kCtlPenForce, pen && HasForce());
    Show(boardplot::kCtlCutterGroup, !pen);
    Show(boardplot::kCtlCutterForceLabel, !pen && HasForce());
    Show(boardplot::kCtlCutterForce, !pen && HasForce());
    Show(boardplot::kCtlCutterTypeLabel, !pen && HasCutterType());
    Show(boardplot::kCtlCutterType, !pen && HasCutterType());
    Show(boardplot::kCtlCutterOffsetLabel, !pen && HasCutterOffset());
    Show(boardplot::kCtlCutterOffset, !pen && HasCutterOffset());
}

BOOL CPCBPlotSetupDlg::ReadControls(BOOL check)
{
    const CODevice& d = Device();
    // The mode is read first because it decides which group is checked. If the cutter button is
    // not set, the mode is pen.
    m_setup.m_nMode = IsChecked(boardplot::kCtlPlotCutterMode) ? kBoardModeCutter : kBoardModePen;
    const BOOL pen = m_setup.m_nMode == kBoardModePen;
    // A hidden force is not the user's to get wrong: it is checked only where it is shown.
    if (pen || !check) {
        // The plot spaces its strokes by the pen's width: a pen of no width is refused.
        if (!ReadPositiveLength(boardplot::kCtlPenDiameter, m_setup.m_pen.m_dDiameter, kMaxBoardPenDiameter, check) ||
            !ReadFeed(boardplot::kCtlPenSpeed, m_setup.m_pen.m_dSpeed, 0, d.m_dMaxSpeed, check) ||
            (HasForce() && !ReadNumber(boardplot::kCtlPenForce, m_setup.m_pen.m_dForce, 0, d.m_dMaxPressure, check)))
            return FALSE;
    }
    // An unchecked read takes both groups, so values typed for the pen are still there after a
    // switch to the cutter and back. Unlike the pen, a cutter may have a diameter of 0.
    if (!pen || !check) {
        if (!ReadLength(boardplot::kCtlCutterDiameter, m_setup.m_dCutterDiameter, 0, kMaxBoardPenDiameter, check) ||
            !ReadFeed(boardplot::kCtlCutterSpeed, m_setup.m_dCutterSpeed, 0, d.m_dMaxSpeed, check) ||
            (HasForce() && !ReadNumber(boardplot::kCtlCutterForce, m_setup.m_dCutterForce, 0, d.m_dMaxPressure, check)))
            return FALSE;
        // No check is needed, as any text gives one of the three types.
        if (HasCutterType())
            m_setup.m_nCutterType = CutterTypeOf(GetDlgItemText(boardplot::kCtlCutterType));
        if (HasCutterOffset() &&
            !ReadLength(boardplot::kCtlCutterOffset, m_setup.m_dCutterOffset, 0, d.m_dMaxCutterOffset, check))
            return FALSE;
    }
    // The up speed belongs to both modes and is read last; a device without one passes at once.
    return !HasUpSpeed() || ReadFeed(kCtlBoardUpSpeed, m_setup.m_dUpSpeed, 0, MaxUpSpeed(), check);
}

void CPCBPlotSetupDlg::OnMode()
{
    // The mode just clicked must be in m_setup before UpdateControls chooses the group to show.
    // The read is unchecked, so an unfinished field does not stop the switch.
    ReadControls(FALSE);
    UpdateControls();
}

BOOL CPCBPlotSetupDlg::HandleCommand(UINT id, UINT code)
{
    if (code != BN_CLICKED || (id != boardplot::kCtlPlotCutterMode && id != boardplot::kCtlPlotPenMode))
        return FALSE;
    OnMode();
    return TRUE;
}
