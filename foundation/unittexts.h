#pragma once
// The texts of the unit system's string ids: long names of units, precisions and
// orientations, accepted unit names and the part symbols of compound units.
#include "platform/base/cstring.h"

// The text of a unit-system string id: the string table's entry when it has one, else the
// program's own text for that id. FALSE (and an empty text) when neither knows the id.
BOOL LoadUnitString(int id, CString& text);
// As LoadUnitString, giving an empty text for an unknown id.
CString UnitString(int id);
