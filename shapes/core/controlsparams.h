#pragma once
// The node-edit record: the state of one step of node editing or of a handle drag. The document
// owns one, fills it before it asks the shapes in edit, and each shape reads its part and writes
// its answers back; no shape ever changes itself through it.
//
// The kinds call its fields by different names; this is the one map of those names to fields
// (first the fields in the order of the original record, then the blocks it left zeroed):
//
//  points (four pairs)
//   m_pickPoint       picked point, old handle point, "from", drag start point, pick point
//   m_currentPoint    current point, new point, "to", drag end point
//   m_startNode       start-side node point, start-join node
//   m_endNode         end-side node point, end-join node
//   m_startMarkPoint  start-node mark point
//   m_endMarkPoint    end-node mark point
//   m_runStart        contour start, run's first point
//   m_lastEnd         last end (of the last open contour walked)
//  directions (-1.0 unset)
//   m_startDirection  start-side neighbour's direction at the node, start-join direction
//   m_endDirection    end-side neighbour's direction at the node, end-join direction
//   m_savedStartDirection, m_savedEndDirection  the remembered values of the two above
//  five ints
//   m_dragMode        drag mode, drag kind, mode of the drag; also the mode of the node tests
//                     (0 and 2 the picked point alone, 2 only for shapes in edit; 1 every
//                     highlighted node)
//   m_nodeMove        node-move kind, node mode, drag kind of the curves, keep-on-circle flag
//                     (0 by the offset, 1 onto the current point)
//   m_share           share flag, in-edit-only flag, shared-node flag, list-membership option,
//                     selection flag, the sub-mode of the node tests
//   m_travelSwitch    control flag, joining flag, travel switch
//   m_selectionType   selection type, the node-edit command code (1 to 9)
//  sub-objects
//   A: m_startNeighbour / m_startNeighbourOwned   start-side neighbour (ReleaseA)
//   B: m_runFirst / m_runFirstOwned               contour first shape, run's first segment (ReleaseB)
//   C: m_adjusted (always owned)                  adjusted shape, replacement shape (ReleaseC)
//  m_intersect        intersection parameters, lock parameters (layer list and tolerances)
//  m_transform        transform parameters of the replacements (made without a shape map)
//  three ints 0, 1, 0
//   m_fillChanged     fill-changed, fill-redraw flag
//   m_newContour      new-contour flag, run-start flag (1: the next segment starts a contour)
//   m_kindChanged     kind-changed, closed-change flag
//  m_available[10]    command-availability flags (the counters), in AvailableCommand order
//  zeroed blocks
//   m_nodes           selected or highlighted nodes, node list (borrowed)
//   m_shapes          shapes in edit, selected shapes, selected-segment list, edit shape list (borrowed)
//   m_selectedPoints  selected point list of node selection, join point list (borrowed)
//   m_affectedShapes  affected shape list of node selection, joined shape list (borrowed)
//   m_ghosts, m_markers  the ghost list and the node-marker list (borrowed)
//   m_selection       the current selection that box selection toggles against (borrowed)
//   m_drawParams      the drawing context of the lock tests (borrowed)
//   m_addMode         box selection adds to (toggles) the current selection
//   m_startCode       start-side code, start join state or mode, start-join flag
//   m_endCode         end-side code, end join state or mode, end-join flag
//   m_startMark, m_endMark  start-node and end-node marks
//   m_endNeighbour    end-side neighbour (borrowed)
//   m_ownStartCode, m_ownStartAnchor, m_ownEndCode, m_ownEndAnchor  own travel codes and anchors
//   m_testStart, m_testEnd  which ends the end-in-list test asks for
//   m_joinPoint       join point
//   m_joinDone        join-done flag, handled-by-join flag, extension flag
//   m_degenerateChanged  degenerate-changed, degeneracy-changed flag
//   m_conversionOption   conversion option handed to the replacement of To Curve
//   m_constraintRequest, m_constraintMade, m_constraint  constraint request, made flag, shape (owned)
//   m_editCopy        edit copy, current shape (owned)
//   m_handleLineRequest, m_handleLineMade, m_handleLine, m_curveCopy  handle-line request, made
//                     flag and the two out pointers (the caller takes them)
//   m_handlesSelected handles-selected flag
//   m_pendingShape    a segment whose node-edit copy the path must examine again (borrowed)
#include <array>
#include <memory>

#include "foundation/dpoint.h"
#include "foundation/intersectparams.h"
#include "platform/base/cobject.h"
#include "shapes/core/transformparams.h"

class CDPointList;
class CDrawParams;
class CShape;
class CShapeList;

