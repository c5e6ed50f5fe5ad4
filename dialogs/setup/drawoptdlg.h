#pragma once
// Drawing Area: the backdrop fill round the sheet, the colours and borders of the sheet area and
// the design guide, whether the guide shows, the origin marker's size and colour, and the colours
// of the font design frame.
// Border Styles picks one of the six borders. The caller copies the values in and back after OK.
#include <array>
#include <functional>

#include "dialogs/setup/drawoptids.h"
#include "fills/shapebrush.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

struct CDrawAreaValues {
    // In the order of kDrawAreaColourButtons.
    std::array<COLORREF, kDrawAreaColourCount> colours{};
    CBorderStyle areaBorder{2, 6};
    CBorderStyle guideBorder{1, 1};
    int hideGuide = 0;
    int originSize = 15;   // pixels
    CShapeBrush backdrop;  // the fill round the sheet
};

class CBorderStylesDlg : public CKVDialog {
    DECLARE_DYNAMIC(CBorderStylesDlg)
public:
    explicit CBorderStylesDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    CBorderStyle Style;

private:
    std::array<CStyleButton, kBorderStyleCount> m_samples;
};

class CDrawOptDlg : public CKVDialog {
    DECLARE_DYNAMIC(CDrawOptDlg)
public:
    explicit CDrawOptDlg(UINT templateId = kDrawAreaTemplate, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    CDrawAreaValues Values;
    CDrawAreaValues Defaults;   // what Set Defaults shows
    // Runs the fill dialog on the backdrop; true after OK, with the brush changed.
    std::function<bool(CShapeBrush&)> ChooseFill;
    // The edition has no design guide: the box shows it hidden and cannot be changed.
    int GuideFixed = 0;

private:
    void Show(const CDrawAreaValues& v);
    void ChooseColour(size_t index);
    void ChooseBorder(CBorderStyle& style);
    void ChooseBackdrop();
    void RefreshSamples();

    std::array<CClrButton, kDrawAreaColourCount> m_swatches;
    CStyleButton m_areaSample;
    CStyleButton m_guideSample;
    CDrawButton m_preview;
    CShowFillButton m_backdropSample;
    CDrawAreaValues m_shown;
};
