/*
 * Shows a bar at the bottom of the frame with up to four panes: the absolute position, the offset
 * from the last point, its distance and its angle. SetPoints stores the points and repaints;
 * DoPaint then lays out the panes, draws labels and frames, and has DrawValues fill in the texts
 * that ValueText formats. The display flags and the axial mode decide which panes appear. Layout
 * has to run before any drawing, and the rectangles it leaves also decide which hover prompt
 * OnMouseMove shows.
 */
#include "shell/bottominfoarea.h"

#include <algorithm>
#include <numbers>

#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "foundation/units.h"
#include "platform/base/carchive.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cdc.h"
#include "shell/frameprompts.h"
#include "shell/helpbar.h"
#include "shell/kvmdiframe.h"
#include "shell/kvtoolspaint.h"
#include "shell/kvwinapp.h"

IMPLEMENT_SERIAL(CBotArea, CKVControlBar, 1)

namespace {
enum BotAreaString : UINT {
    kLabelAbs = 121,
    kLabelRel = 122,
    kLabelDistance = 123,
    kLabelAngle = 124,
    kLabelAxialAbs = 125,
    kLabelAxialRel = 126,
    kPromptAbsolute = 160,
    kPromptRelative = 161,
    kPromptDistance = 162,
    kPromptAngle = 163,
};
// The absolute and relative panes hold an x and a y value side by side; the other two hold one
// value.
constexpr int kHalves = 2;

// The application's own localised text wins; without an application, or when it has no such
// string, the text comes from LoadStringOrMissing.
CString Localised(UINT id)
{
    CString text;
    if (CKVWinApp* app = CKVWinApp::Current(); app && app->LoadLocalisedString(id, text)) return text;
    return LoadStringOrMissing(id);
}

// Compares exactly, without a tolerance, so even the smallest move counts as a change and is
// shown.
bool Same(const CDPoint& a, const CDPoint& b) { return a.x == b.x && a.y == b.y; }

// The right and bottom edges are outside, so the empty rectangle of a hidden pane contains no
// point, not even (0, 0).
BOOL Contains(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}

CBotArea::CBotArea()
{
    LoadDefaults();
    LoadLabels();
}

CBotArea::~CBotArea() = default;

// Without a running application the members keep the values they already have.
void CBotArea::LoadDefaults()
{
    if (CKVWinApp* app = CKVWinApp::Current()) {
        const CKVProgInfo& p = app->Profile;
        Display = {p.CoordDisplayAbsolute, p.CoordDisplayRelative, p.CoordDisplayDistance, p.CoordDisplayAngle};
        TextHeight = p.BottomAreaTextHeight;
    }
}

void CBotArea::ApplyEditionRestrictions()
{
    // Every pane exists in every edition; the hook stays for editions that drop one.
}

BOOL CBotArea::CreateBar(CKVMDIFrame* frame, UINT id)
{
    m_kvFrame = frame;
    m_dwStyle &= ~CBRS_BORDER_ANY;
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | CBRS_ALIGN_BOTTOM, CRect(0, 0, 0, 0), frame, id)) return FALSE;
    UpdateFonts();
    return TRUE;
}

// Distance and angle need no axial wording, as IsPaneShown hides both panes in axial mode.
void CBotArea::LoadLabels()
{
    m_labels[kPaneAbsolute] = Localised(AxialMode ? kLabelAxialAbs : kLabelAbs);
    m_labels[kPaneRelative] = Localised(AxialMode ? kLabelAxialRel : kLabelRel);
    m_labels[kPaneDistance] = Localised(kLabelDistance);
    m_labels[kPaneAngle] = Localised(kLabelAngle);
}

BOOL CBotArea::AnyDisplayFlag() const
{
    return std::any_of(Display.begin(), Display.end(), [](int f) { return f != 0; });
}

// The pane indexes the flags directly, so it must lie from 0 to kPaneCount - 1.
BOOL CBotArea::IsPaneShown(int pane) const
{
    if (!Display[static_cast<std::size_t>(pane)]) return FALSE;
    return !(AxialMode && (pane == kPaneDistance || pane == kPaneAngle));
}

void CBotArea::UpdateFonts()
{
    LOGFONT lf{};
    lf.lfHeight = TextHeight;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial");
    // The old font is released before the same object takes a new one, as this method runs again
    // on each change of mode or settings.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    LoadLabels();
    // The height leaves room for one text line with its insets above and below; with no display
    // flag set the bar gets height 0.
    FixedHeight = AnyDisplayFlag() ? 2 * (TopInset + TextInsetY) + TextHeight + m_cyTopBorder + m_cyBottomBorder : 0;
}

