/*
 * Edits a circle as a centre, a start point on its rim, a radius and a start angle, which describe
 * the same circle twice over. ReadFields takes the typed fields into the members, and OnUpdate
 * settles conflicts by the order of typing in m_history. The circle itself is made from centre,
 * start point and direction, so radius and angle count once OnUpdate has turned them into a point.
 * ComputeDerived and ShowValues then refresh members and texts from the circle.
 */
#include "dialogs/properties/editcircledlg.h"

#include <cmath>

#include "dialogs/properties/propertyids.h"
#include "dialogs/properties/roundfields.h"
#include "foundation/promptids.h"
#include "shapes/arcs/circleconst.h"

IMPLEMENT_DYNAMIC(CEditCircleDlg, CEditShapeDlg)
IMPLEMENT_DYNAMIC(CAdjustCircleDlg, CEditCircleDlg)

using namespace roundfields;

namespace {

enum Field : int { kStartX = 0, kStartY, kCentreX, kCentreY, kRadius, kStartAngle };

// Both tables follow the order of Field; the X and Y of a point share one edit code, since they
// move the same point.
constexpr UINT kFieldIds[CEditCircleDlg::kFieldCount] = {kCtlLineStartX, kCtlLineStartY,   kCtlCentreX,
                                                         kCtlCentreY,    kCtlEditCircleRadius, kCtlCircleStartAngle};
constexpr int kFieldEdit[CEditCircleDlg::kFieldCount] = {
    CEditCircleDlg::kEditStart,  CEditCircleDlg::kEditStart,  CEditCircleDlg::kEditCentre,
    CEditCircleDlg::kEditCentre, CEditCircleDlg::kEditRadius, CEditCircleDlg::kEditStartAngle};

constexpr double kDialogPi = 3.1415926535;

double Radians(double degrees) { return degrees * kDialogPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kDialogPi; }

int PromptFor(UINT templateId)
{
    return templateId == kTemplateEditCircle ? kPromptEditCircle : kPromptAdjustCircle;
}

} // namespace

CEditCircleDlg::CEditCircleDlg(CWnd* parent) : CEditCircleDlg(kTemplateEditCircle, parent) {}

CEditCircleDlg::CEditCircleDlg(UINT templateId, CWnd* parent)
    : CEditShapeDlg(templateId, PromptFor(templateId), parent)
{
    for (int f = 0; f < kFieldCount; ++f)
        WatchEdit(kFieldIds[f], [this, f] { OnFieldTyped(f); });
    OnCommandId(kCtlUpdate, [this] { OnUpdate(); });
    OnCommandId(kCtlMaxPrecision, [this] { OnMaxPrecision(); });
}

void CEditCircleDlg::TakeCircle(const CCircle& circle)
{
    m_centre = circle.Centre();
    m_start = circle.RadiusPoint();
    m_direction = circle.Direction() == kCircleClockwise ? 1 : 0;
    m_circle.CopyFrom(circle);
}

void CEditCircleDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    for (int f = 0; f < kFieldCount; ++f)
        DDX_Text(pDX, kFieldIds[f], m_texts[static_cast<size_t>(f)]);
    DDX_Radio(pDX, kCtlEditCircleAnticlockwise, m_direction);
    DDX_Check(pDX, kCtlMaxPrecision, m_maxPrecision);
}

void CEditCircleDlg::RebuildCircle()
{
    // No chosen radio button (-1) counts as anticlockwise.
    const int direction = m_direction == 1 ? kCircleClockwise : kCircleAnticlockwise;
    m_circle.SetGeometry(m_centre, m_start, direction);
}

void CEditCircleDlg::ComputeDerived()
{
    m_centre = m_circle.Centre();
    m_start = m_circle.RadiusPoint();
    m_radius = m_circle.Radius();
    m_startDeg = Degrees(m_circle.StartAngle());
}

void CEditCircleDlg::ShowValues()
{
    const bool max = m_maxPrecision != 0;
    auto& t = m_texts;
    roundfields::FormatPoint(Units, max, m_start, m_origin, t[kStartX], t[kStartY]);
    roundfields::FormatPoint(Units, max, m_centre, m_origin, t[kCentreX], t[kCentreY]);
    roundfields::FormatLength(Units, max, m_radius, t[kRadius]);
    roundfields::FormatDirection(Units, max, m_startDeg, t[kStartAngle]);
    // The texts now match the members, so nothing is left for ReadFields to parse.
    m_changed.fill(0);
    ReloadControls();
}

