#pragma once
// The enhanced metafile branch of Paste: the metafile on the clipboard read into the target
// drawing as shapes on the layer, with the pen and brush for what the metafile leaves open.
class CDrawing;
class CShapeBrush;
class CShapePen;

// What the clipboard's metafile gave: whether shapes came, and the message to give with them or
// instead of them (0 for none).
struct CMetafilePaste {
    bool pasted = false;
    int message = 0;
};

// The target's layers and line types stay for the reading to find.
// Shapes when the clipboard held a metafile that gave them, with the reader's warning when it had
// to leave something out. Nothing, and the target left empty, when there was no metafile or it
// gave nothing; nothing with the allocation message when it could not be read whole.
CMetafilePaste PasteClipboardMetafile(CDrawing& target, int layerId, const CShapePen& pen, const CShapeBrush& brush);
