// The pad's transforms. Moving, turning, mirroring and even scaling keep it a pad: its centre
// and angle follow. The transforms that would bend its shape turn it into a plain path (the
// outline's answer).
#include <cmath>
#include <memory>
#include <new>

#include "board/pad.h"
#include "foundation/dsize.h"
#include "foundation/reduceddegrees.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"

namespace {

// The second point of a mirrored pad lies this far from the centre in the pad's direction.
constexpr double kMirrorReach = 100.0;
constexpr double kPadPi = 3.1415926535;

// The outline stands for the whole shape: the path it turns into takes the shape's layer when
// the caller keeps layers, not the outline's own.
int KeptLayer(const CShape& shape, int layerId)
{
    return layerId == kLayerAny ? shape.GetLayer() : layerId;
}

} // namespace

CPad* CPad::NewCopyOfValues(ShapeResult* code) const
{
    auto* copy = new (std::nothrow) CPad;
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    copy->CopyAll(*this);
    return copy;
}

CShape* CPad::Mirror(CShape* axis, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams* params)
{
    std::unique_ptr<CPad> copy(NewCopyOfValues(code));
    if (!copy)
        return nullptr;
    const double radians = m_angle * kPadPi / 180.0;
    const CDPoint along(m_centre.x + kMirrorReach * std::cos(radians), m_centre.y + kMirrorReach * std::sin(radians));
    CDPoint centre;
    CDPoint second;
    if (!MirrorPoint(m_centre, axis, &centre) || !MirrorPoint(along, axis, &second)) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    copy->m_centre = centre;
    copy->m_angle = centre.AngleToDegrees(second);
    FinishMirror(copy.get(), axis, layerId, code, params, FALSE);
    return copy.release();
}

CShape* CPad::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    std::unique_ptr<CPad> copy(NewCopyOfValues(code));
    if (!copy)
        return nullptr;
    if (!OffsetPoint(m_centre, offset, &copy->m_centre)) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    FinishMoveCopy(copy.get(), offset, layerId, code, params, FALSE);
    return copy.release();
}

CShape* CPad::Rotate(const CDPoint& centre, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                     CTransformParams* params)
{
    std::unique_ptr<CPad> copy(NewCopyOfValues(code));
    if (!copy)
        return nullptr;
    if (!RotatePoint(m_centre, centre, degrees, &copy->m_centre)) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    double angle = m_angle + degrees;
    if (angle > 360.0)
        angle -= 360.0;
    if (angle < 0.0)
        angle += 360.0;
    // One turn off covers a turn by less than a turn; any more is reduced whole.
    copy->m_angle = angle < 0.0 || angle > 360.0 ? ReducedDegrees(angle) : angle;
    FinishRotate(copy.get(), centre, degrees, layerId, code, params, FALSE);
    return copy.release();
}

CShape* CPad::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                        int layerId, ShapeResult* code, CTransformParams* params)
{
    if (std::fabs(fx) != std::fabs(fy)) {
        // A pad cannot be stretched: it moves where its scaled centre goes.
        CDPoint moved;
        if (!ScalePoint(m_centre, centre, fx, fy, &moved)) {
            if (code)
                *code = kResultCannotApply;
            return nullptr;
        }
        return MoveCopy(CDSize(moved.x - m_centre.x, moved.y - m_centre.y), tolerances, layerId, code, params);
    }
    std::unique_ptr<CPad> copy(NewCopyOfValues(code));
    if (!copy)
        return nullptr;
    if (!ScalePoint(m_centre, centre, fx, fy, &copy->m_centre)) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    // The sizing option that scales pens scales the copper with its centre.
    if (request && request->ScalesPens()) {
        const double f = std::fabs(fx);
        copy->m_holeDiameter *= f;
        copy->m_sizeX *= f;
        copy->m_sizeY *= f;
    }
    FinishAlterSize(copy.get(), centre, fx, fy, request, layerId, code, params, FALSE);
    return copy.release();
}

// ---- the transforms that make a path of the pad -----------------------------------------------

CShape* CPad::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params)
{
    return m_outline ? m_outline->Shear(axis, degrees, tolerances, KeptLayer(*this, layerId), code, params) : nullptr;
}

CShape* CPad::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    return m_outline ? m_outline->Stretch(axis, factor, tolerances, KeptLayer(*this, layerId), code, params) : nullptr;
}

CShape* CPad::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                      ShapeResult* code, CTransformParams* tparams)
{
    return m_outline ? m_outline->Distort(source, corners, params, KeptLayer(*this, layerId), code, tparams) : nullptr;
}

CShape* CPad::Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                    CTransformParams* tparams)
{
    return m_outline ? m_outline->Mould(source, mould, params, KeptLayer(*this, layerId), code, tparams) : nullptr;
}

CShape* CPad::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                              CTransformParams* params)
{
    return m_outline ? m_outline->MatrixTransform(matrix, tolerances, KeptLayer(*this, layerId), code, params) : nullptr;
}

void CPad::Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                   ShapeResult* code, CTransformParams* tparams)
{
    if (m_outline)
        m_outline->Extrude(perspective, pointParams, params, KeptLayer(*this, layerId), code, tparams);
    else if (code)
        *code = kResultDone;
}

void CPad::Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                   CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams)
{
    if (m_outline)
        m_outline->Revolve(firstAngle, secondAngle, perspective, pointParams, params, KeptLayer(*this, layerId), code,
                           tparams);
    else if (code)
        *code = kResultDone;
}

int CPad::ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                     CTransformParams* tparams)
{
    // The copper is cut like any outline: a pad partly under a mask keeps the part that shows.
    return m_outline && clipped != this ? m_outline->ClipPieces(clipped, flags, pieces, params, tparams) : 0;
}
