/*
 * Shows prompts in two bars: one docked at the bottom, whose text height is kept in the settings,
 * and a strip over the caption that takes up room only while active. A prompt comes as a string id
 * or as ready text. The id is remembered so that repeating it costs no repaint, and ready text
 * resets it to 0. While the frame has no document, ready text is dropped and any non-zero id is
 * replaced by the no-drawing-area prompt. CreateBar and CreateStrip store the frame and build the
 * font, so they come before painting.
 */
#include "shell/helpbar.h"

#include <algorithm>

#include "foundation/appsettings.h"
#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cdc.h"
#include "shell/frameprompts.h"
#include "shell/kvmdiframe.h"
#include "shell/kvtoolspaint.h"
#include "shell/kvwinapp.h"

IMPLEMENT_SERIAL(CHelpMesCtrlBar, CKVControlBar, 1)
IMPLEMENT_DYNAMIC(CHelpMesTitle, CKVControlBar)

namespace {
constexpr int kTitleInsetX = 4;
constexpr int kTitleInsetY = 1;
constexpr int kCaptionButtons = 3;
// Between the caption's icon and the strip.
constexpr int kTitleIconGap = 4;

// Frees the old font first so that the same object can be rebuilt. A positive height means the
// character cell, as the bottom bar passes it; a negative one, like the strip's -12, means the
// character height without internal leading.
void MakeArial(CFont& font, int height)
{
    font.DeleteObject();
    LOGFONT lf{};
    lf.lfHeight = height;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial");
    font.CreateFontIndirect(&lf);
}
}

// "Line\nDraw a line" gives "Line"; text without a line break comes back whole.
CString FirstPromptLine(const CString& text)
{
    const int lf = text.Find('\n');
    return lf < 0 ? text : text.Left(lf);
}

WORD BarRecordVersionForSave()
{
    return AppSettings().m_saveAsVersion >= 2 ? kBarRecordVersion : kBarRecordVersionOld;
}

// ---------------------------------------------------------------------------

CHelpMesCtrlBar::CHelpMesCtrlBar() { LoadDefaults(); }
CHelpMesCtrlBar::~CHelpMesCtrlBar() = default;

// Changes only the number; font and bar height follow at the next UpdateFonts. Without an
// application object the height stays as it was.
void CHelpMesCtrlBar::LoadDefaults()
{
    if (CKVWinApp* app = CKVWinApp::Current()) TextHeight = app->Profile.HelpBarTextHeight;
}

BOOL CHelpMesCtrlBar::CreateBar(CKVMDIFrame* frame, UINT id)
{
    m_kvFrame = frame;
    // The framework's borders are not wanted; the bar draws its own sunken frame.
    m_dwStyle &= ~CBRS_BORDER_ANY;
    const DWORD style = WS_CHILD | CBRS_ALIGN_BOTTOM | (TopBorder ? static_cast<DWORD>(CBRS_BORDER_TOP) : 0u);
    if (!CreateEx(0, nullptr, nullptr, style, CRect(0, 0, 0, 0), frame, id)) return FALSE;
    UpdateFonts();
    return TRUE;
}

BOOL CHelpMesCtrlBar::NoDocument() const { return m_kvFrame != nullptr && m_kvFrame->NoDocument; }

void CHelpMesCtrlBar::UpdateFonts()
{
    MakeArial(m_font, TextHeight);
    // Must agree with the insets DoPaint takes off: TopInset counts once for the bottom, and once
    // more when there is a top border.
    FixedHeight = (TopBorder + 1) * TopInset + 2 * TextInsetY + TextHeight + m_cyTopBorder + m_cyBottomBorder;
}

void CHelpMesCtrlBar::SetTopBorder(BOOL on)
{
    // Reduced to 1 or 0 because UpdateFonts uses it as a factor in the height.
    TopBorder = on ? 1 : 0;
    m_dwStyle = on ? (m_dwStyle | CBRS_BORDER_TOP) : (m_dwStyle & ~CBRS_BORDER_TOP);
    UpdateFonts();
    if (IsWindow()) Invalidate();
}

