/*
 * Moves values between a device dialog's controls and the caller's variables. The Put methods
 * format a value through the units and set it as the control's text; the Read methods parse that
 * text and hand the result to one shared range check, which stores it or refuses it. Lengths
 * follow m_bMetric, so a field has to be read under the same setting it was written with.
 */
#include "dialogs/devices/devicefields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/units.h"
#include "platform/ui/controls.h"

namespace {

// Limits come from device records; one beyond the int range must not wrap in the report.
int WholeLimit(double value)
{
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // NaN is caught first because clamp would pass it through and its cast to int is undefined. A
    // limit of 1e12 comes out as 2147483647.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, low, high));
}

}  // namespace

CDeviceFields::CDeviceFields(CKVDialog& dialog) : m_dialog(dialog) {}

CDeviceFields::~CDeviceFields() = default;

CUnits& CDeviceFields::Units()
{
    if (m_dialog.Units)
        return *m_dialog.Units;
    // Made on first need and kept, so later calls without dialog units share one object.
    if (!m_ownUnits)
        m_ownUnits = std::make_unique<CUnits>();
    return *m_ownUnits;
}

void CDeviceFields::Show(UINT id, BOOL shown)
{
    if (CWnd* w = m_dialog.GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CDeviceFields::Enable(UINT id, BOOL enabled)
{
    if (CWnd* w = m_dialog.GetDlgItem(id))
        w->EnableWindow(enabled);
}

void CDeviceFields::Check(UINT id, BOOL checked) { m_dialog.CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }

BOOL CDeviceFields::IsChecked(UINT id) const { return m_dialog.IsDlgButtonChecked(id) == BST_CHECKED; }

CString CDeviceFields::Text(UINT id) const { return m_dialog.GetDlgItemText(id); }

void CDeviceFields::SetText(UINT id, const CString& text)
{
    if (CWnd* w = m_dialog.GetDlgItem(id))
        w->SetWindowText(text.c_str());
}

void CDeviceFields::PutLength(UINT id, double mm)
{
    CString text;
    Units().FormatMmOrInch(mm, m_bMetric, text);
    SetText(id, text);
}

void CDeviceFields::PutFeed(UINT id, double mmPerSecond)
{
    CString text;
    Units().FormatFeed(mmPerSecond, text);
    SetText(id, text);
}

void CDeviceFields::PutNumber(UINT id, double value)
{
    CString text;
    Units().FormatNumber(value, text);
    SetText(id, text);
}

void CDeviceFields::PutInt(UINT id, int value)
{
    CString text;
    Units().FormatInt(value, text);
    SetText(id, text);
}

BOOL CDeviceFields::Refuse(UINT id, double lower, double upper, int kind)
{
    // Lengths in mm or inches are written in the unit the precision names.
    m_dialog.ReportInvalidNumber(lower, upper, WholeLimit(lower), WholeLimit(upper), kind, m_dialog.GetDlgItem(id),
                                 m_bMetric ? 1 : 0);
    return FALSE;
}

BOOL CDeviceFields::Take(UINT id, double read, int error, double& value, double lower, double upper, BOOL report,
                         int kind)
{
    // Both limits are inclusive, and a NaN fails the comparisons and is refused. With report, a
    // refusal leaves the caller's value as it was; without, it becomes 0 even where 0 lies outside
    // the limits.
    if (!error && read >= lower && read <= upper) {
        value = read;
        return TRUE;
    }
    if (report)
        return Refuse(id, lower, upper, kind);
    value = 0;
    return FALSE;
}

BOOL CDeviceFields::ReadLength(UINT id, double& value, double lower, double upper, BOOL report, int reportKind)
{
    int error = 0;
    // An untouched field gives back the value it shows, not its rounded text.
    const double read = Units().ParseMmOrInchIfChanged(Text(id), value, m_bMetric, &error);
    return Take(id, read, error, value, lower, upper, report, reportKind);
}

BOOL CDeviceFields::ReadFeed(UINT id, double& value, double lower, double upper, BOOL report)
{
    int error = 0;
    // The value passed in is the one compared with the shown text, so it must still be what
    // PutFeed wrote.
    const double read = Units().ParseFeedIfChanged(Text(id), value, &error);
    return Take(id, read, error, value, lower, upper, report, kInvalidFeed);
}

BOOL CDeviceFields::ReadNumber(UINT id, double& value, double lower, double upper, BOOL report)
{
    int error = 0;
    const double read = Units().ParseNumber(Text(id), &error);
    return Take(id, read, error, value, lower, upper, report, kInvalidPlain);
}

BOOL CDeviceFields::ReadInt(UINT id, int& value, int lower, int upper, BOOL report)
{
    int error = 0;
    const int read = Units().ParseInt(Text(id), &error);
    // Take works on doubles, which hold a 32-bit int exactly. Starting from the old value keeps it
    // through a reported refusal: with 5 stored, limits 1 to 10 and 12 typed, value stays 5 with
    // report and becomes 0 without.
    double taken = value;
    const BOOL ok = Take(id, read, error, taken, lower, upper, report, kInvalidPlain);
    value = static_cast<int>(taken);
    return ok;
}
