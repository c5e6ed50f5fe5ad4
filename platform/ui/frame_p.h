#pragma once
// Toolkit windows of the frames. Private to platform/ui.
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <vector>

#include "platform/base/wintypes.h"

class QAction;

// The main window: menu bar, then the top bars, the client (MDI area or a view), the
// bottom bars.
class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(QWidget* parent);
    QVBoxLayout* topBars = nullptr;
    QVBoxLayout* bottomBars = nullptr;
    QVBoxLayout* client = nullptr;
    QMdiArea* mdiArea = nullptr;
    std::vector<QAction*> shortcuts;
    // A menu set while the window is hidden is built when it shows.
    bool menuBarStale = false;

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

class ChildFrameWidget : public QMdiSubWindow {
public:
    explicit ChildFrameWidget(QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Moves over the window's own title bar, buttons and border go to its frame as moves over
    // its non-client part.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    UINT HitTest(const QPoint& at) const;
};
