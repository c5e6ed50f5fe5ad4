#include "shapes/compound/compoundshapekinds.h"

#include <new>

#include "shapes/compound/group.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/compound/persp.h"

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
    CPath* path = new (std::nothrow) CPath(kLayerAny, pathKind);
    if (!path)
        return nullptr;
    if (pen)
        path->SetPen(*pen);
    if (brush)
        path->SetBrush(*brush);
    if (layer != kLayerAny)
        path->SetLayer(layer, nullptr);
    while (pieces.HasShapes())
        path->Segments().AddShape(static_cast<CShape*>(pieces.RemoveHead()));
    return path;
}

} // namespace

CKindDescriptor PathDescriptor()
{
    CKindDescriptor descriptor{RUNTIME_CLASS(CPath), kTypeCodePath, {}, &PathSegmentsOf};
    // The kinds below the path hand their pieces on as one.
    descriptor.makePath = &NewPathOfPieces;
    return descriptor;
}

// Groups and masked objects.
CKindDescriptor GroupDescriptor() { return {RUNTIME_CLASS(CGroup), kTypeCodeGroup, {}, &GroupMembersOf}; }

CKindDescriptor DblLineDescriptor() { return {RUNTIME_CLASS(CDblLine), kTypeCodeDblLine, {}, &DblLineOutlineOf}; }

// 3D effects.
CKindDescriptor PerspDescriptor() { return {RUNTIME_CLASS(CPersp), kTypeCodePersp, {}, &PerspImagesOf}; }
