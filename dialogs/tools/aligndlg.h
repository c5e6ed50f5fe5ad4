#pragma once
// The settings of the commands that act on the whole selection against a reference: Alignment
// (which edges or centres meet), Space Evenly (which sides, centres or gaps are spaced) and
// Match Size (width, height or both). Each also says whether the reference is a shape the user
// locates or the selection itself. They always run modally.
#include "shell/kvdialog.h"

enum AlignDialogIds : UINT {
    kTemplateAlign = 4131,
    kTemplateSpaceEvenly = 20292,
    kTemplateMatchSize = 20291,
    kCtlAlignLeft = 4544,              // first of the six types, in index order
    kCtlAlignLocate = 4575,            // first of the two locations
    kCtlAlignToSelection = 4552,
    kCtlSpaceLeftSides = 4561,         // first of the eight types, in index order
    kCtlSpaceLocate = 4551,
    kCtlSpaceAlongSelection = 4552,
    kCtlMatchWidth = 4553,             // first of the three types
    kCtlMatchLocate = 4559,            // the hidden location pair
    kCtlMatchForemost = 4560,
};

enum AlignDialogPrompt : int {
    kPromptAlignSettings = 33670,
    kPromptMatchSizeSettings = 33672,
    kPromptSpaceEvenlySettings = 33674,
};

// The three share one shape: a type group and a location group, both radio indexes.
class CChoiceDlg : public CKVDialog {
    DECLARE_DYNAMIC(CChoiceDlg)
public:
    CChoiceDlg(UINT templateId, int promptId, UINT firstType, UINT firstLocation, CWnd* parent);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_type = 0;
    int m_location = 0;

private:
    UINT m_firstType;
    UINT m_firstLocation;
};

class CAlignDlg : public CChoiceDlg {
    DECLARE_DYNAMIC(CAlignDlg)
public:
    explicit CAlignDlg(CWnd* parent = nullptr);
};

class CSpaceEvenlyDlg : public CChoiceDlg {
    DECLARE_DYNAMIC(CSpaceEvenlyDlg)
public:
    explicit CSpaceEvenlyDlg(CWnd* parent = nullptr);
};

class CMakeSameSizeDlg : public CChoiceDlg {
    DECLARE_DYNAMIC(CMakeSameSizeDlg)
public:
    explicit CMakeSameSizeDlg(CWnd* parent = nullptr);
};