BOOL CEditCircleDlg::OnInitDialog()
{
    // TakeCircle does not set m_radius and m_startDeg, so they are derived before the texts are
    // made.
    ComputeDerived();
    ShowValues();
    return InitWithGeometryFields(m_circle);
}

void CEditCircleDlg::OnFieldTyped(int field)
{
    NoteGeometryTyped(m_changed[static_cast<size_t>(field)]);
    Remember(m_history, kFieldEdit[field]);
}

BOOL CEditCircleDlg::ReadFields()
{
    UpdateData(TRUE);
    for (int f = 0; f < kFieldCount; ++f) {
        // Parsing an untouched text would replace the exact member with its rounded form.
        if (!m_changed[static_cast<size_t>(f)])
            continue;
        const CString& text = m_texts[static_cast<size_t>(f)];
        const UINT id = kFieldIds[f];
        double v = 0.0;
        switch (f) {
        case kRadius:
            // A radius of 0 is kept: the shape collapses to its centre, as a drag can make it.
            if (IsBlank(text) || !roundfields::ParseLength(Units, text, v) || v < 0.0)
                return Refuse(IDS_INVALID_VALUE, id);
            m_radius = v;
            break;
        case kStartAngle:
            if (!roundfields::ParseDirection(Units, text, v))
                return Refuse(IDS_INVALID_VALUE, id);
            m_startDeg = v;
            break;
        default: {
            if (!roundfields::ParseLength(Units, text, v))
                return Refuse(IDS_INVALID_VALUE, id);
            const bool isX = f == kStartX || f == kCentreX;
            // Only the four coordinates get here, so anything past kStartY belongs to the centre;
            // the origin is added because the fields show positions relative to it.
            CDPoint& p = f <= kStartY ? m_start : m_centre;
            (isX ? p.x : p.y) = v + (isX ? m_origin.x : m_origin.y);
            break;
        }
        }
        m_changed[static_cast<size_t>(f)] = 0;
    }
    return TRUE;
}

void CEditCircleDlg::OnUpdate()
{
    if (!ReadFields())
        return;
    const int measures[] = {kEditRadius, kEditStartAngle};
    const size_t m = Newest(m_history, measures);
    // If neither a radius nor a start angle was typed, the two points already define the circle
    // and this whole step is skipped.
    if (m < m_history.size()) {
        const auto editedSince = [&](int code) {
            for (size_t i = 0; i < m; ++i)
                if (m_history[i] == code)
                    return true;
            return false;
        };
        bool centreMoves = false;
        // A start point typed after the measure is held and the centre moves, even when the centre
        // was typed after the measure too.
        if (editedSince(kEditStart)) {
            centreMoves = true;
        } else if (editedSince(kEditCentre)) {
            centreMoves = false;
        } else {
            // Neither point is newer than the measure, so the latest point typed earlier is held;
            // with none at all the centre stays.
            for (int code : m_history) {
                if (code == kEditStart) {
                    centreMoves = true;
                    break;
                }
                if (code == kEditCentre)
                    break;
            }
        }
        const double a = Radians(m_startDeg);
        // Radius 5 at angle 0: a start held at 10,0 puts the centre at 5,0, while a centre held at
        // 10,0 puts the start at 15,0.
        const double dx = m_radius * std::cos(a);
        const double dy = m_radius * std::sin(a);
        if (centreMoves)
            m_centre = CDPoint(m_start.x - dx, m_start.y - dy);
        else
            m_start = CDPoint(m_centre.x + dx, m_centre.y + dy);
    }
    RebuildCircle();
    // Read back from the circle so that radius and angle agree with the points, also when only
    // points were typed.
    ComputeDerived();
    ShowValues();
    m_history.fill(kEditNone);
    EnableControl(kCtlUpdate, FALSE);
    EnableControl(IDOK, TRUE);
}

void CEditCircleDlg::OnMaxPrecision()
{
    const int old = m_maxPrecision;
    const int wanted = old ? 0 : 1;
    // A bad field cancels the switch: the old setting goes back into the check box and the typed
    // text stays.
    if (!ReadFields()) {
        m_maxPrecision = old;
        ReloadControls();
        return;
    }
    m_maxPrecision = wanted;
    ShowValues();
}

void CEditCircleDlg::OnOK()
{
    if (!ReadFields())
        return;
    RebuildCircle();
    CEditShapeDlg::OnOK();
    ApplyAttributes(m_circle);
}

CAdjustCircleDlg::CAdjustCircleDlg(CWnd* parent) : CEditCircleDlg(kTemplateAdjustCircle, parent)
{
    HideAttributeGroups();
}
