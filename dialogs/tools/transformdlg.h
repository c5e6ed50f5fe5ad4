#pragma once
// The settings dialogs of the interactive transforms: Move/Copy, Mirror, Rotate, Size, Stretch,
// Shear, Distort and Mould. Each offers Replace (the results take the places of the selected
// shapes) or Repeat (copies are added, the selection kept) with a number of repeats that only
// Repeat reads, and at most two numbers of the transform's own.
#include "dialogs/tools/tooldlg.h"

enum TransformDialogTemplate : UINT {
    kTemplateMoveSettings = 234,
    kTemplateMirrorSettings = 235,
    kTemplateRotateSettings = 236,
    kTemplateStretchSettings = 249,
    kTemplateShearSettings = 250,
    kTemplateDistortSettings = 252,
    kTemplateSizeSettings = 257,
    kTemplateSizeSettingsOptions = 2095,   // with the sizing options of uniform sizing
    kTemplateMouldSettings = 288,
};

enum TransformDialogControl : UINT {
    kCtlTransformReplace = 595,
    kCtlTransformRepeat = 596,
    kCtlTransformRepeats = 544,        // the stretch dialog's factor
    kCtlRotateAngle = 545,             // the stretch dialog's repeats
    kCtlStretchFactor = 544,
    kCtlStretchRepeats = 545,
    kCtlShearAngle = 630,
    kCtlSizeX = 643,
    kCtlSizeY = 546,
    kCtlSizeLineWidths = 864,
    kCtlSizeDblLines = 1099,
    kCtlSizeDimensions = 1100,
    kCtlSizeHatchSpacing = 1098,
    kCtlSizeSetDefault = 852,
};

enum TransformDialogPrompt : int {
    kPromptMoveSettings = 419,
    kPromptMirrorSettings = 420,
    kPromptRotateSettings = 421,
    kPromptSizeSettings = 426,
    kPromptStretchSettings = 427,
    kPromptShearSettings = 428,
    kPromptDistortSettings = 430,
    kPromptMouldSettings = 447,
};

inline constexpr int kMinTransformRepeats = 1;
inline constexpr int kMaxTransformRepeats = 10000;
inline constexpr double kMaxShearAngle = 85.0;

// The family: the Replace/Repeat pair and the repeats edit (repeatsId 0: the dialog has none).
class CTransformDlg : public CToolDlg {
    DECLARE_DYNAMIC(CTransformDlg)
public:
    enum Mode : int { kReplace = 0, kRepeat = 1 };

    CTransformDlg(UINT templateId, int promptId, UINT repeatsId, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_mode = kReplace;
    int m_repeats = 1;

protected:
    // The numbers of the transform itself: shown, exchanged and read before the repeats.
    virtual void FormatOwnFields() {}
    virtual void ExchangeOwnFields(CDataExchange*) {}
    virtual bool ReadOwnFields() { return true; }
    // The size dialog reads its repeats as a plain number and keeps the whole part.
    virtual bool ParseRepeats(const CString& text, int& repeats) const;
    // A plain number, finite; FALSE for anything else.
    bool ParseFactor(const CString& text, double& value) const;
    void FormatFactor(double value, CString& text) const;
    void ShowRepeatsEnabled();

    UINT m_repeatsId;
    CString m_repeatsText;
    // Whether choosing Replace or Repeat holds the main frame until OK or Cancel.
    bool m_modeMarksPending = true;

private:
    void OnMode();
};

class CMoveDlg : public CTransformDlg {
    DECLARE_DYNAMIC(CMoveDlg)
public:
    explicit CMoveDlg(CWnd* parent = nullptr);
};

class CDistortDlg : public CTransformDlg {
    DECLARE_DYNAMIC(CDistortDlg)
public:
    explicit CDistortDlg(CWnd* parent = nullptr);
};

class CMirrorDlg : public CTransformDlg {
    DECLARE_DYNAMIC(CMirrorDlg)
public:
    explicit CMirrorDlg(CWnd* parent = nullptr);
};

class CMouldDlg : public CTransformDlg {
    DECLARE_DYNAMIC(CMouldDlg)
public:
    explicit CMouldDlg(CWnd* parent = nullptr);
};

class CRotateDlg : public CTransformDlg {
    DECLARE_DYNAMIC(CRotateDlg)
public:
    explicit CRotateDlg(CWnd* parent = nullptr);
    double m_angle = 30.0;   // degrees, either sign

protected:
    void FormatOwnFields() override;
    void ExchangeOwnFields(CDataExchange* pDX) override;
    bool ReadOwnFields() override;

private:
    CString m_angleText;
};

class CStretchDlg : public CTransformDlg {
    DECLARE_DYNAMIC(CStretchDlg)
public:
    explicit CStretchDlg(CWnd* parent = nullptr);
    double m_factor = 2.0;   // never 0

protected:
    void FormatOwnFields() override;
    void ExchangeOwnFields(CDataExchange* pDX) override;
    bool ReadOwnFields() override;

private:
    CString m_factorText;
};

class CShearDlg : public CTransformDlg {
    DECLARE_DYNAMIC(CShearDlg)
public:
    explicit CShearDlg(CWnd* parent = nullptr);
    double m_angle = 30.0;   // degrees, -85 to 85

protected:
    void FormatOwnFields() override;
    void ExchangeOwnFields(CDataExchange* pDX) override;
    bool ReadOwnFields() override;

private:
    CString m_angleText;
};

class CSizeDlg : public CTransformDlg {
    DECLARE_DYNAMIC(CSizeDlg)
public:
    explicit CSizeDlg(UINT templateId = kTemplateSizeSettings, CWnd* parent = nullptr);
    double m_x = 2.0;   // never 0; negative factors mirror
    double m_y = 2.0;
    // What uniform sizing also sizes: line widths and pitch, double-line and dimension values.
    int m_sizeLineWidths = 0;
    int m_sizeDblLines = 0;
    int m_sizeDimensions = 0;

protected:
    void FormatOwnFields() override;
    void ExchangeOwnFields(CDataExchange* pDX) override;
    bool ReadOwnFields() override;
    bool ParseRepeats(const CString& text, int& repeats) const override;

private:
    void OnSetDefault();
    CString m_xText;
    CString m_yText;
};
