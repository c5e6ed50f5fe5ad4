// Pattern and tiled gradient fills laid out as shapes. The tiles are laid on the shape's working
// copy (untransformed and unrotated, as the fill paints it) and put back through the transform
// the copy took off, so that the shapes land where the painted tiles were.
#include "shapes/core/patterntiles.h"

#include <cmath>
#include <memory>
#include <vector>

#include "fills/tilefillvar.h"
#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/kvobject.h"
#include "foundation/kvxform.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

namespace {

// The clip path kind of a path: its group shows its members only inside it.
constexpr int kClipPathKind = 3;
constexpr int kPlainGroup = 0;
// Node types of the poly-curves the gradient tiles are built as.
constexpr int kNodeMoveTo = 0;
constexpr int kNodeLineTo = 1;
// Wrap layouts: every second tile mirrored across (1), down (2) or both (3).
constexpr int kFlipAcross = 1;
constexpr int kFlipDown = 2;

bool Beyond(double v) { return std::fabs(v) > kFillGeometryMinExtent; }

// A new shape of `source` through the matrix on the layer; null when it cannot be made.
CShape* Placed(CShape* source, const CKVXForm& matrix, CIntersectParams* filter, int layer)
{
    CTransformParams params;
    ShapeResult code = kResultDone;
    return source->MatrixTransform(&matrix, filter, layer, &code, &params);
}

// The pattern drawing turned and scaled so that its picture fills the cell whose top-left
// corner is the anchor.
CShape* PatternTile(CPatternFillVar& fill, const CTileFrame& frame, const CDPoint& anchor, CIntersectParams* filter,
                    int layer)
{
    auto* pattern = dynamic_cast<CShape*>(fill.m_pattern.get());
    if (!pattern)
        return nullptr;
    std::unique_ptr<CShape> turned;
    CShape* drawn = pattern;
    if (Beyond(fill.m_tileRotation)) {
        const CDRect& e = pattern->StoredExtent();
        CKVXForm turn;
        turn.RotateAbout(CDPoint((e.left + e.right) / 2.0, (e.top + e.bottom) / 2.0),
                         DegreesToRadians(fill.m_tileRotation), FALSE);
        turned.reset(Placed(pattern, turn, filter, layer));
        if (!turned)
            return nullptr;
        drawn = turned.get();
    }
    const CDRect& e = drawn->StoredExtent();
    const CKVXForm fit(frame.scaleX, 0.0, 0.0, frame.scaleY, anchor.x - e.left * frame.scaleX,
                       anchor.y - e.top * frame.scaleY);
    return Placed(drawn, fit, filter, layer);
}

// One gradient shape, carrying the gradient once over its own outline, centred in the cell.
CShape* GradientTile(CGraduatedFillVar& fill, CShape* shape, const CDPoint& anchor, int layer)
{
    std::vector<CDPoint> polygon;
    CShape* contour = nullptr;
    CDPoint centre;
    if (!fill.TileGradientShape(shape, &polygon, &contour, &centre))
        return nullptr;
    std::unique_ptr<CShape> outline(contour);
    std::unique_ptr<CGraduatedFillVar> once(fill.MakeTileGradient());
    if (!once)
        return nullptr;
    CShapeBrush brush(kFillGraduated);
    if (CFillVar* own = brush.EditFill())
        own->CopyFrom(*once);
    const CShapePen none(kPenStyleNone);
    if (!outline) {
        CDPointTypeListD nodes;
        for (std::size_t i = 0; i < polygon.size(); ++i)
            nodes.AddPoint(polygon[i], i == 0 ? kNodeMoveTo : kNodeLineTo);
        nodes.AddPoint(polygon.front(), kNodeLineTo);
        outline.reset(MakePolyCurveOfNodes(nodes, none, brush, layer));
        nodes.DeleteAll();
        if (!outline)
            return nullptr;
    } else {
        outline->SetPenAndBrushRecalc(none, brush);
    }
    const CKVXForm move(1.0, 0.0, 0.0, 1.0, anchor.x + fill.m_tileWidth / 2.0 - centre.x,
                        anchor.y - fill.m_tileHeight / 2.0 - centre.y);
    return Placed(outline.get(), move, nullptr, layer);
}

// The cells that overlap a span: cell i covers start + i·period to that plus size. Cells that
// only touch the span are left out.
void CellRange(double low, double high, double start, double size, double period, double* first, double* last)
{
    constexpr double kIndexAllowance = 1e-9;
    *first = std::floor((low - start - size) / period + kIndexAllowance) + 1.0;
    *last = std::ceil((high - start) / period - kIndexAllowance) - 1.0;
}

// A mirror about the line through `at` across one axis.
CKVXForm MirrorAbout(const CDPoint& at, bool acrossX, bool acrossY)
{
    return CKVXForm(acrossX ? -1.0 : 1.0, 0.0, 0.0, acrossY ? -1.0 : 1.0, acrossX ? 2.0 * at.x : 0.0,
                    acrossY ? 2.0 * at.y : 0.0);
}

bool IsOdd(double index) { return std::fmod(std::fabs(index), 2.0) == 1.0; }

}  // namespace

