#pragma once
// The point tools: a single point or a construction point at each click, and rows of
// construction points that a located object makes itself, at distances along it or dividing it
// into equal parts. Each row is one undo step.
class COrlaDoc;

enum class PointRowKind : int { kAlong, kDividing };

class CConstructionPointTool {
public:
    explicit CConstructionPointTool(COrlaDoc& doc) : m_doc(doc) {}

    // Style 0 a single point, 1 a construction point.
    void DrawPoint(int style);
    void PointRow(PointRowKind kind);

private:
    void Finish();
    // The start step (prompt, and the dialog as the display options want it) and the end on
    // Cancel; true when the event is the click of step 1 that the tool then takes.
    bool StartOrTakeClick(int dialogWhen, int prompt);
    COrlaDoc& m_doc;
};
