#pragma once
// A shape's Properties dialog as the shape core knows it: the values the document hands over
// (taken from its drawing and its tool variables) and takes back, and the table that names
// the dialog of each shape class. The dialogs live above the shapes and register themselves;
// a class without one cannot show its properties.
#include <array>

#include "foundation/dpoint.h"
#include "platform/base/wintypes.h"
#include "fills/shapebrush.h"
#include "shapes/core/shapeconst.h"

class CLayerList;
class CLineTypeList;
class CShapeList;
struct CRuntimeClass;
class CShape;
class CUnits;

// The remembered fill settings of the fill dialog: the five brushes and the value.
inline constexpr int kRememberedBrushCount = 5;

struct CPropertyDialogValues {
    // Offered layers; null hides the layer choice.
    CLayerList* layers = nullptr;
    // The drawing's line types; without them the colour swatches and previews stay blank.
    CLineTypeList* lineTypes = nullptr;
    CUnits* units = nullptr;
    // Subtracted from every coordinate shown, added to every coordinate typed.
    CDPoint origin;
    // How layers are offered: 0 none, 1 every compatible layer, 2 board, 3 print-and-cut.
    int layerScheme = 1;
    // Board scheme: the make layers count among the board layers.
    BOOL makeLayersAsDrawing = FALSE;
    // Handed over and taken back.
    int maxPrecision = 0;
    double lineWidth = 0.0;
    BOOL hasFillSettings = FALSE;
    std::array<CShapeBrush, kRememberedBrushCount> brushes{};
    double fillValue = 0.0;
    // The drawing's pad definitions, from which a pad's named sizes come.
    const CShapeList* padDefinitions = nullptr;
};

// Runs the class's dialog on a copy of the shape: a new shape on OK, null on Cancel (code 0)
// or failure (the code says which).
using PropertiesDialogRunner = CShape* (*)(const CShape& shape, CPropertyDialogValues& values, ShapeResult* code);

void RegisterPropertiesDialog(const CRuntimeClass* cls, PropertiesDialogRunner run);
// Null when the class has none.
PropertiesDialogRunner FindPropertiesDialog(const CRuntimeClass* cls);

// The Adjust forms, which the node edit's Adjust command opens: the same protocol as Properties,
// a table of their own. A segment kind's form shows the geometry of one picked segment without
// the layer, line and fill. Null when the class has none.
void RegisterAdjustDialog(const CRuntimeClass* cls, PropertiesDialogRunner run);
PropertiesDialogRunner FindAdjustDialog(const CRuntimeClass* cls);
