#pragma once
// Dimension Settings is the Properties dialog of dimensions.
#include "shapes/core/propertydialogs.h"

extern const PropertiesDialogRunner kDimPropertiesDialog;
