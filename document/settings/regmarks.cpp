/*
 * Builds and draws the marks that line a sheet up, as small line or circle shapes kept in a list
 * of their own. The sheet rectangle, the preset and the scale are the inputs: ApplyTransformParams
 * derives four corners from them, empties the list and fills it again with marks at three of the
 * corners. Draw runs that list with adjusted drawing parameters. Loading and copying carry over
 * inputs rather than finished marks, and the list is rebuilt from them.
 */
#include "document/settings/regmarks.h"

#include <cmath>
#include <memory>
#include <new>

#include "fills/makelogpen.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/finitecheck.h"
#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

IMPLEMENT_SERIAL(CRegMarks, CShape, 1)

namespace {

// The single-colour pass (the screen's and a machine's) shows the marks in black, whatever their
// own colours or the page's override.
constexpr COLORREF kRegMarkOutputColour = RGB(0, 0, 0);

CShape* MakeRegMarks() { return new (std::nothrow) CRegMarks; }

}  // namespace

void RegisterRegMarksKind() { InstallRegMarksMaker(&MakeRegMarks); }

CRegMarks::CRegMarks()
{
    m_preset.Init(1);
}

CRegMarks::~CRegMarks() = default;

void CRegMarks::Set(const CDRect& sheetRect, const CShPreset& preset, double scale)
{
    m_sheetRect = sheetRect;
    m_preset.Copy(preset);
    m_scale = scale;
    Recalc();
}

void CRegMarks::AddMark(CShape* mark)
{
    // A mark that could not be made is left out; the others still line the sheet up. One the
    // list cannot take is still this object's to delete.
    if (!mark)
        return;
    std::unique_ptr<CShape> owned(mark);
    m_marks.AddShape(mark);
    owned.release();
}

// Each marked corner gets two strokes of length m that meet in it: with ll at (10, 20) and m = 5
// they run (10, 25) to (10, 20) and (10, 20) to (15, 20). One corner stays bare: the upper right
// when not rotated, the upper left when rotated with m_deviceOption set, the lower right when
// rotated without it.
void CRegMarks::BuildCornerLines(const CShapePen& pen, double m)
{
    const CShapeBrush noFill;
    const CDPoint& ll = m_corner[kRegCornerLowerLeft];
    const CDPoint& lr = m_corner[kRegCornerLowerRight];
    const CDPoint& ur = m_corner[kRegCornerUpperRight];
    const CDPoint& ul = m_corner[kRegCornerUpperLeft];
    auto line = [&](const CDPoint& a, const CDPoint& b) {
        AddMark(new (std::nothrow) CLine(a, b, &pen, &noFill, m_layer));
    };
    auto lowerLeft = [&] {
        line(CDPoint(ll.x, ll.y + m), ll);
        line(ll, CDPoint(ll.x + m, ll.y));
    };
    auto upperLeft = [&] {
        line(CDPoint(ul.x, ul.y - m), ul);
        line(ul, CDPoint(ul.x + m, ul.y));
    };
    if (!m_preset.m_rotated) {
        lowerLeft();
        line(CDPoint(lr.x - m, lr.y), lr);
        line(lr, CDPoint(lr.x, lr.y + m));
        upperLeft();
    } else if (m_preset.m_deviceOption) {
        lowerLeft();
        line(CDPoint(lr.x - m, lr.y), lr);
        line(lr, CDPoint(lr.x, lr.y + m));
        line(CDPoint(ur.x, ur.y - m), ur);
        line(ur, CDPoint(ur.x - m, ur.y));
    } else {
        upperLeft();
        line(CDPoint(ur.x - m, ur.y), ur);
        line(ur, CDPoint(ur.x, ur.y - m));
        lowerLeft();
    }
}

void CRegMarks::BuildDots(double diameter)
{
    // With no visible outline, no pen width adds to the dot's diameter.
    CShapePen noPen;
    noPen.SetInvisible();
    CShapeBrush solid;
    solid.SetSolid();
    const int order[2][3] = {{kRegCornerLowerLeft, kRegCornerLowerRight, kRegCornerUpperLeft},
                             {kRegCornerUpperLeft, kRegCornerUpperRight, kRegCornerLowerLeft}};
    for (int corner : order[m_preset.m_rotated ? 1 : 0]) {
        // A dot that cannot be made is left out; the other marks still stand.
        auto* dot = new (std::nothrow) CCircle(m_corner[static_cast<size_t>(corner)], diameter * 0.5, 0.0,
                                               kCircleAnticlockwise, &noPen, &solid, m_layer);
        if (!dot)
            continue;
        dot->SetLayer(m_layer, nullptr);
        AddMark(dot);
    }
}

