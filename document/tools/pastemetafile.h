#pragma once
// The enhanced metafile branch of Paste: the metafile on the clipboard read into the target
// drawing as shapes on the layer, with the pen and brush for what the metafile leaves open.
class CDrawing;
class CShapeBrush;
class CShapePen;

// True when the clipboard held a metafile that gave shapes; false when there was none, or it gave
// nothing, and the target is left empty.
bool PasteClipboardMetafile(CDrawing& target, int layerId, const CShapePen& pen, const CShapeBrush& brush);
