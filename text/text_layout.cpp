// The text layout: characters in step with the string, measured, placed line by line,
// aligned, put on their path, and given their outlines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/geomconst.h"
#include "platform/base/codepage.h"
#include "platform/base/messageservice.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "text/text.h"

namespace {

constexpr BYTE kCarriageReturn = '\r';
constexpr BYTE kLineFeed = '\n';
constexpr BYTE kSpace = ' ';
// The flag of the transform parameters that asks for outlines (the fifth of five).
constexpr int kOutlinesOption = 3;
// A closed path keeps this gap between the end and the start of its text.
constexpr double kClosedPathGap = 10.0;

// Takes degrees, as m_slope is stored: 45 gives 1, and the result grows without limit as the angle
// nears 90.
double Tangent(double degrees) { return std::tan(degrees * kPi / 180.0); }

} // namespace

// What PlaceLines gathers while it walks the string, handed on to AlignLines and PlaceAlongPath.
// The ascent, descent and em belong to the current line and start afresh once seen is cleared.
// lineBaseY ends as the base line of the last line that holds characters, and widest keeps its
// sign.
struct CText::LineState {
    CDPoint pen;
    double lineBaseY = 0.0;
    double widest = 0.0;
    int widestIndex = 0;
    int lineIndex = 0;
    bool firstLine = true;
    bool seen = false;
    double ascent = 0.0;
    double descent = 0.0;
    double em = 0.0;
    double previousDescent = 0.0;
    double lineAdvance = 0.0;
    double spaceWidth = 0.0;
    bool spaceSeen = false;
    double firstLineHeight = 0.0;
    int lastResult = 0;
};

// The pointers are borrowed: m_characters still owns the characters, and SyncCharacters may delete
// some, so a vector taken before it must not be used after it. The cast is unchecked, so the list
// must hold nothing but CChar.
std::vector<CChar*> CText::CharacterVector() const
{
    std::vector<CChar*> out;
    out.reserve(static_cast<std::size_t>(m_characters.GetCount()));
    for (POSITION pos = m_characters.GetHeadPosition(); pos;)
        out.push_back(static_cast<CChar*>(m_characters.GetNextShape(pos)));
    return out;
}

// Matches the character list to the string by position: existing nodes are reused in order,
// missing ones are appended and surplus ones deleted. Bytes that HasCharacter turns down get no
// node. PlaceLines and AlignLines take a node for any byte other than space, carriage return and
// line feed, so HasCharacter and those walks must agree.
void CText::SyncCharacters()
{
    if (m_string.IsEmpty()) {
        m_characters.DeleteAll();
        return;
    }
    POSITION pos = m_characters.GetHeadPosition();
    for (char byte : StringBytes()) {
        const auto code = static_cast<BYTE>(byte);
        if (!HasCharacter(code))
            continue;
        if (pos) {
            // An existing character keeps its own style: per-character styling survives.
            auto* c = static_cast<CChar*>(m_characters.GetNextShape(pos));
            c->m_code = code;
            // Placement, fit and path marks are left from the last layout, where PlaceAlongPath or
            // MouldIntoEnvelope may have set them. Without the reset, a text taken off its path
            // would keep stretched characters.
            c->m_placement = kPlacementFree;
            c->m_fitMode = kFitNone;
            c->m_onPath = 0;
            // Written only when it changes, so that the character keeps sharing its style.
            if (c->Style().m_ownFill != (m_combined ? 0 : 1))
                c->EditStyle().m_ownFill = m_combined ? 0 : 1;
            continue;
        }
        // A character left out would shift every later one onto the wrong byte: the layout
        // gives way instead.
        auto c = std::make_unique<CChar>();
        // The new character starts from the text's own style, which is why LayOutSteps sets the
        // layer, fill and brush of m_style before it calls here.
        c->CopyWithOutline(m_style, FALSE);
        c->m_placement = kPlacementFree;
        c->m_fitMode = kFitNone;
        c->m_code = code;
        c->m_onPath = 0;
        // The list gets the character before the unique_ptr lets go, so it is still freed if
        // adding it throws.
        m_characters.AddShape(c.get());
        c.release();
    }
    // Characters left over belong to text that was deleted.
    while (pos) {
        // The position is saved and pos moved on before the removal, because the removed node can
        // no longer lead to the next one.
        const POSITION at = pos;
        CShape* extra = m_characters.GetNextShape(pos);
        m_characters.RemoveAt(at);
        delete extra;
    }
}

