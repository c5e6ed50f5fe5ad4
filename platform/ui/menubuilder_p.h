#pragma once
// Builds toolkit menus from CMenu data. Private to platform/ui.
#include <functional>

#include "platform/ui/menu.h"

class QMenu;
class QMenuBar;
class QAction;

namespace ui_detail {
using CommandSink = std::function<void(UINT id)>;
// Fills in a command's enabled, checked and text state just before its menu opens.
using UpdateSource = std::function<void(UINT id, QAction* action)>;
// What the open menu highlights, as the owner's menu-select hears it: a command (its id and
// state flags), a popup (MF_POPUP and the popup's model), or the menu closing (id 0, flags
// kMenuClosedFlags, no popup), told once, before a chosen command runs.
using SelectSink = std::function<void(UINT id, UINT flags, const CMenu* popup)>;
inline constexpr UINT kMenuClosedFlags = 0xFFFF;
void FillQMenu(QMenu& menu, const CMenu& model, const CommandSink& sink, const UpdateSource& update = {},
               const SelectSink& select = {});
// Empties the bar; the popups and items it made are deleted.
void ClearMenuBar(QMenuBar& bar);
void FillMenuBar(QMenuBar& bar, const CMenu& model, const CommandSink& sink, const UpdateSource& update,
                 const SelectSink& select = {});
}
