#pragma once
// Remove All Character Shifts, Remove Text Distortion and Remove Text from Path: every selected
// text is put back into a plainer form. Shapes with nothing to undo are duplicated so that the
// whole selection is replaced in one step, and the one Undo brings every shape back.
#include "document/core/tool.h"

class CText;
class CToolContext;

class CNormaliseTextTools final : public CTool {
public:
    void OnRemoveCharacterShifts(CToolContext& ctx);
    void OnRemoveTextDistortion(CToolContext& ctx);
    void OnRemoveTextFromPath(CToolContext& ctx);

    // Each selected text is replaced by what the operation makes of it, every other shape by a
    // duplicate; nothing in node-edit mode or without a selection.
    static void NormaliseSelectedTexts(CToolContext& ctx, CText* (CText::*normalise)() const);
};