// Walks the string once and sets characters down from the pen. How far a line lies below the one
// before depends on its tallest character, so its characters are first placed at the previous
// height and moved down when the line ends. A carriage return closes the width and a line feed the
// height, so a line break needs both, in that order.
void CText::PlaceLines(CTransformParams* params, BOOL keepTrueType, BOOL keepVector, LineState& st,
                       const std::string& bytes, std::span<CChar* const> chars)
{
    std::size_t next = 0;       // the next character node
    std::size_t lineStart = 0;  // the first character of the current line
    auto computeAdvance = [&] {
        // A line without characters has no metrics of its own and takes those of the text's style,
        // so a blank line still gets its advance.
        if (!st.seen) {
            st.ascent = m_style.Style().m_ascent;
            st.descent = m_style.Style().m_descent;
            st.em = m_style.Style().m_emHeight;
        }
        // Mode 0 multiplies the measured distance, mode 1 is a fixed distance, and mode 2 works
        // from the em height. With a previous descent of 2, an ascent of 8 and a spacing of 1.5,
        // mode 0 steps down 15, while mode 1 steps down 1.5 whatever the font.
        if (m_lineSpacingMode == 0)
            st.lineAdvance = (st.previousDescent + st.ascent) * m_lineSpacing;
        else if (m_lineSpacingMode == 1)
            st.lineAdvance = m_lineSpacing;
        else if (m_lineSpacingMode == 2)
            st.lineAdvance = m_lineSpacing * (st.previousDescent + st.em - st.descent);
    };
    auto moveLineDown = [&] {
        // The first line stays on the insertion point's height, so the insertion point marks the
        // first base line and later lines hang below it.
        if (st.firstLine)
            return;
        for (std::size_t i = lineStart; i < next; ++i)
            chars[i]->m_position.y -= st.lineAdvance;
        st.pen.y -= st.lineAdvance;
    };
    auto endLineWidth = [&] {
        // Compared by size but stored with its sign, so a line that runs leftwards counts by its
        // length: -40 beats 30. On a tie the earlier line stays the widest.
        const double width = st.pen.x - m_insertion.x;
        if (std::fabs(width) > std::fabs(st.widest)) {
            st.widest = width;
            st.widestIndex = st.lineIndex;
        }
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (params->IsAbortPending())
            return;
        // Bytes are compared unsigned, since a plain char may be negative for codes above 127.
        const auto byte = static_cast<BYTE>(bytes[i]);
        const BYTE following = i + 1 < bytes.size() ? static_cast<BYTE>(bytes[i + 1]) : 0;
        if (byte == kLineFeed) {
            computeAdvance();
            moveLineDown();
            st.lineBaseY = st.pen.y;
            st.firstLine = false;
            lineStart = next;
            // Must be saved before the next line's characters overwrite descent, because the next
            // advance is measured from the bottom of this line.
            st.previousDescent = st.descent;
            st.seen = false;
        } else if (byte == kCarriageReturn) {
            endLineWidth();
            ++st.lineIndex;
            st.pen.x = m_insertion.x;
        } else if (byte == kSpace) {
            if (!st.spaceSeen) {
                st.spaceWidth = m_style.Style().m_spaceWidth;
                st.spaceSeen = true;
            }
            st.pen.x += m_wordSpacing * st.spaceWidth;
        } else {
            if (next >= chars.size())
                continue;
            // The node is used up before its font is prepared, so a character whose font fails is
            // left unmeasured without shifting the later ones onto the wrong bytes. From here on
            // next is one past c, and next - 2 is the character before it.
            CChar* c = chars[next++];
            const bool lineGoesOn = following != kCarriageReturn && following != 0;
            CChar* neighbour
                = c->Style().m_spacingMode == 0 && lineGoesOn && next < chars.size() ? chars[next] : nullptr;
            st.lastResult = c->PrepareFont(&m_style, keepTrueType, keepVector, params->m_abortMode, &params->m_abortFlag);
            if (st.lastResult != 0 || params->IsAbortPending())
                continue;
            // A run of characters in a style of their own shares one block.
            if (next >= 2 && !c->SharesStyleWith(m_style))
                c->ShareStyleWith(*chars[next - 2]);
            c->MeasureCharacter(st.pen, neighbour);
            st.pen.x += c->m_advance.cx;
            // Character spacing goes between characters; after the last one before a carriage
            // return or the end it would widen the line and put right alignment off.
            if (lineGoesOn)
                st.pen.x += c->Style().m_charSpacing;
            if (st.firstLine)
                st.firstLineHeight = std::max(st.firstLineHeight, c->Style().m_height);
            if (!st.seen) {
                st.ascent = c->Style().m_ascent;
                st.descent = c->Style().m_descent;
                st.em = c->Style().m_emHeight;
                st.seen = true;
            } else {
                st.ascent = std::max(st.ascent, c->Style().m_ascent);
                st.descent = std::max(st.descent, c->Style().m_descent);
                st.em = std::max(st.em, c->Style().m_emHeight);
            }
            st.spaceWidth = c->Style().m_spaceWidth;
        }
    }
    // The last line has no line feed to move it down, so that is done here. When the string ends
    // in a line break there is nothing to move, and lineBaseY stays on the last line with
    // characters.
    if (next > lineStart) {
        computeAdvance();
        moveLineDown();
        st.lineBaseY = st.pen.y;
    }
    endLineWidth();
}

