// The Font Grid: where each glyph's design frame lies, the frame groups that show them, and the
// cell queries the design operations build on.
#include "text/fontgrid.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/extentunion.h"
#include "shapes/compound/group.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/curves/polycurve.h"
#include "text/char.h"
#include "text/kvfont.h"
#include "text/text.h"

namespace fontgrid {

// Lays the glyphs out in list order, left to right and from the top row down, and derives the
// frames and the design queries from those cells. ComputeFrameGrid sets the columns and rows from
// the code range, frame size and margin, so it has to run before GetCells, which works the cells
// out afresh on each call. RebuildFrameGroups makes one group per cell in the same order, and
// DrawDesign draws them. Cell lookups, extents and shape collection walk the same cells, while
// SnapToGlyphOrigin reaches its cell by arithmetic alone.
bool InCodeRange(UINT code, UINT low, UINT high) { return code >= low && code <= high; }

CDRect InkExtent(const CShapeList& shapes, bool* has)
{
    CDRect ink;
    *has = false;
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        if (const CShape* s = shapes.GetNextShape(pos))
            AddToExtent(ink, *has, s->DisplayExtent());
    if (!*has)
        ink.SetEmpty();
    return ink;
}

CDRect CollectCellInk(CDrawing* drawing, const CDRect& cell, CShapeList& shapes, bool* has)
{
    // The extent is taken over the whole list, so shapes the caller had already put in it count as
    // well. Without a drawing nothing is added.
    if (drawing)
        CollectShapesInside(*drawing, cell, &shapes);
    return InkExtent(shapes, has);
}

void AppendShapelessCopy(CKVFont* undo, const CKVFontChar& glyph)
{
    if (!undo)
        return;
    CKVFontChar* copy = glyph.CloneWithoutShapes();
    // A copy the list did not take still belongs to this function, so it is deleted here.
    if (copy && !undo->Glyphs().AddTailSafe(copy))
        delete copy;
}

} // namespace fontgrid

namespace {

constexpr int kLabelLayer = -1;

// The outline font may have no glyph for a code (a control code, an unassigned one): such a
// character gets no label rather than a layout that reports the missing glyph.
bool HasOutlineGlyph(const CChar& style, BYTE code)
{
    // A throwaway character with the label's style and this code tries the font and the outline
    // without a device context; both must answer 0 for the glyph to count as present.
    CChar probe;
    probe.CopyStyle(style, TRUE, FALSE);
    probe.m_code = code;
    return probe.PrepareFont(nullptr, FALSE, FALSE, 0, nullptr) == 0 && probe.BuildGlyphOutline(nullptr) == 0;
}

CShape* MakeFrameLabel(const CString& string, const CDPoint& at, double height, int alignment, int anchored,
                       const CShapeBrush& fill)
{
    auto text = std::unique_ptr<CText>(new (std::nothrow) CText);
    if (!text)
        return nullptr;
    // Only a one-character string is tested against the font. If its glyph is missing, the label
    // is still made and returned, with its string left unset.
    if (string.GetLength() != 1 || HasOutlineGlyph(text->m_style, static_cast<BYTE>(string.c_str()[0])))
        text->m_string = string;
    text->m_insertion = at;
    text->m_alignment = alignment;
    text->m_anchored = anchored;
    text->m_style.EditStyle().m_height = height;
    CShapePen pen;
    pen.SetInvisible();
    text->SetPenAndBrush(pen, fill);
    text->SetLayer(kLabelLayer, nullptr);
    text->Recalc();
    return text.release();
}

} // namespace