int CShape::BuildPatternTiles(const CTileFillVar* fill, CShapeList* out, CIntersectParams* filter, CDrawParams*,
                              int abortMode, int* abortFlag)
{
    if (!fill || !out)
        return kTilesNotLaidOut;
    // The tiles are gathered in a group clipped by the shape's outline.
    std::unique_ptr<CShape> group(MakeGroupOfKind(kPlainGroup, nullptr));
    CShapeListD noPieces(1);
    std::unique_ptr<CShape> clip(MakePathOfPieces(kClipPathKind, nullptr, nullptr, kLayerAny, noPieces));
    CShapeList* members = group ? group->GroupMembers() : nullptr;
    CShapeList* segments = clip ? clip->PathSegments() : nullptr;
    if (!members || !segments)
        return kTilesNotLaidOut;
    if (DisplayExtent().Width() < kFillGeometryMinExtent || std::fabs(DisplayExtent().Height()) < kFillGeometryMinExtent
        || (abortFlag && *abortFlag))
        return 0;
    CTileWorkingCopy work;
    if (!fill->MakeWorkingCopy(this, &work))
        return kTilesNotLaidOut;
    auto* tiling = static_cast<CTileFillVar*>(work.fill);
    CTileFrame frame;
    if (!tiling->BuildTileFrame(work.shape, &frame))
        return 0;
    if (!tiling->HasSoundTileValues())
        return kTilesNotLaidOut;
    CDPoint reference;
    if (!work.shape->GetReferencePoint(&reference))
        reference = CDPoint(work.shape->StoredExtent().left, work.shape->StoredExtent().top);
    const CDPoint anchor(reference.x + tiling->m_offsetX, reference.y + tiling->m_offsetY);

    std::unique_ptr<CShape> tile;
    if (auto* pattern = dynamic_cast<CPatternFillVar*>(tiling))
        tile.reset(PatternTile(*pattern, frame, anchor, filter, m_layer));
    else if (auto* gradient = dynamic_cast<CGraduatedFillVar*>(tiling))
        tile.reset(GradientTile(*gradient, work.shape, anchor, m_layer));
    if (!tile)
        return 0;

    const double tw = tiling->m_tileWidth, th = tiling->m_tileHeight;
    const double px = tw + tiling->m_gapX, py = th + tiling->m_gapY;
    const CDRect& area = work.shape->StoredExtent();
    double firstRow = 0.0, lastRow = 0.0, firstColumn = 0.0, lastColumn = 0.0;
    // Rows count downwards from the anchor.
    CellRange(-area.top, -area.bottom, -anchor.y, th, py, &firstRow, &lastRow);
    CellRange(area.left, area.right, anchor.x - std::fabs(tiling->m_rowOffset), tw + std::fabs(tiling->m_rowOffset),
              px, &firstColumn, &lastColumn);
    const double cells = (lastRow - firstRow + 1.0) * (lastColumn - firstColumn + 1.0);
    if (!std::isfinite(cells) || cells > kMaxFillTiles)
        return kTilesNotLaidOut;

    int aborted = 0;
    AppendPathSegments(segments, filter, 1, 0, 0, kAbortNever, &aborted);
    clip->SetLayer(m_layer, nullptr);
    clip->Recalc();

    const CDPoint tileCentre(anchor.x + tw / 2.0, anchor.y - th / 2.0);
    int laid = 0;
    for (double row = firstRow; row <= lastRow; row += 1.0) {
        const double shift = IsOdd(row) ? tiling->m_rowOffset : 0.0;
        for (double column = firstColumn; column <= lastColumn; column += 1.0) {
            const bool acrossX = (tiling->m_layout & kFlipAcross) && IsOdd(column);
            const bool acrossY = (tiling->m_layout & kFlipDown) && IsOdd(row);
            CKVXForm cell = MirrorAbout(tileCentre, acrossX, acrossY);
            CKVXForm::Multiply(cell, cell, CKVXForm(1.0, 0.0, 0.0, 1.0, column * px + shift, -row * py));
            CKVXForm::Multiply(cell, cell, work.reapply);
            if (CShape* piece = Placed(tile.get(), cell, filter, m_layer)) {
                if (members->AddTailSafe(piece))
                    ++laid;
                else
                    delete piece;
            }
        }
        PollAbort(abortMode, abortFlag);
        if (abortMode != kAbortNever && abortFlag && *abortFlag)
            return 0;
    }
    if (laid == 0)
        return 0;

    if (tiling->HasBackground()) {
        if (CShape* background = CreateCopy(FALSE)) {
            CShapeBrush solid(kFillSolid);
            solid.SetSolidColour(tiling->GetSubstituteColour());
            background->SetPenAndBrushRecalc(CShapePen(kPenStyleNone), solid);
            if (!out->AddTailSafe(background))
                delete background;
        }
    }
    group->TakeMask(clip.release());
    group->Recalc();
    if (!out->AddTailSafe(group.get()))
        return kTilesNotLaidOut;
    group.release();
    return laid;
}
