#pragma once
// The picture display commands: transparency, hiding white, colour mode and inversion of every
// selected picture (also inside groups). Each is one undoable step; a command that changes no
// picture leaves the drawing, its undo step and its modified flag as they were.
#include "document/core/tool.h"

class CShape;
class CShapeList;
class CToolContext;

class CBitmapTools final : public CTool {
public:
    void SetTransparency(CToolContext& ctx, bool on);
    void SetHideWhite(CToolContext& ctx, bool on);
    void SetColourMode(CToolContext& ctx, int mode);
    void SetInverted(CToolContext& ctx, bool on);

    // Vectorise Bitmap: each picture clicked is traced, after its settings dialog, into filled
    // outlines that take its place as one undoable step; the tool then asks for the next
    // picture until cancelled. Escape stops a trace with nothing changed.
    void OnVectoriseBitmap(CToolContext& ctx);
    // Set to Black and White Silhouette: each picture clicked takes the settings of its
    // silhouette dialog as one undoable step, until cancelled.
    void OnSilhouette(CToolContext& ctx);

private:
    void VectorisePicture(CToolContext& ctx, CShape& picture);
    void SilhouettePicture(CToolContext& ctx, CShape& picture);
};
