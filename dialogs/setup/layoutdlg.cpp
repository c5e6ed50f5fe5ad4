/*
 * Edits a working sheet in one of five modes: standard, device, printer, user or font design. Read
 * takes the controls into m_working, Fill writes m_working back to them and corrects a mode that
 * no longer applies, and Show then sets what is visible and enabled. Fill has to come before Show,
 * since Show looks at a check box Fill has set. m_standard, m_printer, m_user and m_cnc remember a
 * sheet per mode, so SwitchMode can bring it back. OnOK hands the result over to Sheet, or calls
 * StoreBoard for a board.
 */
#include "dialogs/setup/layoutdlg.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "foundation/units.h"
#include "output/odevices.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CLayoutDlg, CKVDialog)

namespace {

const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}

// The position in this array is the sheet's kind: ModeRadio returns the index and Fill looks the
// radio up by kind, so the order must match the kLayout values.
constexpr UINT kModeRadios[] = {kCtlLayoutStandard, kCtlLayoutDevice, kCtlLayoutPrinter, kCtlLayoutUser,
                                kCtlLayoutFont};
constexpr UINT kSizeFields[] = {kCtlLayoutSizeX, kCtlLayoutSizeY};
constexpr UINT kGuideFields[] = {kCtlLayoutGuideX, kCtlLayoutGuideY, kCtlLayoutOffsetX, kCtlLayoutOffsetY};
// The rotary attachment's fields, shown and enabled with its check box.
constexpr UINT kRotaryFields[] = {kCtlRotaryDiameter, kCtlRotaryStart, kCtlRotaryWidth, kCtlRotaryAngle,
                                  kCtlRotaryCirc,     kCtlRotaryUpdate, kCtlRotaryDefaults};

// Checks one radio of a set whose ids are not in order.
void CheckOneOf(CDialog& dlg, const UINT* ids, size_t count, UINT check)
{
    for (size_t i = 0; i < count; ++i)
        if (auto* button = dynamic_cast<CButton*>(dlg.GetDlgItem(ids[i])))
            button->SetCheck(ids[i] == check ? BST_CHECKED : BST_UNCHECKED);
}

// Turns a sheet between landscape and portrait, guide included: 297 x 210 becomes 210 x 297, and a
// second call undoes the first. Name, kind, rotary and marks stay.
void SwapSides(CLayoutSheet& s)
{
    std::swap(s.width, s.height);
    std::swap(s.guideWidth, s.guideHeight);
    std::swap(s.guideX, s.guideY);
}

}  // namespace

CLayoutDlg::CLayoutDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kLayoutHelp;
}

BOOL CLayoutDlg::OnInitDialog()
{
    m_printer = PrinterSheet;
    m_working = Sheet;
    m_metric = Sheet.metric ? 1 : 0;
    const BOOL result = CKVDialog::OnInitDialog();
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlLayoutStandardList))) {
        combo->ResetContent();
        for (const CLayoutSheet& s : Standards)
            combo->AddString(s.name.c_str());
        combo->SelectString(-1, DefaultStandard.c_str());
    }
    // The remembered sheets get their starting values before the first Fill, because Fill
    // overwrites the one that belongs to the sheet's own mode. Without a standard of the default
    // name the first in the list serves; with an empty list m_standard stays blank.
    if (const CLayoutSheet* standard = FindStandard(DefaultStandard))
        m_standard = *standard;
    else if (!Standards.empty())
        m_standard = Standards.front();
    SetDlgItemText(kCtlLayoutPrinterName, PrinterAvailable ? PrinterSheet.name.c_str() : "");
    if (CWnd* printer = GetDlgItem(kCtlLayoutPrinter))
        printer->EnableWindow(PrinterAvailable != 0);
    InitDevices();
    if (CWnd* device = GetDlgItem(kCtlLayoutDevice))
        device->EnableWindow(Devices && Devices->GetCount() > 0);
    ShowControl(kCtlLayoutFont, FontDesignOffered && !BoardLayout);
    m_user = UserDefault;
    m_user.kind = kLayoutUser;
    CheckRadioButton(kCtlLayoutImperial, kCtlLayoutMetric, m_metric ? kCtlLayoutMetric : kCtlLayoutImperial);
    if (BoardLayout)
        InitBoard();
    Fill();
    FillRollWidths();
    Fill();
    Show();
    return result;
}

