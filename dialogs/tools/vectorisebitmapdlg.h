#pragma once
// Bitmap Vectorisation Settings: a preset, or custom noise and jaggy reduction, overlap on colour
// joins, curve smoothing with its largest angle, node reduction, shallow curves to lines and
// centre-line tracing, plus the conversion resolution. The caller seeds m_settings, the
// resolution and the two size texts, and reads m_settings and m_resolution back after OK.
#include "foundation/vectconvvar.h"
#include "shell/kvdialog.h"

enum VectoriseDialogControl : UINT {
    kVectoriseTemplate = 20230,   // "Bitmap Vectorisation Settings"
    kCtlVecExact = 2236,
    kCtlVecDefault = 2259,
    kCtlVecVinyl = 2261,
    kCtlVecLineDrawing = 2264,
    kCtlVecCustom = 2260,
    kCtlVecNoiseText = 2243,
    kCtlVecNoise = 2246,
    kCtlVecCentreLine = 2247,
    kCtlVecNodeText = 2267,
    kCtlVecJaggyText = 2251,
    kCtlVecSmoothing = 2253,
    kCtlVecNode = 2255,
    kCtlVecJaggy = 2252,
    kCtlVecShallowText = 2270,
    kCtlVecOverlap = 2271,
    kCtlVecShallow = 2269,
    kCtlVecResolution = 4068,
    kCtlVecResolutionGroup = 4069,
    kCtlVecStandardLabel = 4070,
    kCtlVecHighLabel = 4071,
    kCtlVecNodeSpin = 4072,
    kCtlVecShallowSpin = 4073,
    kCtlVecMaxAngleText = 4091,
    kCtlVecMaxAngleSpin = 4092,
    kCtlVecStandardSize = 4096,
    kCtlVecHighSize = 4097,
    kCtlVecSetDefault = 852,
    // The unit texts beside the edits.
    kCtlVecNoiseUnit = 62001,
    kCtlVecJaggyUnit = 62002,
    kCtlVecNodeUnit = 62003,
    kCtlVecShallowUnit = 62004,
    kCtlVecMaxAngleLabel = 62005,
};

inline constexpr int kVectoriseHelpContext = 662;
inline constexpr int kVectoriseCustomPreset = 4;

class CVectoriseBitmapDlg : public CKVDialog {
    DECLARE_DYNAMIC(CVectoriseBitmapDlg)
public:
    explicit CVectoriseBitmapDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    int m_presetIndex = -1;
    CString m_noiseText;
    int m_noiseCheck = 0;
    int m_centreLineCheck = 0;
    CString m_nodeText;
    CString m_jaggyText;
    int m_smoothingCheck = 0;
    int m_nodeCheck = 0;
    int m_jaggyCheck = 0;
    CString m_shallowText;
    int m_overlapCheck = 0;
    int m_shallowCheck = 0;
    double m_jaggyValue = 0.0;
    double m_noiseValue = 0.0;
    int m_maxAngle = 0;
    double m_nodeValue = 0.0;
    double m_shallowValue = 0.0;
    int m_showResolution = 1;
    CVectConvVar m_settings;
    int m_resolution = 0;
    CString m_maxAngleText;
    CString m_standardSizeText;
    CString m_highSizeText;

private:
    void LoadFromSettings();
    void WriteControls();
    void ReadControls();
    void ApplyEnableRules();
    void ChoosePreset(int preset);
    bool ParseValue(const CString& text, double* value, UINT control);
    bool ParseWhole(const CString& text, int low, int high, double* value, UINT control);
};
