#pragma once
// The snapping's part of the shape tools' rubber bands (shaperubber.cpp): first the point
// constrained to what the figure can take, then the live ghost following it; FALSE for a kind
// of another tool.
#include "platform/base/wintypes.h"

class CDPoint;
class COrlaDoc;

BOOL ConstrainShapeRubber(COrlaDoc& doc, CDPoint& point);
BOOL FollowShapeRubber(COrlaDoc& doc, CDPoint& point);