void CHelpMesCtrlBar::SetText(const CString& text)
{
    if (NoDocument()) return;
    // With the id cleared, the next SetMessage replaces this text even if it repeats the id shown
    // before.
    m_messageId = 0;
    m_text = FirstPromptLine(text);
    if (IsWindow()) Invalidate();
}

void CHelpMesCtrlBar::SetMessage(int stringId)
{
    if (stringId == 0) return;
    // Swapped before the comparison, so that different prompts arriving without a document count
    // as the same message and do not repaint.
    if (NoDocument()) stringId = kPromptNoDrawingArea;
    if (stringId == m_messageId) return;
    CString text;
    CKVWinApp* app = CKVWinApp::Current();
    if (app == nullptr || !app->LoadLocalisedString(static_cast<UINT>(stringId), text))
        text = CString(kMissingStringText);
    m_text = FirstPromptLine(text);
    m_messageId = stringId;
    if (IsWindow()) Invalidate();
}

// The record is two words, version then text height; reading must take them in the order in which
// storing writes them.
void CHelpMesCtrlBar::SerializeSettings(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag)) return;
    if (ar.IsStoring()) {
        ar << BarRecordVersionForSave() << static_cast<WORD>(TextHeight);
    } else {
        // The frame is told first, because the throw ends the reading.
        const WORD version = ReadSchema(ar, kBarRecordVersionOld, kBarRecordVersion, [this] {
            if (m_kvFrame) m_kvFrame->ReportTooNew();
            ThrowTooNewVersion(this);
        });
        WORD height = 0;
        ar >> height;
        // Only the old default is translated: version 1 with 16 becomes 14, while version 1 with
        // 18 and version 2 with 16 stay as stored.
        if (version == kBarRecordVersionOld && height == kOldDefaultTextHeight) height = kDefaultTextHeight;
        TextHeight = height;
        UpdateFonts();
    }
    PollAbort(abortMode, abortFlag);
}

void CHelpMesCtrlBar::DoPaint(CDC* dc)
{
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, kv_tool_colours::kButtonFace);
    GetInsideRect(r, TRUE);
    r.left += InnerGap;
    r.right -= InnerGap;
    r.bottom -= TopInset;
    r.top += TopBorder ? TopInset : 0;
    if (r.right <= r.left || r.bottom <= r.top) return;
    DrawSunkenFrame(dc, r);
    r.left += TextInsetX;
    r.top += EdgeHeight;
    r.right -= EdgeWidth;
    r.bottom -= EdgeHeight;
    if (m_text.IsEmpty() || r.right <= r.left) return;
    CFont* old = dc->SelectObject(&m_font);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(kv_tool_colours::kButtonFace);
    // r.top has already moved down by EdgeHeight, so that is taken off again and the text starts
    // TextInsetY below the frame's top. The opaque, clipped output keeps long prompts inside the
    // frame.
    dc->ExtTextOut(r.left, r.top + (TextInsetY - EdgeHeight), ETO_CLIPPED | ETO_OPAQUE, &r, m_text.c_str());
    // GDI cannot delete a font still selected into a device context, and MakeArial deletes this
    // one at the next rebuild.
    dc->SelectObject(old);
}

void CHelpMesCtrlBar::OnMouseMove(UINT flags, CPoint point)
{
    CKVControlBar::OnMouseMove(flags, point);
    if (m_kvFrame) m_kvFrame->ShowHoverPrompt(kPromptGivesHelpfulPrompts);
}

// ---------------------------------------------------------------------------

CHelpMesTitle::CHelpMesTitle() = default;
CHelpMesTitle::~CHelpMesTitle() = default;

// The strip is created without size and gets its place only when SetMessage first makes it active.
BOOL CHelpMesTitle::CreateStrip(CKVMDIFrame* frame, int helpId)
{
    m_kvFrame = frame;
    m_helpId = helpId;
    SetOwner(frame);
    if (!CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 0, 0), frame, static_cast<UINT>(helpId))) return FALSE;
    UpdateFonts();
    return TRUE;
}

