#pragma once
// The Properties forms of the shape kinds. The start-up registration hands each kind its own in
// the kind's descriptor; the shapes' Properties operation finds them there.
#include "shapes/core/propertydialogs.h"

extern const PropertiesDialogRunner kLinePropertiesDialog;
extern const PropertiesDialogRunner kArcPropertiesDialog;
extern const PropertiesDialogRunner kCirclePropertiesDialog;
extern const PropertiesDialogRunner kPointPropertiesDialog;
// Paths and poly-curves.
extern const PropertiesDialogRunner kPathPropertiesDialog;
// Groups, components and masked objects.
extern const PropertiesDialogRunner kGroupPropertiesDialog;
extern const PropertiesDialogRunner kCurvePropertiesDialog;
extern const PropertiesDialogRunner kDblLinePropertiesDialog;
extern const PropertiesDialogRunner kPadPropertiesDialog;
extern const PropertiesDialogRunner kPadAdjustDialog;
