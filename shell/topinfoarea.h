#pragma once
// The top information area below the tool bar: the attributes the next drawing action uses
// (layer, line, fill, pad size, track width, Lock Fill), the keyed coordinate entry and the
// prompt of the current tool. Its buttons send their commands to the main frame; the area
// only displays and forwards, and the document pushes the current values in.
#include <memory>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/gdi/cfont.h"
#include "platform/ui/controls.h"
#include "shell/kvbutton.h"
#include "shell/kvcontrolbar.h"

class CArchive;
class CKVMDIFrame;

// The tool context the document reports for the current tool.
enum KVTopAreaContext : int {
    kContextNone = -1,
    kContextPadTool = 1,
    kContextTrackTool = 2,
    kContextBoardTool = 3,
    kContextPenAndFill = 4,
    kContextOtherBoardTool = 5,
};

// What a selection holds, for the change buttons it offers.
enum KVTopAreaContent : unsigned {
    kContentPads = 1u << 0,
    kContentTracks = 1u << 1,
    kContentDrawing = 1u << 4,
    kContentText = 1u << 5,
    // A text on a copper side: it stands on a board layer, and either side takes it.
    kContentCopperText = 1u << 6,
};

enum KVEntryType : int { kEntryAbs = 0, kEntryRel = 1, kEntryPol = 2, kEntryTypeCount = 3 };

// Control ids of the area's own children (the others are frame commands).
enum KVTopAreaControl : UINT {
    kTopLayerList = 2096,
    kTopEntryFirst = 107,
    kTopEntrySecond = 108,
    kTopEntryType = 32791,
    kTopLayerButton = 33808,
    kTopLineButton = 33810,
    kTopLineColourButton = 33811,
    kTopFillButton = 33812,
    kTopFillColourButton = 33813,
    kTopLockFill = 33581,
    kTopApply = 33273,
    kTopPadSize = 33415,
    kTopTrackWidth = 33407,
    kTopChangePads = 33816,
    kTopChangeTracks = 33817,
    kTopChangeLayer = 33814,
    kTopChangeLine = 33819,
    kTopChangeFill = 33820,
    kTopChangeDrawing = 33815,
    kTopChangeText = 33822,
    kTopChangeDim = 33823,
    kTopAdvanced = 33821,
};

// A layer the layer list offers: its name, and its id as the item's data.
struct CTopAreaLayer {
    CString name;
    int id = 0;
};
// A line as the area shows it: the swatch's colour and the sample's style (0 none) and width.
struct CTopAreaLine {
    int style = 0;
    COLORREF colour = 0;
    int widthPixels = 1;
};
// A fill as the area shows it (CShowFillButton's kinds).
struct CTopAreaFill {
    int kind = 0;
    COLORREF colour = 0xFFFFFF;
};

class CTopArea : public CKVControlBar {
    DECLARE_SERIAL(CTopArea)
public:
    static constexpr WORD kSchema = 1;
    static constexpr WORD kRecordVersionMin = 1;
    static constexpr WORD kRecordVersionMax = 3;
    static constexpr int kRowPadding = 4;
    static constexpr int kPromptBoxChars = 40;
    static constexpr double kDefaultTrackWidth = 1.905;

    CTopArea();
    ~CTopArea() override;

    BOOL CreateArea(CKVMDIFrame* frame, UINT id);
    void LoadDefaults();
    void UpdateFonts() override;
    void OnShowHook() override;
    void ApplyEditionRestrictions();
    void SerializeSettings(CArchive& ar, int abortMode, int* abortFlag);

    // Prompts.
    void SetPrompt(int stringId);
    void SetPromptText(const CString& text);
    int GetPrompt() const { return m_promptId; }
    CString GetPromptText() const;

    // Coordinate entry.
    BOOL SetEntryType(int type);
    void NextEntryType();
    void FocusEntry(int type);
    void ResetEntry();
    // Empties the fields without moving the keyboard focus; TRUE when a field had it.
    BOOL ClearEntry();
    // The text of an entry field (0 the first, 1 the second).
    CString EntryText(int field) const;
    // Puts the focus into the field with its whole text selected, for correcting it.
    void SelectEntry(int field);
    int GetEntryType() const { return m_entryType; }
    static int GetEntryCaptionId(int type, BOOL axial);
    BOOL IsEntryTypeAllowed(int type) const;
    void SetAxialMode(BOOL axial);

