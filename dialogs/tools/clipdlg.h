#pragma once
// The small option dialogs of the clip and region commands, each a choice between two radio
// buttons: Clip Settings (trim or mask, and which side goes, with the Lock Fill box beside),
// Clip Path Selection Settings (the selection becomes clip paths or stays beside them),
// Enclosure Settings (only what lies wholly inside, or also what crosses) and Delete Part
// Settings (single lines of paths, or whole paths). Their values travel by data exchange only.
#include <memory>

#include "dialogs/tools/tooldlg.h"
#include "platform/ui/bitmapbutton.h"

enum ClipDialogIds : UINT {
    kTemplateClip = 20237,
    kTemplateClipPathSel = 20235,
    kTemplateEnclosure = 20238,
    kTemplateDeletePart = 275,
    kPromptClipSettings = 718,          // "Choose whether to clip inside or outside the clip path(s)"
    kPromptClipPathSelSettings = 710,   // "Choose whether to retain the selected object(s) or not"
    kPromptSelectEnclosure = 728,       // "Choose whether to select objects which are crossing ..."
    kPromptDeleteEnclosure = 727,       // "Choose whether to delete objects which are crossing ..."
    kPromptDeletePartSettings = 33240,
    kCtlClipTrim = 20112,               // "Trim   - Delete excess data"
    kCtlClipMask = 4113,                // "Mask  - Hide excess data"
    kCtlClipOutside = 4105,             // "Clip outside"
    kCtlClipInside = 4106,              // "Clip inside"
    kCtlClipLockFill = 4601,            // "Lock Fill"
    kCtlClipPicture = 4111,             // the picture of the two sides beside their choice
    kCtlClipPathReplace = 595,          // "Replace selected object(s)"
    kCtlClipPathRetain = 596,           // "Retain selected object(s)"
    kCtlEnclosureFully = 4103,          // "Fully enclosed"
    kCtlEnclosureCrossing = 4104,       // "Enclosed / Crossing"
    kCtlDeletePartSingle = 766,         // "Take single lines in paths"
    kCtlDeletePartWhole = 767,          // "Treat all paths as a whole"
};

class CClipDlg : public CToolDlg {
    DECLARE_DYNAMIC(CClipDlg)
public:
    explicit CClipDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_mask = -1;     // 0 trim, 1 mask
    int m_inside = -1;   // 0 clip outside, 1 clip inside
    int m_lockFill = 0;  // the pieces' fills stay where they lie in the drawing

private:
    std::unique_ptr<CBitmapButton> m_picture;
};

class CClipPathSelDlg : public CToolDlg {
    DECLARE_DYNAMIC(CClipPathSelDlg)
public:
    explicit CClipPathSelDlg(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_retain = -1;   // 0 replace, 1 retain
};

class CEnclosureDlg : public CToolDlg {
    DECLARE_DYNAMIC(CEnclosureDlg)
public:
    // The prompt tells whether it serves the select (728) or the delete (727) commands.
    explicit CEnclosureDlg(int promptId, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_crossing = -1;   // 0 fully enclosed, 1 crossing too
};

class CDelPtDlg : public CToolDlg {
    DECLARE_DYNAMIC(CDelPtDlg)
public:
    explicit CDelPtDlg(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_whole = -1;   // 0 single lines in paths, 1 paths as a whole
};
