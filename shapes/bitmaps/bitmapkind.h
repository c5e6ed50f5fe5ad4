#pragma once
// The picture shape: created by name and type code. A picture has no edges of its own to
// intersect, so it joins no pair of the intersection table.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor BitmapDescriptor();