void CKVFont::ComputeFrameGrid()
{
    // The codes are unsigned, so a last code below the first would wrap to a huge count; it gives
    // 0 instead. Codes 32 to 255 give 224.
    const UINT count = m_lastCode >= m_firstCode ? m_lastCode - m_firstCode + 1 : 0;
    const double across = 2 * m_margin + m_frameWidth;
    const double up = 2 * m_margin + m_frameHeight;
    double perRow = 0.0;
    // This makes the whole grid's width over its height come near m_gridAspect. For 224 square
    // cells and an aspect of 1, the root is about 14.97, which rounds to 15 columns.
    if (across > 0.0 && up > 0.0)
        perRow = std::floor(std::sqrt(count * m_gridAspect * up / across) + 0.5);
    // A frame much wider than high rounds to no column at all: one column keeps the grid (and
    // the division below) whole.
    m_framesPerRow = perRow >= 1.0 && std::isfinite(perRow) ? static_cast<int>(std::fmin(perRow, 65536.0)) : 1;
    const UINT p = static_cast<UINT>(m_framesPerRow);
    // A partly filled last row counts as a row: 224 cells in 15 columns fill 14 rows with 14 left
    // over, so there are 15.
    m_rows = static_cast<int>(count / p + (count % p ? 1 : 0));
}

std::vector<CFontCell> CKVFont::GetCells() const
{
    std::vector<CFontCell> cells;
    const int perRow = m_framesPerRow >= 1 ? m_framesPerRow : 1;
    const double across = 2 * m_margin + m_frameWidth;
    const double up = 2 * m_margin + m_frameHeight;
    int column = 0;
    // Row 0 lies at the bottom with y growing upward, so the first glyph starts in the highest
    // row. With 15 rows of 15, the sixteenth glyph gets column 0 of row 13, its bottom at 13 times
    // the cell height.
    int row = m_rows - 1;
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;) {
        auto* glyph = static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos));
        // An empty list entry takes no cell: the next glyph moves up into its place.
        if (!glyph)
            continue;
        CFontCell c;
        c.glyph = glyph;
        c.cell.left = across * column;
        c.cell.bottom = up * row;
        c.cell.right = c.cell.left + across;
        c.cell.top = c.cell.bottom + up;
        cells.push_back(c);
        if (++column >= perRow) {
            column = 0;
            --row;
        }
    }
    return cells;
}

BOOL CKVFont::GetGlyphCell(const CKVFontChar* glyph, CDRect* cell) const
{
    // The glyph is matched by address, not by code, so a copy of it is not found. On FALSE the
    // caller's cell is left untouched.
    for (const CFontCell& c : GetCells())
        if (c.glyph == glyph) {
            *cell = c.cell;
            return TRUE;
        }
    return FALSE;
}

namespace {

CFontCharFrame FrameOf(const CKVFont& font, const CKVFontChar& glyph, const CDRect& cell)
{
    CFontCharFrame f;
    f.origin = CDPoint(cell.left, cell.bottom);
    f.code = static_cast<BYTE>(glyph.m_code & 0xFF);
    f.advance = glyph.m_advance;
    f.margin = font.m_margin;
    f.cellWidth = font.m_frameWidth;
    f.leftOffset = font.m_cellXOffset;
    f.guideHeight = font.m_baseLine;
    f.cellHeight = font.m_frameHeight;
    f.guideDrop = font.m_topLine;
    f.hasShapes = glyph.HasShapes();
    f.selected = glyph.m_selected != 0;
    f.advanceColour = font.m_gridColours.advance;
    f.cellColour = font.m_gridColours.cell;
    f.guideColour = font.m_gridColours.guide;
    f.selectedColour = font.m_gridColours.selected;
    f.makeLabel = MakeFrameLabel;
    return f;
}

} // namespace

void CKVFont::RebuildFrameGroups()
{
    // The old groups go even when frames are switched off, so none stay behind for glyphs that may
    // have changed.
    m_frameGroups.DeleteAll();
    if (!m_showFrames)
        return;
    CDRect extent;
    bool has = false;
    for (const CFontCell& c : GetCells()) {
        auto* group = new (std::nothrow) CGroup;
        if (!group)
            continue;
        // A group that could not be built is never offered to the list, and one the list refused
        // is still owned here; both are deleted. That leaves fewer groups than cells, which
        // RebuildFrameGroup detects by count.
        if (!group->BuildFromFontChar(FrameOf(*this, *c.glyph, c.cell)) || !m_frameGroups.AddTailSafe(group)) {
            delete group;
            continue;
        }
        AddToExtent(extent, has, group->StoredExtent());
    }
    m_storedExtent = extent;
    RecalcDisplayExtent();
}

