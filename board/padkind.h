#pragma once
// Registers the pad shape of boards and its intersections with every kind, at its centre.
void RegisterPadKind();
