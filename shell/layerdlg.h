#pragma once
// The layer dialogs: Layers (current layer, visibility, editability, new, rename, remove and
// delete on a working copy of the drawing's layer list), the New / Rename Layer dialog, the
// owner-drawn layer list with its tick columns, and the choice of a layer for the selected
// objects.
#include "platform/ui/controls.h"
#include "shapes/core/shapeids.h"
#include "shell/kvdialog.h"

class CLayer;
class CLayerList;

enum KVLayerDlgId : UINT {
    kLayersTemplateBoard = 4171,    // board and print-and-cut schemes
    kLayersTemplatePlain = 210,     // the other schemes
    kNewLayerTemplate = 211,
    kLayerSelectionTemplate = 289,
    kLayerList = 384,
    kLayerNew = 381,
    kLayerRemove = 382,
    kLayerRename = 383,
    kLayerName = 388,
    kLayerDescriptionEdit = 389,
    kLayerDescription = 391,
    kLayerCurrent = 1106,
    kLayerVisible = 1107,
    kLayerActive = 1108,
    kLayerDelete = 1109,
    kLayerCurrentHeader = 2115,
    kLayersHelpContext = 33025,
    kLayersPrompt = 33808,           // "Set layers visible and/or active"
    kLayerSelectionHelpContext = 448,
    kLayerSelectionPrompt = 33437,   // "Change the layer of the selected object(s)"
};

enum KVLayerDlgString : UINT {
    kStrRenameLayer = 481,
    kStrNewLayer = 482,
    kStrCurrentHeader = 483,
    kStrActiveHeader = 488,
    kStrSelectCurrentLayer = 708,
    kStrLayerNameExists = 1044,
    kStrRemovedLayersJoinCurrent = 1045,
};

// What the Layers dialog shows of the current layer.
enum KVLayerDlgMode : int {
    kLayerModeNoCurrent = 0,     // neither the "Current" header nor the box
    kLayerModeHeaderOnly = 1,    // the header; the box hidden
    kLayerModeFull = 2,          // both
};

inline constexpr int kMaxLayerNameChars = 32;
inline constexpr int kMaxLayerDescriptionChars = 40;

// The owner-drawn list of the Layers dialog: the name, then ticks in the "Current",
// "Visible" and "Active" columns.
class CLayerListBox : public CListBox {
    DECLARE_DYNAMIC(CLayerListBox)
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CLayerList* Layers = nullptr;
    BOOL ShowCurrentColumn = FALSE;
};

class CNewLayerDlg : public CDialog {
    DECLARE_DYNAMIC(CNewLayerDlg)
public:
    explicit CNewLayerDlg(CWnd* parent = nullptr) : CDialog(kNewLayerTemplate, parent) {}
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString Name;
    CString Description;
    CString Caption;
};

class CLayerDlg : public CKVDialog {
    DECLARE_DYNAMIC(CLayerDlg)
public:
    explicit CLayerDlg(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Adds the layers that the request and the edition's layer scheme allow, in list order.
    static void FillList(CListBox& list, const CLayerList& layers, int kindRequest);
    // FALSE for an empty name, or (after message 1044) for a name another layer has; a name
    // that equals a predefined layer's gets the user suffix.
    BOOL ValidateName(CString& name, const CLayer* renamed);

    void SelectCurrent();
    void OnSelectionChanged();
    void UpdateControls();
    void OnCurrent();
    void OnVisible();
    void OnActive();
    void OnNew();
    void OnRename();
    void OnRemove();
    void OnDelete();

    CLayerList* Layers = nullptr;
    int KindRequest = 6;
    int Mode = kLayerModeFull;
    CString Selection;
    CString Description;
    int IsCurrent = 0;
    int IsVisible = 0;
    int IsActive = 0;
    int Removed = 0;
    int Deleted = 0;
    int Changed = 0;
    int IsPredefined = 0;
    int IsCopper = 0;
    int StartedOnCopper = 0;
    CLayerListBox List;

private:
    void ShowLayer(const CLayer* layer);
    void KeepVisibleAndActive(const CString& name);
    // The shared part of Remove and Delete; TRUE when the layer went.
    BOOL DropSelected();
    void SelectByName(const CString& name);
};

class CLayerSelectionDlg : public CKVDialog {
    DECLARE_DYNAMIC(CLayerSelectionDlg)
public:
    explicit CLayerSelectionDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelectionChanged();
    // Whether a layer may take the selected objects.
    BOOL Qualifies(const CLayer& layer) const;

    CLayerList* Layers = nullptr;
    int ChosenId = -1;
    int HasPads = 0;
    int HasTracks = 0;
    int HasCopperAreas = 0;
    int HasFourthSort = 0;   // not used by the dialog
    int HasDrawingObjects = 0;
    int HasSixthSort = 0;
    int SelectCurrentTitle = 0;
    CString Selection;
    CString Description;
};