// Walks the string again, in step with PlaceLines, and moves characters sideways so that each line
// fits the target width. It needs the positions and advances PlaceLines has just stored, before
// any slope, rotation or path has changed them.
void CText::AlignLines(const LineState& st, const std::string& bytes, std::span<CChar* const> chars)
{
    // Lines are aligned against the widest one, but a text on a path at its actual size is aligned
    // against the length of the path.
    double target = st.widest;
    if (m_kind == kTextOnPath && m_pathFit == kPathFitActual && GetPath())
        target = GetPath()->GetLength();
    struct Placed {
        CChar* c;
        int spacesBefore;
        double spaceWidth;
    };
    std::vector<Placed> line;
    std::size_t next = 0;
    int lineIndex = 0;
    double x = 0.0;             // content width so far
    double spaces = 0.0;        // the widths of the line's spaces
    int pendingSpaces = 0;
    double lastSpaceWidth = m_style.Style().m_spaceWidth;
    double pendingWidth = lastSpaceWidth;
    auto finishLine = [&] {
        const double slack = target - x;
        if (m_alignment == kAlignCentred || m_alignment == kAlignRight) {
            const double shift = m_alignment == kAlignCentred ? slack / 2.0 : slack;
            for (const Placed& p : line)
                p.c->m_position.x += shift;
        } else if (m_alignment == kAlignJustified && spaces != 0.0
                   && !(lineIndex == st.widestIndex && st.widest == target)) {
            // Spaces alone take up the slack. With a target of 100, a line of 60 and 10 of it
            // spaces, f is (100 - 50) / 10 = 5, so a single space of 10 pushes what follows by 40
            // and the line ends at 100. The shift adds up, since a character is moved by all the
            // gaps before it. A line without spaces is left alone, as f would divide by zero.
            const double f = (target - (x - spaces)) / spaces;
            double shift = 0.0;
            for (const Placed& p : line) {
                if (p.spacesBefore > 0)
                    shift += p.spacesBefore * p.spaceWidth * (f - 1.0);
                p.c->m_position.x += shift;
            }
        }
        line.clear();
        x = 0.0;
        spaces = 0.0;
        pendingSpaces = 0;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<BYTE>(bytes[i]);
        if (byte == kCarriageReturn) {
            finishLine();
        } else if (byte == kLineFeed) {
            // The carriage return has already aligned the line; the line feed just counts it,
            // which keeps lineIndex comparable with the widestIndex from PlaceLines.
            ++lineIndex;
            line.clear();
            x = 0.0;
            spaces = 0.0;
            pendingSpaces = 0;
        } else if (byte == kSpace) {
            const double w = m_wordSpacing * lastSpaceWidth;
            x += w;
            spaces += w;
            if (pendingSpaces == 0)
                pendingWidth = w;
            ++pendingSpaces;
        } else if (next < chars.size()) {
            CChar* c = chars[next++];
            line.push_back({c, pendingSpaces, pendingWidth});
            pendingSpaces = 0;
            // Taken from the stored position instead of summed up, so that kerning and character
            // spacing are included. This replaces the running x, spaces and all.
            x = c->m_position.x + c->m_advance.cx - m_insertion.x;
            lastSpaceWidth = c->Style().m_spaceWidth;
        }
    }
    // The last line has no carriage return after it and is aligned here, justified like the others
    // if the text is.
    finishLine();
}

