#pragma once
// Command routing: a command target keeps a table of command handlers and update handlers
// by command id (the framework's message map in C++ form). Frames route a command through
// the active view, its document, the child frame, the frame and the application.
#include <functional>
#include <map>
#include <optional>

#include "platform/base/cobject.h"
#include "platform/base/cstring.h"
#include "platform/ui/uitypes.h"

class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    UINT m_nID;

    virtual void Enable(BOOL on = TRUE) { m_enabled = on != FALSE; m_handled = true; }
    virtual void SetCheck(int check = 1) { m_check = check; m_handled = true; }
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(const char* text) { m_text = CString(text); m_handled = true; }

    // What the handlers asked for; a command nobody updates keeps its earlier state.
    bool Handled() const { return m_handled; }
    bool Enabled() const { return m_enabled; }
    int Check() const { return m_check; }
    const std::optional<CString>& Text() const { return m_text; }
    // Set by the router when a command handler exists but no update handler spoke.
    void SetDefaultEnabled(bool on) { if (!m_handled) { m_enabled = on; } }

private:
    bool m_handled = false;
    bool m_enabled = true;
    int m_check = 0;
    std::optional<CString> m_text;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    using CommandHandler = std::function<void()>;
    using RangeHandler = std::function<void(UINT id)>;
    using UpdateHandler = std::function<void(CCmdUI*)>;
    using NotifyHandler = std::function<void()>;

    ~CCmdTarget() override = default;

    // ON_COMMAND, ON_COMMAND_RANGE, ON_UPDATE_COMMAND_UI, ON_UPDATE_COMMAND_UI_RANGE and
    // control notifications (ON_BN_CLICKED, ON_EN_CHANGE ...).
    void OnCommandId(UINT id, CommandHandler handler) { m_commands[id] = std::move(handler); }
    void OnCommandRange(UINT first, UINT last, RangeHandler handler);
    void OnUpdateId(UINT id, UpdateHandler handler) { m_updates[id] = std::move(handler); }
    void OnUpdateRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler);
    void OnNotify(UINT id, UINT code, NotifyHandler handler) { m_notifies[{id, code}] = std::move(handler); }

    // The framework's dispatch of one target: with pCmdUI null, runs the command handler;
    // otherwise runs the update handler (or marks the command enabled when only a command
    // handler exists). TRUE when this target handled it.
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI);
    // A control notification of this target's own table; TRUE when handled.
    BOOL OnNotifyMsg(UINT id, UINT code);

    BOOL HasCommandHandler(UINT id) const;

private:
    struct Range {
        UINT first;
        UINT last;
        RangeHandler command;
        UpdateHandler update;
    };
    std::map<UINT, CommandHandler> m_commands;
    std::map<UINT, UpdateHandler> m_updates;
    std::map<std::pair<UINT, UINT>, NotifyHandler> m_notifies;
    std::vector<Range> m_ranges;
};
