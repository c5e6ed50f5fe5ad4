#pragma once
// Makes the default fill object of a brush kind.
#include "fills/fillvar.h"

// A new default fill of the kind, or nullptr: kind 0, a kind outside 1..6, a kind whose fill
// class is not part of this build, or no memory.
CFillVar* NewFillOfKind(int kind);