// Turns flat positions into distances along the path and sets characters on it by the middle of
// their ink. It needs GetPath() to be there, which LayOutSteps ensures by making a text without a
// path linear.
void CText::PlaceAlongPath(const LineState& st, std::span<CChar* const> chars)
{
    double factor = 0.0;
    bool factorSet = false;
    if (m_pathFit != kPathFitActual) {
        const double length = GetPath()->GetLength();
        // A length of -1 means that the path gave none, and a text with no width cannot be scaled;
        // either way the flat distances are used as they are.
        if (length != -1.0 && st.widest != 0.0) {
            // A closed path of length 210 with a text 100 wide gives (210 - 10) / 100 = 2; an open
            // one uses its full length.
            factor = (GetPath()->IsClosed() ? length - kClosedPathGap : length) / st.widest;
            factorSet = true;
        }
    }
    const double blockHeight = m_insertion.y - st.lineBaseY + st.firstLineHeight;
    for (CChar* c : chars) {
        c->m_onPath = 1;
        // Distance of the ink's middle from the start of the text: a bearing of 1, a position of
        // 25, ink 8 wide and an insertion at 5 give 1 + 25 + 4 - 5 = 25.
        double d = c->m_leftBearing + c->m_position.x + c->m_inkWidth / 2.0 - m_insertion.x;
        if (factorSet) {
            d *= factor;
            // Fitting by character spacing spreads the characters but leaves their shapes alone;
            // the other fits also hand them the factor.
            if (m_pathFit != kPathFitCharSpacing) {
                c->SetFitFactor(factor);
                c->m_fitMode = m_pathFit;
            }
        }
        // The start offset and the character's own shift are added after the scaling, so they
        // remain true distances on the path.
        const double along = d + m_pathAlong + c->Style().m_shift.cx;
        CDPoint point;
        double angle = 0.0;
        if (GetPath()->PointAtDistance(along, &point, &angle, nullptr))
            c->PlaceOnPath(point, angle, c->m_position.y - st.lineBaseY, blockHeight, *this);
    }
}

// Runs after the characters have their final outlines, moulded ones included, and copies their
// nodes into one curve. Its extents replace those gathered from the single characters.
void CText::BuildCombinedOutline(CTransformParams* params)
{
    // One outline of every character's contours, filled by the text's brush as one shape.
    // Short of a node or of its shadow it would pass for the whole text's outline.
    auto combined = std::make_unique<CPolyCurve>(m_pen, m_brush, m_layer);
    for (CChar* c : CharacterVector()) {
        if (params->IsAbortPending())
            break;
        if (const auto* outline = dynamic_cast<const CPolyCurve*>(c->GetOutline()))
            for (POSITION pos = outline->Nodes().GetHeadPosition(); pos;)
                if (const CDPointType* node = outline->Nodes().GetNextNode(pos))
                    if (!combined->InsertNodes(node->GetPoint(), node->type))
                        throw std::bad_alloc();
    }
    combined->ApplyTransformParams(params);
    std::unique_ptr<CShape> shape = std::move(combined);
    if (m_style.Style().m_shadow) {
        // A group that comes back has taken over the outline, so the outline is released, not
        // deleted, before shape holds the group. If none comes back, the plain outline is kept.
        if (CShape* grouped = m_style.WithShadow(shape.get(), m_style.Style().m_height, params)) {
            shape.release();
            shape.reset(grouped);
        }
    }
    // The extents are read while the shape is still held here, and it is released after SetGuide
    // has it, so a throw in between does not leak it.
    const CDRect stored = shape->StoredExtent();
    const CDRect display = shape->DisplayExtent();
    SetGuide(kCombinedGuide, shape.get());
    shape.release();
    m_storedExtent = stored;
    SetDisplayExtent(display);
}

void CText::LayOut(CTransformParams* params, BOOL keepTrueType, BOOL keepVector)
{
    try {
        LayOutSteps(params, keepTrueType, keepVector);
    } catch (...) {
        // Outlines of the new places beside others of the old would be drawn as a text: none is
        // kept, and the caller that asked for the layout stops.
        DropPartialLayout(keepTrueType, keepVector);
        throw;
    }
}

