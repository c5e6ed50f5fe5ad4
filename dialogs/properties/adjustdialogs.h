#pragma once
// The Adjust forms of the segment kinds (line, arc, circle, Bezier segment) and of the single
// point, which Adjust in node editing opens. The start-up registration hands each kind its own in the kind's descriptor.
#include "shapes/core/propertydialogs.h"

extern const PropertiesDialogRunner kLineAdjustDialog;
extern const PropertiesDialogRunner kPointAdjustDialog;
extern const PropertiesDialogRunner kArcAdjustDialog;
extern const PropertiesDialogRunner kCircleAdjustDialog;
extern const PropertiesDialogRunner kCurveAdjustDialog;
