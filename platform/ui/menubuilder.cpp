#include "platform/ui/menubuilder_p.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ui_detail {

namespace {
QString MenuText(const CString& text) { return QString::fromUtf8(text.c_str()); }

void AddItems(QWidget* target, const CMenu& model, const CommandSink& sink, const UpdateSource& update,
              bool isBar)
{
    for (UINT pos = 0; pos < model.GetMenuItemCount(); ++pos) {
        CString text;
        model.GetMenuString(pos, text, MF_BYPOSITION);
        const UINT state = model.GetMenuState(pos, MF_BYPOSITION);
        if (CMenu* sub = model.GetSubMenu(static_cast<int>(pos))) {
            auto* submenu = new QMenu(MenuText(text), target);
            submenu->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            FillQMenu(*submenu, *sub, sink, update);
            if (isBar) static_cast<QMenuBar*>(target)->addMenu(submenu);
            else static_cast<QMenu*>(target)->addMenu(submenu);
            continue;
        }
        if (state & MF_SEPARATOR) {
            if (!isBar) static_cast<QMenu*>(target)->addSeparator();
            continue;
        }
        const UINT id = model.GetMenuItemID(static_cast<int>(pos));
        auto* action = new QAction(MenuText(text), target);
        action->setData(id);
        action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
        action->setCheckable((state & MF_CHECKED) != 0);
        action->setChecked((state & MF_CHECKED) != 0);
        if (sink) {
            QObject::connect(action, &QAction::triggered, [sink, id] { sink(id); });
        }
        target->addAction(action);
    }
}
}

void FillQMenu(QMenu& menu, const CMenu& model, const CommandSink& sink, const UpdateSource& update)
{
    AddItems(&menu, model, sink, update, false);
    if (update) {
        QMenu* m = &menu;
        QObject::connect(m, &QMenu::aboutToShow, [m, update] {
            for (QAction* action : m->actions()) {
                if (!action->menu() && !action->isSeparator()) update(action->data().toUInt(), action);
            }
        });
    }
}

void ClearMenuBar(QMenuBar& bar)
{
    // The items of the menu replaced go with it. Later, not now: a command chosen in one of
    // them may be what changes the menu, while its popup is still on the stack.
    for (QAction* action : bar.actions()) {
        if (QMenu* popup = action->menu(); popup && popup->parent() == &bar) popup->deleteLater();
        else if (action->parent() == &bar) action->deleteLater();
    }
    bar.clear();
}

void FillMenuBar(QMenuBar& bar, const CMenu& model, const CommandSink& sink, const UpdateSource& update)
{
    ClearMenuBar(bar);
    AddItems(&bar, model, sink, update, true);
}

} // namespace ui_detail
