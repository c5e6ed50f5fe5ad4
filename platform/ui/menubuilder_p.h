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
void FillQMenu(QMenu& menu, const CMenu& model, const CommandSink& sink, const UpdateSource& update = {});
// Empties the bar; the popups and items it made are deleted.
void ClearMenuBar(QMenuBar& bar);
void FillMenuBar(QMenuBar& bar, const CMenu& model, const CommandSink& sink, const UpdateSource& update);
}
