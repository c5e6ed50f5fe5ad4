/*
 * Runs the board set-up dialogs for pen plotters, cutters and millers. RunBoardSetupDialog picks
 * the dialog by device kind; RunOn lets it edit a copy of the device's set-up and writes that copy
 * back only on OK. In between, the fields are read into the copy and refilled from it when the
 * units change, or when a preset or the device's defaults replace its values. The Read methods
 * share a check flag: set, a bad value is reported and stops the action; clear, an unreadable
 * field keeps its old value.
 */
#include "dialogs/board/boardsetupdlg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogs/board/pcbengsetupdlg.h"
#include "dialogs/board/pcbplotsetupdlg.h"
#include "foundation/units.h"
#include "output/odevice.h"
#include "platform/base/messageservice.h"

IMPLEMENT_DYNAMIC(CBoardSetupDlg, CKVDialog)

CBoardSetupDlg::CBoardSetupDlg(UINT templateId, CODevice& device, const CBoardSetupFiles& files, CWnd* parent)
    : CKVDialog(templateId, parent), m_device(device), m_files(files)
{
}

CBoardSetupDlg::~CBoardSetupDlg() = default;

// Units may be lent by the parent dialog; without them the dialog builds its own set once, on
// first use, and owns it.
CUnits& CBoardSetupDlg::DialogUnits()
{
    if (Units == nullptr) {
        m_ownUnits = std::make_unique<CUnits>();
        m_ownUnits->Rebuild(FALSE);
        Units = m_ownUnits.get();
    }
    return *Units;
}

BOOL CBoardSetupDlg::Metric() { return Setup().m_nUnits != kBoardUnitsImperial; }

BOOL CBoardSetupDlg::HasUpSpeed() const { return m_device.m_bUpSpeed; }

// The choice depends on the set-up's units, so this must follow a change of them and come before
// the feeds are formatted again.
void CBoardSetupDlg::SelectFeedUnit() { DialogUnits().SelectDefaultFeedUnit(m_device.GetLanguage(), Metric()); }

void CBoardSetupDlg::FillUnitRadios()
{
    Check(kCtlBoardImperial, !Metric());
    Check(kCtlBoardMetric, Metric());
}

BOOL CBoardSetupDlg::OnInitDialog()
{
    // Units and the feed unit are settled before the base initialisation, so that anything
    // formatted from there on finds them ready.
    DialogUnits();
    SelectFeedUnit();
    CKVDialog::OnInitDialog();
    if (!HasUpSpeed()) {
        Show(kCtlBoardUpSpeedGroup, FALSE);
        Show(kCtlBoardUpSpeed, FALSE);
    }
    return TRUE;
}

void CBoardSetupDlg::OnOK()
{
    if (!ReadControls(TRUE))
        return;
    CKVDialog::OnOK();
}

BOOL CBoardSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    const UINT code = HIWORD(static_cast<DWORD>(wParam));
    if (code == BN_CLICKED) {
        switch (id) {
        case kCtlBoardImperial:
            OnUnits(kBoardUnitsImperial);
            return TRUE;
        case kCtlBoardMetric:
            OnUnits(kBoardUnitsMetric);
            return TRUE;
        case kCtlBoardLoad:
            OnLoad();
            return TRUE;
        case kCtlBoardSave:
            OnSave();
            return TRUE;
        case kCtlBoardSetDefault:
            OnSetDefault();
            return TRUE;
        default:
            break;
        }
    }
    if (HandleCommand(id, code))
        return TRUE;
    return CKVDialog::OnCommand(wParam, lParam);
}

void CBoardSetupDlg::OnUnits(int units)
{
    if (units == Setup().m_nUnits)
        return;
    // The fields still show the old units: read them in those before switching.
    ReadControls(FALSE);
    Setup().m_nUnits = units;
    SelectFeedUnit();
    FillControls();
}

void CBoardSetupDlg::OnLoad()
{
    // Typed values go into the set-up first, so that a file that fails to load leaves them.
    ReadControls(FALSE);
    const BOOL chosen = OnLoadPreset(m_files.loadTitle, m_files.extension, m_files.filter);
    SetFocus();
    if (chosen) {
        SelectFeedUnit();
        FillControls();
    }
}