void CBotArea::SetAxialMode(BOOL axial)
{
    AxialMode = axial ? 1 : 0;
    UpdateFonts();
    if (IsWindow()) Invalidate();
}

void CBotArea::SetPoints(const CDPoint& current, const CDPoint& last, const CDPoint& origin)
{
    // Repeated calls with unchanged points cost no repaint. m_shown is part of the test so that
    // the same points appear again after ClearValues.
    if (m_shown && Same(current, m_current) && Same(last, m_last) && Same(origin, m_origin)) return;
    m_current = current;
    m_last = last;
    m_origin = origin;
    m_relative = CDPoint(current.x - last.x, current.y - last.y);
    m_shown = TRUE;
    if (IsWindow()) {
        // UpdateWindow paints at once instead of waiting for the message queue, so the values keep
        // up with the pointer.
        Invalidate();
        UpdateWindow();
    }
}

void CBotArea::ClearValues()
{
    if (!m_shown) return;
    m_shown = FALSE;
    if (IsWindow()) Invalidate();
}

// Half 0 gives x and half 1 gives y; distance and angle ignore it. The text stays empty when
// values are cleared, the pane is hidden or there are no units. A units source, once set, is used
// even if it returns null, without falling back to m_units.
CString CBotArea::ValueText(int pane, int half) const
{
    CString text;
    const CUnits* units = m_unitsSource ? m_unitsSource() : m_units;
    if (!m_shown || units == nullptr || !IsPaneShown(pane)) return text;
    switch (pane) {
    case kPaneAbsolute:
        units->FormatLength(half == 0 ? m_current.x - m_origin.x : m_current.y - m_origin.y, text);
        break;
    case kPaneRelative:
        units->FormatLength(half == 0 ? m_relative.x : m_relative.y, text);
        break;
    case kPaneDistance:
        units->FormatLength(m_relative.Length(), text);
        break;
    case kPaneAngle:
        // The direction is kept in radians; the units write degrees.
        units->FormatDirection(m_relative.Angle() * 180.0 / std::numbers::pi, text);
        break;
    default:
        break;
    }
    return text;
}

void CBotArea::Layout(CDC* dc)
{
    CRect inside;
    GetClientRect(&inside);
    GetInsideRect(inside, TRUE);
    // Text is measured in the selected font, so the bar's own font must be in the device context
    // before any width is taken.
    CFont* old = dc->SelectObject(&m_font);
    const int digit = dc->GetTextExtent("8").cx;
    int labelTotal = 0, fields = 0, panes = 0;
    std::array<int, kPaneCount> labelWidth{};
    for (int p = 0; p < kPaneCount; ++p) {
        labelWidth[p] = dc->GetTextExtent(m_labels[p].c_str()).cx + 2 * TextInsetX;
        if (!IsPaneShown(p)) continue;
        labelTotal += labelWidth[p] + 2 * InnerGap;
        fields += (p == kPaneAbsolute || p == kPaneRelative) ? kHalves : 1;
        ++panes;
    }
    dc->SelectObject(old);
    int valueWidth = 0;
    // The width left beside the labels is shared equally among the fields. With all four panes
    // there are 2 + 2 + 1 + 1 = 6 fields, so an inside width of 620, a gap of 5 and a label total
    // of 195 would give 420 / 6 = 70 each. The test avoids dividing by zero when no pane is shown.
    if (fields > 0) valueWidth = (inside.Width() - InnerGap - labelTotal) / fields;
    // The limits count digit widths, so they follow the font; the lower one holds even where the
    // bar is too narrow for it.
    valueWidth = std::clamp(valueWidth, kMinValueChars * digit + 2 * TextInsetX, kMaxValueChars * digit + 2 * TextInsetX);
    const int top = inside.top + TopInset;
    const int bottom = inside.bottom - TopInset;
    int x = inside.left + InnerGap;
    for (int p = 0; p < kPaneCount; ++p) {
        if (!IsPaneShown(p)) {
            // Emptied so that a pane hidden since the last layout no longer answers to the mouse.
            m_labelRects[p] = RECT{};
            m_valueRects[p] = RECT{};
            continue;
        }
        m_labelRects[p] = RECT{x, top, x + labelWidth[p], bottom};
        x += labelWidth[p];
        const int width = (p == kPaneAbsolute || p == kPaneRelative) ? kHalves * valueWidth : valueWidth;
        m_valueRects[p] = RECT{x, top, x + width, bottom};
        x += width + InnerGap;
    }
}

