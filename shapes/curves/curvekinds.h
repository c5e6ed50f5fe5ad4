#pragma once
// The curve kinds: the Bezier curve and the poly-curve, with the intersections they answer
// themselves.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor CurveDescriptor();
CKindDescriptor PolyCurveDescriptor();