// Puts m_working back into the controls; text typed since the last successful Read is lost.
void CLayoutDlg::RestoreValues()
{
    Fill();
    Show();
}

// Takes the first sheet with that name. The pointer goes into Standards, so it holds only as long
// as that vector is not changed.
const CLayoutSheet* CLayoutDlg::FindStandard(const CString& name) const
{
    for (const CLayoutSheet& s : Standards)
        if (s.name == name)
            return &s;
    return nullptr;
}

CString CLayoutDlg::ComboText() const
{
    CString text;
    if (const auto* combo = dynamic_cast<const CComboBox*>(GetDlgItem(kCtlLayoutStandardList))) {
        const int sel = combo->GetCurSel();
        if (sel >= 0)
            combo->GetLBText(sel, text);
    }
    return text;
}

int CLayoutDlg::ModeRadio() const
{
    for (int mode = 0; mode < static_cast<int>(std::size(kModeRadios)); ++mode)
        if (IsDlgButtonChecked(kModeRadios[mode]))
            return mode;
    return m_working.kind;
}

void CLayoutDlg::SetLength(UINT id, double mm)
{
    CString text;
    UnitsOr(Units).FormatMmOrInch(mm, m_metric, text);
    SetDlgItemText(id, text.c_str());
}

void CLayoutDlg::ShowControl(UINT id, BOOL show, BOOL enable)
{
    if (CWnd* control = GetDlgItem(id)) {
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
        control->EnableWindow(show && enable);
    }
}

// Besides writing the controls it settles the mode: a sheet whose standard, printer, device or
// font offer is missing becomes a user sheet of the same size. Outside font design, a sheet that
// passes is also stored as the remembered one of its mode.
void CLayoutDlg::Fill()
{
    CLayoutSheet& w = m_working;
    // A board is always made on a device.
    if (BoardLayout)
        w.kind = kLayoutDevice;
    switch (w.kind) {
    case kLayoutStandard:
        if (const CLayoutSheet* standard = FindStandard(w.name)) {
            if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlLayoutStandardList)))
                combo->SelectString(-1, w.name.c_str());
            // Standards are stored landscape, so sides equal to the standard's mean landscape and
            // anything else portrait. With a 297 x 210 standard, a 210 x 297 sheet checks
            // Portrait; a square one counts as landscape.
            const bool landscape = w.width == standard->width && w.height == standard->height;
            CheckRadioButton(kCtlLayoutPortrait, kCtlLayoutLandscape,
                             landscape ? kCtlLayoutLandscape : kCtlLayoutPortrait);
            m_standard = w;
        } else {
            w.kind = kLayoutUser;
        }
        break;
    case kLayoutPrinter:
        if (!PrinterAvailable || w.name != m_printer.name)
            w.kind = kLayoutUser;
        else
            m_printer = w;
        break;
    case kLayoutFontDesign:
        if (!FontDesignOffered)
            w.kind = kLayoutUser;
        break;
    case kLayoutDevice:
        // A sheet whose device has left the list is the user's own.
        if (CODevice* device = Devices ? Devices->FindByName(w.name) : nullptr) {
            if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlLayoutDeviceName)))
                combo->SelectString(-1, w.name.c_str());
            m_cnc = w;
            FillDevice(*device);
        } else {
            w.kind = kLayoutUser;
        }
        break;
    default:
        break;
    }
    // Tested after the switch rather than as a case of it, so a sheet just turned into a user
    // sheet above loses its rotation, marks and rotary too.
    if (w.kind == kLayoutUser) {
        w.rotated = 0;
        w.turnedOrigin = 0;
        w.marks.on = 0;
        w.rotary.on = 0;
        m_user = w;
    }
    // A kind outside 0 to 4 would index past the array; it checks the user radio at index 3
    // instead.
    CheckOneOf(*this, kModeRadios, std::size(kModeRadios), kModeRadios[w.kind >= 0 && w.kind <= 4 ? w.kind : 3]);
    SetLength(kCtlLayoutSizeX, w.width);
    SetLength(kCtlLayoutSizeY, w.height);
    SetLength(kCtlLayoutGuideX, w.guideWidth);
    SetLength(kCtlLayoutGuideY, w.guideHeight);
    SetLength(kCtlLayoutOffsetX, w.guideX);
    SetLength(kCtlLayoutOffsetY, w.guideY);
    FillRotary();
    if (BoardLayout)
        FillBoardArea();
}

