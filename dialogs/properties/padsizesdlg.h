#pragma once
// Pre-Defined Pads: the named pad sizes of one pad kind, from a working list of pad
// definitions. The built-in sizes are shown; the user's own can be added, edited and deleted.
#include "board/pad.h"
#include "shell/kvdialog.h"

class CShapeList;

class CPadSizesDlg : public CKVDialog {
    DECLARE_DYNAMIC(CPadSizesDlg)
public:
    explicit CPadSizesDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The type list's order: combo index to pad kind and back.
    static int SelectionToPadKind(int selection, int current);
    static int PadKindToSelection(int kind);

    CPad m_pad;
    CShapeList* m_pDefinitions = nullptr;
    int m_typeIndex = 0;
    CString m_selectedSize;
    CString m_sizeXText, m_sizeYText, m_holeText;
    int m_maxPrecision = 0;

private:
    void LookUpPad();
    void ShowPad();
    void FillSizeList(BOOL lookUp);
    void SelectKind();
    BOOL HasDefinition(int kind, const CString& name) const;
    void OnTypeChanged();
    void OnSizeOrPrecision();
    void OnAddOrEdit(int editMode);
    void OnDelete();
    void Enable(UINT id, BOOL enabled);
};
