#pragma once
// The picture display commands: transparency, hiding white, colour mode and inversion of every
// selected picture (also inside groups). Each is one undoable step; a command that changes no
// picture leaves the drawing, its undo step and its modified flag as they were.
#include <memory>

#include "dialogs/setup/ghostvalues.h"
#include "document/core/tool.h"
#include "platform/base/wintypes.h"

class COSBitmap;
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
    // Set to Black and White Silhouette: the picture takes the settings of its silhouette
    // dialog as one undoable step (found as for the colour tools below).
    void OnSilhouette(CToolContext& ctx);

    // View/Change Colour Properties, Reduce Pixels and Reduce Colours: the one selected picture
    // (or the group holding it), else the picture clicked, is changed in its dialog; on OK the
    // changed picture takes its place as one undoable step (a group holding it is replaced by a
    // copy holding the changed one) and the tool ends.
    void OnColourProperties(CToolContext& ctx);
    void OnReducePixels(CToolContext& ctx);
    void OnReduceColours(CToolContext& ctx);

    // Make Silhouette: after its settings, the selected shapes' silhouettes in the foreground
    // colour on a rectangle of the background colour, as one group that replaces the selection
    // or is added beside it, as one undoable step. The choices are kept in the drawing's
    // variables for the next use.
    void OnMakeSilhouette(CToolContext& ctx);

private:

    // Makes the changed picture from a copy of the one given, or null when nothing changes.
    using PictureChange = std::unique_ptr<COSBitmap> (*)(CToolContext& ctx, COSBitmap& picture);
    void RunPictureDialogTool(CToolContext& ctx, int locatePrompt, PictureChange change);
    void ChangePicture(CToolContext& ctx, CShape& located, COSBitmap& picture, PictureChange change);
    // located: the shape of the drawing picked, the picture itself or a group holding it.
    void VectorisePicture(CToolContext& ctx, CShape& located, COSBitmap& picture);
};