void CBotArea::DrawValues(CDC* dc)
{
    CFont* old = dc->SelectObject(&m_font);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(kv_tool_colours::kButtonFace);
    for (int p = 0; p < kPaneCount; ++p) {
        if (!IsPaneShown(p)) continue;
        const RECT frame = m_valueRects[p];
        const int halves = (p == kPaneAbsolute || p == kPaneRelative) ? kHalves : 1;
        const int w = (frame.right - frame.left) / halves;
        for (int h = 0; h < halves; ++h) {
            // A frame from 100 to 240 with two halves gives w = 70, so the second field starts at
            // 170 plus the inset. The insets keep the opaque fill off the sunken frame.
            RECT field{frame.left + h * w + TextInsetX, frame.top + TextInsetY - 1, frame.left + (h + 1) * w - TextInsetX,
                       frame.bottom - EdgeHeight};
            const CString text = ValueText(p, h);
            // ETO_OPAQUE fills the whole field with the background colour, so an empty or shorter
            // text wipes out the previous one; ETO_CLIPPED keeps a long value out of its
            // neighbour.
            dc->ExtTextOut(field.left, field.top, ETO_CLIPPED | ETO_OPAQUE, &field, text.c_str());
        }
    }
    dc->SelectObject(old);
}

void CBotArea::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kv_tool_colours::kButtonFace);
    // Laid out afresh on each paint, since the bar's size, font, labels and shown panes may all
    // have changed.
    Layout(dc);
    CFont* old = dc->SelectObject(&m_font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    for (int p = 0; p < kPaneCount; ++p) {
        if (!IsPaneShown(p)) continue;
        RECT r = m_labelRects[p];
        dc->TextOut(r.left + TextInsetX, r.top + TextInsetY - 1, m_labels[p].c_str());
        DrawSunkenFrame(dc, m_valueRects[p]);
    }
    dc->SetBkMode(OPAQUE);
    dc->SelectObject(old);
    DrawValues(dc);
}

// Only the value fields have prompts; over labels and gaps the empty prompt replaces the one shown
// before.
void CBotArea::OnMouseMove(UINT flags, CPoint point)
{
    CKVControlBar::OnMouseMove(flags, point);
    if (m_kvFrame == nullptr) return;
    int prompt = IDS_EMPTY_PROMPT;
    if (Contains(m_valueRects[kPaneAbsolute], point)) prompt = kPromptAbsolute;
    else if (Contains(m_valueRects[kPaneRelative], point)) prompt = kPromptRelative;
    else if (Contains(m_valueRects[kPaneDistance], point)) prompt = kPromptDistance;
    else if (Contains(m_valueRects[kPaneAngle], point)) prompt = kPromptAngle;
    m_kvFrame->ShowHoverPrompt(prompt);
}

// The record is the version, the text height as a WORD and one byte per pane in pane order; both
// branches must keep this order. A pending abort leaves the archive untouched.
void CBotArea::SerializeSettings(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag)) return;
    if (ar.IsStoring()) {
        ar << BarRecordVersionForSave() << static_cast<WORD>(TextHeight);
        for (int f : Display) ar << static_cast<BYTE>(f);
    } else {
        const WORD version = ReadSchema(ar, kBarRecordVersionOld, kBarRecordVersion, [this] {
            if (m_kvFrame) m_kvFrame->ReportTooNew();
            ThrowTooNewVersion(this);
        });
        WORD height = 0;
        ar >> height;
        // Height and flags are read into locals first, so an archive exception part way leaves the
        // bar's settings as they were.
        std::array<BYTE, kPaneCount> flags{};
        for (BYTE& f : flags) ar >> f;
        // An old record holding the former default height moves to the present default; any other
        // stored height is kept.
        if (version == kBarRecordVersionOld && height == kOldDefaultTextHeight) height = kDefaultTextHeight;
        TextHeight = height;
        for (int p = 0; p < kPaneCount; ++p) Display[p] = flags[p];
        ApplyEditionRestrictions();
        // Comes last because the font and the bar height depend on the text height and flags just
        // read.
        UpdateFonts();
    }
    PollAbort(abortMode, abortFlag);
}