void CHelpMesTitle::UpdateFonts() { MakeArial(m_font, kFontHeight); }

// Tries the caption, then the menu bar's free room, and returns an empty rectangle if neither
// leaves space. With a 4 pixel frame and a 16 pixel icon, the strip starts 4 + 16 + 4 = 24 pixels
// right of the caption's left edge.
RECT CHelpMesTitle::PlacedRect() const
{
    RECT r{};
    if (!m_kvFrame) return r;
    // The title bar is the window system's, above the frame's own area: the strip goes there,
    // clear of the icon and the buttons. The frame's own area starts with the menu bar, which a
    // strip laid over it would cut off from the pointer.
    RECT caption{};
    if (m_kvFrame->GetCaptionRect(&caption)) {
        r.left = caption.left + GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXSMICON) + kTitleIconGap;
        r.top = caption.top + GetSystemMetrics(SM_CYSIZEFRAME) + 1;
        r.right = caption.right - kCaptionButtons * GetSystemMetrics(SM_CXSIZE) - GetSystemMetrics(SM_CXSIZEFRAME);
        r.bottom = std::min<LONG>(r.top + GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYBORDER) - 1,
                                  caption.bottom - 1);
        if (r.bottom > r.top && r.right > r.left) return r;
    }
    // Without a title bar of its own (no window manager draws one) the strip takes the room the
    // menus leave on the menu bar.
    RECT room{};
    if (m_kvFrame->GetMenuBarRoom(&room)) {
        r = room;
        r.top += GetSystemMetrics(SM_CYBORDER);
        r.bottom -= GetSystemMetrics(SM_CYBORDER);
        if (r.bottom > r.top && r.right > r.left) return r;
    }
    return RECT{};
}

// A popup does not move along with its owner, so this has to run again whenever the frame's
// position or size changes. An inactive strip is shrunk to nothing.
void CHelpMesTitle::Place()
{
    if (!IsWindow()) return;
    if (!m_active) {
        MoveWindow(0, 0, 0, 0);
        return;
    }
    MoveWindow(PlacedRect());
    Invalidate();
}

// Leaves the active state alone, so text given to an inactive strip stays unseen.
void CHelpMesTitle::SetText(const CString& text)
{
    if (m_kvFrame && m_kvFrame->NoDocument) return;
    m_messageId = 0;
    m_text = FirstPromptLine(text);
    if (IsWindow()) Invalidate();
}

void CHelpMesTitle::SetMessage(int stringId)
{
    if (stringId == 0) return;
    if (m_kvFrame && m_kvFrame->NoDocument) stringId = kPromptNoDrawingArea;
    if (stringId == m_messageId) return;
    // These two prompts make the strip give way, which uncovers the caption; any other prompt
    // activates it.
    const BOOL active = stringId != kPromptGivesHelpfulPrompts && stringId != kPromptProgramTitle;
    const BOOL changed = active != m_active;
    m_active = active;
    if (changed) Place();
    // The caption strip shows the string as stored, without the spelling change.
    m_text = FirstPromptLine(LoadStringOrMissing(static_cast<UINT>(stringId)));
    m_messageId = stringId;
    if (IsWindow()) Invalidate();
}

void CHelpMesTitle::DoPaint(CDC* dc)
{
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, kv_tool_colours::kButtonFace);
    r.left += kTitleInsetX;
    r.right -= kTitleInsetX;
    r.top += kTitleInsetY;
    r.bottom -= kTitleInsetY;
    CFont* old = dc->SelectObject(&m_font);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(kv_tool_colours::kButtonFace);
    dc->ExtTextOut(r.left, r.top, ETO_CLIPPED | ETO_OPAQUE, &r, m_text.c_str());
    dc->SelectObject(old);
}

void CHelpMesTitle::OnMouseMove(UINT flags, CPoint point)
{
    CKVControlBar::OnMouseMove(flags, point);
    if (m_kvFrame) m_kvFrame->ShowHoverPrompt(kPromptGivesHelpfulPrompts);
}