void CBoardSetupDlg::OnSave()
{
    CWnd* focus = GetFocus();
    // A refused value ends the save before OnSavePreset, so a preset is written only from fields
    // that passed their checks.
    if (!ReadControls(TRUE))
        return;
    OnSavePreset(m_files.saveTitle, m_files.extension, m_files.filter);
    if (focus != nullptr && focus->IsWindow())
        GotoDlgCtrl(focus);
    else
        SetFocus();
}

void CBoardSetupDlg::OnSetDefault()
{
    Setup().SetDefaultsFromDevice(&m_device);
    SelectFeedUnit();
    FillControls();
}

void CBoardSetupDlg::SerializeSettings(CArchive& ar, int abortMode, int* aborted)
{
    Setup().SerializeEx(ar, abortMode, aborted);
    // A loaded set-up may hold values beyond this device's limits, so it is clamped; an aborted
    // load is not.
    if (!ar.IsStoring() && !(aborted && *aborted))
        Setup().ClampToDevice(m_device);
}

void CBoardSetupDlg::Show(UINT id, BOOL shown)
{
    if (CWnd* control = GetDlgItem(id))
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CBoardSetupDlg::Enable(UINT id, BOOL enabled)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enabled);
}

void CBoardSetupDlg::Check(UINT id, BOOL checked) { CheckDlgButton(id, checked ? 1 : 0); }

BOOL CBoardSetupDlg::IsChecked(UINT id) const { return IsDlgButtonChecked(id) != 0; }

void CBoardSetupDlg::PutLength(UINT id, double mm)
{
    CString text;
    DialogUnits().FormatMmOrInch(mm, Metric(), text);
    SetDlgItemText(id, text.c_str());
}

void CBoardSetupDlg::PutFeed(UINT id, double mmPerSecond)
{
    CString text;
    DialogUnits().FormatFeed(mmPerSecond, text);
    SetDlgItemText(id, text.c_str());
}

void CBoardSetupDlg::PutNumber(UINT id, double value)
{
    CString text;
    DialogUnits().FormatNumber(value, text);
    SetDlgItemText(id, text.c_str());
}

namespace {

// Limits come from device records; one beyond the int range must not wrap in the report.
int WholeLimit(double value)
{
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // NaN would pass through the clamp, and converting it to int is undefined, so it becomes 0. A
    // limit of 1e12 becomes 2147483647.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, low, high));
}

}  // namespace

BOOL CBoardSetupDlg::Refuse(double lower, double upper, int kind, UINT id)
{
    // The report writes millimetre-or-inch limits in the unit its precision names.
    ReportInvalidNumber(lower, upper, WholeLimit(lower), WholeLimit(upper), kind, GetDlgItem(id), Metric() ? 1 : 0);
    return FALSE;
}

// With check set, unreadable text or a value outside the inclusive limits is refused and the old
// value stays. Without it the limits are not tested: for limits 0 to 10, a typed 12 is stored,
// while unreadable text leaves the old value and still returns TRUE.
BOOL CBoardSetupDlg::TakeRead(UINT id, double read, int error, double& value, double lower, double upper,
                              BOOL check, int kind)
{
    if (check && (error || read < lower || read > upper))
        return Refuse(lower, upper, kind, id);
    if (!error)
        value = read;
    return TRUE;
}

BOOL CBoardSetupDlg::ReadLength(UINT id, double& value, double lower, double upper, BOOL check)
{
    int error = 0;
    // An untouched field gives back the value it shows, not its rounded text.
    const double read = DialogUnits().ParseMmOrInchIfChanged(GetDlgItemText(id), value, Metric(), &error);
    return TakeRead(id, read, error, value, lower, upper, check, kInvalidMmOrInch);
}

BOOL CBoardSetupDlg::ShowsAboveNothing(double mm)
{
    CString shown;
    DialogUnits().FormatMmOrInch(mm, Metric(), shown);
    int error = 0;
    const double seen = DialogUnits().ParseMmOrInch(shown, Metric(), &error);
    return !error && seen > 0 ? TRUE : FALSE;
}

