#pragma once
// The dimension shape: created by name and type code; another kind meets what it draws, its
// generated lines, arcs and arrowheads.
#include "shapes/core/kinddescriptor.h"

CKindDescriptor DimDescriptor();
