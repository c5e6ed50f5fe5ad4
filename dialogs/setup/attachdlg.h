#pragma once
// Attach Settings: which points of the drawing a located point attaches to, and how near the
// pointer a point must lie (the target, in per cent of the screen height). The caller copies
// the options in and takes them back only after OK.
#include "dialogs/setup/setupoptionids.h"
#include "shell/kvdialog.h"

struct CAttachValues {
    int attachOn = 0;
    int endPoints = 1;
    int nodes = 1;            // follows the end-point option
    int midPoints = 0;
    int centres = 1;
    int nearestPoint = 0;
    int perpendicular = 0;
    int tangent = 0;
    int intersection = 0;
    int constructionPoints = 1;
    int pads = 1;
    int includeText = 1;
    int targetPercent = 2;    // 1 to 100
};

class CAttachDlg : public CKVDialog {
    DECLARE_DYNAMIC(CAttachDlg)
public:
    explicit CAttachDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CAttachValues Values;
    // Whether the edition offers attaching to construction points and to pads; an option not
    // offered is hidden and comes back as it went in.
    int OfferConstructionPoints = 1;
    int OfferPads = 1;
};
