#pragma once
// What the document hands a shape's Properties or Adjust dialog (its layers, units, origin and
// remembered tool values) and takes back when the dialog closes.
#include "shapes/core/propertydialogs.h"

class COrlaDoc;

CPropertyDialogValues PropertyValuesOf(const COrlaDoc& doc);
void TakeBackPropertyValues(COrlaDoc& doc, const CPropertyDialogValues& values);
