/*
 * Keeps a line's end points, length and angle in step while the user types any of them. Typing
 * only flags the field, notes the kind of edit in m_history and locks OK. Update then parses the
 * flagged fields, uses the history to decide which point stays put, moves the other to suit the
 * length and angle, and shows the result. m_line is the geometry; m_length, m_angle and m_radians
 * are derived from it, except between reading a typed value and applying it.
 */
#include "dialogs/properties/editlinedlg.h"

#include <cmath>

#include "dialogs/properties/propertyids.h"
#include "dialogs/tools/toolids.h"
#include "foundation/geomconst.h"
#include "foundation/parsevalue.h"
#include "foundation/unitids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CEditLineDlg, CEditShapeDlg)
IMPLEMENT_DYNAMIC(CAdjustLineDlg, CEditLineDlg)

namespace {

// These values index kFieldIds, kFieldEdit, m_texts and m_changed alike, so the order must match
// in all of them. The header sizes its two arrays with a literal 6, which has to follow
// kFieldCount.
enum Field : int { kStartX = 0, kStartY, kEndX, kEndY, kLength, kAngle, kFieldCount };

constexpr UINT kFieldIds[kFieldCount] = {kCtlLineStartX, kCtlLineStartY, kCtlLineEndX,
                                         kCtlLineEndY,   kCtlEditLineLength, kCtlEditLineAngle};
// X and Y of one point share a code, since the history only asks which point was edited.
constexpr int kFieldEdit[kFieldCount] = {CEditLineDlg::kEditStart, CEditLineDlg::kEditStart,
                                         CEditLineDlg::kEditEnd,   CEditLineDlg::kEditEnd,
                                         CEditLineDlg::kEditLength, CEditLineDlg::kEditAngle};

// Every value to seven decimals.
constexpr int kMaxPrecisionId = IDP_DECIMALS_7;

// Without a unit set (a dialog built on its own) numbers are plain millimetres and degrees.
bool ParsePlain(const CString& text, double& value)
{
    int error = kParseOk;
    const double v = ParseMixedNumber(text, &error);
    if (error != kParseOk)
        return false;
    value = v;
    return true;
}

int PromptFor(UINT templateId) { return templateId == kTemplateEditLine ? kPromptEditLine : kPromptAdjustLine; }

}  // namespace

CEditLineDlg::CEditLineDlg(CWnd* parent) : CEditLineDlg(kTemplateEditLine, parent) {}

CEditLineDlg::CEditLineDlg(UINT templateId, CWnd* parent)
    : CEditShapeDlg(templateId, PromptFor(templateId), parent)
{
    for (int f = 0; f < kFieldCount; ++f)
        WatchEdit(kFieldIds[f], [this, f] { OnFieldTyped(f); });
    OnCommandId(kCtlUpdate, [this] { OnUpdate(); });
    OnCommandId(kCtlMaxPrecision, [this] { OnMaxPrecision(); });
}

void CEditLineDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    for (int f = 0; f < kFieldCount; ++f)
        DDX_Text(pDX, kFieldIds[f], m_texts[f]);
    DDX_Check(pDX, kCtlMaxPrecision, m_maxPrecision);
}

void CEditLineDlg::ComputeDerived()
{
    // From (0, 0) to (0, 10) this gives a length of 10, pi / 2 radians and 90 degrees. Each call
    // overwrites a typed length or angle, so OnUpdate applies those to the points first.
    m_length = m_line.Start().Distance(m_line.End());
    m_radians = m_line.Start().AngleTo(m_line.End());
    m_angle = m_radians * 180.0 / kPi;
}

void CEditLineDlg::Format(double mm, CString& text) const
{
    if (m_maxPrecision && Units)
        Units->FormatLengthWithPrecision(mm, kMaxPrecisionId, text);
    else
        FormatLength(mm, text);
}

void CEditLineDlg::FormatAngle(double degrees, CString& text) const
{
    if (m_maxPrecision && Units)
        Units->FormatDirectionWithPrecision(degrees, kMaxPrecisionId, text);
    else
        FormatDirection(degrees, text);
}

void CEditLineDlg::ShowValues()
{
    Format(m_line.Start().x - m_origin.x, m_texts[kStartX]);
    Format(m_line.Start().y - m_origin.y, m_texts[kStartY]);
    Format(m_line.End().x - m_origin.x, m_texts[kEndX]);
    Format(m_line.End().y - m_origin.y, m_texts[kEndY]);
    // Length and angle do not depend on the origin, so unlike the coordinates they are shown
    // without subtracting it.
    Format(m_length, m_texts[kLength]);
    FormatAngle(m_angle, m_texts[kAngle]);
    m_changed.fill(0);
    ReloadControls();
}

BOOL CEditLineDlg::OnInitDialog()
{
    // Has to come before ShowValues, which formats the derived length and angle.
    ComputeDerived();
    ShowValues();
    TakeAttributes(m_line);
    const BOOL result = CEditShapeDlg::OnInitDialog();
    ReloadControls();
    EnableControl(kCtlUpdate, FALSE);
    return result;
}

void CEditLineDlg::OnFieldTyped(int field)
{
    m_changed[field] = 1;
    // While a typed value waits, the shown fields may contradict each other, so OK stays off until
    // Update has reconciled them.
    EnableControl(IDOK, FALSE);
    EnableControl(kCtlUpdate, TRUE);
    const int code = kFieldEdit[field];
    // Repeated edits of one kind make a single entry: typing 12.5 into the length field changes it
    // several times but must not push older kinds out of the four places.
    if (m_history[0] == code)
        return;
    for (std::size_t i = m_history.size() - 1; i > 0; --i)
        m_history[i] = m_history[i - 1];
    m_history[0] = code;
}