BOOL CBoardSetupDlg::ReadPositiveLength(UINT id, double& value, double upper, BOOL check)
{
    // Read into a local, so that a refused value leaves the caller's as it was.
    double read = value;
    if (!ReadLength(id, read, 0, upper, check))
        return FALSE;
    // A value below half the field's last digit would show as 0: it is refused as 0 is, and the
    // report names that half digit, the least length the field takes, found through the field's
    // own rounding.
    if (check && (read <= 0 || !ShowsAboveNothing(read))) {
        // A bisection: none shows as 0 and least shows above it, and each step moves one of them
        // to the middle. If the field rounds to three decimals of a millimetre, 0.5 shows, so
        // least drops to 0.5, then 0.25, and so on until both close in on about 0.0005.
        double none = 0.0;
        double least = 1.0;   // a millimetre shows at every precision the field has
        for (int step = 0; step < 64; ++step) {
            const double middle = (none + least) / 2;
            (ShowsAboveNothing(middle) ? least : none) = middle;
        }
        return Refuse(least, upper, kInvalidMmOrInch, id);
    }
    value = read;
    return TRUE;
}

BOOL CBoardSetupDlg::ReadFeed(UINT id, double& value, double lower, double upper, BOOL check)
{
    int error = 0;
    const double read = DialogUnits().ParseFeedIfChanged(GetDlgItemText(id), value, &error);
    return TakeRead(id, read, error, value, lower, upper, check, kInvalidFeed);
}

BOOL CBoardSetupDlg::ReadNumber(UINT id, double& value, double lower, double upper, BOOL check)
{
    int error = 0;
    // Unlike lengths and feeds, the text is not compared with the old value, so an untouched field
    // gives back its rounded number.
    const double read = DialogUnits().ParseNumber(GetDlgItemText(id), &error);
    return TakeRead(id, read, error, value, lower, upper, check, kInvalidPlain);
}

// A coordinate has no limits, so negative values and zero pass; only unreadable text is refused,
// with a general message instead of a range.
BOOL CBoardSetupDlg::ReadCoordinate(UINT id, double& value, BOOL check)
{
    int error = 0;
    const double read = DialogUnits().ParseMmOrInchIfChanged(GetDlgItemText(id), value, Metric(), &error);
    if (error) {
        if (!check)
            return TRUE;
        AfxMessageBox(IDS_INVALID_VALUE, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(id));
        return FALSE;
    }
    value = read;
    return TRUE;
}

namespace {

// The dialog takes units and set-up folders from a parent that is one of the program's dialogs.
void LendParentContext(CKVDialog& dialog, CWnd* parent)
{
    auto* owner = dynamic_cast<CKVDialog*>(parent);
    if (owner == nullptr)
        return;
    // The pointer is borrowed: the parent's units must live until this modal dialog has closed.
    dialog.Units = owner->Units;
    dialog.LoadFolder = owner->LoadFolder;
    dialog.SaveFolder = owner->SaveFolder;
}

template <typename Dialog, typename Setup>
int RunOn(CODevice& device, BOOL& boardSetupChanged, CWnd* parent)
{
    // Null when the device has no set-up or one of another type. The dialog then starts from a
    // fallback built from the device, and OK installs a new set-up of the right type.
    auto* current = dynamic_cast<Setup*>(device.GetBoardSetup());
    const Setup fallback(&device);
    Dialog dialog(device, current ? *current : fallback, parent);
    LendParentContext(dialog, parent);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    // Compared before the copy below, after which the two would no longer differ. A device without
    // a fitting set-up counts as changed.
    boardSetupChanged = current == nullptr || !dialog.m_setup.IsSameAs(*current);
    if (current) {
        current->CopyFrom(dialog.m_setup);
    } else {
        auto replacement = std::make_unique<Setup>();
        replacement->CopyFrom(dialog.m_setup);
        device.SetBoardSetup(std::move(replacement));
    }
    return IDOK;
}

}  // namespace

// IDCANCEL also covers the cases where no dialog is shown: outside board mode, or for another kind
// of device. The changed flag is cleared first, so it is FALSE on those returns too.
int RunBoardSetupDialog(CODevice& device, BOOL boardMode, BOOL& boardSetupChanged, CWnd* parent)
{
    boardSetupChanged = FALSE;
    if (!boardMode)
        return IDCANCEL;
    switch (device.m_nKind) {
    case kDevicePenPlotter:
    case kDeviceCutter:
        return RunOn<CPCBPlotSetupDlg, CPCBPlotSetup>(device, boardSetupChanged, parent);
    case kDeviceMiller:
        return RunOn<CPCBEngSetupDlg, CPCBEngraveSetup>(device, boardSetupChanged, parent);
    default:
        return IDCANCEL;
    }
}
