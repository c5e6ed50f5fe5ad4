#pragma once
// International Settings: the country, the interface language, the paper size family and the
// units of new drawings, each an index into its list. The main frame fills the four choices
// from the edition profile and hands them back to it on OK.
#include "shell/kvdialog.h"

enum KVInternationalDlgId : UINT {
    kInternationalTemplate = 4176,
    kInternationalCommand = 33849,   // "International Customisation"
    kInternationalLanguage = 4626,
    kInternationalPaperLabel = 4627,
    kInternationalPaper = 4628,
    kInternationalUnitsLabel = 4629,
    kInternationalUnits = 4630,
    kInternationalCountry = 4634,
};

enum KVCountryChoice : int {
    kCountryUk = 0,
    kCountryUsa = 1,
    kCountryCustom = 2,
};

class CInternationalDlg : public CKVDialog {
    DECLARE_DYNAMIC(CInternationalDlg)
public:
    explicit CInternationalDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCountryChanged();

    int Country = kCountryUk;
    int Language = 0;
    int PaperSizes = 0;
    int NewDrawingUnits = 0;

    // Rows the edition offers; set by the caller, both shown unless it says otherwise.
    int ShowUnitsRow = 1;
    int ShowPaperRow = 1;

private:
    void EnableChoices();
};
