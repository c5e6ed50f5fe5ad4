#pragma once
// The text tools: linear and board text at a located start point, text fitted into a box of
// three corners, and text along a located path (a new text, or the selected one fitted to it).
// Each locates its points, then runs Text Entry on a copy of the tool's text template; a
// confirmed dialog changes the template, so the next text starts from the settings just used.
// The templates are tool variables; the family keeps the box's corners as they are located.
#include <array>

#include "document/core/tool.h"
#include "foundation/dpoint.h"

class CDPoint;
class CText;
class CTextDlg;
class CToolContext;

class CTextTools final : public CTool {
public:
    // Linear text (board false) and board text (true) at a located start point.
    void OnPlaceText(CToolContext& ctx, bool board);
    // Text fitted into a box of three corners.
    void OnDrawTextBox(CToolContext& ctx);
    // Text along a located path: a new text, or (fit) the selected text put on the path.
    void OnPlaceTextAlongPath(CToolContext& ctx, bool fit);

    // Text Entry on a copy of the source: false when cancelled; the text entry values of the
    // tool variables come back from the dialog on OK.
    static bool RunTextEntry(CToolContext& ctx, const CText& source, int placementKind, const CDPoint* insertion,
                             CText& result);

    // The text settings commands show the text settings dialog on the tool's template.
    static bool IsTextSettingsId(int settingsId);
    // The text settings dialog of the settings id, modal: kToolDialogApplied, or the dialog's
    // answer when it was not confirmed.
    static int ShowTextSettings(CToolContext& ctx, int settingsId);
    static void ExchangeText(CToolContext& ctx, int settingsId, CTextDlg& dlg, bool apply);

private:
    static void StartPlaceText(CToolContext& ctx);
    static void RestartTextBox(CToolContext& ctx);

    // The text box's corners as they were located.
    std::array<CDPoint, 3> m_corners{};
};
