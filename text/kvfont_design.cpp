// Font design: capturing the characters drawn in the Font Grid into the glyphs, placing a font's
// characters into the frames, and changing the frame settings with undo.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/extentunion.h"
#include "foundation/stringids.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shapeconst.h"
#include "text/char.h"
#include "text/fontdesignids.h"
#include "text/fontgrid.h"
#include "shapes/core/transformparams.h"
#include "text/kvfont.h"
#include "text/text.h"

namespace {

// Character code whose drawn height CaptureGlyphShapes stores in m_capHeight.
constexpr UINT kCapitalM = 77;
constexpr int kGlyphLayer = 1;
// Differences in m_heightAboveBase or m_topLine up to this size count as no change in
// ExchangeFrameSettings.
constexpr double kSameMetric = 1e-6;

// Moved copies of the source's shapes appended to the target; FALSE when a copy could not be
// made.
BOOL AppendMovedCopies(CShapeList& target, const CShapeList* source, const CDSize& offset, int layer)
{
    int code = 0;
    CTransformParams params;
    // A character moves into and out of its cell whole: its fills go with it.
    params.m_lockFill = 1;
    target.MoveCopy(source, offset, nullptr, layer, &params, 1, &code);
    // Only the out-of-memory code counts as failure; any other code that MoveCopy reports passes
    // as success.
    return code != kResultNoMemory;
}

// Takes over the glyph: it ends up either in the undo font's list or deleted, so the caller must
// not use the pointer afterwards. The shapes are dropped first, so undo keeps the glyph without
// its drawing.
void MoveToUndo(CKVFont* undo, CKVFontChar* glyph)
{
    glyph->DeleteShapes();
    if (!undo || !undo->Glyphs().AddTailSafe(glyph))
        delete glyph;
}

} // namespace

void CKVFont::PrepareUndoFont(CKVFont* undo) const
{
    if (!undo)
        return;
    undo->ClearGlyphLists();
    undo->CopyFrameSettings(*this);
}

// Empties the glyphs but leaves them in the list with their codes and advances. Shapes sit in the
// glyphs just while characters travel between drawing and font, so the placing and settings
// methods call this once their copies are made.
void CKVFont::DeleteAllGlyphShapes()
{
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;)
        if (auto* glyph = static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos)))
            glyph->DeleteShapes();
}

// Copies what is drawn inside each cell into that cell's glyph, in glyph coordinates. The
// drawing's own shapes are not moved. It needs the frames showing, since the cells decide which
// shape belongs to which character. On failure *error holds a string id, and the cells handled
// before it have already been captured.
BOOL CKVFont::CaptureGlyphShapes(CDrawing* drawing, int* error)
{
    *error = 0;
    if (!m_showFrames) {
        *error = IDS_FONT_GRID_NOT_SHOWING;
        return FALSE;
    }
    // Shapes left from an earlier capture would otherwise be joined by the new copies, as those
    // are appended.
    DeleteAllGlyphShapes();
    for (const CFontCell& c : GetCells()) {
        CShapeList shapes;
        if (drawing)
            fontgrid::CollectShapesInside(*drawing, c.cell, &shapes);
        if (shapes.IsEmpty())
            continue;
        // Brings the character's origin to (0, 0). With cell.left 10, cell.bottom 20, m_margin 2
        // and m_baseLine 3 the offset is (-12, -25), so a point drawn at (12, 25) lands on the
        // origin.
        const CDSize offset(-(c.cell.left + m_margin), -(c.cell.bottom + m_margin + m_baseLine));
        if (!c.glyph->EnsureShapeList() || !AppendMovedCopies(*c.glyph->Shapes(), &shapes, offset, kGlyphLayer)) {
            *error = IDS_CANNOT_CREATE_OBJECT;
            return FALSE;
        }
        if (c.glyph->m_code == kCapitalM) {
            bool has = false;
            // Measured on the shapes as drawn; the shift into glyph coordinates does not alter a
            // height.
            const CDRect ink = fontgrid::InkExtent(shapes, &has);
            m_capHeight = ink.top - ink.bottom;
        }
    }
    return TRUE;
}

