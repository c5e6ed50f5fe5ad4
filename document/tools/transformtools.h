#pragma once
// The transform commands of Draw/Transform: Move/Copy, Mirror Image, Rotate, Alter Size,
// Stretch and Shear take their points with the mouse, Matrix Transformation its matrix from
// its settings dialog; Distort maps the selection onto a quadrilateral whose corners the user
// drags, Mould onto a closed boundary found round a click. Each applies one list transform to
// the selection in one of two forms: Replace (every result takes its source shape's place and
// becomes the selection) or Repeat (copies are added on top, the source shapes stay selected).
// Either form is one undo step, and a failure leaves the drawing as it was unless the user goes
// on without the shapes that failed.
#include <array>
#include <vector>

#include "document/core/tool.h"
#include "foundation/dpoint.h"

class CDRect;
class CKVDialog;
class CShape;
class CShapeList;
class CToolContext;
class CTransformParams;

enum class TransformKind : int { kMove, kMirror, kRotate, kSize, kStretch, kShear, kMatrix };

class CTransformTools final : public CTool {
public:
    // The tools that take their points with the mouse (every kind but the matrix).
    void OnTransform(CToolContext& ctx, TransformKind kind);
    // Matrix Transformation: the dialog, then the transform, at once.
    void OnMatrixTransformation(CToolContext& ctx);
    void OnDistort(CToolContext& ctx);
    void OnMould(CToolContext& ctx);

    // One pass over the source shapes for the copy index (1 for Replace): a result or null per
    // source shape, and the nonzero result codes met. A result whose coordinates left the
    // system's range, or a shear that would reach a right angle, counts as code 2.
    void TransformCopy(CToolContext& ctx, TransformKind kind, const CShapeList& source, int copyIndex,
                       CTransformParams& params, std::vector<CShape*>& results, std::vector<int>& codes) const;

    // The settings dialogs' exchange with the tool variables: apply reads the dialog back.
    static void ExchangeTransform(CToolContext& ctx, int settingsId, CKVDialog& dlg, bool apply);

private:
    void Start(CToolContext& ctx, TransformKind kind);
    void CarryOut(CToolContext& ctx, TransformKind kind);
    void ReplaceForm(CToolContext& ctx, TransformKind kind);
    void RepeatForm(CToolContext& ctx, TransformKind kind, long long count);
    CShape* TransformShape(CToolContext& ctx, TransformKind kind, CShape* source, int copyIndex,
                           CTransformParams& params, int* code) const;

    void FinishDistort(CToolContext& ctx);
    bool CornersUnmoved() const;
    int AddDistortedCopies(CToolContext& ctx, const CDRect& source);
    void MouldIntoPreview(CToolContext& ctx);

    // The two located points of the running transform.
    CDPoint m_first;
    CDPoint m_second;
    // The distort frame's corners (bottom left, bottom right, top right, top left), the corner
    // being dragged, and the extent's corners where the frame started.
    std::array<CDPoint, 4> m_corners{};
    int m_corner = -1;
    CDPoint m_startBottomLeft;
    CDPoint m_startTopRight;
};
