#pragma once
// The copper of a board side as the outline route takes it: pads and other copper shapes as
// they are, and every track as the area its pen sweeps (a closed outline per piece), since a
// track's copper is its width, not its centre line.
class CCompoundKinds;
class CShapeList;

// Appends to outlines what stands for each shape of copper; the outlines made here are appended
// to made as well, which owns them. Shapes that could not be made are left out.
void GatherCopperOutlines(CCompoundKinds& kinds, const CShapeList& copper, CShapeList* outlines, CShapeList* made);