// Keeps m_glyphs in ascending code order, which RebuildGlyphRange and ExchangeFrameSettings depend
// on. With 65 and 67 present, a request for 66 inserts before 67. Returns nullptr when a new glyph
// cannot be made or appended.
CKVFontChar* CKVFont::FindOrAddGlyph(UINT code)
{
    POSITION insertBefore = nullptr;
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        auto* glyph = static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos));
        if (!glyph)
            continue;
        if (glyph->m_code == code)
            return glyph;
        // Remembers just the first glyph with a higher code; the scan goes on.
        if (glyph->m_code > code && !insertBefore)
            insertBefore = here;
    }
    auto* glyph = new (std::nothrow) CKVFontChar(code, m_defaultAdvance);
    if (!glyph)
        return nullptr;
    if (insertBefore) {
        m_glyphs.InsertBefore(insertBefore, glyph);
        // A code below the range widens it, and the grid must be computed again before cells are
        // asked for. A code inside the range leaves the grid as it is.
        if (code < m_firstCode) {
            m_firstCode = code;
            ComputeFrameGrid();
        }
    } else {
        if (!m_glyphs.AddTailSafe(glyph)) {
            delete glyph;
            return nullptr;
        }
        if (code > m_lastCode) {
            m_lastCode = code;
            ComputeFrameGrid();
        }
    }
    return glyph;
}

// Puts copies of a font's characters into added, from a vector font when the style has m_ownFont
// and from a TrueType outline otherwise. With add set, codes from low to high join the present
// font and undo receives the earlier state; without it the font's content is replaced and undo is
// not filled. Returns 0 or a message id.
int CKVFont::PlaceCharactersInFrames(CShapeList* added, const CText& request, BOOL add, CKVFont* undo, UINT low,
                                     UINT high)
{
    if (low > high)
        std::swap(low, high);
    if (add)
        PrepareUndoFont(undo);
    const int layer = request.GetLayer();
    const CChar& style = request.m_style;
    int error = 0;
    if (style.Style().m_ownFont) {
        if (add) {
            // Read into a separate font, because LoadByName on this one would replace the glyphs
            // being added to.
            auto source = std::unique_ptr<CKVFont>(new (std::nothrow) CKVFont);
            if (!source)
                error = IDS_CANNOT_CREATE_OBJECT;
            // A font that cannot be read adds nothing.
            else if (source->LoadByName(style.Style().m_fontName, 0, nullptr)) {
                for (POSITION pos = source->m_glyphs.GetHeadPosition(); pos && !error;) {
                    auto* from = static_cast<CKVFontChar*>(source->m_glyphs.GetNextShape(pos));
                    if (!from || !fontgrid::InCodeRange(from->m_code, low, high))
                        continue;
                    CKVFontChar* glyph = FindOrAddGlyph(from->m_code);
                    if (!glyph) {
                        error = IDS_CANNOT_CREATE_OBJECT;
                        break;
                    }
                    // Has to come before the advance is overwritten, so that undo gets the old
                    // value.
                    fontgrid::AppendShapelessCopy(undo, *glyph);
                    glyph->m_advance = from->m_advance;
                    CDPoint origin;
                    // A glyph without shapes, such as a space, still passes on its advance but
                    // adds nothing to the drawing.
                    if (from->HasShapes() && GetGlyphOrigin(glyph, &origin)) {
                        const CDSize offset(origin.x, origin.y + source->m_baseLine - m_baseLine);
                        if (!AppendMovedCopies(*added, from->Shapes(), offset, layer))
                            error = IDS_CANNOT_CREATE_OBJECT;
                    }
                }
            }
        } else {
            // The glyphs read before a failure are placed all the same.
            LoadByName(style.Style().m_fontName, 0, nullptr);
            // The loaded font brings its own range and frame sizes, so the cells must be laid out
            // anew before GetCells is used.
            ComputeFrameGrid();
            for (const CFontCell& c : GetCells()) {
                if (!c.glyph->HasShapes())
                    continue;
                const CDSize offset(c.cell.left + m_margin, c.cell.bottom + m_margin + m_baseLine);
                if (!AppendMovedCopies(*added, c.glyph->Shapes(), offset, layer)) {
                    error = IDS_CANNOT_CREATE_OBJECT;
                    break;
                }
            }
        }
    } else {
        error = PlaceTrueTypeCharacters(added, request, add, undo, low, high);
    }
    // The drawing gets its own copies through added, so the glyph shapes have done their work;
    // this runs after an error too.
    DeleteAllGlyphShapes();
    m_showFrames = 1;
    RebuildFrameGroups();
    return error;
}

