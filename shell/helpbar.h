#pragma once
// The two help-prompt bars of the main frame: the sizeable bar docked at the bottom and the
// fixed strip laid over the frame's caption. Both show the first line of a prompt string.
#include "platform/base/cstring.h"
#include "platform/gdi/cfont.h"
#include "shell/kvcontrolbar.h"

class CArchive;
class CKVMDIFrame;

inline constexpr int kPromptNoDrawingArea = 20034;   // "No drawing area.  (Select FILE->NEW ...)"
inline constexpr int kPromptGivesHelpfulPrompts = 20035;
inline constexpr int kHelpIdOffsetControl = 0x50000;

// The settings-record versions shared by the bottom area and the help bar.
inline constexpr WORD kBarRecordVersionOld = 1;
inline constexpr WORD kBarRecordVersion = 2;
// Version 1 stored the old default height of 16 pixels where 14 is meant.
inline constexpr WORD kOldDefaultTextHeight = 16;
inline constexpr WORD kDefaultTextHeight = 14;

// The first line of a prompt string: the rest is the command's tool tip.
CString FirstPromptLine(const CString& text);
// The bar record version for the application's save-as-version setting.
WORD BarRecordVersionForSave();

class CHelpMesCtrlBar : public CKVControlBar {
    DECLARE_SERIAL(CHelpMesCtrlBar)
public:
    static constexpr WORD kSchema = 1;
    CHelpMesCtrlBar();
    ~CHelpMesCtrlBar() override;

    // Creates the bar (also used for the bottom area) docked at the bottom.
    BOOL CreateBar(CKVMDIFrame* frame, UINT id);
    void UpdateFonts() override;
    virtual void SerializeSettings(CArchive& ar, int abortMode, int* abortFlag);
    virtual void SetText(const CString& text);
    virtual void SetMessage(int stringId);
    void SetTopBorder(BOOL on);
    void LoadDefaults();
    void DoPaint(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    const CString& GetText() const { return m_text; }
    int GetMessageId() const { return m_messageId; }

    int TextHeight = kDefaultTextHeight;
    int TopBorder = 0;

protected:
    BOOL NoDocument() const;
    CKVMDIFrame* m_kvFrame = nullptr;
    CFont m_font;
    CString m_text;
    int m_messageId = 0;
};

class CHelpMesTitle : public CKVControlBar {
    DECLARE_DYNAMIC(CHelpMesTitle)
public:
    static constexpr int kDefaultHelpId = 115;
    static constexpr int kFontHeight = -12;
    CHelpMesTitle();
    ~CHelpMesTitle() override;

    // A popup strip owned by the frame.
    BOOL CreateStrip(CKVMDIFrame* frame, int helpId);
    void UpdateFonts() override;
    // Over the caption while active; an empty rectangle otherwise.
    void Place();
    void SetText(const CString& text);
    void SetMessage(int stringId);
    void DoPaint(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    int OnHelpHitTest() const { return m_helpId + kHelpIdOffsetControl; }

    const CString& GetText() const { return m_text; }
    int GetMessageId() const { return m_messageId; }
    BOOL IsActive() const { return m_active; }
    // The strip's place on the screen while active.
    RECT PlacedRect() const;

private:
    CKVMDIFrame* m_kvFrame = nullptr;
    CFont m_font;
    CString m_text;
    int m_messageId = 0;
    BOOL m_active = FALSE;
    int m_helpId = kDefaultHelpId;
};
