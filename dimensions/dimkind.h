#pragma once
// Registers the dimension shape: creation by name and type code, and its intersections, which
// are those of its generated lines, arcs and arrowheads.
void RegisterDimKind();
