/*
 * Shows the members of a CIntersectParams in edits and check boxes and reads them back with
 * checks. Two tables drive it: kFields ties an edit to a member and to the kind that decides
 * formatting, parsing and limits, and kSwitches ties a check box to a pair of flags. OnInitDialog
 * walks both tables to fill the controls. OnOK walks them again into a copy of Params, stops at
 * the first bad field and stores the copy once the dialog has ended. Shown serves both passes, so
 * an untouched edit is recognised by its text.
 */
#include "dialogs/setup/intparamsdlg.h"

#include <cmath>
#include <iterator>

#include "foundation/precision.h"
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CIntParamsDlg, CKVDialog)

namespace {

// Degrees in a half turn, and pi as the angle limit has always been converted with.
constexpr double kHalfTurn = 180.0;
// Display divides by this value and OnOK multiplies by it, so both directions must share it: 90
// typed is stored as 90 * 3.1415926535 / 180 = 1.57079632675 and shows as 90 again.
constexpr double kPiAsStored = 3.1415926535;
// Keeps a count well inside the range of int, so the cast in OnOK cannot overflow: 1000000 passes,
// 1000001 is refused.
constexpr double kLargestCount = 1000000.0;
constexpr int kLengthDecimals = 7;

enum FieldKind {
    kLength,           // a length above 0
    kNumber,           // a plain number, not negative
    kCount,            // a whole number, not negative
    kCountAboveZero,   // a whole number above 0
    kAngle,            // degrees shown, radians kept; not negative
};

// Exactly one of real and whole is set: the count kinds use whole, the others real. A row that
// breaks this makes Shown and OnOK go through a null member pointer.
struct Field {
    UINT id;
    FieldKind kind;
    double CIntersectParams::*real;
    int CIntersectParams::*whole;
};

// The edits in the order they are checked on OK.
constexpr Field kFields[] = {
    {544, kLength, &CIntersectParams::m_absTolA, nullptr},
    {545, kLength, &CIntersectParams::m_absTolB, nullptr},
    {656, kLength, &CIntersectParams::m_minTolerance, nullptr},
    {658, kLength, &CIntersectParams::m_absPointTol, nullptr},
    {660, kLength, &CIntersectParams::m_absSegTolA, nullptr},
    {661, kLength, &CIntersectParams::m_absSegTolB, nullptr},
    {710, kLength, &CIntersectParams::m_minPointTol, nullptr},
    {711, kLength, &CIntersectParams::m_minSegTolA, nullptr},
    {712, kLength, &CIntersectParams::m_minSegTolB, nullptr},
    {713, kLength, &CIntersectParams::m_tolerance16, nullptr},
    {714, kLength, &CIntersectParams::m_tolerance20, nullptr},
    {715, kLength, &CIntersectParams::m_tolerance37, nullptr},
    {716, kLength, &CIntersectParams::m_length19, nullptr},
    {717, kNumber, &CIntersectParams::m_sizeDivisor, nullptr},
    {718, kNumber, &CIntersectParams::m_pointDivisor, nullptr},
    {719, kNumber, &CIntersectParams::m_segDivisorA, nullptr},
    {720, kNumber, &CIntersectParams::m_segDivisorB, nullptr},
    {722, kNumber, &CIntersectParams::m_stepDivisor, nullptr},
    {723, kCountAboveZero, nullptr, &CIntersectParams::m_depthLimit},
    {731, kCount, nullptr, &CIntersectParams::m_iterationLimit},
    {732, kAngle, &CIntersectParams::m_angleLimit, nullptr},
};

// Each box shows the first flag of its pair and sets both.
struct SwitchPair {
    UINT id;
    int CIntersectParams::*first;
    int CIntersectParams::*second;
};
// A flag that stands alone is listed as both halves of its pair, so the loops need no special
// case.
constexpr SwitchPair kSwitches[] = {
    {kCtlIntRelative, &CIntersectParams::m_relative, &CIntersectParams::m_relative},
    {kCtlIntRelativePoints, &CIntersectParams::m_relative2, &CIntersectParams::m_relative2},
    {kCtlIntCurveSwitches, &CIntersectParams::m_curveSwitch, &CIntersectParams::m_switch15},
    {kCtlIntFinishSwitches, &CIntersectParams::m_switch17, &CIntersectParams::m_switch18},
    {kCtlIntMemberSwitches, &CIntersectParams::m_memberQuery, &CIntersectParams::m_pathSwitchA},
};

const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}

