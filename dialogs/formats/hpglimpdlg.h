#pragma once
// How an HP-GL plot file is read: the colour and diameter that each pen number stands for,
// whether the file's own pen widths count, the scale, centring and grouping. The document fills
// the values in and takes them back on IDOK.
#include "output/plottersetup.h"
#include "platform/base/cstring.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CHPGLImpDlg : public CKVDialog {
    DECLARE_DYNAMIC(CHPGLImpDlg)
public:
    // Diameters are cut to this (millimetres); a pen's second width is this part of it.
    static constexpr double kMaxDiameter = 10.0;
    static constexpr double kWorkingWidthShare = 0.9;
    static constexpr COLORREF kInvisibleColour = 0xFFFFFF;

    explicit CHPGLImpDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override;

    void OnSelectPen();
    void OnDiameterChanged();
    void OnInvisible();
    void OnColour();
    void OnLoadPens();
    void OnSavePens();

    CPlotterSetup m_pens;
    CString m_diameterText;
    CString m_scaleText;
    double m_scale = 100.0;      // per cent
    BOOL m_invisible = FALSE;
    BOOL m_ignoreWidths = TRUE;
    BOOL m_centre = TRUE;
    BOOL m_group = TRUE;
    BOOL m_metric = TRUE;        // diameters in millimetres, else inches

private:
    CPlotterPen* SelectedPen() const;
    void FillPenList(int select);
    void ShowPen();
    void EnablePenControls(const CPlotterPen* pen);
    CString PenRow(const CPlotterPen& pen) const;

    CClrButton m_swatch;
    BOOL m_swatchAttached = FALSE;
    BOOL m_showingPen = FALSE;
};