void CLayoutDlg::FillRotary()
{
    const CLayoutRotary& r = m_working.rotary;
    // Setting an edit's text sends EN_CHANGE at once. The flag keeps OnCommand from taking that
    // for typing and changing m_angleMaster.
    m_fillingRotary = true;
    CheckDlgButton(kCtlRotaryOn, r.on ? 1 : 0);
    SetLength(kCtlRotaryDiameter, r.diameter);
    SetLength(kCtlRotaryStart, r.start);
    SetLength(kCtlRotaryWidth, r.width);
    SetLength(kCtlRotaryCirc, r.circumference);
    CString angle;
    UnitsOr(Units).FormatAngle(r.angle, angle);
    SetDlgItemText(kCtlRotaryAngle, angle.c_str());
    m_fillingRotary = false;
}

BOOL CLayoutDlg::RotaryShown() const { return m_working.kind == kLayoutPrinter && LaserPrinter && PrinterAvailable; }

void CLayoutDlg::Show()
{
    const int mode = m_working.kind;
    const BOOL standard = mode == kLayoutStandard;
    const BOOL user = mode == kLayoutUser;
    if (CWnd* combo = GetDlgItem(kCtlLayoutStandardList))
        combo->EnableWindow(standard);
    if (CWnd* combo = GetDlgItem(kCtlLayoutDeviceName))
        combo->EnableWindow(mode == kLayoutDevice);
    // A device sheet shows the device's picture where a standard sheet shows its orientation.
    ShowControl(kCtlLayoutOrientationGroup, standard || (mode == kLayoutDevice && ChosenDevice()));
    ShowControl(kCtlLayoutPortrait, standard);
    ShowControl(kCtlLayoutLandscape, standard);
    ShowControl(kCtlLayoutSizeGroup, !standard && mode != kLayoutDevice);
    // A device sheet is sized in the device's own terms.
    for (UINT id : kSizeFields)
        ShowControl(id, !standard && mode != kLayoutDevice, user);
    // The printer's page shows its guide without letting it be changed or swapped.
    const BOOL guide = !NoDesignGuide && (user || mode == kLayoutPrinter);
    for (UINT id : kGuideFields)
        ShowControl(id, guide, user);
    ShowControl(kCtlLayoutSwapXY, user && !NoDesignGuide);
    ShowDevice(mode == kLayoutDevice ? ChosenDevice() : nullptr);
    const BOOL rotary = RotaryShown();
    const BOOL rotaryOn = rotary && IsDlgButtonChecked(kCtlRotaryOn);
    ShowControl(kCtlRotaryGroup, rotary);
    ShowControl(kCtlRotaryOn, rotary);
    for (UINT id : kRotaryFields)
        ShowControl(id, rotary, rotaryOn);
    ShowControl(kCtlRotaryPicture, rotaryOn);
}

// value goes in as the stored length and is replaced only on success. low and high are
// millimetres, both allowed, whatever unit is shown; an unchanged text is held to them too.
BOOL CLayoutDlg::ReadLength(UINT id, double low, double high, BOOL report, double& value)
{
    int error = 0;
    // A text left as it was shown keeps its value exactly.
    const double v = UnitsOr(Units).ParseMmOrInchIfChanged(GetDlgItemText(id), value, m_metric, &error);
    if (error || !std::isfinite(v) || v < low || v > high) {
        if (report)
            ReportInvalidNumber(low, high, 0, 0, kInvalidMmOrInch, GetDlgItem(id), m_metric);
        return FALSE;
    }
    value = v;
    return TRUE;
}

