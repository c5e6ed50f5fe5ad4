#pragma once
// A tool box: a floating palette of square picture buttons or text buttons, one per group of
// a tool table. Pressing a button sends its tool's command to the frame; holding it (or
// clicking it in pick mode) opens the fly-out that offers every tool of the group. The box is
// an input device for the frame's command routing and never starts a tool itself; button
// states follow what the frame reports.
//
// Buttons live in growable storage, so no table or padding can overrun them; a box without
// buttons ignores presses, and a column count below 1 (from a settings file) counts as 1.
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cfont.h"
#include "platform/ui/controlbar.h"
#include "shell/kvtoolsowner.h"
#include "shell/kvtoolssub.h"
#include "shell/tooltables.h"

class CArchive;

// Button states.
enum KVToolButtonState : int {
    kButtonUp = 0,
    kButtonDown = 1,
    kButtonDisabled = 2,
    kButtonHalfCell = 3,   // drawn as an empty half-height cell
};

// Where a box docks in the frame's work area.
enum KVToolDockCorner : int {
    kDockTopLeft = 0,
    kDockTopRight = 1,
    kDockBottomLeft = 2,
    kDockBottomRight = 3,
};

inline constexpr UINT_PTR kToolHoldTimerId = 20102;
inline constexpr UINT kToolHoldDelayMs = 230;

class CKVTools : public CControlBar {
    DECLARE_SERIAL(CKVTools)
public:
    static constexpr WORD kSchema = 1;
    static constexpr int kStripHeight = 9;     // the drag strip on top; the close box is its right end
    static constexpr int kCloseBoxWidth = 9;
    static constexpr int kHelpIdOffsetStrip = 0x50000;
    static constexpr int kHelpIdOffsetButton = 0x10000;
    static constexpr int kHitDragStrip = -1;
    static constexpr int kHitCloseBox = -2;

    struct Button {
        int command = kToolEmpty;
        int option = kToolNoOption;
        int kind = 0;
        int value = 0;            // large bitmap id, or a text button's caption string id
        int state = kButtonUp;
        int groupCount = 1;       // tools the group offers
        std::size_t groupOffset = 0;   // the group header's word in the table; 0 for empty cells
        HCURSOR cursor = nullptr;
        // The faces are drawn from their icon when the button is first shown or asked for:
        // a box drawing all of them while it is built held the first window back.
        mutable int pendingFace = 0;   // the icon still to draw; 0 when there is none
        mutable std::unique_ptr<CBitmap> bitmap;
        // The disabled emboss, made from the face when the button is first drawn disabled.
        mutable std::unique_ptr<CBitmap> dimmedLight;   // white silhouette ...
        mutable std::unique_ptr<CBitmap> dimmedShadow;  // ... and grey silhouette
    };

    CKVTools();
    ~CKVTools() override;

    // The application's tool-box defaults from the edition profile; rows 0.
    void LoadDefaults();
    // Takes the frame's settings for a box of the seven (before Create); scheme is the
    // edition's layer scheme, which decides whether a layer box starts visible.
    void ApplyLayout(const CKVToolBoxLayout& boxLayout, int layerScheme);
    BOOL Create(CKVToolsOwner* owner, std::span<ToolWord> table, int boxKind, int controlId);
    BOOL DestroyWindow() override;
    void Rebuild();
    // Rebuild without putting back the cursor shown when the box was made: the first drawing's
    // opening builds the buttons again for its states while the start-up's wait cursor is up.
    void RebuildKeepingCursor();
    void ResetToDefaults();

    // Settings.
    void ApplySettings(int size, int columns, int fixedIcon, int pickMode, int toolbarHelp, int toolCursor, int dockCorner);
    void SetButtonSize(int size);
    void SetSizeStyle(int size);
    void SetColumns(int columns);
    void SetRows(int rows);
    // The box's record in setup files: WORD schema 1, WORD size, WORD columns, WORD fixed
    // icons, WORD pick mode, BYTE toolbar help, BYTE tool cursor, WORD dock corner.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag);
    void Serialize(CArchive& ar) override { SerializeEx(ar, 0, nullptr); }

    // Commands and states.
    BOOL SelectCommand(int command);
    // TRUE when one of the box's buttons offers the command, shown or in its fly-out.
    BOOL HoldsCommand(int command) const { return ButtonOfGroupContaining(command, nullptr) >= 0; }
    int GetSelectedOptionCommand() const;
    int GetSelectedToolKind() const;
    void SelectButton(int index);
    void UpdateButtonStates(BOOL forceRepaint);
    void UpdateFromFrame(BOOL force) { UpdateButtonStates(force); }
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override { UpdateButtonStates(FALSE); }

