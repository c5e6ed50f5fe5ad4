// Make PCB's side calculation: isolation paths, holes and the board profile on the side's make
// layer.
#include "document/core/orladoc.h"

BOOL COrlaDoc::MakePcbSide(int, int) { return FALSE; }

int COrlaDoc::MakePCBToolPath(int productionMethod, int side) { return MakePcbSide(productionMethod, side) ? 1 : 0; }

void COrlaDoc::ResetWorkLists() {}
