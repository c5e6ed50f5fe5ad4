#pragma once
// The attach settings and the live attach search. One record lives in every drawing's settings;
// the shapes offer their points into it, so the record itself is declared with the pick records
// of the shape core.
#include "shapes/core/locate.h"
