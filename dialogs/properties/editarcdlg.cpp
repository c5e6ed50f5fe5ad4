/*
 * Edits an arc through ten linked fields, where typing in one makes others out of date. A typed
 * change marks its field and is noted in m_history; ReadFields parses the marked fields into the
 * members, and OnUpdate uses the history to decide which values rule and which are worked out
 * again. The result then goes one way: the three points rebuild m_arc, ComputeDerived reads radius
 * and angles back from it, and ShowValues writes the texts and clears the marks. OK rebuilds the
 * arc from the points as well.
 */
#include "dialogs/properties/editarcdlg.h"

#include <algorithm>
#include <cmath>

#include "dialogs/properties/propertyids.h"
#include "dialogs/properties/roundfields.h"
#include "foundation/promptids.h"
#include "shapes/arcs/arcconst.h"

IMPLEMENT_DYNAMIC(CEditArcDlg, CEditShapeDlg)
IMPLEMENT_DYNAMIC(CAdjustArcDlg, CEditArcDlg)

using namespace roundfields;

namespace {

// The fields in the order they are read.
enum Field : int {
    // The values index kFieldIds, kFieldEdit, m_texts and m_changed alike, and ReadFields compares
    // them by order, so the tables and this list change together.
    kStartX = 0, kStartY, kEndX, kEndY, kCentreX, kCentreY, kRadius, kStartAngle, kEndAngle, kIncluded
};

constexpr UINT kFieldIds[CEditArcDlg::kFieldCount] = {
    kCtlLineStartX, kCtlLineStartY, kCtlLineEndX, kCtlLineEndY, kCtlCentreX,
    kCtlCentreY,    kCtlEditArcRadius,  kCtlStartAngle, kCtlEndAngle, kCtlIncludedAngle};
constexpr int kFieldEdit[CEditArcDlg::kFieldCount] = {
    CEditArcDlg::kEditStart,  CEditArcDlg::kEditStart,      CEditArcDlg::kEditEnd,
    CEditArcDlg::kEditEnd,    CEditArcDlg::kEditCentre,     CEditArcDlg::kEditCentre,
    CEditArcDlg::kEditRadius, CEditArcDlg::kEditStartAngle, CEditArcDlg::kEditEndAngle,
    CEditArcDlg::kEditIncluded};

// The dialog's own pi, as the values it shows were always worked out with.
constexpr double kDialogPi = 3.1415926535;
// Two points this close are one: no chord, no centre to choose.
constexpr double kSamePoint = 1e-6;

double Radians(double degrees) { return degrees * kDialogPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kDialogPi; }

CDPoint OnCircle(const CDPoint& centre, double r, double angle)
{
    return CDPoint(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
}

int PromptFor(UINT templateId) { return templateId == kTemplateEditArc ? kPromptEditArc : kPromptAdjustArc; }

} // namespace

CEditArcDlg::CEditArcDlg(CWnd* parent) : CEditArcDlg(kTemplateEditArc, parent) {}

CEditArcDlg::CEditArcDlg(UINT templateId, CWnd* parent) : CEditShapeDlg(templateId, PromptFor(templateId), parent)
{
    for (int f = 0; f < kFieldCount; ++f)
        WatchEdit(kFieldIds[f], [this, f] { OnFieldTyped(f); });
    OnCommandId(kCtlUpdate, [this] { OnUpdate(); });
    OnCommandId(kCtlMaxPrecision, [this] { OnMaxPrecision(); });
}

void CEditArcDlg::TakeArc(const CArc& arc)
{
    m_centre = arc.Centre();
    m_start = arc.Start();
    m_end = arc.End();
    m_direction = arc.Direction() == kArcClockwise ? 1 : 0;
    m_kind = arc.Kind();
    m_arc.CopyFrom(arc);
}

void CEditArcDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    for (int f = 0; f < kFieldCount; ++f)
        DDX_Text(pDX, kFieldIds[f], m_texts[static_cast<size_t>(f)]);
    DDX_Radio(pDX, kCtlArcOnly, m_kind);
    DDX_Radio(pDX, kCtlEditArcAnticlockwise, m_direction);
    DDX_Check(pDX, kCtlMaxPrecision, m_maxPrecision);
}

void CEditArcDlg::RebuildArc()
{
    // A radio index of -1, with no button chosen, gives an anticlockwise open arc.
    const int direction = m_direction == 1 ? kArcClockwise : kArcAnticlockwise;
    const int kind = m_kind >= 0 ? m_kind : kArcOpen;
    const CArc rebuilt(m_centre, m_start, m_end, direction, &m_arc.GetPen(), &m_arc.GetBrush(), kind, m_arc.GetLayer());
    m_arc.CopyFrom(rebuilt);
}

