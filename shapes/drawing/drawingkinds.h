#pragma once
// The shape kinds that live in the drawing library: the swatch outline the fill dialogs draw.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor SwatchOutlineDescriptor();

// The core's kinds and the drawing's, for programs that link no kind above the drawing.
void RegisterDrawingKinds();
