#pragma once
// The interactive transform commands of Draw/Transform: Move/Copy, Mirror Image, Rotate, Alter
// Size, Stretch and Shear take their points with the mouse, Matrix Transformation its matrix
// from its settings dialog. Each applies one list transform to the selection in one of two
// forms: Replace (every result takes its source shape's place and becomes the selection) or
// Repeat (copies are added on top, the source shapes stay selected). Either form is one undo
// step, and a failure leaves the drawing as it was unless the user goes on without the shapes
// that failed.
#include <vector>

#include "foundation/dpoint.h"

class COrlaDoc;
class CShape;
class CShapeList;
class CTransformParams;

enum class TransformKind : int { kMove, kMirror, kRotate, kSize, kStretch, kShear, kMatrix };

class CTransformTool {
public:
    CTransformTool(COrlaDoc& doc, TransformKind kind);

    // Answers the event the main frame holds: the handler of the tool.
    void Run();
    // The one-shot form (Matrix Transformation): the dialog, then the transform.
    void RunOnce();

    // One pass over the source shapes for the copy index (1 for Replace): a result or null per
    // source shape, and the nonzero result codes met. A result whose coordinates left the
    // system's range, or a shear that would reach a right angle, counts as code 2.
    void TransformCopy(const CShapeList& source, int copyIndex, bool replace, CTransformParams& params,
                       std::vector<CShape*>& results, std::vector<int>& codes) const;

private:
    bool TakesTwoPoints() const;
    int FirstPrompt() const;
    int SecondPrompt() const;
    bool IsRepeat() const;
    long long RepeatCount() const;

    void Start();
    void Finish();
    void Rearm();
    void CarryOut();
    void ReplaceForm();
    void RepeatForm(long long count);
    // The list transform of one source shape for the copy index; the result code in *code.
    CShape* TransformShape(CShape* source, int copyIndex, CTransformParams& params, int* code) const;

    COrlaDoc& m_doc;
    TransformKind m_kind;
};

// TRUE when every coordinate of the shape's extent is finite and within the system's range.
bool IsWithinCoordinateLimits(const CShape& shape);
