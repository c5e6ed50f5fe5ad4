#pragma once
// The tool option dialogs: which dialog the running tool's settings command shows, modal or
// permanently on screen, and what its OK, Cancel and close box do to the tool. The values
// travel between the dialog and the tool variables through the context
// (CToolContext::MakeSettingsDialog, ExchangeSettings).
#include <map>
#include <span>

#include "document/core/tool.h"
#include "shell/kvpopupstate.h"

class CToolContext;

class CToolDialogs final : public CTool {
public:
    // The settings commands: every one shows the running tool's dialog, whichever it was; a
    // tool whose dialog was applied starts again on the new values.
    void OnToolSettings(CToolContext& ctx);
    // The same after the tool is recorded in the dialog state it shares with other tools.
    void OnToolSettingsSynced(CToolContext& ctx);
    // OK of the dialog on screen: its values are taken and the tool brought back to its step.
    void OnApply(CToolContext& ctx);
    // The close box of the dialog on screen: values typed but not applied are forgotten.
    void OnClose(CToolContext& ctx);

    // The running tool's settings dialog: modal, or put on screen when the display options keep
    // it there; kToolDialogApplied when a modal one was closed with OK and its values taken.
    int Show(CToolContext& ctx);
    // The dialog as the display options want it shown at this event (starting: the tool has
    // just been chosen).
    void Offer(CToolContext& ctx, bool starting);
    // The dialog state of the running tool's family records the tool, for the values it keeps
    // per tool.
    void RememberState(CToolContext& ctx);
    // The dialog this document put on screen shows again which values the tool takes as typed;
    // with a settings id, only when it is that command's dialog.
    void Refresh(CToolContext& ctx);
    void RefreshInUse(int settingsId);
    // The settings dialog of the id, filled from the tool variables and run modally; on OK its
    // values go back. True when applied, and when the id has no dialog.
    static bool RunDialog(CToolContext& ctx, int settingsId);

    // True while the dialog on screen is the one this document's tools opened.
    bool DialogOnScreen() const;
    // The settings command ids that show the running tool's dialog.
    static std::span<const int> SettingsCommands();

private:
    // Where each dialog that has no place in its tool family's state was last on screen, by
    // settings command, for the life of the document.
    std::map<int, CKVPopUpState> m_places;
};
