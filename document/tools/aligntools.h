#pragma once
// Align, Match Size and Space Evenly: one family of commands that move or size the selected
// shapes against a reference, either a shape the user locates or the selection itself. Each
// asks for its settings first, then for the reference when it is to be located, and commits
// its results in place of the selection as one undo step.
#include "document/core/tool.h"

class CKVDialog;
class CShape;
class CToolContext;

enum class AlignKind : int { kAlign, kMatchSize, kSpaceEvenly };

class CAlignTools final : public CTool {
public:
    void OnAlign(CToolContext& ctx) { Run(ctx, AlignKind::kAlign); }
    void OnMatchSize(CToolContext& ctx) { Run(ctx, AlignKind::kMatchSize); }
    void OnSpaceEvenly(CToolContext& ctx) { Run(ctx, AlignKind::kSpaceEvenly); }

    // The settings dialogs of the three (a choice of kind and of reference) and the tool variables.
    static void ExchangeAlign(CToolContext& ctx, int settingsId, CKVDialog& dlg, bool apply);

private:
    static void Run(CToolContext& ctx, AlignKind kind);
    static void Apply(CToolContext& ctx, AlignKind kind, CShape* reference);
};
