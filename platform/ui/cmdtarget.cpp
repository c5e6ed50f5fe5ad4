/*
 * Looks up and runs the handlers a target has registered for commands, command updates and control
 * notifications. OnCmdMsg chooses by pCmdUI: null runs a command, otherwise an update. A handler
 * for the exact id wins over ranges, and among matching ranges the first registered wins.
 */
#include "platform/ui/cmdtarget.h"

#include "platform/ui/cmdui_p.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

void CCmdTarget::OnCommandRange(UINT first, UINT last, RangeHandler handler)
{
    // Both kinds of range share m_ranges; the empty function marks the kind an entry does not
    // serve, and lookups skip it.
    m_ranges.push_back({first, last, std::move(handler), nullptr});
}

void CCmdTarget::OnUpdateRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
{
    m_ranges.push_back({first, last, nullptr, std::move(handler)});
}

BOOL CCmdTarget::HasCommandHandler(UINT id) const
{
    if (m_commands.contains(id)) {
        return TRUE;
    }
    for (const Range& r : m_ranges) {
        if (r.command && id >= r.first && id <= r.last) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr) {
        // Copy the handler: it may replace this table while it runs.
        if (auto it = m_commands.find(id); it != m_commands.end()) {
            CommandHandler handler = it->second;
            handler();
            return TRUE;
        }
        for (const Range& r : m_ranges) {
            if (r.command && id >= r.first && id <= r.last) {
                // A handler that registers another range may make the vector reallocate, which
                // would destroy the running function but for this copy.
                RangeHandler handler = r.command;
                handler(id);
                return TRUE;
            }
        }
        return FALSE;
    }
    if (auto it = m_updates.find(id); it != m_updates.end()) {
        UpdateHandler handler = it->second;
        handler(pCmdUI);
        return TRUE;
    }
    for (const Range& r : m_ranges) {
        if (r.update && id >= r.first && id <= r.last) {
            UpdateHandler handler = r.update;
            handler(pCmdUI);
            return TRUE;
        }
    }
    // In the update-only pass the answer stays FALSE here, so the route can go on to an update
    // handler further along.
    if (!AsksUpdateHandlersOnly(pCmdUI) && HasCommandHandler(id)) {
        pCmdUI->SetDefaultEnabled(true);
        return TRUE;
    }
    return FALSE;
}

BOOL CCmdTarget::OnNotifyMsg(UINT id, UINT code)
{
    auto it = m_notifies.find({id, code});
    if (it == m_notifies.end()) {
        return FALSE;
    }
    // Copied as in OnCmdMsg, since the handler may replace its own entry.
    NotifyHandler handler = it->second;
    handler();
    return TRUE;
}
