#pragma once
// Information Area Setup: which attribute items, coordinate entry types and coordinate
// displays the information areas show, the three text heights, the icon tool bar and where the
// help message goes. The dialog edits copies; the main frame fills it and stores it back on OK.
#include <array>

#include "foundation/promptids.h"
#include "shell/kvdialog.h"

enum KVInfoDlgId : UINT {
    kInfoTemplate = 103,
    kInfoCommand = 33043,          // "Customise the layout of the information area"
    kInfoTextHeight = 111,         // attributes and prompt
    kInfoCoordinateHeight = 113,
    kInfoHelpHeight = 114,
    kInfoHelpOff = 108,
    kInfoHelpOnTitle = 109,
    kInfoHelpAtBottom = 110,
    kInfoToolBar = 117,
    kInfoSetDefaults = 852,
    kInfoEntryAbsolute = 173,
    kInfoEntryRelative = 174,
    kInfoEntryPolar = 175,
    kInfoShowAbsolute = 104,
    kInfoShowRelative = 105,
    kInfoShowDistance = 106,
    kInfoShowAngle = 18102,
};

// Where the help message is shown: the order of the three radio buttons.
enum KVHelpPlace : int {
    kHelpPlaceUnset = -1,
    kHelpPlaceOff = 0,
    kHelpPlaceTitle = 1,
    kHelpPlaceBottom = 2,
};

// The attribute display items in the order the edition profile keeps their switches.
enum KVInfoItem : int {
    kInfoItemLayer,
    kInfoItemLine,
    kInfoItemFill,
    kInfoItemLockFill,
    kInfoItemTrackWidth,
    kInfoItemPadSize,
    kInfoItemChangeLayer,
    kInfoItemChangeLine,
    kInfoItemChangeFill,
    kInfoItemChangeDrawing,
    kInfoItemChangeTracks,
    kInfoItemChangePads,
    kInfoItemChangeText,
    kInfoItemChangeDim,
    kInfoItemAdvanced,
    kInfoItemCount
};

// The check box of each attribute display item, by KVInfoItem.
inline constexpr std::array<UINT, kInfoItemCount> kInfoItemControls = {
    116, 18101, 102, 4601, 18459, 2117, 118, 18461, 18462, 18463, 18460, 2118, 18103, 103, 107,
};

inline constexpr int kInfoHeightFirst = 12;
inline constexpr int kInfoHeightLast = 30;
inline constexpr int kInfoHeightStep = 2;

class CInfoDlg : public CKVDialog {
    DECLARE_DYNAMIC(CInfoDlg)
public:
    explicit CInfoDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSetDefaults();

    // Values.
    int TextHeight = 0;              // attributes and prompt
    int CoordinateTextHeight = 0;
    int HelpTextHeight = 0;
    int HelpPlace = kHelpPlaceUnset;
    int ToolBarOn = 0;
    std::array<int, kInfoItemCount> Items{};
    std::array<int, 3> Entry{};         // Absolute, Relative, Polar
    std::array<int, 4> Display{};       // Absolute, Relative, Distance, Angle

    // What the edition offers: an item whose switch is 0 is hidden, and the switch is the
    // item's default; the default of all three text heights.
    std::array<int, kInfoItemCount> Offered{};
    int DefaultTextHeight = 14;

private:
    // Reads a height combo; FALSE after telling the user and focusing the combo.
    BOOL ReadHeight(UINT id, int& height);

    CString m_textHeight, m_coordinateHeight, m_helpHeight;
};
