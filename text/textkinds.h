#pragma once
// The text shape, its characters and the vector-font glyph. None has intersections of its own: a
// pair with a text answers no points.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor TextDescriptor();
CKindDescriptor CharDescriptor();
CKindDescriptor FontCharDescriptor();