// The node-edit commands, in the order of the availability flags.
enum AvailableCommand : int {
    kAvailSmoothNode = 0,
    kAvailAddNode,
    kAvailDeleteNode,
    kAvailToLine,
    kAvailToCurve,
    kAvailToArc,
    kAvailDeleteSegment,
    kAvailFlip,
    kAvailJoinNodes,
    kAvailAdjust,
    kAvailableCount
};

// Node-edit command codes of the copy and selection tests.
enum NodeEditCommand : int {
    kNodeEditSmoothNode = 1,
    kNodeEditAddNode = 2,
    kNodeEditDeleteNode = 3,
    kNodeEditToLine = 4,
    kNodeEditToCurve = 5,
    kNodeEditToArc = 6,
    kNodeEditFlip = 7,
    kNodeEditDeleteSegment = 8,
    kNodeEditAdjust = 9
};

// Drag modes.
inline constexpr int kDragPickedPoint = 0;
inline constexpr int kDragSelectedNodes = 1;
inline constexpr int kDragPickedPointInEdit = 2;

inline constexpr double kDirectionUnset = -1.0;

class CControlsParams : public CObject {
public:
    CControlsParams();
    ~CControlsParams() override;
    CControlsParams(const CControlsParams&) = delete;
    CControlsParams& operator=(const CControlsParams&) = delete;

    // Drops the start-side neighbour: deleted when the record owns it; the pointer is cleared.
    void ReleaseA();
    // The same for the run's first segment.
    void ReleaseB();
    // Deletes the adjusted shape when present.
    void ReleaseC();
    // Borrowed sub-objects become owned duplicates, so that they outlive what they were taken
    // from; a duplicate that cannot be made leaves the pointer null.
    void MakeOwnedCopies();
    void ClearCounters();

    // Hands ownership of a sub-object to the record (the previous one is released first).
    void SetStartNeighbour(CShape* shape, BOOL owned);
    void SetRunFirst(CShape* shape, BOOL owned);
    void SetAdjusted(CShape* shape);
    // Takes the adjusted shape out of the record (the caller owns it).
    CShape* TakeAdjusted();

    BOOL IsAvailable(AvailableCommand command) const { return m_available[command] != 0; }
    void SetAvailable(AvailableCommand command) { m_available[command] = 1; }

    CDPoint m_pickPoint;
    CDPoint m_currentPoint;
    CDPoint m_startNode;
    CDPoint m_endNode;
    CDPoint m_startMarkPoint;
    CDPoint m_endMarkPoint;
    CDPoint m_runStart;
    CDPoint m_lastEnd;

    double m_startDirection = kDirectionUnset;
    double m_endDirection = kDirectionUnset;
    double m_savedStartDirection = kDirectionUnset;
    double m_savedEndDirection = kDirectionUnset;

    int m_dragMode = kDragPickedPoint;
    int m_nodeMove = 0;
    int m_share = 0;
    int m_travelSwitch = 0;
    int m_selectionType = 0;

    CShape* m_startNeighbour = nullptr;
    int m_startNeighbourOwned = 0;
    CShape* m_runFirst = nullptr;
    int m_runFirstOwned = 0;
    CShape* m_adjusted = nullptr;

    CIntersectParams m_intersect;
    CTransformParams m_transform{FALSE};

    int m_fillChanged = 0;
    int m_newContour = 1;
    int m_kindChanged = 0;

    std::array<int, kAvailableCount> m_available{};

    CDPointList* m_nodes = nullptr;
    CShapeList* m_shapes = nullptr;
    CDPointList* m_selectedPoints = nullptr;
    CShapeList* m_affectedShapes = nullptr;
    CShapeList* m_ghosts = nullptr;
    CDPointList* m_markers = nullptr;
    CShapeList* m_selection = nullptr;
    CDrawParams* m_drawParams = nullptr;
    int m_addMode = 0;
    int m_startCode = 0;
    int m_endCode = 0;
    int m_startMark = 0;
    int m_endMark = 0;
    CShape* m_endNeighbour = nullptr;
    int m_ownStartCode = 0;
    CDPoint m_ownStartAnchor;
    int m_ownEndCode = 0;
    CDPoint m_ownEndAnchor;
    int m_testStart = 0;
    int m_testEnd = 0;
    CDPoint m_joinPoint;
    int m_joinDone = 0;
    int m_degenerateChanged = 0;
    int m_conversionOption = 0;
    int m_constraintRequest = 0;
    int m_constraintMade = 0;
    std::unique_ptr<CShape> m_constraint;
    std::unique_ptr<CShape> m_editCopy;
    int m_handleLineRequest = 0;
    int m_handleLineMade = 0;
    CShape* m_handleLine = nullptr;
    CShape* m_curveCopy = nullptr;
    int m_handlesSelected = 0;
    CShape* m_pendingShape = nullptr;
};
