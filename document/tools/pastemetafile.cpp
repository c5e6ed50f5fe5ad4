// Metafiles on the clipboard are not read yet: Paste goes on to the next format.
#include "document/tools/pastemetafile.h"

bool PasteClipboardMetafile(CDrawing&, int, const CShapePen&, const CShapeBrush&) { return false; }
