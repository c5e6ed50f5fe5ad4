#pragma once
// What a document keeps about its selection: the list of selected shapes, the two
// interactive frames drawn round it, the display settings they are drawn with, and the summary
// the status bar and the command states read.
//
// The transform frame's rectangle and centre are the select tool's frame; the distort frame's
// corners are the ones the user drags. Both are shapes owned here alone and never stored.
#include "shapes/compound/distortbox.h"
#include "shapes/compound/transformbox.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapelist.h"

class CSelectionState {
public:
    // The selected shapes, in the order they were selected; the drawing owns them.
    CShapeList& Shapes() { return m_shapes; }
    const CShapeList& Shapes() const { return m_shapes; }
    CTransformBox& TransformFrame() { return m_transformFrame; }
    const CTransformBox& TransformFrame() const { return m_transformFrame; }
    CDistortBox& DistortFrame() { return m_distortFrame; }
    const CDistortBox& DistortFrame() const { return m_distortFrame; }
    // The display settings as the frames read them; filled before every hit test and paint.
    CDrawSettings& FrameSettings() { return m_frameSettings; }
    const CDrawSettings& FrameSettings() const { return m_frameSettings; }

    // The summary of a selection shown with its frame: it has attributes, and how many of its
    // shapes are filled. None without a frame.
    bool HasAttributes() const { return m_hasAttributes; }
    int FilledCount() const { return m_filledCount; }
    void SetSummary(bool hasAttributes, int filledCount)
    {
        m_hasAttributes = hasAttributes;
        m_filledCount = filledCount;
    }

private:
    CShapeList m_shapes;
    CTransformBox m_transformFrame;
    CDistortBox m_distortFrame;
    CDrawSettings m_frameSettings;
    bool m_hasAttributes = false;
    int m_filledCount = 0;
};
