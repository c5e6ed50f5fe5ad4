#pragma once
// The draw walk over a list of shapes: the context's abort test before each member ends the
// walk, the post-draw poll runs after each one, and the answer is the abort test after the walk.
// The drawing record, fill geometry and the shape pipeline draw their lists through it.
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

template <typename DrawOne>
BOOL DrawWalk(const CShapeList& list, CDrawParams* ctx, DrawOne&& drawOne, const CShapeList* exclude = nullptr)
{
    if (ctx->IsAborted())
        return TRUE;
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        CShape* shape = list.GetNextShape(pos);
        if (!shape)
            continue;
        if (ctx->IsAborted())
            break;
        if (!exclude || !exclude->ContainsShape(shape))
            drawOne(shape);
        PostDrawPoll(ctx);
    }
    return ctx->IsAborted();
}

// The plain list draw: every member through its top-level draw.
inline BOOL DrawShapeList(const CShapeList& list, CDrawParams* ctx, const CShapeList* exclude = nullptr)
{
    return DrawWalk(list, ctx, [ctx](CShape* s) { s->Draw(ctx); }, exclude);
}
