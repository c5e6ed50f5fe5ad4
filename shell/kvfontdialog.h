#pragma once
// The program's font dialog for the text dialogs: TrueType faces only, the face, style and
// effects chosen here while the size and colour are set in the calling dialog, so those
// choices are hidden. Built from the caller's template, which holds the standard controls.
#include <array>

#include "platform/gdi/cfont.h"
#include "platform/ui/commondialogs.h"

class CUnits;

// The standard font dialog's template and controls.
enum KVFontDialogControl : UINT {
    kFontDialogTemplate = 1543,
    kFontFaceLabel = 1088,
    kFontStyleLabel = 1089,
    kFontSizeLabel = 1090,
    kFontEffectsLabel = 1091,
    kFontSample = 1092,
    kFontColourLabel = 1093,
    kFontFaceList = 1136,
    kFontStyleList = 1137,
    kFontSizeList = 1138,
    kFontColourList = 1139,
    kFontStrikeOut = 1040,
    kFontUnderline = 1041,
    kFontHelp = 1038,
};

// The choices the program leaves to its own dialogs.
inline constexpr std::array<UINT, 5> kFontHiddenControls = {kFontSizeLabel, kFontSizeList, kFontEffectsLabel,
                                                            kFontColourList, kFontColourLabel};

// The styles offered, in list order.
enum KVFontStyle : int { kStyleRegular = 0, kStyleItalic = 1, kStyleBold = 2, kStyleBoldItalic = 3 };

class CKVFontDialog : public CFontDialog {
    DECLARE_DYNAMIC(CKVFontDialog)
public:
    explicit CKVFontDialog(int templateId = kFontDialogTemplate, CWnd* parent = nullptr);

    // Runs the dialog from its template; the chosen font is GetLogFont's.
    int DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) override;

    // The invalid-number report of the derived dialogs' typed values, through Units.
    void ReportInvalidNumber(double lower, double upper, int intLower, int intUpper, int kind, CWnd* control,
                             int precision);

    // The font as the controls show it (the size stays InitialFont's).
    UiLogFont ChosenFont() const;

    int HelpPromptId = 0;
    CUnits* Units = nullptr;
    UiLogFont InitialFont;
    int SavedTopPrompt = 0;

private:
    void RestorePrompts();
    void CentreOnParent();
};
