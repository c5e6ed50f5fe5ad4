#pragma once
// The pad shape of boards: it meets every kind at its centre.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor PadDescriptor();
// The drawing's default pad definitions are made of real pads from now on; part of the start-up
// registration.
void InstallPadDefinitions();
