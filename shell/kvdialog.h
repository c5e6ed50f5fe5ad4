#pragma once
// The base of the program's dialogs: the help prompt shown in the main frame while a dialog
// is up; modeless tool dialogs that remember their place and stay open across OK and Cancel;
// the hooks through which a tool dialog saves, restores and marks its values; settings
// presets through file dialogs; the report of an invalid typed number with its limits; and
// the US spelling of the fixed control texts.
#include <array>

#include "foundation/promptids.h"
#include "platform/ui/dialog.h"

class CArchive;
class CKVMDIFrame;
class CKVPopUpState;
class CUnits;

// Commands a modeless tool dialog sends to the window that owns it.
enum KVToolDialogCommand : UINT {
    kCmdToolDialogApply = 60006,    // OK: apply the tool values
    kCmdToolDialogClosed = 60007,   // the close box: forget the dialog
};

// How the limits of an invalid-number report are written.
enum KVInvalidNumberKind : int {
    kInvalidPlain = 0,
    kInvalidLength = 1,
    kInvalidMmOrInch = 4,
    kInvalidDirection = 5,
    kInvalidFeed = 6,
    kInvalidAngle = 7,
    kInvalidMmOrInchFixed = 8,
};

// How a remembered position is restored.
enum KVAnchorMode : int {
    kAnchorTopLeft = 0,
    kAnchorBottomRight = 1,
};

// Help prompts shared by the dialogs.
enum KVDialogPrompt : int {
    kStringNotApplicable = 20036,   // "N/A"
};

// The controls whose texts carry UK spellings across the program's dialogs; 380 is listed
// twice, as the program always has.
inline constexpr std::array<UINT, 55> kTranslatedControlIds = {
    1105, 4576, 4547, 4540, 2247, 18238, 4083, 2215, 18284, 872, 380, 4084, 386, 301, 306,
    923, 851, 146, 145, 18409, 102, 941, 148, 159, 149, 4163, 4139, 4164, 4137, 18276,
    18237, 18101, 305, 143, 142, 583, 18246, 570, 18606, 852, 378, 4124, 4563, 4566, 4240,
    4624, 2171, 4622, 4625, 4620, 977, 4621, 380, 18411, 18412};

// Placement of a modeless dialog, in screen pixels. The first showing goes to the
// bottom-right of the frame's work area; a remembered place is restored by its top-left or
// bottom-right corner; both are kept on the screen.
struct CKVPlacementInput {
    SIZE screen{0, 0};      // system metrics
    RECT parent{};          // the parent's window rectangle; empty when there is none
    SIZE dialog{0, 0};      // the dialog's own size
};
// The window rectangle of the first showing, from the frame's work-area size.
RECT PlaceFirstShowing(const CKVPlacementInput& in, SIZE workArea);
// The window rectangle restored from a record.
RECT PlaceRestored(const CKVPlacementInput& in, const CKVPopUpState& record, int anchorMode);
// The record of a window rectangle relative to the parent.
void RecordPlacement(const CKVPlacementInput& in, const RECT& window, CKVPopUpState& record);

// If the path holds a backslash or slash, folder becomes the text before the last one and
// the result is TRUE; otherwise folder is unchanged.
BOOL StripFileName(const CString& path, CString& folder);

// The program's main frame, when there is one.
CKVMDIFrame* KVMainFrame();
// A message box of a string id through the main frame (with the tool boxes disabled), or
// through the application when there is no frame. promptId 0: the application's caption.
int KVMessageBoxId(int messageId, int promptId, UINT type);

class CKVDialog : public CDialog {
    DECLARE_DYNAMIC(CKVDialog)
public:
    explicit CKVDialog(UINT templateId, CWnd* parent = nullptr);
    ~CKVDialog() override;

    // Creates the dialog modeless; it is shown when its window could be built.
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void PostNcDestroy() override;
    void OnMove(int x, int y) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    // Hooks of the tool dialogs; the base does nothing.
    virtual void SetPickedColour1(COLORREF) {}
    virtual void SetPickedColour2(COLORREF) {}
    virtual void RestoreValues() {}
    virtual void SerializeSettings(CArchive&, int abortMode, int* aborted) {}
    virtual void SaveValues() {}
    virtual void ReadNotApplicable() {}
    virtual void WriteNotApplicable() {}

    // A modeless dialog that takes the input disables the main frame.
    void EnableFrame();
    // For the millimetre-or-inch kinds precision is the metric flag: the limits are shown in the
    // unit of the field that was refused.
    void ReportInvalidNumber(double lower, double upper, int intLower, int intUpper, int kind, CWnd* control,
                             int precision);
    // One-sided: only the lower limit when lowerSide is set, else only the upper one.
    void ReportInvalidBound(BOOL lowerSide, double value, int intValue, int kind, CWnd* control, int precision);

    // Presets through file dialogs (string ids of the title, default extension and filter).
    BOOL OnLoadPreset(int titleId, int extensionId, int filterId);
    BOOL OnSavePreset(int titleId, int extensionId, int filterId);
    // A load that fails or is aborted leaves the values as they were.
    BOOL LoadPresetFile(const CString& path, int abortMode, int* abortFlag);
    // The existing file is replaced only by a complete preset.
    BOOL SavePresetFile(const CString& path, int abortMode, int* abortFlag);

    BOOL TranslateTexts();
    void SavePosition();
    void RestorePosition();

    BOOL IsModelessTool() const { return !IsModal && Position != nullptr; }

    int HelpPromptId = 0;
    int IsModal = 1;
    int TrackMoves = 0;
    int Cancelling = 0;
    int AnchorMode = kAnchorTopLeft;
    CKVPopUpState* Position = nullptr;
    CUnits* Units = nullptr;
    CString* LoadFolder = nullptr;
    CString* SaveFolder = nullptr;
    int Reserved = 0;
    int SavedTopPrompt = 0;
    int SavedHelpMessage = 0;

protected:
    void RestorePrompts();
    CKVPlacementInput PlacementInput() const;
    CWnd* ParentWindow() const;
    void MoveTo(const RECT& window);

private:
    // The settings as they stand, written as a preset would be; empty when they cannot be.
    std::vector<std::uint8_t> SnapshotSettings();
    void RestoreSnapshot(const std::vector<std::uint8_t>& snapshot);
};