void CKVFont::RebuildFrameGroup(const CKVFontChar* glyph)
{
    if (!m_showFrames)
        return;
    const std::vector<CFontCell> cells = GetCells();
    if (static_cast<int>(cells.size()) != m_frameGroups.GetCount()) {
        // A group went missing when the list was built: the groups no longer pair with the
        // glyphs one to one, so they are made again.
        RebuildFrameGroups();
        return;
    }
    POSITION pos = m_frameGroups.GetHeadPosition();
    for (const CFontCell& c : cells) {
        // Groups carry no link to their glyph and pair with cells by position only, so the list
        // must advance once for every cell, matching or not.
        auto* group = static_cast<CGroup*>(m_frameGroups.GetNextShape(pos));
        if (c.glyph == glyph && group) {
            group->BuildFromFontChar(FrameOf(*this, *c.glyph, c.cell));
            return;
        }
    }
}

void CKVFont::DrawDesign(CDrawParams* ctx)
{
    if (!m_showFrames || !ctx || ctx->IsAborted())
        return;
    // The display options are changed on a copy, so the caller's context is not switched over
    // while the frames draw.
    CDrawParams copy(*ctx);
    // The frames show as they are built, whatever the view's display options: no outline-only
    // drawing, no selection colours, no per-pen filtering, fills on.
    copy.m_drawMode = kDrawNormal;
    copy.m_silhouette = 0;
    copy.m_separateOutline = 0;
    copy.m_drawAll = 1;
    m_frameGroups.Draw(&copy);
    ctx->CopyState(copy);
}

BOOL CKVFont::GetGlyphOrigin(const CKVFontChar* glyph, CDPoint* out) const
{
    CDRect cell;
    if (!GetGlyphCell(glyph, &cell))
        return FALSE;
    *out = CDPoint(cell.left + m_margin, cell.bottom + m_margin + m_baseLine);
    return TRUE;
}

void CKVFont::SnapToGlyphOrigin(const CDPoint& point, CDPoint* out) const
{
    const double across = 2 * m_margin + m_frameWidth;
    const double up = 2 * m_margin + m_frameHeight;
    // Truncation picks the cell holding the point: with cells 100 across, x = 250 gives column 2,
    // whose left edge is 200. It goes toward zero, so x = -50 still gives column 0. No glyph needs
    // to occupy the cell.
    const double column = across != 0.0 ? std::trunc(point.x / across) : 0.0;
    const double row = up != 0.0 ? std::trunc(point.y / up) : 0.0;
    out->x = m_margin + across * column + m_cellXOffset;
    out->y = m_margin + up * row + m_baseLine;
}

void CKVFont::GetCellsExtent(UINT low, UINT high, CDRect* out) const
{
    CDRect extent;
    bool has = false;
    for (const CFontCell& c : GetCells())
        if (fontgrid::InCodeRange(c.glyph->m_code, low, high))
            AddToExtent(extent, has, c.cell);
    // When no glyph's code falls in the range, which includes both ends, the caller gets an empty
    // rectangle.
    if (!has)
        extent.SetEmpty();
    *out = extent;
}

void CKVFont::CollectCellShapes(CDrawing* drawing, CShapeList* out, UINT low, UINT high) const
{
    if (!drawing || !out)
        return;
    for (const CFontCell& c : GetCells()) {
        if (!fontgrid::InCodeRange(c.glyph->m_code, low, high))
            continue;
        fontgrid::CollectShapesInside(*drawing, c.cell, out);
    }
}

namespace fontgrid {

void CollectShapesInside(CDrawing& drawing, const CDRect& cell, CShapeList* out)
{
    std::vector<CShape*> near;
    // CollectNear only supplies candidates; the extent test below decides.
    drawing.CollectNear(cell, near);
    for (CShape* s : near) {
        if (!s)
            continue;
        const CDRect& e = s->DisplayExtent();
        // The whole display extent must lie in the cell. Touching an edge is allowed, but a shape
        // reaching across into a neighbouring cell is left out of both.
        if (e.left >= cell.left && e.right <= cell.right && e.bottom >= cell.bottom && e.top <= cell.top)
            out->AddShape(s);
    }
}

} // namespace fontgrid