// Keeps the characters and their styles, so that a later layout can build on them, and drops what
// was computed from them. m_needsLayout has to be set again because LayOutSteps clears it at its
// start.
void CText::DropPartialLayout(BOOL keepTrueType, BOOL keepVector)
{
    for (POSITION pos = m_characters.GetHeadPosition(); pos;) {
        auto* c = static_cast<CChar*>(m_characters.GetNextShape(pos));
        c->DropOutline();
        c->ReleaseFonts(keepTrueType, keepVector);
    }
    m_style.ReleaseFonts(keepTrueType, keepVector);
    SetGuide(kCombinedGuide, nullptr);
    m_storedExtent.SetEmpty();
    m_displayApart.reset();
    m_needsLayout = TRUE;
}

// The order matters: the style is prepared, characters are matched to the string, then placed,
// aligned, sloped, turned or put on the path, and outlined last, since outlines are built at the
// final positions. An abort ends the work early and is reported through the params, while
// exceptions go to LayOut.
void CText::LayOutSteps(CTransformParams* params, BOOL keepTrueType, BOOL keepVector)
{
    CTransformParams local(FALSE);
    if (!params)
        params = &local;
    // An abort already pending returns before anything is touched, so m_needsLayout keeps its
    // value.
    if (params->IsAbortPending())
        return;
    params->m_abortFlag = 0;
    m_needsLayout = FALSE;

    // The kind and the guides must agree before any placing, because the later steps use the path
    // without checking it.
    if (m_kind == kTextOnPath && !GetPath())
        m_kind = kTextLinear;
    if (m_enveloped && !GetEnvelope())
        m_enveloped = 0;
    m_style.SetLayer(m_layer, nullptr);
    if (m_style.Style().m_ownFill != (m_combined ? 0 : 1))
        m_style.EditStyle().m_ownFill = m_combined ? 0 : 1;
    m_style.SetBrush(m_brush);
    SyncCharacters();
    // The characters stay the same ones through the rest of the layout. A text has few: they
    // are gathered on the stack, those of a long text on the heap.
    constexpr std::size_t kOnStack = 32;
    CChar* onStack[kOnStack];
    std::vector<CChar*> onHeap;
    std::span<CChar* const> chars;
    // The test bounds the loop: 32 characters just fill the array and the 33rd sends the text to
    // the heap. Both stores are declared outside the branches because chars points into them until
    // the end.
    if (static_cast<std::size_t>(m_characters.GetCount()) <= kOnStack) {
        std::size_t n = 0;
        for (POSITION pos = m_characters.GetHeadPosition(); pos;)
            onStack[n++] = static_cast<CChar*>(m_characters.GetNextShape(pos));
        chars = std::span<CChar* const>(onStack, n);
    } else {
        onHeap = CharacterVector();
        chars = onHeap;
    }

    int message = 0;
    m_style.m_code = kMeasureCharacter;
    // The text's own style is prepared first: its metrics serve blank lines and spaces, and the
    // characters prepare their fonts against it. If it fails, nothing is placed and the message is
    // shown at the end.
    message = m_style.PrepareFont(nullptr, keepTrueType, keepVector, params->m_abortMode, &params->m_abortFlag);
    if (message == 0 && !params->IsAbortPending()) {
        // Emptied before the string is looked at, so an empty text, or a layout without outlines,
        // ends with no extent instead of an old one.
        m_storedExtent.SetEmpty();
        m_displayApart.reset();
        if (!m_string.IsEmpty()) {
            LineState st;
            st.pen = m_insertion;
            st.lineBaseY = m_insertion.y;
            const std::string bytes = StringBytes();
            PlaceLines(params, keepTrueType, keepVector, st, bytes, chars);
            m_widestLine = st.widest;
            if (!params->IsAbortPending()) {
                if (m_alignment != kAlignLeft)
                    AlignLines(st, bytes, chars);
                if ((m_kind == kTextLinear || m_kind == kTextEnveloped) && m_anchored) {
                    // AlignLines lines the text up from the insertion point rightwards; an
                    // anchored text is then drawn back so that the point is its centre or right
                    // end. With a widest line of 100, a centred line of 60 goes from 20..80 to
                    // -30..30 around the point.
                    const double shift = m_alignment == kAlignCentred ? st.widest / 2.0
                                       : m_alignment == kAlignRight  ? st.widest
                                                                     : 0.0;
                    if (shift != 0.0)
                        for (CChar* c : chars)
                            c->m_position.x -= shift;
                }
                if (m_kind == kTextLinear) {
                    const double lean = m_slope != 0.0 ? Tangent(m_slope) : 0.0;
                    const double o = m_orientation * kPi / 180.0;
                    const double co = std::cos(o);
                    const double so = std::sin(o);
                    for (CChar* c : chars) {
                        CPlainPoint& p = c->m_position;
                        // The slope shears about the last base line, before the rotation: at 45
                        // degrees a character 10 above that line moves 10 to the right.
                        if (m_slope != 0.0)
                            p.x += lean * (p.y - st.lineBaseY);
                        if (m_orientation != 0.0) {
                            const double dx = p.x - m_insertion.x;
                            const double dy = p.y - m_insertion.y;
                            p.x = m_insertion.x + dx * co - dy * so;
                            p.y = m_insertion.y + dx * so + dy * co;
                        }
                        // Added after the rotation, so the shift follows the axes of the drawing
                        // and does not turn with the text.
                        p.x += c->Style().m_shift.cx;
                        p.y += c->Style().m_shift.cy;
                    }
                } else if (m_kind == kTextOnPath) {
                    PlaceAlongPath(st, chars);
                }
            }
            // Without this option the layout just measures: positions and m_widestLine are set,
            // which is what FitIntoBox asks for.
            if (params->m_options[kOutlinesOption] && !params->IsAbortPending()) {
                if (st.lastResult != 0) {
                    message = st.lastResult;
                } else {
                    // Every character is built: one that fails still shows, and the first
                    // failure is the one reported.
                    for (CChar* c : chars) {
                        c->SetLayer(m_layer, nullptr);
                        const int result = c->BuildGlyphOutline(params);
                        if (result != 0 && message == 0)
                            message = result;
                    }
                }
                if (!params->IsAbortPending()) {
                    // Moulding needs all the outlines, as it takes their common frame, and must
                    // come before the extents are gathered, which are then those of the moulded
                    // shapes.
                    if (m_enveloped)
                        MouldIntoEnvelope();
                    bool first = true;
                    CDRect stored, display;
                    for (CChar* c : chars) {
                        if (c->StoredExtent().IsNull())
                            continue;
                        if (first) {
                            stored = c->StoredExtent();
                            display = c->DisplayExtent();
                            first = false;
                        } else {
                            stored.UnionWith(c->StoredExtent());
                            display.UnionWith(c->DisplayExtent());
                        }
                    }
                    if (!first) {
                        m_storedExtent = stored;
                        SetDisplayExtent(display);
                    }
                }
            }
        }
    }
    if (params->IsAbortPending())
        return;
    m_style.ReleaseFonts(keepTrueType, keepVector);
    for (CChar* c : chars)
        c->ReleaseFonts(keepTrueType, keepVector);
    ShareStyleWithOtherTexts();
    // The old combined outline goes in any case, so a text that is no longer combined does not
    // keep one.
    SetGuide(kCombinedGuide, nullptr);
    if (m_combined && !m_characters.IsEmpty())
        BuildCombinedOutline(params);
    if (message != 0)
        AfxMessageBox(static_cast<UINT>(message));
    // A last poll, so that input arriving late in the layout can still set the flag that
    // LayOutInterruptible reads.
    PollAbort(params->m_abortMode, &params->m_abortFlag);
}