// Unlike ReadLength it has no limits, so negative offsets are accepted.
BOOL CLayoutDlg::ReadOffset(UINT id, BOOL report, double& value)
{
    int error = 0;
    // A text left as it was shown keeps its value exactly.
    const double v = UnitsOr(Units).ParseMmOrInchIfChanged(GetDlgItemText(id), value, m_metric, &error);
    if (error || !std::isfinite(v)) {
        if (report) {
            KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(id))
                GotoDlgCtrl(edit);
        }
        return FALSE;
    }
    value = v;
    return TRUE;
}

BOOL CLayoutDlg::Read(BOOL report, BOOL ignoreMode)
{
    CLayoutSheet w = m_working;
    if (BoardLayout) {
        if (!ReadBoardArea(report))
            return FALSE;
        w.kind = kLayoutDevice;
    } else if (!ignoreMode) {
        w.kind = ModeRadio();
    }
    switch (w.kind) {
    case kLayoutStandard:
        // The sheet is rebuilt from the list's landscape entry, so the swap for Portrait cannot
        // add up over repeated reads.
        if (const CLayoutSheet* standard = FindStandard(ComboText())) {
            w = *standard;
            w.kind = kLayoutStandard;
            if (IsDlgButtonChecked(kCtlLayoutPortrait))
                SwapSides(w);
            m_standard = w;
        }
        break;
    case kLayoutPrinter:
        if (!ReadPrinterPage(report, w))
            return FALSE;
        break;
    case kLayoutDevice:
        if (!ReadDevice(report, w))
            return FALSE;
        break;
    case kLayoutUser: {
        BOOL ok = ReadLength(kCtlLayoutSizeX, kLayoutSmallest, kLayoutLargest, report, w.width) &&
                  ReadLength(kCtlLayoutSizeY, kLayoutSmallest, kLayoutLargest, report, w.height);
        if (ok && NoDesignGuide) {
            w.guideWidth = w.width;
            w.guideHeight = w.height;
            w.guideX = w.guideY = 0.0;
        } else if (ok) {
            ok = ReadLength(kCtlLayoutGuideX, kLayoutSmallest, kLayoutLargest, report, w.guideWidth) &&
                 ReadLength(kCtlLayoutGuideY, kLayoutSmallest, kLayoutLargest, report, w.guideHeight) &&
                 ReadOffset(kCtlLayoutOffsetX, report, w.guideX) && ReadOffset(kCtlLayoutOffsetY, report, w.guideY);
        }
        if (!ok)
            return FALSE;
        w.rotated = 0;
        m_user = w;
        break;
    }
    case kLayoutFontDesign:
        w = FontDesignSheet;
        w.kind = kLayoutFontDesign;
        break;
    default:
        break;
    }
    w.metric = m_metric;
    m_working = w;
    return TRUE;
}