void CRegMarks::ApplyTransformParams(CTransformParams* params)
{
    // The marks follow the sheet, whatever the transform: they are rebuilt from it.
    const double f = m_scale;
    const CShPreset& p = m_preset;
    const double across = p.m_regApartX * f;
    const double up = p.m_regApartY * f;
    const double offX = p.m_regOffsetX * f;
    const double offY = p.m_regOffsetY * f;
    const CDRect& s = m_sheetRect;
    CDPoint lowerLeft;
    double width = across;
    double height = up;
    // The offsets count from the sheet's lower left corner when not rotated, and from its lower
    // right or upper left when rotated, where across and up trade places. For a sheet from (0, 0)
    // to (400, 300), across 200, up 100, offX 10 and offY 20, the lower left corner falls at (10,
    // 20) unrotated, at (400 - 20 - 100, 10) = (280, 10) with m_deviceOption, and at (20, 300 - 10
    // - 200) = (20, 90) without it.
    if (!p.m_rotated) {
        lowerLeft = CDPoint(s.left + offX, s.bottom + offY);
    } else {
        width = up;
        height = across;
        if (p.m_deviceOption)
            lowerLeft = CDPoint(s.right - offY - up, s.bottom + offX);
        else
            lowerLeft = CDPoint(s.left + offY, s.top - offX - height);
    }
    m_corner[kRegCornerLowerLeft] = lowerLeft;
    m_corner[kRegCornerLowerRight] = CDPoint(lowerLeft.x + width, lowerLeft.y);
    m_corner[kRegCornerUpperRight] = CDPoint(lowerLeft.x + width, lowerLeft.y + height);
    m_corner[kRegCornerUpperLeft] = CDPoint(lowerLeft.x, lowerLeft.y + height);

    // Emptied first so that a rebuild replaces the marks instead of adding to them; a style other
    // than the two below leaves the list empty.
    m_marks.DeleteAll();
    switch (p.m_regMarkStyle) {
    case kRegMarkCornerLines: {
        CShapePen pen;
        pen.SetDefault();
        pen.m_width = p.m_regLineWidth * f;
        BuildCornerLines(pen, p.m_regSize * f);
        break;
    }
    case kRegMarkDots:
        // The preset size that is the stroke length for corner lines is the diameter here, hence
        // the halving in BuildDots.
        BuildDots(p.m_regSize * f);
        break;
    default:
        break;
    }

    m_marks.UnionStoredRects(&m_storedExtent);
    RecalcDisplayExtent();
    // A redraw of the marks' area must take in their pens, which are theirs and not this shape's.
    for (POSITION pos = m_marks.GetHeadPosition(); pos;)
        if (const CShape* mark = m_marks.GetNextShape(pos))
            m_displayExtent.UnionWith(mark->DisplayExtent());
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
}

// Returns 1 when aborted, before or during the drawing, and 0 otherwise, also when ctx is null or
// the pass is neither of the two that show marks.
int CRegMarks::Draw(CDrawParams* ctx)
{
    if (!ctx)
        return 0;
    if (ctx->IsAborted())
        return 1;
    if (ctx->m_regMarkPass != kRegMarkPassSingleColour && ctx->m_regMarkPass != kRegMarkPassOwnColours)
        return 0;
    CDrawParams marks(*ctx);
    // The marks are the sheet's, not the drawing's: no layer pass or display mode leaves them out.
    marks.m_drawAll = 1;
    marks.m_passMode = kPassAllAtOnce;
    marks.m_layerFilter = kLayerFilterOthers;
    marks.m_drawMode = kDrawNormal;
    if (ctx->m_regMarkPass == kRegMarkPassSingleColour) {
        marks.m_forcedColourMode = kColourForced;
        marks.m_overrideColour = kRegMarkOutputColour;
        marks.m_colourMode = kColourForced;
    } else if (ctx->m_forcedColourMode != 0) {
        // The override colour copied from ctx stays in force here; only the single-colour pass
        // replaces it.
        marks.m_forcedColourMode = kColourForced;
        marks.m_colourMode = kColourForced;
    } else {
        marks.m_colourMode = kColourOwn;
    }
    const BOOL aborted = m_marks.Draw(&marks);
    ctx->CopyState(marks);
    return aborted ? 1 : 0;
}

void CRegMarks::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        ar << kRegMarksSchema << m_sheetRect.left << m_sheetRect.bottom << m_sheetRect.right << m_sheetRect.top;
        m_preset.SerializeEx(ar, abortMode, abortFlag);
        PollAbort(abortMode, abortFlag);
        return;
    }
    ReadSchema(ar, kRegMarksSchema, this);
    // Read into a local and range-checked before it replaces m_sheetRect, in the same left,
    // bottom, right, top order as it was stored.
    CDRect rect;
    ar >> rect.left >> rect.bottom >> rect.right >> rect.top;
    RequireWithinRange({rect.left, rect.bottom, rect.right, rect.top});
    m_sheetRect = rect;
    m_preset.SerializeEx(ar, abortMode, abortFlag);
    // The rebuild polls for an abort of its own; what the load saw is what the caller gets.
    const int before = *abortFlag;
    CTransformParams rebuild;
    rebuild.m_abortMode = abortMode;
    // The rebuild gets the flag's value, not the pointer, so its own poll cannot reach the
    // caller's flag.
    rebuild.m_abortFlag = before;
    ApplyTransformParams(&rebuild);
    *abortFlag = before;
    PollAbort(abortMode, abortFlag);
}

CShape* CRegMarks::CreateCopy(BOOL) const
{
    auto* copy = new (std::nothrow) CRegMarks;
    if (!copy)
        return nullptr;
    // The layer goes in before Set, because the marks take m_layer when they are built.
    copy->SetLayer(m_layer, nullptr);
    copy->Set(m_sheetRect, m_preset, m_scale);
    return copy;
}

CKVObject* CRegMarks::Duplicate() const { return CreateCopy(FALSE); }