// Swaps the text's style block for the kept one when ShareStyleThrough finds them alike.
// Characters are recognised by the address of their block, so those with a style of their own are
// left as they are.
void CText::ShareStyleWithOtherTexts()
{
    // The style of the text laid out last: a drawing's texts mostly have one or a few.
    static thread_local CCharStyleRef kept;
    const CCharStyleData* before = &m_style.Style();
    m_style.ShareStyleThrough(kept);
    if (&m_style.Style() == before)
        return;
    // The characters that shared the text's block take the one it took, of the same style.
    for (POSITION pos = m_characters.GetHeadPosition(); pos;) {
        auto* c = static_cast<CChar*>(m_characters.GetNextShape(pos));
        if (&c->Style() == before)
            c->TakeStyleOf(m_style);
    }
}

// FALSE means that input stopped the layout, which may then be only partly done.
BOOL CText::LayOutInterruptible(BOOL keepTrueType, BOOL keepVector)
{
    CTransformParams params(FALSE);
    params.m_abortMode = kAbortOnAnyInput;
    LayOut(&params, keepTrueType, keepVector);
    return params.m_abortFlag == 0;
}

// Fits the text to a box given by its base line, first to second, and a third point that sets
// height and slope. The text is measured as it stands, and the new height, width factor and angles
// are worked out from that by proportion. Refusals come before any of these are written, though
// the measuring has by then placed the characters anew.
BOOL CText::FitIntoBox(const CDPoint& first, const CDPoint& second, const CDPoint& third)
{
    CTransformParams measuring(FALSE);
    measuring.m_options[kOutlinesOption] = 0;
    LayOut(&measuring, FALSE, FALSE);
    const std::vector<CChar*> chars = CharacterVector();
    if (chars.empty())
        return FALSE;
    const double bx = second.x - first.x;
    const double by = second.y - first.y;
    const double w = std::hypot(bx, by);
    // A box needs a base line and a third point off it.
    if (w <= 0.0)
        return FALSE;
    // Distance of the third point from the base line, by the cross product: for (0,0), (4,0) and
    // (4,3) it is |4 * 3 - 0| / 4 = 3.
    const double e = std::fabs(bx * (third.y - first.y) - by * (third.x - first.x)) / w;
    if (e <= 0.0)
        return FALSE;
    const std::string bytes = StringBytes();
    const int n = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r'));
    const CChar* c0 = chars.front();
    const double h = c0->Style().m_height;
    const double t = m_lineSpacingMode == 2 ? c0->Style().m_emHeight : c0->Style().m_cellHeight;
    double height = m_style.Style().m_height;
    double drop = 0.0;
    if (m_lineSpacingMode == 0 || m_lineSpacingMode == 2) {
        const double denominator = (n - 1) * t * m_lineSpacing + h;
        if (denominator == 0.0 || h == 0.0)
            return FALSE;
        // Scales the character height so that all lines fill the box. With 3 lines, t 12, spacing
        // 1, h 10 and a box 68 high, the block measures 34, so the height becomes 20 and the drop
        // 48, and 48 + 20 is 68 again. The drop lifts the first base line so that the last one
        // lies on the box's base.
        height = e * h / denominator;
        drop = height * (n - 1) * t * m_lineSpacing / h;
    } else {
        // A fixed line distance does not grow with the characters, so the height is left as it is.
        drop = (n - 1) * m_lineSpacing;
    }
    if (m_widestLine == 0.0 || height == 0.0)
        return FALSE;
    const double a = std::atan2(by, bx);
    const double ux = bx / w;
    const double uy = by / w;
    double anchor = 0.0;
    if (m_anchored)
        anchor = m_alignment == kAlignCentred ? w / 2.0 : m_alignment == kAlignRight ? w : 0.0;
    // Upwards is to the left of the base line's direction.
    CDPoint insertion{first.x - uy * drop + ux * anchor, first.y + ux * drop + uy * anchor};
    double widthFactor = w * m_style.Style().m_widthFactor * h / (m_widestLine * height);
    double orientation = a * 180.0 / kPi;
    double b = std::atan2(third.y - second.y, third.x - second.x) - a;
    // Adding 720 keeps the angle positive before fmod, which would otherwise return a negative
    // remainder.
    b = std::fmod(b * 180.0 / kPi + 720.0, 360.0);
    // The third point lies below the base line, so the text is mirrored: a negative width and a
    // half turn together flip it over the line. For (0,0), (4,0), (4,-3) b is 270, the orientation
    // becomes 180 and b ends as 90, an upright text.
    if (b > 180.0) {
        widthFactor = -widthFactor;
        orientation = std::fmod(orientation + 180.0 + 720.0, 360.0);
        // Mirrored in the base line.
        const double dx = insertion.x - first.x;
        const double dy = insertion.y - first.y;
        const double along = dx * ux + dy * uy;
        insertion = CDPoint{first.x + 2.0 * along * ux - dx, first.y + 2.0 * along * uy - dy};
        b -= 180.0;
    }
    m_style.EditStyle().m_height = height;
    m_style.EditStyle().m_widthFactor = widthFactor;
    m_orientation = orientation;
    m_style.EditStyle().m_angle = orientation;
    // The slope is measured from the upright: a side at 90 degrees to the base gives 0, one at 60
    // gives a lean of 30.
    m_slope = 90.0 - b;
    m_style.EditStyle().m_slant = m_slope;
    m_insertion = insertion;
    // SyncCharacters lets existing characters keep their styles, so they are deleted to be made
    // again from the new one. Styling of single characters is lost here.
    m_characters.DeleteAll();
    Recalc();
    return TRUE;
}
