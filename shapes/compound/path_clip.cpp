// Clipping a path by another shape's outline: every segment's kept pieces make a new path of the
// same kind, linked to the replacement of the path's clip target.
#include "shapes/compound/path.h"
#include "shapes/core/clipalong.h"

int CPath::ClipPieces(CShape* clip, int flags, CShapeList* pieces, CIntersectParams* params,
                      CTransformParams* tparams)
{
    return ClipSegments(*this, m_segments, clip, flags, pieces, params, tparams);
}
