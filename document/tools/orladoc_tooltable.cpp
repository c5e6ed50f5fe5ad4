// The drawing tools' command table: each tool command re-enters its handler.
#include "document/core/orladoc.h"
#include "dialogs/tools/toolids.h"

void COrlaDoc::InstallToolCommands()
{
    // >>> line tools: one OnCommandId line per tool command >>>
    OnCommandId(kToolSingleLine, [this] { OnDrawSingleLine(); });
    OnCommandId(kToolSingleLineMenu, [this] { OnDrawSingleLine(); });
    OnCommandId(kToolConnectedLines, [this] { OnDrawConnectedLines(); });
    OnCommandId(kToolConnectedLinesMenu, [this] { OnDrawConnectedLines(); });
    OnCommandId(kToolLinePointAngleLength, [this] { OnDrawLinePointAngleLength(); });
    OnCommandId(kToolAngleToLine, [this] { OnDrawLineAngleToLine(); });
    OnCommandId(kToolNormalOnObject, [this] { OnDrawLineOnObject(FALSE); });
    OnCommandId(kToolTangentOnObject, [this] { OnDrawLineOnObject(TRUE); });
    OnCommandId(kToolNormalFromPoint, [this] { OnDrawLineFromPoint(FALSE); });
    OnCommandId(kToolTangentFromPoint, [this] { OnDrawLineFromPoint(TRUE); });
    OnCommandId(kToolNormalAngleLength, [this] { OnDrawLineAtAngleOnObject(FALSE); });
    OnCommandId(kToolTangentAngleLength, [this] { OnDrawLineAtAngleOnObject(TRUE); });
    InstallToolDialogCommands();
    // <<< end of the line tools <<<
    // >>> shape tools: one OnCommandId line per tool command >>>
    OnCommandId(kToolRectangle, [this] { OnDrawRectangle(); });
    OnCommandId(kToolRectangleMenu, [this] { OnDrawRectangle(); });
    OnCommandId(kToolRectangleAnyAngle, [this] { OnDrawRectangleAnyAngle(); });
    OnCommandId(kToolParallelogram, [this] { OnDrawParallelogram(); });
    OnCommandId(kToolTriangle, [this] { OnDrawTriangle(); });
    OnCommandId(kToolPolygonCentreVertex, [this] { OnDrawPolygon(); });
    OnCommandId(kToolPolygonInternalRadius, [this] { OnDrawPolygon(); });
    OnCommandId(kToolPolygonExternalRadius, [this] { OnDrawPolygon(); });
    OnCommandId(kToolPolygonSideLength, [this] { OnDrawPolygon(); });
    OnCommandId(kToolPolygonOnSide, [this] { OnDrawPolygonOnSide(); });
    OnCommandId(kToolStar, [this] { OnDrawStar(); });
    OnCommandId(kToolEllipseCentre, [this] { OnDrawEllipseByCentre(); });
    OnCommandId(kToolEllipseCentreMenu, [this] { OnDrawEllipseByCentre(); });
    OnCommandId(kToolEllipseCentreMenu2, [this] { OnDrawEllipseByCentre(); });
    OnCommandId(kToolEllipseCentreBox, [this] { OnDrawEllipseByCentre(); });
    OnCommandId(kToolEllipseInBox, [this] { DrawEllipseInBox(); });
    OnCommandId(kToolEllipseInBoxMenu, [this] { DrawEllipseInBox(); });
    OnCommandId(kToolEllipseInParallelogram, [this] { OnDrawEllipseInParallelogram(); });
    OnCommandId(kToolEllipseInParallelogramMenu, [this] { OnDrawEllipseInParallelogram(); });
    m_constrainShapeTool = [this](CDPoint& point) { return ConstrainShapeRubberBand(point); };
    m_followShapeTool = [this](CDPoint& point) { return FollowShapeRubberBand(point); };
    // <<< end of the shape tools <<<
}
