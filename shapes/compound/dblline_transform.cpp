// Mirror, move, rotate and uniform sizing keep a double line: the centre path is transformed and
// the band rebuilt around it. Every other transform would bend the band's constant width, so
// it gives the transformed outline, a plain path.
#include <memory>
#include <new>

#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"

namespace {

using DblPtr = std::unique_ptr<CDblLine>;

// The transform flag that lets a non-uniform size turn the double line into its outline.
constexpr int kOutlineOnUnevenSize = 3;
// The sizing option "Size double line parameters".
constexpr int kSizeDoubleLineOption = 1;

// Takes ownership of shape: a path is passed on to the caller, anything else is deleted and
// becomes null. A null shape simply stays null.
CPath* AsPathOrDelete(CShape* shape)
{
    auto* path = dynamic_cast<CPath*>(shape);
    if (!path)
        delete shape;
    return path;
}

// The outline stands for the whole shape: the path it turns into takes the shape's layer when
// the caller keeps layers, not the outline's own.
int KeptLayer(const CShape& shape, int layerId)
{
    // Only kLayerAny is replaced, by the layer of the double line; a definite layerId passes
    // through unchanged.
    return layerId == kLayerAny ? shape.GetLayer() : layerId;
}

} // namespace

CShape* CDblLine::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                         CTransformParams* params)
{
    DblPtr result(new (std::nothrow) CDblLine);
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    result->CopySettings(*this, TRUE);
    if (m_centre)
        result->m_centre = AsPathOrDelete(m_centre->Mirror(axis, tolerances, layerId, code, params));
    // The outline gets nullptr for the code, so its outcome cannot overwrite the one reported for
    // the centre path.
    if (m_outline)
        result->m_outline = AsPathOrDelete(m_outline->Mirror(axis, tolerances, layerId, nullptr, params));
    // The finishing step works on a raw pointer while result still owns the object; ownership
    // passes to the caller at release().
    FinishMirror(result.get(), axis, layerId, code, params, FALSE);
    return result.release();
}

CShape* CDblLine::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                           CTransformParams* params)
{
    DblPtr result(new (std::nothrow) CDblLine);
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    result->CopySettings(*this, TRUE);
    // Starts as done, so a double line without a centre path is not taken for a failed move.
    ShapeResult centreCode = kResultDone;
    if (m_centre)
        result->m_centre = AsPathOrDelete(m_centre->MoveCopy(offset, tolerances, layerId, &centreCode, params));
    if (code)
        *code = centreCode;
    // The code has already been passed on, so the caller learns the reason, and result frees the
    // unfinished copy. The outline is moved only after this test.
    if (centreCode != kResultDone)
        return nullptr;
    if (m_outline)
        result->m_outline = AsPathOrDelete(m_outline->MoveCopy(offset, tolerances, layerId, nullptr, params));
    FinishMoveCopy(result.get(), offset, layerId, code, params, FALSE);
    return result.release();
}

CShape* CDblLine::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                         ShapeResult* code, CTransformParams* params)
{
    DblPtr result(new (std::nothrow) CDblLine);
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    result->CopySettings(*this, TRUE);
    // As in Mirror, the centre path's rotation alone reports through code, and both paths turn
    // about the same centre by the same angle.
    if (m_centre)
        result->m_centre = AsPathOrDelete(m_centre->Rotate(centre, degrees, tolerances, layerId, code, params));
    if (m_outline)
        result->m_outline = AsPathOrDelete(m_outline->Rotate(centre, degrees, tolerances, layerId, nullptr, params));
    FinishRotate(result.get(), centre, degrees, layerId, code, params, FALSE);
    return result.release();
}

CShape* CDblLine::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request,
                            CIntersectParams* tolerances, int layerId, ShapeResult* code, CTransformParams* params)
{
    // The factors are compared exactly, so any difference counts as uneven. Without params, or
    // with the flag off, an uneven size carries on below and still gives a double line. The
    // outline gets the caller's request, whereas the centre path below gets a cleared one.
    if (fx != fy && params && params->m_options[kOutlineOnUnevenSize])
        return m_outline ? m_outline->AlterSize(centre, fx, fy, request, tolerances, KeptLayer(*this, layerId), code, params) : nullptr;
    DblPtr result(new (std::nothrow) CDblLine);
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    result->CopySettings(*this, TRUE);
    // The centre path is a geometry carrier: its own pens are not sized.
    CSizeVar plain;
    plain.Clear();
    // Unlike the mirrored, moved or rotated copy, this one gets no sized outline here. The band's
    // width need not follow the factor, so a sized outline could have the wrong width: at factor 2
    // with the option off, the centre path doubles while a width of 4 stays 4.
    if (m_centre)
        result->m_centre =
            AsPathOrDelete(m_centre->AlterSize(centre, fx, fy, &plain, tolerances, layerId, code, params));
    // A null request counts as the option being off. With it on, a width of 4 and a factor of 1.5
    // give 6, and scaling the cap widths by the same factor keeps caps that matched the band
    // matching, which AddCap tests for.
    if (request && request->m_options[kSizeDoubleLineOption]) {
        result->m_width *= fx;
        result->m_startCapWidth *= fx;
        result->m_endCapWidth *= fx;
    }
    FinishAlterSize(result.get(), centre, fx, fy, request, layerId, code, params, FALSE);
    return result.release();
}

CShape* CDblLine::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                          ShapeResult* code, CTransformParams* tparams)
{
    // In this method and in Mould, params holds the intersection settings and tparams the
    // transform parameters, unlike in the other transforms. Without an outline there is nothing to
    // bend and the result is null.
    return m_outline ? m_outline->Distort(source, corners, params, KeptLayer(*this, layerId), code, tparams) : nullptr;
}

CShape* CDblLine::Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                        CTransformParams* tparams)
{
    // The result is whatever the outline's own Mould returns, so the centre path and the cap,
    // corner and width settings do not carry over.
    return m_outline ? m_outline->Mould(source, mould, params, KeptLayer(*this, layerId), code, tparams) : nullptr;
}

CShape* CDblLine::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    // A shear changes distances differently by direction, so the two sides would no longer keep
    // one constant width around a sheared centre path.
    return m_outline ? m_outline->Shear(axis, degrees, tolerances, KeptLayer(*this, layerId), code, params) : nullptr;
}

CShape* CDblLine::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                          CTransformParams* params)
{
    // Stretching works along one direction only, so parts of the band lying in different
    // directions would end up with different widths; the outline can take that, a single m_width
    // cannot.
    return m_outline ? m_outline->Stretch(axis, factor, tolerances, KeptLayer(*this, layerId), code, params) : nullptr;
}

CShape* CDblLine::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId,
                                  ShapeResult* code, CTransformParams* params)
{
    // The matrix is not examined, so even one that only moves or rotates gives a plain path here;
    // MoveCopy and Rotate are the ways to keep a double line.
    return m_outline ? m_outline->MatrixTransform(matrix, tolerances, KeptLayer(*this, layerId), code, params) : nullptr;
}
