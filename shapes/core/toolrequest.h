#pragma once
// The construction-point commands' request: the located shape, where it was picked, and the
// command's values from the tool variables.
#include "foundation/dpoint.h"

class CShape;

class CToolRequest {
public:
    CShape* m_shape = nullptr;   // the located shape (borrowed)
    CDPoint m_pick;
    double m_distance = 0.0;     // Distance Along Object: the step between points
    int m_count = 1;             // Distance Along Object and Angle Around: the number of points
    double m_angle = 0.0;        // Angle Around: the step between points, degrees anticlockwise
    double m_divisions = 1.0;    // Divide Object: the number of parts
    // Distance Along and Divide Object: 1 measures only the piece of a poly-curve round the pick
    // (a straight piece alone, a Bezier piece with the smooth run it belongs to), 0 the whole shape.
    int m_singleLines = 0;
};
