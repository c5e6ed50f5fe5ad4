#pragma once
// The locate settings (pick aperture and shape-kind modes) and the state of one locate search.
// The shapes test the modes and shrink the box, so the record is declared with the pick records
// of the shape core.
#include "shapes/core/locate.h"