void CEditArcDlg::ComputeDerived()
{
    m_centre = m_arc.Centre();
    m_start = m_arc.Start();
    m_end = m_arc.End();
    m_radius = m_arc.Radius();
    m_startDeg = Degrees(m_arc.StartAngle());
    m_includedDeg = Degrees(m_arc.Sweep());
    const double sign = m_arc.Direction() == kArcClockwise ? -1.0 : 1.0;
    // Start 30 with 90 included gives an end of 120 anticlockwise and -60 clockwise; the sum is
    // not wrapped here.
    m_endDeg = m_startDeg + sign * m_includedDeg;
    m_endRad = m_centre.AngleTo(m_end);
}

void CEditArcDlg::ShowValues()
{
    const bool max = m_maxPrecision != 0;
    auto& t = m_texts;
    roundfields::FormatPoint(Units, max, m_start, m_origin, t[kStartX], t[kStartY]);
    roundfields::FormatPoint(Units, max, m_end, m_origin, t[kEndX], t[kEndY]);
    roundfields::FormatPoint(Units, max, m_centre, m_origin, t[kCentreX], t[kCentreY]);
    roundfields::FormatLength(Units, max, m_radius, t[kRadius]);
    roundfields::FormatDirection(Units, max, m_startDeg, t[kStartAngle]);
    roundfields::FormatDirection(Units, max, m_endDeg, t[kEndAngle]);
    roundfields::FormatAngle(Units, max, m_includedDeg, t[kIncluded]);
    m_changed.fill(0);
    ReloadControls();
}

BOOL CEditArcDlg::OnInitDialog()
{
    ComputeDerived();
    ShowValues();
    return InitWithGeometryFields(m_arc);
}

void CEditArcDlg::OnFieldTyped(int field)
{
    NoteGeometryTyped(m_changed[static_cast<size_t>(field)]);
    Remember(m_history, kFieldEdit[field]);
}

BOOL CEditArcDlg::ReadFields()
{
    UpdateData(TRUE);
    for (int f = 0; f < kFieldCount; ++f) {
        // An untouched field keeps the member's full value instead of the rounded text on screen.
        if (!m_changed[static_cast<size_t>(f)])
            continue;
        const CString& text = m_texts[static_cast<size_t>(f)];
        const UINT id = kFieldIds[f];
        double v = 0.0;
        switch (f) {
        case kStartX:
        case kStartY:
        case kEndX:
        case kEndY:
        case kCentreX:
        case kCentreY: {
            if (!roundfields::ParseLength(Units, text, v))
                return Refuse(IDS_INVALID_VALUE, id);
            const bool isX = f == kStartX || f == kEndX || f == kCentreX;
            // Relies on the order of Field: up to kStartY is the start point, up to kEndY the end,
            // the rest the centre. Typed coordinates are relative to m_origin, which is added
            // back.
            CDPoint& p = f <= kStartY ? m_start : (f <= kEndY ? m_end : m_centre);
            (isX ? p.x : p.y) = v + (isX ? m_origin.x : m_origin.y);
            break;
        }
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
        case kEndAngle:
            if (!roundfields::ParseDirection(Units, text, v))
                return Refuse(IDS_INVALID_VALUE, id);
            m_endDeg = v;
            m_endRad = Radians(v);
            break;
        default:
            if (!roundfields::ParseAngleValue(Units, text, v) || v <= 0.0)
                return Refuse(IDS_INVALID_POSITIVE_ANGLE, id);
            m_includedDeg = v;
            break;
        }
        // Cleared field by field: after a refusal the good fields before it are already taken, and
        // the bad one is still marked for the next attempt.
        m_changed[static_cast<size_t>(f)] = 0;
    }
    return TRUE;
}

