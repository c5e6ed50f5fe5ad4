#pragma once
// Explode Settings: how far Explode takes the selected shapes apart and what it does with their
// line styles and fills. It is shown each time before anything is exploded; Continue explodes,
// Abort leaves the drawing as it was.
#include "dialogs/tools/tooldlg.h"

enum ExplodeDialogIds : UINT {
    kTemplateExplode = 270,
    kSettingsExplode = 33219,
    // The dialog speaks for the command it belongs to: its prompt is the explode command's own.
    kPromptExplode = 33218,
    kCtlExplodeOneLevel = 728,     // "Explode one level only"
    kCtlExplodeFully = 729,        // "Explode fully to simple objects"
    kCtlExplodeRemoveFills = 727,  // "Remove solid/graduated/texture fills"
    kCtlExplodeLineStyles = 1104,  // "Explode line styles"
    kCtlExplodeSeparateFills = 1120,   // "Separate multiple fill areas"
};

class CExplodeDlg : public CToolDlg {
    DECLARE_DYNAMIC(CExplodeDlg)
public:
    explicit CExplodeDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    int m_depth = 0;            // 0 one level, 1 fully
    int m_removeFills = 0;
    int m_lineStyles = 0;
    int m_separateFills = 0;
};