    // Attributes.
    BOOL SetContext(int context);
    int GetContext() const { return m_context; }
    void SetLayerNames(const std::vector<CString>& names, const CString& current);
    // The layers the list offers, in order, with the one shown.
    void RefreshLayerList(const std::vector<CTopAreaLayer>& layers, const CString& current);
    // The attributes of new shapes; leaves the selection's display.
    void ShowCurrentAttributes(int context, const CTopAreaLine& line, const CTopAreaFill& fill, BOOL lockFill);
    // The selected shapes' attributes; a line or fill the selection does not share is null.
    void ShowSelectionAttributes(const CString& layerName, const CTopAreaLine* line, const CTopAreaFill* fill,
                                 BOOL lockFill);
    // Which change buttons the selection's content offers (a KVTopAreaContent mask).
    void UpdateSelectionDisplay(BOOL selectionMode, BOOL hasSelection, unsigned contents);
    BOOL InSelectionMode() const { return m_selectionMode; }
    // A layer chosen in the list goes to the frame, which hands it to the drawing.
    void OnLayerSelected();
    CString GetLayerText() const { return m_layerText; }
    const CClrButton* LineSwatch() const { return m_lineSwatch; }
    CString GetPadText() const;
    CString GetTrackText() const;
    const CClrButton* FillSwatch() const { return m_fillSwatch; }
    void SetLayerText(const CString& name);
    void SetLinePen(int style, COLORREF colour, int widthPixels);
    void SetBrush(int kind, COLORREF colour);
    void SetFillColour(COLORREF colour);
    void SetLockFill(BOOL on);
    void SetPadText(const CString& text);
    void SetTrackText(const CString& text);

    void DoPaint(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CWnd* Control(UINT id) const;
    // The rectangle the last layout gave a control; empty when it is not placed.
    RECT PlacedRect(UINT id) const;
    int RowHeight() const { return TextHeight + 2 * kRowPadding; }
    BOOL HasTwoRows() const;

    // Display flags (settings).
    int ShowLayer = 1, ShowLine = 1, ShowFill = 1, ShowLockFill = 0, ShowTrackWidth = 0, ShowPadSize = 0;
    int ShowChangeLayer = 0, ShowChangeLine = 0, ShowChangeFill = 0, ShowChangeDrawing = 0, ShowChangeText = 0,
        ShowChangeDim = 0, ShowChangePads = 0, ShowChangeTracks = 0, ShowAdvanced = 0;
    int EntryFlags[kEntryTypeCount] = {1, 1, 1};
    int TextHeight = 14;
    int CoordinateTextHeight = 14;
    // Options from the application.
    int BoardFeatures = 0;
    int NoContextAttributes = 0;
    int GreyOutChangeButtons = 0;
    int ChangeButtonArrangement = 0;

private:
    struct Section {
        int shown = 1;
        int enabled = 1;
    };
    void Measure(CDC* dc);
    void Layout();
    void Place(UINT id, const RECT& r);
    int Width(UINT id) const;
    CKVButton* AddButton(UINT id, int captionId, int promptId, DWORD style = 0);
    template <class T> T* AddDisplay(int promptId, BOOL clientEdge);

    CKVMDIFrame* m_kvFrame = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_children;
    std::vector<std::pair<UINT, CWnd*>> m_byId;
    std::vector<std::pair<UINT, RECT>> m_placed;
    std::vector<std::pair<UINT, int>> m_widths;
    CKVPromptButton* m_promptBox = nullptr;
    CKVPromptButton* m_padText = nullptr;
    CKVPromptButton* m_trackText = nullptr;
    CClrButton* m_lineSwatch = nullptr;
    CLnStyBut* m_lineSample = nullptr;
    CClrButton* m_fillSwatch = nullptr;
    CShowFillButton* m_fillPreview = nullptr;
    CKVTransBitmapButton* m_logo = nullptr;
    CComboBox* m_layerList = nullptr;
    CEdit* m_entryFirst = nullptr;
    CEdit* m_entrySecond = nullptr;
    Section m_layer, m_line, m_fill, m_pad{0, 0}, m_track{0, 0};
    BOOL m_selectionMode = FALSE;
    BOOL m_hasSelection = FALSE;
    unsigned m_contents = 0;
    int m_lockFill = 0;
    int m_context = kContextNone;
    int m_entryType = kEntryAbs;
    int m_axial = 0;
    int m_promptId = 0;
    CString m_promptText;
    CString m_layerText;
    int m_logoId = -1;
    CFont m_font;
};