int CKVFont::PlaceTrueTypeCharacters(CShapeList* added, const CText& request, BOOL add, CKVFont* undo, UINT low,
                                     UINT high)
{
    // Works on a clone, since the code, layer and measurements are changed for each character and
    // the request must stay as it was.
    auto style = std::unique_ptr<CChar>(request.m_style.CloneWithoutOutline(FALSE));
    if (!style)
        return IDS_CANNOT_CREATE_OBJECT;
    style->SetLayer(request.GetLayer(), nullptr);
    if (const int message = style->PrepareFont(nullptr, FALSE, FALSE, 0, nullptr))
        return message;
    // Kept from code to code as the bearings are: a code that cannot be measured takes the last.
    double rightBearing = 0.0;
    // Measures one code at the given point and returns a duplicate of its outline, which the
    // caller owns. With no outline it returns nullptr and leaves extent untouched, but advance is
    // set all the same.
    const auto outlineAt = [&](UINT code, const CDPoint& at, double* advance, CDRect* extent) -> CShape* {
        style->m_code = static_cast<int>(code);
        style->MeasureCharacter(at, nullptr, &rightBearing);
        *advance = style->m_leftBearing + style->m_inkWidth + rightBearing;
        if (style->BuildGlyphOutline(nullptr) != 0 || !style->GetOutline())
            return nullptr;
        *extent = style->GetOutline()->DisplayExtent();
        return static_cast<CShape*>(style->GetOutline()->Duplicate());
    };
    // A new font is measured in a first pass at (0, 0), to size the frames before anything is
    // placed. low and high are replaced by the font's whole range, so the range test further down
    // lets every glyph through.
    if (!add) {
        CreateEmptyGlyphs();
        low = m_firstCode;
        high = m_lastCode;
        double width = 0.0, offset = 0.0;
        for (UINT code = m_firstCode; code <= m_lastCode && code >= m_firstCode; ++code) {
            double advance = 0.0;
            CDRect extent;
            std::unique_ptr<CShape> outline(outlineAt(code, CDPoint(0, 0), &advance, &extent));
            width = std::max(width, advance);
            if (outline) {
                // Ink may reach past the advance on the right or start left of the origin; width
                // and offset collect the largest of each.
                width = std::max(width, extent.right);
                offset = std::max(offset, -extent.left);
            }
            // Without this stop, ++code would wrap to 0 after the highest UINT.
            if (code == 0xFFFFFFFFu)
                break;
        }
        // Sizes become whole multiples of the margin: with margin 5, offset 7 gives m_cellXOffset
        // 5, and width 23 gives 5 + 20 = 25. A zero margin would divide by zero, so the sizes then
        // stay as they are.
        if (m_margin > 0.0) {
            m_cellXOffset = m_margin * std::trunc(offset / m_margin);
            m_frameWidth = m_margin + m_margin * std::trunc(width / m_margin);
        }
        ComputeFrameGrid();
    }
    // When adding, m_baseLine cancels out in the sum for at, which leaves the character standing
    // m_descent above the cell's inner bottom.
    const double lift = add ? style->Style().m_descent - m_baseLine : 0.0;
    for (const CFontCell& c : GetCells()) {
        if (!fontgrid::InCodeRange(c.glyph->m_code, low, high))
            continue;
        if (add)
            fontgrid::AppendShapelessCopy(undo, *c.glyph);
        const CDPoint at(c.cell.left + m_margin + m_cellXOffset, c.cell.bottom + m_margin + m_baseLine + lift);
        double advance = 0.0;
        CDRect extent;
        CShape* outline = outlineAt(c.glyph->m_code, at, &advance, &extent);
        // Set even when there is no outline, so blank characters keep their width.
        c.glyph->m_advance = advance;
        if (outline)
            added->AddShape(outline);
    }
    return 0;
}

