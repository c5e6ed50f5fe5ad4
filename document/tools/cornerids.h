#pragma once
// Prompts and rubber-band kinds of the corner tools (fillet, chamfer, divide angle).
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"

enum CornerPrompt : int {
    kPromptFirstLineContact = 314,      // "Locate contact point on first line (approx.)"
    kPromptSecondLineContact = 315,     // "Locate contact point on second line (approx.)"
};

// The dividing lines of Divide Angle: reaching as far as the cursor, or of the set length.
enum CornerRubberKind : int {
    kRubberDividersToCursor = kRubberKindDividersToCursor,
    kRubberDividersFixed = kRubberKindDividersFixed,
};
