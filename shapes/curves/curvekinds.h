#pragma once
// Registers the curve kinds: the Bezier curve and the poly-curve, their runtime classes and the
// intersections they answer themselves.
void RegisterCurveKinds();