// Changes the frames and carries the drawn characters over to the new cells: capture with the old
// layout, copy the settings, rebuild the range, place copies in added. Returns TRUE when the
// characters were captured and laid out again. If the capture fails, the settings stay unchanged.
BOOL CKVFont::ApplyFrameSettings(const CKVFont& settings, CKVFont* undo, CDrawing* drawing, CShapeList* added)
{
    if (undo)
        undo->ClearGlyphLists();
    BOOL result = FALSE;
    int error = 0;
    if (SameFrameSettings(settings)) {
        CopyFrameSettings(settings);
    } else if (CaptureGlyphShapes(drawing, &error)) {
        result = TRUE;
        // Must follow the capture, whose offsets use the old m_margin and m_baseLine; the placing
        // below uses the new ones.
        CopyFrameSettings(settings);
        // A range given upside down is taken the right way up rather than wrapped round.
        if (m_firstCode > m_lastCode)
            std::swap(m_firstCode, m_lastCode);
        ComputeFrameGrid();
        // Gives each code of the new range a glyph; those that fall outside go to undo, so their
        // characters are not placed again.
        RebuildGlyphRange(undo);
        for (const CFontCell& c : GetCells()) {
            if (!c.glyph->HasShapes())
                continue;
            const CDSize offset(c.cell.left + m_margin + m_cellXOffset, c.cell.bottom + m_margin + m_baseLine);
            if (!AppendMovedCopies(*added, c.glyph->Shapes(), offset, kLayerAny))
                break;
        }
        DeleteAllGlyphShapes();
    }
    if (drawing)
        added->ReorderByList(&drawing->m_shapes);
    RebuildFrameGroups();
    return result;
}

// Merges the old glyphs, which must be in ascending order, with the codes of the new range. Going
// from 60..70 to 65..72, glyphs 60 to 64 go to undo, 65 to 70 are kept with their shapes, and 71
// and 72 are created with m_defaultAdvance.
void CKVFont::RebuildGlyphRange(CKVFont* undo)
{
    // Holds the pointers while m_glyphs is emptied and refilled.
    CShapeList old;
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;)
        if (CShape* s = m_glyphs.GetNextShape(pos))
            old.AddShape(s);
    m_glyphs.RemoveAll();
    POSITION pos = old.GetHeadPosition();
    auto* next = pos ? static_cast<CKVFontChar*>(old.GetNextShape(pos)) : nullptr;
    for (UINT code = m_firstCode; code <= m_lastCode && code >= m_firstCode; ++code) {
        while (next && next->m_code < code) {
            MoveToUndo(undo, next);
            next = pos ? static_cast<CKVFontChar*>(old.GetNextShape(pos)) : nullptr;
        }
        if (next && next->m_code == code) {
            if (!m_glyphs.AddTailSafe(next))
                MoveToUndo(undo, next);
            next = pos ? static_cast<CKVFontChar*>(old.GetNextShape(pos)) : nullptr;
        } else if (auto* glyph = new (std::nothrow) CKVFontChar(code, m_defaultAdvance)) {
            if (!m_glyphs.AddTailSafe(glyph))
                delete glyph;
        }
        if (code == 0xFFFFFFFFu)
            break;
    }
    // Whatever is left has a code above the new last one.
    for (; next; next = pos ? static_cast<CKVFontChar*>(old.GetNextShape(pos)) : nullptr)
        MoveToUndo(undo, next);
    // Each glyph now belongs to m_glyphs or undo, or has been deleted, so old must let go of its
    // pointers.
    old.RemoveAll();
}

