#pragma once
// The shape kinds that live in the shape core itself, each described by its descriptor.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor SinglePointDescriptor();
CKindDescriptor FreeLineDescriptor();

// Fills reach the shapes they lie in (extent, closedness, copies) through this from the first
// use on; part of the start-up registration.
void InstallCoreShapeServices();

// The core's kinds alone, without dialogs, for programs that link no kind above the core.
void RegisterCoreKinds();
