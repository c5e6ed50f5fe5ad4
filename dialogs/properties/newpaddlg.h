#pragma once
// New Pad Size: the name, size and hole of one user-defined pad size, entered into or edited in
// a working list of pad definitions. A built-in size can never be overwritten; another user
// size of the same name is overwritten only when the user agrees.
#include "board/pad.h"
#include "shell/kvdialog.h"

class CShapeList;

enum PadDefinitionControlId : UINT {
    kCtlPadSizeList = 2100,
    kCtlPadAddNew = 2101,
    kCtlPadEdit = 4033,
    kCtlPadDelete = 4015,
    kCtlPadName = 2290,
};

enum PadDefinitionTemplate : UINT {
    kTemplatePadSizes = 2097,   // "Pre-Defined Pads"
    kTemplateNewPad = 2111,     // "New Pad Size"
};

// A pad size or hole as the two dialogs show it: in the current length unit, or to seven
// decimals at max. precision; a hole in millimetres when the units keep pad holes in them.
void FormatPadValue(const CUnits* units, BOOL maxPrecision, double mm, BOOL hole, CString& text);

// Shows or hides a control of the dialog; nothing when the template lacks it.
void ShowPadDialogItem(CWnd& dialog, UINT id, BOOL shown);

class CNewPadDlg : public CKVDialog {
    DECLARE_DYNAMIC(CNewPadDlg)
public:
    explicit CNewPadDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_nameText;
    CString m_sizeXText, m_sizeYText, m_holeText;
    CPad m_pad;
    CShapeList* m_pDefinitions = nullptr;
    int m_editMode = 0;
    int m_maxPrecision = 0;
    CString m_startName;

private:
    // The typed value, or the old one exactly when its text was left as shown.
    bool ReadValue(const CString& text, double old, BOOL hole, double& mm) const;
    BOOL Refuse(int messageId, UINT control);
};
