/*
 * Sets, for a selected tool, which numeric fields of the line, arc, circle and polygon dialogs
 * count, which may stay empty and which start out empty. Each ResetForTool switches on the command
 * id and overwrites the flags of its state, so whatever the previous tool left there is gone; only
 * the polygon state keeps its flags for ids it does not list. The constructors pass 0, which
 * matches no case and so takes the default branch.
 */
#include "dialogs/tools/tooldlgstate.h"

#include "dialogs/tools/toolids.h"

IMPLEMENT_DYNAMIC(CLineDlgState, CKVPopUpState)
IMPLEMENT_DYNAMIC(CArcDlgState, CKVPopUpState)
IMPLEMENT_DYNAMIC(CCircleDlgState, CKVPopUpState)
IMPLEMENT_DYNAMIC(CRegPolyDlgState, CKVPopUpState)
IMPLEMENT_DYNAMIC(CLineAngleLineDlgState, CKVPopUpState)
IMPLEMENT_DYNAMIC(CLineDividerDlgState, CKVPopUpState)

void CLineDlgState::ResetForTool(int toolId)
{
    switch (toolId) {
    case kToolSingleLine:
    case kToolConnectedLines:
    case kToolRectangleAnyAngle:
    case kToolTriangle:
    case kToolParallelogram:
    case kToolPolylineClosed:
    case kToolPolylineOpen:
    case kToolLeaderLine:
    case kToolLinearTrack:
    case kToolSingleLineMenu:
    case kToolConnectedLinesMenu:
        m_length.Set(1, 1, 1);
        m_angle.Set(1, 1, 1);
        break;
    // The length is still the tool's, but the angle is not: 0, 1, 1 marks it unused and free, so
    // that no typed angle is expected.
    case kToolTangentOnObject:
    case kToolNormalOnObject:
        m_length.Set(1, 1, 1);
        m_angle.Set(0, 1, 1);
        break;
    // Both fields must be typed here. kToolLinePointAngleLength, for example, has no case of its
    // own and gets 1, 0, 0 for length and angle.
    default:
        m_length.Set(1, 0, 0);
        m_angle.Set(1, 0, 0);
        break;
    }
}

void CArcDlgState::ResetForTool(int toolId)
{
    // Radius, start and included angle as (applies, may be free, free), then whether the
    // direction and the minor/major choice apply.
    auto set = [this](int r0, int r1, int r2, int s0, int s1, int s2, int i0, int i1, int i2, int dir, int type) {
        m_radius.Set(r0, r1, r2);
        m_start.Set(s0, s1, s2);
        m_included.Set(i0, i1, i2);
        m_directionApplies = dir;
        m_arcTypeApplies = type;
    };
    switch (toolId) {
    case kToolArcTwoPointsCentre:
    case kToolArcTangentTwoLines:
    case kToolArcTangentTwoCentre:
    case kToolArcTangentPointCentre:
        set(1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1);
        break;
    // The radius must be typed (1, 0, 0), while start and included angle are unused. The last two
    // arguments, 0 and 1, switch the direction off and the minor/major choice on.
    case kToolArcTwoPointsRadius:
    case kToolArcTangentTwoRadius:
    case kToolArcTangentPointRadius:
    case kToolFilletArc:
    case kToolFilletArcMenu:
        set(1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1);
        break;
    case kToolArcAngleCentrePoint:
        set(0, 1, 1, 0, 1, 1, 1, 0, 0, 1, 0);
        break;
    case kToolArcCentreStartEnd:
    case kToolArcCentreStartEndMenu:
        set(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0);
        break;
    case kToolArcTangentRadiusAngle:
        set(1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0);
        break;
    // The included angle gets 0, 1, 0: unused, yet not marked free, unlike the unused fields of
    // the other cases.
    case kToolArcSemicircle:
        set(1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0);
        break;
    case kToolArcTangentCentre:
        set(1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0);
        break;
    // Nothing applies, neither a field nor a choice. kToolArcThreePoints has no case and ends
    // here.
    default:
        set(0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0);
        break;
    }
}

void CCircleDlgState::ResetForTool(int toolId)
{
    // The direction applies whichever case follows, so it is set once before the switch.
    m_directionApplies = 1;
    switch (toolId) {
    case kToolCircleCentrePoint:
    case kToolCircleDiameter:
    case kToolCircleCentrePointMenu:
    case kToolClipToCircle:
        m_radius.Set(1, 1, 1);
        m_start.Set(1, 1, 1);
        break;
    case kToolCircleCentreRadius:
    case kToolCircleCentreRadiusMenu:
        m_radius.Set(1, 0, 0);
        m_start.Set(1, 0, 0);
        break;
    case kToolCircleTwoPointsCentre:
    case kToolCircleTangentTwoLines:
    case kToolCircleTangentCentre:
    case kToolCircleTangentTwoCentre:
    case kToolCircleTangentPointCentre:
        m_radius.Set(1, 1, 1);
        m_start.Set(0, 1, 1);
        break;
    case kToolCircleTwoPointsRadius:
    case kToolCircleTangentTwoRadius:
    case kToolCircleTangentPointRadius:
    case kToolCircleTangentRadius:
        m_radius.Set(1, 0, 0);
        m_start.Set(0, 1, 1);
        break;
    // The start still applies and both fields may be emptied, but neither starts out free.
    // kToolCircleThreePoints gets these flags.
    default:
        m_radius.Set(0, 1, 0);
        m_start.Set(1, 1, 0);
        break;
    }
}

void CRegPolyDlgState::ResetForTool(int toolId)
{
    auto set = [this](CFreeField start, CFreeField side, CFreeField inner, CFreeField outer, int dir) {
        m_start = start;
        m_side = side;
        m_inner = inner;
        m_outer = outer;
        m_directionApplies = dir;
    };
    // The three patterns the cases combine: taken from the mouse until typed, not used by the
    // tool, and required from the keyboard.
    constexpr CFreeField located{1, 1, 1};
    constexpr CFreeField unused{0, 1, 1};
    constexpr CFreeField typed{1, 0, 0};
    switch (toolId) {
    case kToolPolygonCentreVertex:
    case kToolClipToPolygon:
        set(located, located, located, located, 1);
        break;
    case kToolPolygonInternalRadius:
        set(located, unused, typed, unused, 1);
        break;
    case kToolPolygonExternalRadius:
        set(located, unused, unused, typed, 1);
        break;
    case kToolPolygonSideLength:
        set(located, typed, unused, unused, 1);
        break;
    case kToolPolygonOnSide:
        set(unused, unused, unused, unused, 0);
        break;
    // Writes nothing, so the flags of the last polygon tool survive: after kToolPolygonSideLength,
    // m_side stays 1, 0, 0 while other tools are used.
    default:
        break;
    }
}
