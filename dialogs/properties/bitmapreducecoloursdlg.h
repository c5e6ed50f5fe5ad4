#pragma once
// Colour Management: a picture's colours grouped into at most sixteen groups by a tolerance,
// each group kept with a colour of choice or made transparent, shown on the preview; in black
// and white the threshold and the two colours instead. It reduces the colours of a picture, or
// prepares one for vectorising, where the choices are remembered in the picture.
//
// The caller puts a copy of the picture into m_bitmap and a working copy into m_source, brought
// down to m_previewLimitOwn pixels (its drawn size kept) with its colour lists built, runs the
// dialog and takes m_bitmap after OK, its colours reduced for good.
#include <array>
#include <memory>

#include "dialogs/properties/bitmappreviewdlg.h"

enum BitmapReduceColoursDialogId : UINT {
    kTemplateColourManagement = 20287,
    kCtlRedTolerance = 18587,
    kCtlRedToleranceSlider = 18589,
    kCtlRedToleranceLabel = 4061,
    kCtlRedTotalColours = 2345,
    kCtlRedTotalLabel = 4538,
    kCtlRedHeadingFirst = 4062,    // to 4066
    kCtlRedHeadingLast = 4066,
    kCtlRedIncludeFirst = 18612,   // a row's include check, 16 of them
    kCtlRedChooseFirst = 18628,    // a row's Choose Col
    kCtlRedMatchFirst = 18644,     // a row's Match Picked Col
    kCtlRedGroupSwatchFirst = 18660,
    kCtlRedNewSwatchFirst = 18676,
    kCtlRedBlackWhiteGroup = 62903,
    kCtlRedGroupsGroup = 62904,
};

inline constexpr int kColourManagementPixelLimit = 163374;
// The group tolerance a mode opens with: small for pictures of few colours.
inline constexpr int kFewColoursTolerance = 32;
inline constexpr int kManyColoursTolerance = 64;

class CBitmapReduceColoursDlg : public CBitmapPreviewDlg {
    DECLARE_DYNAMIC(CBitmapReduceColoursDlg)
public:
    explicit CBitmapReduceColoursDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void SetColourMode(int mode) override;

    // The grouping step: only when the tolerance changed since the last one.
    void FindGroups(BOOL resetChoices);
    // The row choices remembered for the mode, and the preview made again.
    void ApplyChoices();
    int DefaultTolerance(int mode) const;
    // After OK for vectorising: a copy of the picture resampled to the size given (its drawn
    // size kept) and given the colours chosen here, ready to trace; null when it could not be
    // made or was stopped.
    std::unique_ptr<COSBitmap> PreparedForVectorising(const COSBitmap& picture, SIZE size, int abortMode,
                                                      int* aborted) const;

    using Row = std::array<COLORREF, kColourGroups>;
    using Flags = std::array<int, kColourGroups>;

    COSBitmap m_source;
    int m_previewLimitOwn = 65535;
    int m_lastTolerance = -1;
    Row m_groupColour{};
    Row m_newColour{};
    Row m_savedFullNew{}, m_savedGreyNew{};
    Flags m_include{};
    Flags m_savedFullInclude{}, m_savedGreyInclude{};
    int m_groupCount = 0;
    int m_fullTolerance = 0;
    int m_greyTolerance = 0;
    int m_transparentChoice = 0;
    int m_vectoriseMode = 0;
    int m_hasFull = 0, m_hasBw = 0, m_hasGrey = 0;
    int m_tolerance = 0;

protected:
    void ShowControlsForMode() override;
    BOOL StoreControls() override;

private:
    void RememberChoices();
    // Loads the remembered tolerance and rows of a colour mode; FALSE when none were made.
    BOOL LoadChoices(int mode);
    void ShowRows();
    void ReducePreview();
    void RegroupAfterChange();
    void OnToleranceSlider();
    void OnToleranceLeft();
    void OnInclude(int row);
    void OnChoose(int row);
    void OnMatch(int row);
    void OnInvertedSwitch();
    void OnTransparentSwitch();
    void OnDefaults();

    std::array<CClrButton, kColourGroups> m_groupSwatches;
    std::array<CClrButton, kColourGroups> m_newSwatches;
};
