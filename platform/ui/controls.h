#pragma once
// The standard controls of dialogs and bars. A dialog built from its template creates one of
// these for each control; a derived class (the program's own edit, combo box, slider and
// button classes) takes a control over with SubclassDlgItem or DDX_Control.
#include "platform/ui/cwnd.h"

enum : int { CB_ERR = -1, LB_ERR = -1 };
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetButtonStyle() const;
    // Owner-drawn buttons paint through DrawItem (BS_OWNERDRAW): created by Create with that style.
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

protected:
    BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void LimitText(int maxChars);
    // The grey text an empty edit shows (the platform's cue banner); the edit's text is not it.
    void SetCueBanner(const char* text);
    CString GetCueBanner() const;

protected:
    BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent) override;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    // The first item after start that begins with the text, case-insensitive; CB_ERR if none.
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    // Selects FindString's item; CB_ERR (selection unchanged) when none matches.
    int SelectString(int start, const char* text);
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    BOOL IsEditable() const;
    // The width, in pixels, at which the closed box shows its longest item whole in its own
    // font, frame and drop arrow included; 0 before the box exists.
    int GetFittingWidth() const;

protected:
    BOOL CreateNativeWindow(DWORD exStyle, DWORD style, CWnd* parent) override;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, CString& text) const;
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    int SelectString(int start, const char* text);
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    int SetItemHeight(int index, UINT height);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    // The line under a point given as the mouse handlers receive it; outside is TRUE when the
    // point lies past the last line (the index is then the nearest line, or LB_ERR when empty).
    int ItemFromPoint(CPoint point, BOOL& outside) const;
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    void SetTicFreq(int frequency);
    int SetPageSize(int size);
    int SetLineSize(int size);
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    // The buddy edit shows the position as a number and moves with the arrows.
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    // One arrow step (up > 0); the parent hears NM_SPIN_CHANGED.
    void Step(int delta);
};
