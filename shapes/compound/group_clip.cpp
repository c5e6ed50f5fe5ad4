#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"

namespace {

// One shape's pieces. A kind that cuts itself answers with what lies on the kept side, which
// may be nothing even where it meets the outline (a tile that only touches a hole's edges). A
// kind that cannot cut itself yet answers nothing at all; such a shape is then kept whole when
// it crosses the clip outline (part of it shows) and otherwise kept or dropped by the side its
// start lies on. What counts as visible is then too much along the
// cut, never a member that shows on screen but cannot be found.
int PiecesOf(CShape& shape, CShape* clip, int keepOutside, CShapeList& out, CIntersectParams* params,
             CTransformParams* tparams)
{
    // The list only grows here, and it grows long when a mask cuts many members (the tiles of a
    // pattern): its node count, not a walk over it, tells what this shape added.
    const int before = out.GetCount();
    int found = 0;
    const CGroup* masked = AsGroup(&shape);
    // A picture is not cut either: it covers its whole box, so that a clip lying within the
    // box crosses no outline of it and starts nowhere near its corner, and yet shows part of it.
    const bool picture = !masked && shape.GetBitmapShape(&found) && found;
    if ((masked && masked->IsMasked()) || picture) {
        // A masked object among the clipped shapes stays one, mask and all, wherever part of
        // it may show: its own pieces would lose the cut its mask makes where its members
        // reach across it. The clip region shows only what lies inside.
        const CDRect& extent = shape.StoredExtent();
        const CDRect& around = clip->StoredExtent();
        const bool within = extent.left >= around.left && extent.right <= around.right &&
                            extent.bottom >= around.bottom && extent.top <= around.top;
        if (keepOutside ? !within : extent.Intersects(around)) {
            if (CShape* whole = shape.CopyTransformed(tparams); whole && !out.AddTailSafe(whole))
                delete whole;
        }
        return out.GetCount() - before;
    }
    shape.ClipPieces(clip, keepOutside, &out, params, tparams);
    if (out.GetCount() > before || shape.CutsItselfByOutline() || (tparams && tparams->m_abortFlag))
        return out.GetCount() - before;
    if (AsGroup(&shape))
        return 0;
    CDPointTypeListD crossings;
    CIntersectParams crossingParams;
    if (shape.IntersectWithShape(clip, &crossings, &crossingParams) > 0) {
        if (CShape* whole = shape.CopyTransformed(tparams); whole && !out.AddTailSafe(whole))
            delete whole;
    } else {
        shape.ClipWhole(clip, keepOutside, &out, params, tparams, FALSE);
    }
    return out.GetCount() - before;
}

} // namespace

int CGroup::ClipPieces(CShape* clip, int keepOutside, CShapeList* out, CIntersectParams* params,
                       CTransformParams* tparams)
{
    CTransformParams identity(FALSE);
    if (!tparams)
        tparams = &identity;
    CIntersectParams scratch;
    if (!params)
        params = &scratch;
    if (tparams->IsAbortPending())
        return 0;
    tparams->m_abortFlag = 0;
    if (!clip || !out)
        return 0;
    // Nothing of a group that lies wholly beside the clip can show inside it.
    if (clip != m_mask && !keepOutside && !m_storedExtent.Intersects(clip->StoredExtent()))
        return 0;
    if (tparams->m_abortFlag)
        return -1;
    std::unique_ptr<CGroup> result(new (std::nothrow) CGroup());
    if (!result)
        return 0;
    const BOOL fromPieces = m_mask && m_maskPieces && out != m_maskPieces;
    const CShapeList& source = fromPieces ? *m_maskPieces : m_members;
    const int savedCopyMode = tparams->m_copyMode;
    if (fromPieces)
        tparams->m_copyMode = 1;
    for (POSITION pos = source.GetHeadPosition(); pos && !tparams->m_abortFlag;) {
        CShape* shape = source.GetNextShape(pos);
        if (!shape)
            continue;
        PiecesOf(*shape, clip, keepOutside, result->m_members, params, tparams);
        PollAbort(tparams->m_abortMode, &tparams->m_abortFlag);
    }
    tparams->m_copyMode = savedCopyMode;
    if (fromPieces)
        ConvertClipPathsIn(result->m_members, tparams);
    if (tparams->m_abortFlag)
        return -1;
    const int count = result->m_members.CountShapes();
    if (count == 0)
        return 0;
    if (count == 1) {
        CShape* only = result->m_members.RemoveFirstShape();
        if (!out->AddTailSafe(only)) {
            delete only;
            return 0;
        }
        return 1;
    }
    result->ApplyTransformParams(tparams);
    if (!out->AddTailSafe(result.get()))
        return 0;
    result.release();
    return 1;
}

int CGroup::AddTransformedCopy(CShapeList* out, CTransformParams* params)
{
    if (!out)
        return 0;
    std::unique_ptr<CGroup> result(new (std::nothrow) CGroup());
    if (!result)
        return 0;
    const BOOL fromPieces = m_mask && m_maskPieces;
    const CShapeList& source = fromPieces ? *m_maskPieces : m_members;
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        if (params && params->m_abortFlag)
            break;
        if (CShape* shape = source.GetNextShape(pos))
            shape->AddTransformedCopy(&result->m_members, params);
        if (params)
            PollAbort(params->m_abortMode, &params->m_abortFlag);
    }
    if (fromPieces)
        ConvertClipPathsIn(result->m_members, params);
    const int count = result->m_members.CountShapes();
    if (count < 2) {
        CShape* only = result->m_members.RemoveFirstShape();
        if (only && !out->AddTailSafe(only)) {
            delete only;
            return 0;
        }
        return only ? 1 : 0;
    }
    result->ApplyTransformParams(params);
    if (!out->AddTailSafe(result.get()))
        return 0;
    result.release();
    return 1;
}