CString Shown(const CUnits& u, const Field& f, const CIntersectParams& p)
{
    CString text;
    switch (f.kind) {
    // Tolerances of a millionth of a millimetre are shown, not rounded to nothing.
    case kLength: u.FormatLengthWithPrecision(p.*f.real, CPrecision::IdForDecimals(kLengthDecimals), text); break;
    case kNumber: u.FormatNumber(p.*f.real, text); break;
    case kAngle: u.FormatAngle(p.*f.real * kHalfTurn / kPiAsStored, text); break;
    default: u.FormatInt(p.*f.whole, text); break;
    }
    return text;
}

}  // namespace

CIntParamsDlg::CIntParamsDlg(CWnd* parent) : CKVDialog(kIntParamsTemplate, parent)
{
    HelpPromptId = kIntParamsPrompt;
}

BOOL CIntParamsDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    const CUnits& u = UnitsOr(Units);
    for (const Field& f : kFields)
        SetDlgItemText(f.id, Shown(u, f, Params).c_str());
    for (const SwitchPair& s : kSwitches)
        CheckDlgButton(s.id, Params.*s.first ? 1 : 0);
    return result;
}

void CIntParamsDlg::OnOK()
{
    const CUnits& u = UnitsOr(Units);
    // Entries go into a copy, so an error in a later field does not leave Params half changed.
    CIntersectParams p = Params;
    for (const Field& f : kFields) {
        // The comparison is with Params, not p, because Params still holds what OnInitDialog
        // showed. Parsing the rounded text of an untouched tiny length could give 0 and fail the
        // test for a value above 0.
        const CString text = GetDlgItemText(f.id);
        // A value left as it was shown is kept exactly, however small.
        if (text == Shown(u, f, Params))
            continue;
        int error = 0;
        bool good = false;
        UINT message = IDS_INVALID_VALUE;
        switch (f.kind) {
        case kLength: {
            const double v = u.ParseLength(text, &error);
            good = error == 0 && std::isfinite(v) && v > 0.0;
            if (good)
                p.*f.real = v;
            message = IDS_INVALID_POSITIVE_LENGTH;
            break;
        }
        case kNumber: {
            const double v = u.ParseNumber(text, &error);
            good = error == 0 && std::isfinite(v) && v >= 0.0;
            if (good)
                p.*f.real = v;
            message = IDS_INVALID_POSITIVE_LENGTH;
            break;
        }
        case kAngle: {
            const double v = u.ParseAngleValue(text, &error);
            good = error == 0 && std::isfinite(v) && v >= 0.0;
            if (good)
                p.*f.real = v * kPiAsStored / kHalfTurn;
            message = IDS_INVALID_POSITIVE_ANGLE;
            break;
        }
        default: {
            // A count is a whole number: 2.5 passes is no count.
            const double v = u.ParseNumber(text, &error);
            // A count of 0 passes for kCount and fails for kCountAboveZero; -1 fails for both.
            good = error == 0 && std::isfinite(v) && v == std::trunc(v) && v <= kLargestCount &&
                   (f.kind == kCountAboveZero ? v > 0.0 : v >= 0.0);
            if (good)
                p.*f.whole = static_cast<int>(v);
            break;
        }
        }
        if (!good) {
            KVMessageBoxId(message, 0, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(f.id))
                GotoDlgCtrl(edit);
            return;
        }
    }
    // Both halves are written even if the box was not touched: a pair of 1 and 0 shows as checked
    // and leaves here as 1 and 1.
    for (const SwitchPair& s : kSwitches) {
        const int on = IsDlgButtonChecked(s.id) ? 1 : 0;
        p.*s.first = on;
        p.*s.second = on;
    }
    CKVDialog::OnOK();
    if (IsEnded())
        Params = p;
}