    // Placement.
    void AlignInRect(const RECT& rect);
    void AlignInPlace();
    // Moves and sizes the box to its buttons at its dock corner of the rectangle, shown or not;
    // FALSE for a corner it does not know.
    BOOL PlaceInRect(const RECT& rect);
    void KeepOnScreen();
    int GetGridWidth() const { return m_cellWidth * m_columns; }
    SIZE GetBoxSize() const;
    // Moves the box (screen position) and keeps its offsets to the owner window.
    void MoveBox(int x, int y);

    // Input.
    int HitTest(int x, int y) const;
    void PressAt(int x, int y, int holdDelay);
    void FinishPress();
    void ScreenLButtonDown(POINT screen);
    void ScreenLButtonUp(POINT screen);
    void ScreenRButtonDown(POINT screen);
    void ScreenRButtonUp(POINT screen);
    int OnHelpHitTest(CPoint point) const;

    // Pictures and cursors.
    void LookUpCommand(int command, int& bitmapId, int& cursorId) const;
    void FitTextCells();
    void LoadBitmaps();
    // The button's face and its two embossed silhouettes, from one rendering of the icon.
    void LoadFaces(const Button& b, int bitmapId, int w, int h) const;
    void DrawPendingFaces(const Button& b) const;
    void MakeDimmedFaces(const Button& b) const;
    void FreeBitmaps();
    void LoadCursors();
    void FreeCursors();
    void RefreshButtonFromTable(int index);

    // Message handlers.
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void DoPaint(CDC* dc) override;

    // Read by the fly-out and the frame.
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    const Button& GetButton(int index) const
    {
        const Button& b = m_buttons.at(static_cast<std::size_t>(index));
        DrawPendingFaces(b);
        return b;
    }
    int GetSelectedIndex() const { return m_selected; }
    int GetSelectionSource() const { return m_selectionSource; }
    void SetSelectionSource(int source) { m_selectionSource = source; }
    int GetBoxKind() const { return m_boxKind; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    int GetRowCount() const;
    BOOL IsFlyOutOpen() const { return m_flyOutOpen; }
    BOOL IsTimerRunning() const { return m_timerRunning; }
    BOOL IsPressInProgress() const { return m_pressInProgress; }
    BOOL IsTextBox() const { return m_boxKind == kBoxMomentaryText || m_boxKind == kBoxToggleText; }
    CKVToolsSub& GetFlyOut() { return m_flyOut; }
    std::span<const ToolWord> GetTable() const { return m_table; }
    CKVToolsOwner* GetToolsOwner() const { return m_owner; }
    RECT GetRememberedOffsets() const { return m_offsets; }

    // Settings the frame reads and sets.
    int Visible = 1;
    int Columns() const { return m_columns; }
    int Rows = 0;
    int SizeStyle = 0;
    int FixedIcons = 0;
    int PickMode = 0;
    int ToolbarHelp = 0;
    int ToolCursor = 0;
    int DockCorner = kDockTopLeft;
    int CreateFlyOut = 0;
    int ControlId = 0;

private:
    void BuildButtons();
    // Which of the table's tools the frame lets run now, in table order.
    std::vector<bool> AllowedTools() const;
    void DropEmptyButtons();
    void PadWith(int multiple);
    void StartDrag(CPoint point);
    void EndDrag(CPoint point);
    void SendToFrame(int command, int source, BOOL setSource);
    void SetButtonTool(Button& button, std::size_t entry);
    void DrawCell(CDC* dc, int x, int y, const Button& button);
    int ButtonOfGroupContaining(int command, std::size_t* entry) const;

    CKVToolsOwner* m_owner = nullptr;
    std::span<ToolWord> m_table;
    std::vector<Button> m_buttons;
    // The answers the buttons were built on: the drawing's state (node edit, a path being
    // built) changes which tools a box offers, and the box is built again when they change.
    std::vector<bool> m_allowedAtBuild;
    int m_columns = 2;
    int m_cellWidth = 27;
    int m_cellHeight = 27;
    int m_marginX = 2;
    int m_marginY = 2;
    int m_selected = -1;
    int m_selectionSource = kSourceLeftClick;
    int m_boxKind = kBoxOneTool;
    CFont m_captionFont;
    HCURSOR m_arrowCursor = nullptr;
    HCURSOR m_previousCursor = nullptr;
    RECT m_offsets{};
    // Dragging.
    BOOL m_dragging = FALSE;
    CPoint m_grab{0, 0};
    // Pressing.
    BOOL m_pressInProgress = FALSE;
    BOOL m_timerRunning = FALSE;
    BOOL m_holdMode = TRUE;
    BOOL m_flyOutOpen = FALSE;
    CKVToolsSub m_flyOut;
};
