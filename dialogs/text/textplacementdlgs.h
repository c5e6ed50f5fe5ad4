#pragma once
// The small dialogs behind Position... and Spacing... of the text settings: where a linear
// text starts and how it is turned, how a text follows its path, the fine offset of a
// dimension's text, and the widths and spacings of the characters, words and lines. Each
// works on the caller's copy; nothing reaches the caller before OK.
#include "foundation/dpoint.h"
#include "shell/kvdialog.h"
#include "text/text.h"

// Reads a typed number: FALSE for text that is not one, or a value that is not finite.
BOOL ParseFiniteNumber(const CUnits& units, const CString& text, double& value);
BOOL ParseFiniteLength(const CUnits& units, const CString& text, double& value);

// The common part: an unreadable text shows "Invalid value" and puts the focus back on it.
class CTextSubDlg : public CKVDialog {
    DECLARE_DYNAMIC(CTextSubDlg)
public:
    CTextSubDlg(UINT templateId, int promptId, CWnd* parent);

protected:
    BOOL RefuseText(UINT controlId);
    BOOL ReadLength(UINT controlId, double& value);
    void Enable(UINT id, BOOL enable);
    void FillList(UINT id, const UINT* stringIds, int count, int selection);
    int ListSelection(UINT id, int fallback) const;
};

class CTextLinearDlg : public CTextSubDlg {
    DECLARE_DYNAMIC(CTextLinearDlg)
public:
    explicit CTextLinearDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CText m_text;
    CDPoint m_origin;

private:
    CString m_orientationText, m_slopeText, m_xText, m_yText;
    int m_aligned = 0;
};

class CTextPathDlg : public CTextSubDlg {
    DECLARE_DYNAMIC(CTextPathDlg)
public:
    explicit CTextPathDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CText m_text;

private:
    CString m_fromText, m_alongText;
};

class CTextDimDlg : public CTextSubDlg {
    DECLARE_DYNAMIC(CTextDimDlg)
public:
    explicit CTextDimDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CDSize m_offset;

private:
    CString m_alongText, m_acrossText;
};

class CTextSpacingDlg : public CTextSubDlg {
    DECLARE_DYNAMIC(CTextSpacingDlg)
public:
    explicit CTextSpacingDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Along a path the fit may take over the character spacing or the width.
    void SetPlacementKind(int kind);

    CText m_text;
    int m_singleCharacter = 0;
    int m_placementKind = kTextLinear;
    // Set by the character-level values only: width, character spacing and its mode.
    int m_changed = 0;
    int m_widthEnabled = 1;
    int m_charSpacingEnabled = 1;
    int m_wordSpacingEnabled = 1;
    int m_lineSpacingEnabled = 1;

private:
    CString m_widthText, m_charText, m_wordText, m_lineText;
    BOOL m_loading = FALSE;
};