// Works out start angle s, end angle e and radius r, each from the newest edit that bears on it,
// then moves the points that the newest edit of all leaves free.
void CEditArcDlg::OnUpdate()
{
    if (!ReadFields())
        return;
    const double sign = m_direction == 1 ? -1.0 : 1.0;
    // Looking from the newest entry, an end angle was typed before any start angle.
    const auto endAngleRules = [this] {
        for (int code : m_history) {
            if (code == kEditEndAngle)
                return true;
            if (code == kEditStartAngle)
                return false;
        }
        return false;
    };
    const int codesS[] = {kEditStart, kEditCentre, kEditStartAngle, kEditIncluded};
    const int codesE[] = {kEditEnd, kEditCentre, kEditIncluded, kEditEndAngle};
    const int codesR[] = {kEditStart, kEditEnd, kEditRadius};
    const size_t n = m_history.size();

    // With the included angle as the newest of these edits, the start follows only if the end
    // angle rules: end 90 with 30 included anticlockwise gives start 60. Otherwise the start stays
    // and the end is worked out below.
    double s = Radians(m_startDeg);
    if (const size_t i = Newest(m_history, codesS); i < n) {
        const int code = m_history[i];
        if (code == kEditStart || code == kEditCentre)
            s = m_centre.AngleTo(m_start);
        else if (code == kEditIncluded && endAngleRules())
            s = Radians(m_endDeg - sign * m_includedDeg);
    }
    double e = m_endRad;
    if (const size_t i = Newest(m_history, codesE); i < n) {
        const int code = m_history[i];
        if (code == kEditEnd || code == kEditCentre)
            e = m_centre.AngleTo(m_end);
        else if (code == kEditIncluded && !endAngleRules())
            e = Radians(m_startDeg + sign * m_includedDeg);
    }
    // With only the centre typed there is no ruling radius, so the mean is used: distances of 4
    // and 6 to the points give 5.
    double r = (m_centre.Distance(m_start) + m_centre.Distance(m_end)) / 2.0;
    if (const size_t i = Newest(m_history, codesR); i < n) {
        switch (m_history[i]) {
        case kEditStart: r = m_centre.Distance(m_start); break;
        case kEditEnd: r = m_centre.Distance(m_end); break;
        default: r = m_radius; break;
        }
    }

    bool placeBoth = false;
    // A typed start or end point stays put and the other one moves onto the circle. With nothing
    // typed all points stay, and only the direction or type may have changed.
    switch (m_history[0]) {
    case kEditNone: break;
    case kEditStart: m_end = OnCircle(m_centre, r, e); break;
    case kEditEnd: m_start = OnCircle(m_centre, r, s); break;
    case kEditRadius:
        if (m_history[1] == kEditStart || m_history[1] == kEditEnd) {
            // Both points stay; the centre goes to the nearer circle of the radius through them.
            const double half = m_start.Distance(m_end) / 2.0;
            // A circle through both points needs a radius of at least half the chord; a smaller
            // one falls through to placing both points round the old centre.
            if (half > kSamePoint && r >= half) {
                const CDPoint mid((m_start.x + m_end.x) / 2.0, (m_start.y + m_end.y) / 2.0);
                // Start 0,0, end 6,0 and radius 5 give half 3 and h 4, so the centre is 3,4 or
                // 3,-4; the one nearer the old centre is taken, c1 on a tie.
                const double h = std::sqrt(std::max(0.0, r * r - half * half));
                const double ux = -(m_end.y - m_start.y) / (2.0 * half);
                const double uy = (m_end.x - m_start.x) / (2.0 * half);
                const CDPoint c1(mid.x + h * ux, mid.y + h * uy);
                const CDPoint c2(mid.x - h * ux, mid.y - h * uy);
                m_centre = c2.Distance(m_centre) < c1.Distance(m_centre) ? c2 : c1;
                break;
            }
        }
        placeBoth = true;
        break;
    default: placeBoth = true; break;
    }
    if (placeBoth) {
        m_start = OnCircle(m_centre, r, s);
        m_end = OnCircle(m_centre, r, e);
    }
    RebuildArc();
    ComputeDerived();
    ShowValues();
    // Emptied so that the next Update weighs only what is typed after this one.
    m_history.fill(kEditNone);
    EnableControl(kCtlUpdate, FALSE);
    EnableControl(IDOK, TRUE);
}

void CEditArcDlg::OnMaxPrecision()
{
    // UpdateData in ReadFields overwrites m_maxPrecision with the check box, so the old value is
    // kept first. Typed values are read before ShowValues replaces the texts; m_history is left
    // alone, so a later Update still knows what was typed.
    const int old = m_maxPrecision;
    const int wanted = old ? 0 : 1;
    if (!ReadFields()) {
        m_maxPrecision = old;
        ReloadControls();
        return;
    }
    m_maxPrecision = wanted;
    ShowValues();
}

void CEditArcDlg::OnOK()
{
    if (!ReadFields())
        return;
    // Typed points that were not worked through by Update still make the arc.
    RebuildArc();
    CEditShapeDlg::OnOK();
    // Comes after RebuildArc, which carries over the pen, brush and layer already in m_arc.
    ApplyAttributes(m_arc);
}

CAdjustArcDlg::CAdjustArcDlg(CWnd* parent) : CEditArcDlg(kTemplateAdjustArc, parent) { HideAttributeGroups(); }