// Swaps the font's settings and glyphs with those in undo, and collects in scratch what is needed
// to swap back. undo's glyph list ends up empty. Returns TRUE when SameFrameSettings finds a
// difference; *out is written just when some area changed.
BOOL CKVFont::ExchangeFrameSettings(CKVFont* undo, CKVFont* scratch, CDRect* out, BOOL* outSet)
{
    // Both comparisons must be made before CopyFrameSettings overwrites the present values.
    const BOOL result = !SameFrameSettings(*undo);
    const bool layoutChanges = result || std::fabs(m_heightAboveBase - undo->m_heightAboveBase) > kSameMetric
        || std::fabs(m_topLine - undo->m_topLine) > kSameMetric;
    scratch->CopyFrameSettings(*this);
    CopyFrameSettings(*undo);
    scratch->ClearGlyphLists();
    CDRect changed;
    bool any = false;
    if (result) {
        for (POSITION pos = m_glyphs.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            auto* glyph = static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos));
            if (glyph && !fontgrid::InCodeRange(glyph->m_code, m_firstCode, m_lastCode)) {
                // pos has already moved on, so removing the entry at here does not break the walk.
                m_glyphs.RemoveAt(here);
                if (!scratch->m_glyphs.AddTailSafe(glyph))
                    delete glyph;
            }
        }
    }
    std::vector<CKVFontChar*> moved;
    while (!undo->m_glyphs.IsEmpty()) {
        auto* glyph = static_cast<CKVFontChar*>(undo->m_glyphs.RemoveHead());
        if (!glyph)
            continue;
        POSITION before = nullptr;
        for (POSITION pos = m_glyphs.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            auto* present = static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos));
            // Finds the first glyph with the same or a higher code: an equal one is exchanged and
            // goes to scratch, a higher one marks where to insert. This keeps the list in
            // ascending order.
            if (present && present->m_code >= glyph->m_code) {
                before = here;
                break;
            }
        }
        if (before) {
            auto* present = static_cast<CKVFontChar*>(m_glyphs.GetAt(before));
            if (present->m_code == glyph->m_code) {
                m_glyphs.SetAt(before, glyph);
                if (!scratch->m_glyphs.AddTailSafe(present))
                    delete present;
            } else {
                m_glyphs.InsertBefore(before, glyph);
            }
        } else if (!m_glyphs.AddTailSafe(glyph)) {
            delete glyph;
            continue;
        }
        moved.push_back(glyph);
    }
    // A changed layout can shift every cell, so the whole stored extent is reported; otherwise
    // just the cells of the exchanged glyphs are.
    if (layoutChanges) {
        ComputeFrameGrid();
        RebuildFrameGroups();
        if (m_showFrames && !m_frameGroups.IsEmpty())
            AddToExtent(changed, any, m_storedExtent);
    } else {
        // The groups no longer pair with the glyphs when glyphs came in or went: rebuilding
        // them all is simplest, and the changed cells are what is redrawn.
        RebuildFrameGroups();
        for (CKVFontChar* glyph : moved) {
            CDRect cell;
            if (GetGlyphCell(glyph, &cell))
                AddToExtent(changed, any, cell);
        }
    }
    if (any && out)
        *out = changed;
    if (outSet)
        *outSet = any;
    return result;
}
