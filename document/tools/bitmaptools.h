#pragma once
// The picture display commands: transparency, hiding white, colour mode and inversion of every
// selected picture (also inside groups). Each is one undoable step; a command that changes no
// picture leaves the drawing, its undo step and its modified flag as they were.
#include "document/core/tool.h"

class CShapeList;
class CToolContext;

class CBitmapTools final : public CTool {
public:
    void SetTransparency(CToolContext& ctx, bool on);
    void SetHideWhite(CToolContext& ctx, bool on);
    void SetColourMode(CToolContext& ctx, int mode);
    void SetInverted(CToolContext& ctx, bool on);
};
