/*
 * Lets a list of member shapes answer as one shape. Drawing, distance, box and layer calls walk
 * the list and pass the call on, while the transforms build a new object through TransformedCopy
 * and leave the source as it was. ApplyTransformParams gathers the members' extents into this
 * object, and Draw tests the gathered display extent before it touches a member, so the extents
 * must be current before drawing.
 */
#include "text/glyphshapes.h"

#include <algorithm>
#include <limits>
#include <new>

#include "shapes/core/drawparams.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_SERIAL(CGlyphShapes, CShape, 1)

namespace {

// Runs op on the member list of a new object and hands that object to the caller, who then owns
// it. The caller gets a finished copy or null; on null, code (if given) holds the reason.
template <typename Op>
CShape* TransformedCopy(const CGlyphShapes& source, int layer, ShapeResult* code, Op op)
{
    auto* copy = new (std::nothrow) CGlyphShapes;
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    int result = 0;
    op(copy->Members(), &result);
    if (result != 0) {
        delete copy;
        if (code)
            *code = static_cast<ShapeResult>(result);
        return nullptr;
    }
    // Must follow op, because SetLayer reaches only the members already in the list.
    copy->SetLayer(layer, nullptr);
    copy->Recalc();
    if (code)
        *code = kResultDone;
    return copy;
}

} // namespace

CShape* CGlyphShapes::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CGlyphShapes;
    if (!copy)
        return nullptr;
    // A member that returns no copy is skipped, so the new list can be shorter than this one.
    for (POSITION pos = m_members.GetHeadPosition(); pos;)
        if (const CShape* s = m_members.GetNextShape(pos))
            if (CShape* c = s->CreateCopy(withoutFill))
                copy->m_members.AddShape(c);
    copy->m_layer = m_layer;
    copy->m_pen = m_pen;
    copy->m_brush = m_brush;
    // The extents are taken over rather than gathered again, so Draw can test the copy without an
    // ApplyTransformParams call first.
    copy->m_storedExtent = m_storedExtent;
    copy->m_displayExtent = m_displayExtent;
    return copy;
}

void CGlyphShapes::ApplyTransformParams(CTransformParams* params)
{
    bool first = true;
    m_storedExtent.SetEmpty();
    m_displayExtent.SetEmpty();
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        CShape* s = m_members.GetNextShape(pos);
        if (!s)
            continue;
        s->ApplyTransformParams(params);
        // The first member's extents are assigned, not united, so the emptied start value never
        // enters the result. Members spanning x 10 to 20 and 30 to 40 give 10 to 40; with no
        // members both extents stay empty.
        if (first) {
            m_storedExtent = s->StoredExtent();
            m_displayExtent = s->DisplayExtent();
        } else {
            m_storedExtent.UnionWith(s->StoredExtent());
            m_displayExtent.UnionWith(s->DisplayExtent());
        }
        first = false;
    }
}

int CGlyphShapes::Draw(CDrawParams* ctx)
{
    if (!ctx || !ctx->MeetsUpdateRect(m_displayExtent))
        return 0;
    m_members.Draw(ctx);
    return 1;
}

void CGlyphShapes::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    for (POSITION pos = m_members.GetHeadPosition(); pos;)
        if (CShape* s = m_members.GetNextShape(pos))
            s->DrawFill(ctx, lineType);
}

double CGlyphShapes::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    // Without members this start value is returned, the largest double, so an empty outline cannot
    // win a search for the nearest shape.
    double best = std::numeric_limits<double>::max();
    for (POSITION pos = m_members.GetHeadPosition(); pos;)
        if (CShape* s = m_members.GetNextShape(pos))
            best = std::min(best, s->DistanceTo(point, ctx, toPenEdge));
    return best;
}

int CGlyphShapes::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    // The first non-zero answer is returned unchanged and later members are not asked, so list
    // order decides which kind of hit is reported.
    for (POSITION pos = m_members.GetHeadPosition(); pos;)
        if (CShape* s = m_members.GetNextShape(pos))
            if (const int hit = s->TouchesBox(box, filter))
                return hit;
    return 0;
}

BOOL CGlyphShapes::SetLayer(int layerId, CLayerList* layers)
{
    m_layer = layerId;
    for (POSITION pos = m_members.GetHeadPosition(); pos;)
        if (CShape* s = m_members.GetNextShape(pos))
            s->SetLayer(layerId, layers);
    return TRUE;
}

CShape* CGlyphShapes::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                             ShapeResult* code, CTransformParams* params)
{
    // kLayerAny stands for this object's own layer. The list operation gets layerId as passed in;
    // TransformedCopy then puts the new object and its members on the resolved layer.
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    return TransformedCopy(*this, layer, code, [&](CShapeListD& out, int* result) {
        out.Rotate(&m_members, centre, degrees, tolerances, layerId, params, 0, result);
    });
}

CShape* CGlyphShapes::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                               CTransformParams* params)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    return TransformedCopy(*this, layer, code, [&](CShapeListD& out, int* result) {
        out.MoveCopy(&m_members, offset, tolerances, layerId, params, 0, result);
    });
}

CShape* CGlyphShapes::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId,
                                      ShapeResult* code, CTransformParams* params)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    return TransformedCopy(*this, layer, code, [&](CShapeListD& out, int* result) {
        out.MatrixTransform(&m_members, matrix, tolerances, layerId, params, 0, result);
    });
}
