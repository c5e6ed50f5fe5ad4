#pragma once
// Registers the pad shape of boards, its intersections with every kind (at its centre) and the
// maker of the drawing's default pad definitions.
void RegisterPadKind();