// Also used for the length. mm is written only on success, and the origin is left for the caller
// to add.
BOOL CEditLineDlg::ParseCoordinate(const CString& text, double& mm) const
{
    if (!Units) {
        double v = 0.0;
        if (!ParsePlain(text, v))
            return FALSE;
        mm = v;
        return TRUE;
    }
    int error = kParseOk;
    const double v = Units->ParseLength(text, &error);
    if (error != kParseOk || !std::isfinite(v))
        return FALSE;
    mm = v;
    return TRUE;
}

BOOL CEditLineDlg::ReadFields()
{
    UpdateData(TRUE);
    // Start from the current points, so that coordinates nobody typed keep their full precision.
    CDPoint start = m_line.Start();
    CDPoint end = m_line.End();
    for (int f = 0; f < kFieldCount; ++f) {
        if (!m_changed[f])
            continue;
        double v = 0.0;
        if (f == kAngle) {
            int error = kParseOk;
            double degrees = 0.0;
            if (Units) {
                degrees = Units->ParseDirection(m_texts[f], &error);
            } else if (!ParsePlain(m_texts[f], degrees)) {
                error = kParseMalformed;
            }
            if (error != kParseOk || !std::isfinite(degrees))
                return Refuse(kMsgInvalidAngle, kFieldIds[f]);
            // Both forms are set together: OnUpdate computes with the radians, ShowValues prints
            // the degrees.
            m_angle = degrees;
            m_radians = degrees * kPi / 180.0;
        } else {
            CString trimmed = m_texts[f];
            trimmed.Trim();
            // A line needs a length: only its points can make it collapse.
            if (!ParseCoordinate(m_texts[f], v) || (f == kLength && (trimmed.IsEmpty() || v <= 0.0)))
                return Refuse(IDS_INVALID_VALUE, kFieldIds[f]);
            switch (f) {
            case kStartX: start.x = v + m_origin.x; break;
            case kStartY: start.y = v + m_origin.y; break;
            case kEndX: end.x = v + m_origin.x; break;
            case kEndY: end.y = v + m_origin.y; break;
            default: m_length = v; break;
            }
            // The fields read so far keep their new values even when a later one is refused.
            m_line.SetPoints(start, end);
        }
        m_changed[f] = 0;
    }
    return TRUE;
}

void CEditLineDlg::OnUpdate()
{
    if (!ReadFields())
        return;
    // Finds the newest length or angle edit; the array size stands for none. With only points
    // edited, the points are taken as typed and the measures follow from them.
    std::size_t measure = m_history.size();
    for (std::size_t i = 0; i < m_history.size(); ++i) {
        if (m_history[i] == kEditLength || m_history[i] == kEditAngle) {
            measure = i;
            break;
        }
    }
    if (measure < m_history.size()) {
        // Entries in front of measure are newer than the length or angle edit. A point typed after
        // the measure is the one to hold.
        auto editedBefore = [&](int code) {
            for (std::size_t i = 0; i < measure; ++i)
                if (m_history[i] == code)
                    return true;
            return false;
        };
        bool endStays = false;
        if (editedBefore(kEditEnd)) {
            endStays = true;
        } else if (editedBefore(kEditStart)) {
            endStays = false;
        } else {
            // No point was edited after the measure, so the most recent older point edit decides.
            // With no point in the history at all, the start stays.
            for (int code : m_history) {
                if (code == kEditEnd) {
                    endStays = true;
                    break;
                }
                if (code == kEditStart)
                    break;
            }
        }
        // For a line from (0, 0) to (10, 0) with 20 typed as length, dx is 20: the end moves to
        // (20, 0), or, if the end stays, the start moves to (-10, 0).
        const double dx = m_length * std::cos(m_radians);
        const double dy = m_length * std::sin(m_radians);
        const CDPoint s = m_line.Start();
        const CDPoint e = m_line.End();
        if (endStays)
            m_line.SetPoints(CDPoint(e.x - dx, e.y - dy), e);
        else
            m_line.SetPoints(s, CDPoint(s.x + dx, s.y + dy));
    }
    // Run after the points are final, so the three derived values and all the texts agree with
    // m_line again.
    ComputeDerived();
    ShowValues();
    // The edits have been applied; left in place, they would influence which point the next Update
    // holds.
    m_history.fill(kEditNone);
    EnableControl(kCtlUpdate, FALSE);
    EnableControl(IDOK, TRUE);
}

void CEditLineDlg::OnMaxPrecision()
{
    // Saved first because ReadFields calls UpdateData, which overwrites m_maxPrecision from the
    // check box.
    const int old = m_maxPrecision;
    const int wanted = old ? 0 : 1;
    if (!ReadFields()) {
        m_maxPrecision = old;
        ReloadControls();
        return;
    }
    m_maxPrecision = wanted;
    // ComputeDerived is left out on purpose of the pending values: a typed length or angle not yet
    // applied stays in its member, and m_history still leads Update to it.
    ShowValues();
}

void CEditLineDlg::OnOK()
{
    if (!ReadFields())
        return;
    CEditShapeDlg::OnOK();
    ApplyAttributes(m_line);
}

CAdjustLineDlg::CAdjustLineDlg(CWnd* parent) : CEditLineDlg(kTemplateAdjustLine, parent) { HideAttributeGroups(); }
