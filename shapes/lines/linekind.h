#pragma once
// The straight line: its class and its intersections with lines, single points and construction
// lines.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor LineDescriptor();
