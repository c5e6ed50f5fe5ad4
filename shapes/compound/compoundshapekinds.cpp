#include "shapes/compound/compoundshapekinds.h"

#include <memory>
#include <new>

#include "shapes/compound/group.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/machineband.h"
#include "shapes/compound/path.h"
#include "shapes/compound/persp.h"
#include "shapes/core/drawparams.h"

namespace {

// Another kind meeting a path meets its segments, each of which is strictly smaller.
CShapeList* PathSegmentsOf(CShape& shape)
{
    CPath* path = AsPath(&shape);
    return path ? &path->Segments() : nullptr;
}

// A group meets what its members meet.
CShapeList* GroupMembersOf(CShape& shape)
{
    CGroup* group = AsGroup(&shape);
    return group ? &group->GetMembers() : nullptr;
}

// Another kind meets a double line where it meets the band's outline.
CShapeList* DblLineOutlineOf(CShape& shape)
{
    CDblLine* line = AsDblLine(&shape);
    return line && line->GetOutline() ? &line->GetOutline()->Segments() : nullptr;
}

// Another kind meeting a 3D effect meets its images.
CShapeList* PerspImagesOf(CShape& shape)
{
    CPersp* persp = AsPersp(&shape);
    return persp ? persp->AllImages() : nullptr;
}

CShape* NewPathOfPieces(int pathKind, const CShapePen* pen, const CShapeBrush* brush, int layer, CShapeList& pieces)
{
    std::unique_ptr<CPath> path(new (std::nothrow) CPath(kLayerAny, pathKind));
    if (!path)
        return nullptr;
    if (pen)
        path->SetPen(*pen);
    if (brush)
        path->SetBrush(*brush);
    if (layer != kLayerAny)
        path->SetLayer(layer, nullptr);
    // A piece leaves the list only once the path holds it, so that a refused piece stays the
    // list's and the path takes the ones it holds with it.
    while (pieces.HasShapes()) {
        path->Segments().AddShape(static_cast<CShape*>(pieces.GetHead()));
        pieces.RemoveHead();
    }
    return path.release();
}

// The list edits hand the component record untyped: for a component it is the group's record,
// copied into the new group.
CShape* NewGroupOfKind(int groupKind, const void* componentRecord)
{
    return new (std::nothrow) CGroup(groupKind, static_cast<const CGroupInfoComponent*>(componentRecord));
}

// The double line of the shape with the default settings (the convert command's settings are
// the document's, which this route does not reach).
CShape* NewDoubleLineAround(CShape& shape, int* failed)
{
    *failed = 0;
    std::unique_ptr<CDblLine> line(new (std::nothrow) CDblLine(shape.GetLayer()));
    if (!line) {
        *failed = 1;
        return nullptr;
    }
    if (!line->CreateFromShape(&shape, FALSE, nullptr, nullptr, nullptr))
        return nullptr;
    return line.release();
}

// Thick plain pens: the stroke is drawn as the filled band of a temporary double line.
BOOL DrawThickPenBand(CShape& shape, CDrawParams* ctx)
{
    if (!ctx)
        return FALSE;
    CDblLine band(shape.GetLayer());
    if (!band.CreateFromShape(&shape, TRUE, &ctx->m_tolerances, ctx, nullptr))
        return FALSE;
    band.Recalc();
    // Without a band (the contour found no sides) the device pen is better than nothing.
    if (!band.GetOutline() || band.GetOutline()->IsEmpty())
        return FALSE;
    // The band is the shape's outline: a pass that draws outlines only must still fill it. Its
    // edge is the pen's width already, not a fine line of the drawing to be printed thicker.
    struct NormalDrawing {
        CDrawParams& ctx;
        int before;
        double fineLineWidth;
        ~NormalDrawing()
        {
            ctx.m_drawMode = before;
            ctx.m_fineLineWidth = fineLineWidth;
        }
    } normal{*ctx, ctx->m_drawMode, ctx->m_fineLineWidth};
    ctx->m_drawMode = kDrawNormal;
    ctx->m_fineLineWidth = 0.0;
    band.DrawWithAttributes(ctx);
    return TRUE;
}

void BuildBoardOutline(CShape& path, CShapeList* shapes, CIntersectParams* crossing, CIntersectParams* sense,
                       int abortMode, int* abortFlag)
{
    if (CPath* p = AsPath(&path))
        p->BuildOutlineUnion(shapes, crossing, sense, abortMode, abortFlag);
}

CShape* ContourForBoard(CShape& path, double distance, CIntersectParams* crossing, CIntersectParams* sense, int layer,
                        int abortMode, int* abortFlag, int* openFound, BOOL removeLoops)
{
    CPath* p = AsPath(&path);
    if (!p) {
        if (openFound)
            *openFound = 0;
        return nullptr;
    }
    return p->ContourForBoard(distance, crossing, sense, layer, abortMode, abortFlag, openFound, removeLoops);
}

} // namespace

CKindDescriptor PathDescriptor()
{
    CKindDescriptor descriptor{RUNTIME_CLASS(CPath), kTypeCodePath, {}, &PathSegmentsOf};
    // The kinds below the path hand their pieces on as one.
    descriptor.makePath = &NewPathOfPieces;
    // Make PCB isolates the copper of a board side with paths.
    descriptor.buildBoardOutline = &BuildBoardOutline;
    descriptor.contourForBoard = &ContourForBoard;
    // The thick pens of lines, arcs, circles and points are outlined in paths.
    descriptor.buildStrokeOutline = &BuildStrokeOutlineInPath;
    return descriptor;
}

// Groups and masked objects.
CKindDescriptor GroupDescriptor()
{
    CKindDescriptor descriptor{RUNTIME_CLASS(CGroup), kTypeCodeGroup, {}, &GroupMembersOf};
    // The list edits and clips below the group gather their results in one.
    descriptor.makeGroup = &NewGroupOfKind;
    return descriptor;
}

CKindDescriptor DblLineDescriptor()
{
    CKindDescriptor descriptor{RUNTIME_CLASS(CDblLine), kTypeCodeDblLine, {}, &DblLineOutlineOf};
    // Conversion to a double line and the thick pens of every kind build one.
    descriptor.makeDoubleLine = &NewDoubleLineAround;
    descriptor.drawThickPen = &DrawThickPenBand;
    descriptor.machineThickPen = &DrawWiderThanDevicePen;
    return descriptor;
}

// 3D effects.
CKindDescriptor PerspDescriptor() { return {RUNTIME_CLASS(CPersp), kTypeCodePersp, {}, &PerspImagesOf}; }
