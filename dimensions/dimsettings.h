#pragma once
// The dimension block of the document's tool settings, as plain values: what a new dimension
// takes from the settings and what the dimension settings dialog edits.
#include "fills/shapepen.h"
#include "foundation/dsize.h"
#include "foundation/numberdisplay.h"
#include "foundation/unitids.h"
#include "platform/base/cstring.h"
#include "dimensions/dimconst.h"
#include "text/text.h"

// The plain values of the settings, copied as one.
struct CDimSettingsValues {
    int arrowType = kDimArrowFilled;
    double arrowLength = kDimDefaultArrowLength;
    double arrowAngle = kDimDefaultArrowAngle;
    double projectionGap = kDimDefaultProjectionGap;
    int fixedProjection = 0;
    double projectionLength = kDimDefaultProjectionLength;
    int autoMeasure = 1;
    int autoUnits = 1;
    double dimScale = kDimDefaultScale;
    double worldScale = kDimDefaultScale;
    int matchColours = 1;
    CString diameterSymbol{kDimDiameterSymbol};
    CString radiusSymbol{kDimRadiusSymbol};
    int lengthUnit = IDU_MILLIMETRES;
    int lengthPrecision = IDP_DECIMALS_2;
    int angleUnit = IDU_DEG_MIN;
    int anglePrecision = IDP_DECIMALS_0;
    CNumberDisplay numberDisplay;
    CDSize textOffset;
    CShapePen pen;
};

struct CDimSettings : CDimSettingsValues {
    CText text;

    CDimSettings() { numberDisplay.SetDimensionDefaults(); }
    CDimSettings(const CDimSettings& other) : CDimSettingsValues(other) { text.CopyFrom(other.text); }
    CDimSettings& operator=(const CDimSettings& other);
};
