/*
 * Looks up the prompt of a command and paints it as one framed line in a popup strip. Create must
 * run first, because measuring, placing and drawing rely on the font and height it sets. Place
 * then sizes the strip and blanks it, and ShowText changes the command that DoPaint hands to Draw.
 */
#include "shell/kvtoolshelp.h"

#include <algorithm>
#include <cstring>

#include "platform/base/stringtable.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "shell/kvtoolspaint.h"

IMPLEMENT_DYNAMIC(CKVToolsHelp, CControlBar)

namespace {
constexpr char kTipFace[] = "Arial";
constexpr int kFontShrink = 4;   // the font is the caption height less this
}

CString CommandPrompt(int command)
{
    if (command == 0) return CString();
    const CString text = LoadStringOrMissing(static_cast<UINT>(command));
    // A string such as "Line\nDraws a line" yields "Line"; one without a line feed is returned
    // whole.
    const int lf = text.Find('\n');
    return lf >= 0 ? text.Left(lf) : text;
}

CKVToolsHelp::CKVToolsHelp() = default;
CKVToolsHelp::~CKVToolsHelp() = default;

BOOL CKVToolsHelp::Create(CWnd* owner)
{
    m_height = GetSystemMetrics(SM_CYCAPTION);
    LOGFONT lf;
    // A caption of 19 pixels gives a font height of 15. The floor of 1 matters because a height of
    // 0 would ask GDI for its default size.
    lf.lfHeight = std::max(1, m_height - kFontShrink);
    std::strncpy(lf.lfFaceName, kTipFace, LF_FACESIZE - 1);
    m_font.CreateFontIndirect(&lf);
    m_indent = -1;
    return CreateEx(0, nullptr, nullptr, WS_POPUP | WS_BORDER, RECT{}, owner, 0);
}

int CKVToolsHelp::GetTextIndent() const
{
    if (m_indent < 0) {
        CDC measure;
        measure.CreateCompatibleDC(nullptr);
        CFont* old = measure.SelectObject(const_cast<CFont*>(&m_font));
        m_indent = measure.GetTextExtent("i").cx;
        measure.SelectObject(old);
    }
    return m_indent;
}

int CKVToolsHelp::TipWidth(int command) const
{
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* old = measure.SelectObject(const_cast<CFont*>(&m_font));
    const int width = measure.GetTextExtent(CommandPrompt(command).c_str()).cx;
    measure.SelectObject(old);
    return width;
}

void CKVToolsHelp::Place(BOOL show, int buttonLeft, int buttonTop, int flyOutLeft, BOOL openedLeft, int maxTipWidth)
{
    if (!IsWindow()) return;
    if (!show) {
        ShowWindow(SW_HIDE);
        return;
    }
    // A widest tip of 80, an indent of 3 and a border of 1 make 80 + 6 + 2 = 88 pixels.
    const int width = maxTipWidth + 2 * GetTextIndent() + 2 * GetSystemMetrics(SM_CXBORDER);
    const int left = openedLeft ? buttonLeft - width : flyOutLeft;
    MoveWindow(left, buttonTop - m_height, width, m_height);
    // Blank until the next ShowText with a nonzero command, which then counts as a change.
    m_command = 0;
    ShowWindow(SW_SHOW);
    Invalidate();
}

void CKVToolsHelp::ShowText(int command)
{
    if (command == m_command) return;
    m_command = command;
    if (IsWindow()) Invalidate();
}

void CKVToolsHelp::Draw(CDC* dc, int command)
{
    RECT client{};
    GetClientRect(&client);
    CFont* old = dc->SelectObject(&m_font);
    dc->SetBkColor(kv_tool_colours::kButtonFace);
    dc->SetTextColor(RGB(0, 0, 0));
    const CString text = CommandPrompt(command);
    dc->ExtTextOut(GetTextIndent(), 1, ETO_OPAQUE | ETO_CLIPPED, &client, text.c_str());
    // Framed last, since the opaque text fill covers the whole client area.
    CBrush frame(kv_tool_colours::kWindowFrame);
    dc->FrameRect(&client, &frame);
    dc->SelectObject(old);
}

void CKVToolsHelp::DoPaint(CDC* dc) { Draw(dc, m_command); }
