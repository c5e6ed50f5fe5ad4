#pragma once
// The point tools: a single point or a construction point at each click or at the crossing of
// two shapes nearest it, and rows of construction points that a located object makes itself, at
// angle steps round an arc or circle, at distances along it or dividing it into equal parts.
// Each row is one undo step.
class CDPoint;
class COrlaDoc;
class CShape;

enum class PointRowKind : int { kAround, kAlong, kDividing };

class CConstructionPointTool {
public:
    explicit CConstructionPointTool(COrlaDoc& doc) : m_doc(doc) {}

    // Style 0 a single point, 1 a construction point.
    void DrawPoint(int style);
    void PointRow(PointRowKind kind);
    // A construction point where two shapes cross within the pick aperture of the click.
    void PointAtIntersection();

private:
    void Finish();
    // The start step (prompt, and the dialog as the display options want it) and the end on
    // Cancel; true when the event is the click of step 1 that the tool then takes.
    bool StartOrTakeClick(int dialogWhen, int prompt);
    // The shape under the click that the row tool takes, or null.
    CShape* LocateFor(PointRowKind kind);
    // A point of the style at the place joins the drawing as its own undo step; the tool goes
    // back to its start step.
    void AcceptPoint(const CDPoint& at, int style);
    COrlaDoc& m_doc;
};
