#pragma once
// The shape kinds that live in the shape core itself. Each registers its runtime class (so that
// it is created by name and by type code) and the intersection pairs it has written.

// Single points, construction lines and the swatch outlines, in that order.
void RegisterCoreKinds();

void RegisterSinglePointKind();
void RegisterFreeLineKind();
void RegisterSwatchOutlineKind();
