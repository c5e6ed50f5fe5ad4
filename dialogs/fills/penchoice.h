#pragma once
// The two ways a settings dialog lets the user change a pen: its style through the line style
// dialog, its colour through the colour dialog. Both leave the pen alone on Cancel.
#include "fills/shapepen.h"
#include "platform/base/wintypes.h"

class CLineTypeList;
class CUnits;
class CWnd;

// The line style dialog in the given mode; on OK the pen and the remembered thick width change.
BOOL ChoosePenStyle(CWnd* parent, CShapePen& pen, double& defaultWidth, CLineTypeList* lineTypes, CUnits* units,
                    int mode);
// The colour dialog titled with the string; on OK the pen takes the colour, and an invisible pen
// becomes a plain one, since picking a colour for it means the user wants to see it.
BOOL ChoosePenColour(CWnd* parent, CShapePen& pen, int titleId);
