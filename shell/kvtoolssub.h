#pragma once
// The fly-out of a tool box: one row of every tool of the pressed button's group, with the
// tip strip above it. The user slides to a tool and releases (hold mode) or clicks it (pick
// mode); the box then takes the hovered tool.
#include <array>
#include <memory>
#include <span>

#include "platform/gdi/cbitmap.h"
#include "platform/ui/controlbar.h"
#include "shell/kvtoolshelp.h"
#include "shell/tooltables.h"

class CKVTools;
class CKVToolsOwner;

class CKVToolsSub : public CControlBar {
    DECLARE_DYNAMIC(CKVToolsSub)
public:
    static constexpr int kMaxTools = 31;

    CKVToolsSub();
    ~CKVToolsSub() override;

    BOOL Create(CKVTools* box, CKVToolsOwner* owner);
    // Lists the group of command at the button whose top-left is buttonLeft, buttonTop
    // (screen) and shows the fly-out beside it.
    void Open(std::span<const ToolWord> table, int sizeStyle, int command, int buttonLeft, int buttonTop,
              int marginX, int marginY, BOOL toolbarHelp, BOOL holdMode);
    void Hide();

    // The hovered tool's command; 60001 when that tool is disabled; 0 when nothing is hovered.
    int GetHoveredCommand() const;
    int GetHoveredPosition() const { return m_hovered; }
    int GetCurrentPosition() const { return m_current; }
    int GetToolCount() const { return m_count; }
    int GetCommand(int position) const;
    int GetState(int position) const;
    int GetCellSize() const { return m_cell; }
    BOOL OpenedLeft() const { return m_openedLeft; }
    CKVToolsHelp& GetTipStrip() { return m_help; }
    // The screen rectangle the fly-out took when it opened.
    RECT GetPlacedRect() const { return m_placed; }

    void ScreenLButtonUp(POINT screen);
    void ScreenRButtonUp(POINT screen) {}

    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void DoPaint(CDC* dc) override;

    static constexpr int kBorder = 1;   // the fly-out's frame, outside its cells

private:
    void UpdateHover(CPoint point);
    void Place(int buttonLeft, int buttonTop);
    void FreeBitmaps();

    CKVTools* m_box = nullptr;
    CKVToolsOwner* m_owner = nullptr;
    CKVToolsHelp m_help;
    std::array<std::unique_ptr<CBitmap>, kMaxTools + 1> m_bitmaps;
    std::array<std::unique_ptr<CBitmap>, kMaxTools + 1> m_dimmed;   // white and grey silhouettes
    std::array<std::unique_ptr<CBitmap>, kMaxTools + 1> m_shadow;
    std::array<int, kMaxTools + 1> m_commands{};
    std::array<int, kMaxTools + 1> m_states{};
    std::array<int, kMaxTools + 1> m_bitmapIds{};
    int m_count = 0;
    int m_hovered = 0;
    int m_current = 0;
    int m_sizeStyle = 0;
    int m_cell = 27;
    int m_marginX = 2;
    int m_marginY = 2;
    BOOL m_holdMode = TRUE;
    BOOL m_toolbarHelp = FALSE;
    BOOL m_openedLeft = FALSE;
    RECT m_placed{};
};
