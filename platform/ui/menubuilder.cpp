#include "platform/ui/menubuilder_p.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace ui_detail {

namespace {
QString MenuText(const CString& text) { return QString::fromUtf8(text.c_str()); }

// One open menu's selection, shared by its popups: the close is told once, whichever of the
// chosen command and the hidden popup comes first.
struct SelectState {
    SelectSink sink;
    bool open = false;
    void Select(UINT id, UINT flags, const CMenu* popup)
    {
        open = true;
        sink(id, flags, popup);
    }
    void Close()
    {
        if (!open) return;
        open = false;
        sink(0, kMenuClosedFlags, nullptr);
    }
};
using SharedSelect = std::shared_ptr<SelectState>;

void AddItems(QWidget* target, const CMenu& model, const CommandSink& sink, const UpdateSource& update,
              const SharedSelect& select, bool isBar);

void FillWith(QMenu& menu, const CMenu& model, const CommandSink& sink, const UpdateSource& update,
              const SharedSelect& select)
{
    AddItems(&menu, model, sink, update, select, false);
    if (update) {
        QMenu* m = &menu;
        QObject::connect(m, &QMenu::aboutToShow, [m, update] {
            for (QAction* action : m->actions()) {
                if (!action->menu() && !action->isSeparator()) update(action->data().toUInt(), action);
            }
        });
    }
}

void AddItems(QWidget* target, const CMenu& model, const CommandSink& sink, const UpdateSource& update,
              const SharedSelect& select, bool isBar)
{
    for (UINT pos = 0; pos < model.GetMenuItemCount(); ++pos) {
        CString text;
        model.GetMenuString(pos, text, MF_BYPOSITION);
        const UINT state = model.GetMenuState(pos, MF_BYPOSITION);
        if (CMenu* sub = model.GetSubMenu(static_cast<int>(pos))) {
            auto* submenu = new QMenu(MenuText(text), target);
            submenu->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            FillWith(*submenu, *sub, sink, update, select);
            if (isBar) static_cast<QMenuBar*>(target)->addMenu(submenu);
            else static_cast<QMenu*>(target)->addMenu(submenu);
            if (select) {
                const UINT flags = (state & (MF_GRAYED | MF_DISABLED)) | MF_POPUP;
                const auto popupSelected = [select, flags, sub] { select->Select(0, flags, sub); };
                // Opened by the pointer or by a key; or only highlighted in its parent.
                QObject::connect(submenu, &QMenu::aboutToShow, popupSelected);
                QObject::connect(submenu->menuAction(), &QAction::hovered, popupSelected);
                if (isBar) {
                    // Moving along the bar hides one popup and shows the next at once: the menu
                    // has closed only when no popup is up once that is done.
                    QObject::connect(submenu, &QMenu::aboutToHide, [select, submenu] {
                        QTimer::singleShot(0, submenu, [select] {
                            if (QApplication::activePopupWidget() == nullptr) select->Close();
                        });
                    });
                }
            }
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
        if (select) {
            QObject::connect(action, &QAction::hovered, [select, action, id] {
                select->Select(id, action->isEnabled() ? 0u : static_cast<UINT>(MF_GRAYED), nullptr);
            });
        }
        if (sink || select) {
            // The menu has closed before its command runs, as the owner hears it.
            QObject::connect(action, &QAction::triggered, [sink, select, id] {
                if (select) select->Close();
                if (sink) sink(id);
            });
        }
        target->addAction(action);
    }
}

SharedSelect MakeSelect(const SelectSink& select)
{
    if (!select) return nullptr;
    auto state = std::make_shared<SelectState>();
    state->sink = select;
    return state;
}
}

void FillQMenu(QMenu& menu, const CMenu& model, const CommandSink& sink, const UpdateSource& update,
               const SelectSink& select)
{
    const SharedSelect shared = MakeSelect(select);
    FillWith(menu, model, sink, update, shared);
    if (shared) {
        // A menu of its own (a context menu) closes when it hides.
        QObject::connect(&menu, &QMenu::aboutToHide, [shared] { shared->Close(); });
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

void FillMenuBar(QMenuBar& bar, const CMenu& model, const CommandSink& sink, const UpdateSource& update,
                 const SelectSink& select)
{
    ClearMenuBar(bar);
    AddItems(&bar, model, sink, update, MakeSelect(select), true);
}

} // namespace ui_detail
