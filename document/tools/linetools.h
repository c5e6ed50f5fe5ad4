#pragma once
// The line tools: single and connected lines and the linear track through the line-chain
// engine, the line from a point at a given angle and length, the line at an angle to a line,
// normals and tangents on, from and at an angle to an object, and the tangent between two arcs
// or circles. The chain engine also lays down the first side of the shapes drawn at any angle
// and the leader of a dimension. The family remembers the Line Settings' located and typed
// values and the Line at Angle settings for the life of the document.
#include <array>
#include <span>

#include "dialogs/tools/tooldlgstate.h"
#include "document/core/tool.h"
#include "fills/shapebrush.h"
#include "foundation/dpoint.h"

class CLine;
class CLineAngleLineDlg;
class CLineDlg;
class CShape;
class CShapePen;
class CToolContext;

class CLineTools final : public CTool {
public:
    void OnDrawSingleLine(CToolContext& ctx);
    void OnDrawConnectedLines(CToolContext& ctx);
    // A chain of clicked points as one poly-curve; closed: its end joins its start.
    void OnDrawPolyline(CToolContext& ctx, bool closed);
    // The track width dialog sets the pen's width too, so the chain is drawn at the track width.
    void OnDrawLinearTrack(CToolContext& ctx);
    void OnDrawLinePointAngleLength(CToolContext& ctx);
    void OnDrawLineAngleToLine(CToolContext& ctx);
    // Normal (or tangent) From Point on Line/Arc/Circle.
    void OnDrawLineOnObject(CToolContext& ctx, bool tangent);
    // Normal (or tangent) To Line/Arc/Circle from Point.
    void OnDrawLineFromPoint(CToolContext& ctx, bool tangent);
    // Normal (or tangent) Given Angle, Length.
    void OnDrawLineAtAngleOnObject(CToolContext& ctx, bool tangent);
    void OnDrawLineTangentTwoArcs(CToolContext& ctx);

    // The line-chain engine runs the event with the pen; the chain type (LineChainType,
    // lineids.h) says what it builds.
    void RunLineTool(CToolContext& ctx, const CShapePen& pen, int chainType, int nextPrompt);
    // One of the engine's first three steps, for a tool that lays a first side down with it.
    void RunLineStep(CToolContext& ctx, const CShapePen& pen, int chainType, int prompt);

    // The settings dialogs' exchange with the tool variables: apply reads the dialog back.
    void ExchangeLine(CToolContext& ctx, CLineDlg& dlg, bool apply);
    void ExchangeLineAtAngle(CToolContext& ctx, CLineAngleLineDlg& dlg, bool apply);

    // Which values of the Line Settings are located with the mouse; the dimension, double line
    // and track tools follow them too.
    CLineDlgState& LineDlgState() { return m_lineDlgState; }
    CLineAngleLineDlgState& LineAngleLineDlgState() { return m_lineAngleLineDlgState; }
    // What the attach search takes the located point for (LineContext, lineids.h).
    int LineContext() const { return m_lineContext; }
    void SetLineContext(int context) { m_lineContext = context; }

    void Reset() override;

private:
    bool IsLengthFree() const { return m_lineDlgState.m_length.isFree != 0; }
    bool IsAngleFree() const { return m_lineDlgState.m_angle.isFree != 0; }
    void SetPoint(CToolContext& ctx, int index, const CDPoint& point);

    // The engine's steps.
    void LineStart(CToolContext& ctx, const CShapePen& pen, int prompt);
    void LineFirstPoint(CToolContext& ctx, const CShapePen& pen, int chainType, int nextPrompt);
    void LineSecondPoint(CToolContext& ctx, int chainType);
    void LineContinue(CToolContext& ctx, const CShapePen& pen, int nextPrompt);
    void LineNextPoint(CToolContext& ctx, const CShapePen& pen, int chainType);
    void HangFixedLine(CToolContext& ctx, const CShapePen& pen, int prompt);
    void ShowLineFromFirstPoint(CToolContext& ctx, const CShapePen& pen, int chainType, int prompt,
                                int completedStep, bool forgetRadial);
    // The line from a start attached perpendicular or tangent to a shape: it stays normal or
    // tangent to that shape wherever its end goes.
    void ShowAttachedLine(CToolContext& ctx, const CShapePen& pen, int prompt);
    // Length and angle given: the lines of them that stand normal or tangent to that shape,
    // offered to choose from; none gives the plain line from the point.
    void BuildAttachedLineOfLength(CToolContext& ctx, const CShapePen& pen, int chainType, int prompt);
    // Point, Angle, Length: the click places the line.
    void PlaceLineAtPoint(CToolContext& ctx);
    // The end attached too: the line between the two shapes, normal or tangent to each as its
    // end was attached; the straight line between the two points when there is none.
    void TakeSecondAttach(CToolContext& ctx, int endAttach);
    bool TakeLineEnd(CToolContext& ctx);
    void ContinueChainFromEnd(CToolContext& ctx, int chainType);
    // Ghost 0 as the rubber band of the current kind shows it at the point.
    void FollowLineRubberBand(CToolContext& ctx, const CDPoint& point);

    // The chain's working shape (the single preview) takes the chosen ghost's segment.
    void BeginChainShape(CToolContext& ctx, int chainType);
    // The chain's first side of a triangle, parallelogram or rectangle at any angle becomes the
    // working poly-curve.
    void BeginFirstSide(CToolContext& ctx);
    CShape* ChainWorkingShape(CToolContext& ctx) const;
    void FinishChainShape(CToolContext& ctx, const CShapePen& pen, int chainType);

    bool PickNormalOrTangentObject(CToolContext& ctx, bool tangent, int pointIndex);
    void BuildLinesAtAngle(CToolContext& ctx);
    void BuildLineOnObject(CToolContext& ctx, bool tangent);
    void BuildLineFromPoint(CToolContext& ctx, bool tangent);
    void BuildLineAtAngleOnObject(CToolContext& ctx, bool tangent);
    void BuildTangentTwoArcs(CToolContext& ctx);
    void TakeLinesAsGhosts(CToolContext& ctx, std::span<CLine* const> lines, int count);

    CLineDlgState m_lineDlgState;
    CLineAngleLineDlgState m_lineAngleLineDlgState;
    // The located points of the running tool.
    std::array<CDPoint, 2> m_points{};
    CLine* m_linePick = nullptr;      // the line the Angle to Line tool measures from
    CShape* m_objectPick = nullptr;   // the object a normal or tangent starts on
    // The line context of the attach search (1 start located freely, 2 end from a fixed start,
    // 3 a fixed line).
    int m_lineContext = 0;
    // How the start of the line being placed attached: 0, or kAttachPerpendicular or
    // kAttachTangent to the first pick.
    int m_startAttach = 0;
    // The fixed length the rubber band keeps while the angle is located.
    double m_fixedLength = 0.0;
    CShapeBrush m_noBrush;
};