// Starts from m_printer, so the sheet passed in is replaced as a whole. Without a laser printer
// the page goes through as it is; with one, the rotary fields are checked even while the
// attachment is off.
BOOL CLayoutDlg::ReadPrinterPage(BOOL report, CLayoutSheet& w)
{
    w = m_printer;
    w.kind = kLayoutPrinter;
    if (!LaserPrinter) {
        m_printer = w;
        return TRUE;
    }
    CLayoutRotary r = w.rotary;
    r.on = IsDlgButtonChecked(kCtlRotaryOn) ? 1 : 0;
    // The limit comes from PrinterSheet, because m_printer.width may already be a cylinder's width
    // from an earlier read. With a page of 600 and a start of 150 the width may be at most 450, so
    // start has to be read before width.
    const double page = PrinterSheet.width;
    if (!ReadLength(kCtlRotaryDiameter, kRotarySmallestDiameter, kRotaryLargestDiameter, report, r.diameter) ||
        !ReadLength(kCtlRotaryStart, 0.0, page, report, r.start) ||
        !ReadLength(kCtlRotaryWidth, 0.0, page - r.start, report, r.width))
        return FALSE;
    // Length once around the cylinder: a diameter of 100 gives about 314, and a quarter turn then
    // gives a part circumference of about 78.5. The division below relies on the smallest allowed
    // diameter being above 0.
    const double around = r.diameter * kRotaryPi;
    if (m_angleMaster) {
        int error = 0;
        const double angle = UnitsOr(Units).ParseAngleValue(GetDlgItemText(kCtlRotaryAngle), &error);
        if (error || !std::isfinite(angle) || angle <= 0.0 || angle > kRotaryFullTurn) {
            if (report)
                ReportInvalidNumber(0.0, kRotaryFullTurn, 0, 0, kInvalidPlain, GetDlgItem(kCtlRotaryAngle), 0);
            return FALSE;
        }
        r.angle = angle;
        r.circumference = angle * around / kRotaryFullTurn;
    } else {
        if (!ReadLength(kCtlRotaryCirc, 0.0, around, report, r.circumference))
            return FALSE;
        r.angle = r.circumference * kRotaryFullTurn / around;
    }
    // The page is the cylinder's unrolled surface, all of it usable.
    w.rotary = r;
    // With the attachment off the page returns to PrinterSheet's size, which undoes a cylinder set
    // by an earlier read.
    w.width = r.on ? r.width : PrinterSheet.width;
    w.height = r.on ? r.circumference : PrinterSheet.height;
    w.guideWidth = w.width;
    w.guideHeight = w.height;
    w.guideX = 0.0;
    w.guideY = 0.0;
    m_printer = w;
    return TRUE;
}

void CLayoutDlg::UpdateRotary(BOOL fromCircumference)
{
    // A field left while an entry error is reported does not start a second report.
    if (Cancelling)
        return;
    // ReadPrinterPage uses this flag to choose which field it reads and which it works out, so it
    // is set before Read. Fill then shows the value worked out.
    m_angleMaster = !fromCircumference;
    if (Read(TRUE, FALSE)) {
        Fill();
        Show();
    }
}

void CLayoutDlg::SwitchMode(int mode)
{
    // The radio already shows the new mode while the fields still belong to the old one, hence
    // ignoreMode. The result is ignored: text that cannot be read is dropped without a message,
    // and the switch goes on.
    Read(FALSE, TRUE);
    switch (mode) {
    case kLayoutStandard: m_working = m_standard; break;
    case kLayoutPrinter: m_working = m_printer; break;
    case kLayoutUser: m_working = m_user; break;
    case kLayoutDevice: m_working = m_cnc; break;
    case kLayoutFontDesign: m_working = FontDesignSheet; break;
    default: break;
    }
    // The sheet just loaded may carry another kind or unit, such as one remembered before SetUnit,
    // so both are set again.
    m_working.kind = mode;
    m_working.metric = m_metric;
    if (mode == kLayoutUser) {
        m_working.marks.on = 0;
        m_working.rotary.on = 0;
    }
    Fill();
    FillRollWidths();
    Fill();
    Show();
}

void CLayoutDlg::OnSelectStandard()
{
    const CLayoutSheet* standard = FindStandard(ComboText());
    if (!standard)
        return;
    m_working = *standard;
    m_working.kind = kLayoutStandard;
    m_working.metric = m_metric;
    // The orientation carries over to the new paper; the list entry is landscape, so only Portrait
    // needs the swap.
    if (IsDlgButtonChecked(kCtlLayoutPortrait))
        SwapSides(m_working);
    m_standard = m_working;
    Fill();
    Show();
}

// Swaps the texts alone; m_working follows at the next Read, where the size limits are applied.
void CLayoutDlg::SwapXY()
{
    const UINT pairs[3][2] = {{kCtlLayoutSizeX, kCtlLayoutSizeY},
                              {kCtlLayoutGuideX, kCtlLayoutGuideY},
                              {kCtlLayoutOffsetX, kCtlLayoutOffsetY}};
    for (const auto& pair : pairs) {
        const CString x = GetDlgItemText(pair[0]);
        SetDlgItemText(pair[0], GetDlgItemText(pair[1]).c_str());
        SetDlgItemText(pair[1], x.c_str());
    }
}

