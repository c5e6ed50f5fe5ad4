#pragma once
// What the snapping of a document keeps between events: the attach point the last snap found,
// which the views mark with the attach box and move the cursor onto, and the shape tools' rubber
// bands as the snapping reaches them. The tool library enters the rubber bands with its
// commands, so the document object itself never links the tools.
#include <functional>
#include <utility>

#include "foundation/dpoint.h"
#include "platform/base/wintypes.h"

class CSnapState {
public:
    using RubberBand = std::function<BOOL(CDPoint&)>;

    const CDPoint& AttachPoint() const { return m_attachPoint; }
    void SetAttachPoint(const CDPoint& point) { m_attachPoint = point; }

    void SetShapeToolRubberBands(RubberBand constrain, RubberBand follow)
    {
        m_constrainShapeTool = std::move(constrain);
        m_followShapeTool = std::move(follow);
    }
    // The point kept to what the shape tool's rubber band allows (a locked side, a fixed size).
    void ConstrainToShapeTool(CDPoint& point) const
    {
        if (m_constrainShapeTool)
            m_constrainShapeTool(point);
    }
    // The shape tool's working shape follows the point.
    void FollowShapeTool(CDPoint& point) const
    {
        if (m_followShapeTool)
            m_followShapeTool(point);
    }

private:
    CDPoint m_attachPoint;
    RubberBand m_constrainShapeTool;
    RubberBand m_followShapeTool;
};
