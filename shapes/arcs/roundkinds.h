#pragma once
// The round kinds: the circle and the arc, with the intersections they answer themselves and
// those of the Bezier curve with them.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor CircleDescriptor();
CKindDescriptor ArcDescriptor();