void CLayoutDlg::SetUnit(int metric)
{
    // The texts are still in the old unit, so they must be read before m_metric changes; 25.4
    // typed as millimetres would otherwise be read as 25.4 inches. If the read fails, Fill puts
    // the working values back over the typed text.
    Read(FALSE, FALSE);
    m_metric = metric;
    m_working.metric = metric;
    FillRollWidths();
    Fill();
    Show();
}

BOOL CLayoutDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (id == kCtlLayoutStandardList) {
        if (code == CBN_SELCHANGE)
            OnSelectStandard();
        return TRUE;
    }
    if (id == kCtlLayoutDeviceName) {
        if (code == CBN_SELCHANGE)
            OnSelectDevice();
        return TRUE;
    }
    if (id == kCtlLayoutPortrait || id == kCtlLayoutLandscape) {
        // Going through SwitchMode makes Read take the clicked orientation into m_standard, which
        // is then loaded again.
        SwitchMode(kLayoutStandard);
        return TRUE;
    }
    for (int mode = 0; mode < static_cast<int>(std::size(kModeRadios)); ++mode) {
        if (id == kModeRadios[mode]) {
            SwitchMode(mode);
            return TRUE;
        }
    }
    switch (id) {
    case kCtlRotaryOn:
        // If a rotary field cannot be read, m_working keeps its old state and Fill sets the check
        // box back to it.
        Read(FALSE, FALSE);
        Fill();
        Show();
        return TRUE;
    case kCtlRotaryAngle:
    case kCtlRotaryCirc:
        // The one typed in last decides the other.
        if (code == EN_CHANGE && !m_fillingRotary)
            m_angleMaster = id == kCtlRotaryAngle;
        // The other value is worked out when the field is left, not at each keystroke, as a
        // half-typed number could be out of range and raise an error.
        if (code == EN_KILLFOCUS)
            UpdateRotary(id == kCtlRotaryCirc);
        return TRUE;
    case kCtlRotaryUpdate:
        UpdateRotary(!m_angleMaster);
        return TRUE;
    case kCtlRotaryDefaults: {
        Read(FALSE, FALSE);
        const int on = m_working.rotary.on;
        m_working.rotary = RotaryDefaults;
        m_working.rotary.on = on;
        // ReadPrinterPage starts from m_printer, so the defaults must be there too; otherwise the
        // texts set by FillRotary would be compared with the old values. UpdateRotary then reads
        // them back and sizes the page.
        m_printer.rotary = m_working.rotary;
        m_angleMaster = TRUE;
        FillRotary();
        UpdateRotary(FALSE);
        return TRUE;
    }
    case kCtlLayoutSwapXY: SwapXY(); return TRUE;
    case kCtlLayoutRotated:
        Read(FALSE, FALSE);
        Fill();
        if (CWnd* picture = GetDlgItem(kCtlLayoutPicture))
            picture->Invalidate();
        return TRUE;
    case kCtlLayoutSwapLength: SwapLengthWidth(); return TRUE;
    case kCtlBoardArea:
    case kCtlBoardMatchPrinter:
    case kCtlBoardMatchDevice: OnBoardRadio(id); return TRUE;
    case kCtlMarksOn:
    case kCtlMarksSystem:
    case kCtlMarksApartX:
    case kCtlMarksApartY:
    case kCtlMarksOffsetX:
    case kCtlMarksOffsetY:
    case kCtlMarksUpdate:
    case kCtlMarksDefaults: OnMarksCommand(id, code); return TRUE;
    case kCtlLayoutImperial: SetUnit(0); return TRUE;
    case kCtlLayoutMetric: SetUnit(1); return TRUE;
    default: return PressPaper(id) || CKVDialog::OnCommand(wParam, lParam);
    }
}

void CLayoutDlg::OnOK()
{
    // Read has already reported the error; returning here leaves the dialog open and Sheet
    // untouched.
    if (!Read(TRUE, FALSE))
        return;
    if (m_working.kind == kLayoutDevice && Devices && ChosenDevice())
        Devices->m_strCurrentName = ChosenDevice()->m_strName;
    if (BoardLayout)
        StoreBoard();
    else
        Sheet = m_working;
    CKVDialog::OnOK();
}
