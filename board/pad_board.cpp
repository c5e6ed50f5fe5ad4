// What a pad's hole becomes when a board is made: a drill point, a marking circle or the path
// that mills or plots the hole, as the board setup of the output device handles holes.
#include <cmath>
#include <memory>
#include <new>

#include "board/pad.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/boardcopy.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "shapes/core/singlepoint.h"

namespace {

// Gives the made shape the caller's pen, no fill and the layer, then appends it. A shape that
// could not be made is left out: the hole is skipped rather than the whole board stopped.
void AppendHoleShape(CShape* shape, const CShapePen& pen, int layerId, CShapeList* out)
{
    if (!shape)
        return;
    shape->SetPenAndBrush(pen, CShapeBrush());
    shape->SetLayer(layerId, nullptr);
    shape->Recalc();
    out->AddShape(shape);
}

CShape* NewHolePoint(const CDPoint& centre)
{
    return new (std::nothrow) CSinglePoint(centre, kLayerAny, kPointGeometric);
}

CShape* NewHoleCircle(const CDPoint& centre, double radius, int direction)
{
    return new (std::nothrow) CCircle(centre, radius, 0.0, direction, nullptr, nullptr, kLayerAny);
}

} // namespace

void CPad::AddDrillPoints(const CShapePen& pen, double drillDiameter, const CODeviceSetup* setup, int layerId,
                          CShapeList* out)
{
    if (!m_drilled || !setup || !out || !setup->CanDrillHole(m_holeDiameter))
        return;
    if (!DrillMatchesHole(drillDiameter, m_holeDiameter))
        return;
    // Of two drills near the hole's size only the nearer drills it.
    if (const auto* engrave = dynamic_cast<const CPCBEngraveSetup*>(setup)) {
        const int drill = engrave->DrillForHole(m_holeDiameter);
        if (drill < 0 || engrave->m_drills[static_cast<size_t>(drill)].m_dDiameter != drillDiameter)
            return;
    }
    AppendHoleShape(NewHolePoint(m_centre), pen, layerId, out);
}

void CPad::AddHoleCircles(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out)
{
    if (!m_drilled || !setup || !out || !setup->CanDrillHole(m_holeDiameter))
        return;
    if (dynamic_cast<const CPCBPlotSetup*>(setup))
        AppendHoleShape(NewHoleCircle(m_centre, kPadPlotHoleMarkRadius, kCircleAnticlockwise), pen, layerId, out);
    else
        AppendHoleShape(NewHolePoint(m_centre), pen, layerId, out);
}

void CPad::AddHoleOutlines(CShapeList* out, COLORREF colour)
{
    if (!m_drilled || !out)
        return;
    CShapePen none;
    none.m_style = kPenStyleNone;
    CShapeBrush fill;
    fill.SetSolidColour(colour);
    CShape* disc = new (std::nothrow)
        CCircle(m_centre, m_holeDiameter / 2.0, 0.0, kCircleAnticlockwise, &none, &fill, m_layer);
    if (!disc)
        return;
    disc->Recalc();
    out->AddShape(disc);
}

void CPad::AddHoleMillPath(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out)
{
    if (!m_drilled || !setup || !out)
        return;
    if (const auto* engrave = dynamic_cast<const CPCBEngraveSetup*>(setup)) {
        // Holes that no drill takes are milled out with the slot drill.
        if (!engrave->m_bSlotDrill || engrave->CanDrillHole(m_holeDiameter))
            return;
        const double a = (m_holeDiameter - engrave->m_slotDrill.m_dDiameter) / 2.0;
        if (std::fabs(a) < kPadPlungeTolerance)
            AppendHoleShape(NewHolePoint(m_centre), pen, layerId, out);
        else if (a > 0.0)
            AppendHoleShape(NewHoleCircle(m_centre, a, kCircleClockwise), pen, layerId, out);
        return;
    }
    if (const auto* plot = dynamic_cast<const CPCBPlotSetup*>(setup)) {
        if (plot->m_nMode != kBoardModePen)
            return;
        // The pen runs around the hole, but never outside the copper of the pad.
        double r = (plot->m_pen.m_dDiameter + m_holeDiameter) / 2.0;
        if (r > m_sizeY / 2.0)
            r = m_sizeY / 2.0 - kPadHolePathInset;
        if (r > m_sizeX / 2.0)
            r = m_sizeX / 2.0 - kPadHolePathInset;
        if (r > 0.0)
            AppendHoleShape(NewHoleCircle(m_centre, r, kCircleClockwise), pen, layerId, out);
    }
}

// ---- drawing copies ----------------------------------------------------------------------------

CShape* CPad::CopyOfOutline(CTransformParams* params) const
{
    if (!m_outline)
        return nullptr;
    CTransformParams fresh;
    CShape* copy = m_outline->MakeReplacement(kLayerAny, params ? params : &fresh);
    if (!copy)
        copy = dynamic_cast<CShape*>(m_outline->Duplicate());
    return copy;
}

int CPad::MakeBoardCopy(CShapeList* out, CLayerRules* layers, int)
{
    CShape* copy = CopyOfOutline(nullptr);
    return HandOverBoardCopy(*this, copy, out, layers);
}

int CPad::ConvertToPad(CShapeList* out, CDrawSet*, CLayerRules* layers, int layerId)
{
    CShape* copy = CopyOfOutline(nullptr);
    if (!copy)
        return 0;
    // Leaving the copper for the chosen layer is the point of the conversion, so the copy moves
    // across layer kinds, which a plain change of layer refuses.
    copy->SetLayer(layerId, nullptr);
    copy->ApplyLayerStyle(layers);
    copy->Recalc();
    if (!out || !out->AddTailSafe(copy)) {
        delete copy;
        return 0;
    }
    return 1;
}

CShape* CPad::MakeSilhouette(COLORREF colour, int fillKind, int fillOption, int layerId, ShapeResult* code,
                             CTransformParams* params)
{
    std::unique_ptr<CShape> copy(CopyOfOutline(params));
    if (!copy) {
        // No copper, no silhouette: say so rather than report success.
        if (code)
            *code = m_outline ? kResultNoMemory : kResultNotSupported;
        return nullptr;
    }
    copy->Recalc();
    return copy->MakeSilhouette(colour, fillKind, fillOption, layerId, code, params);
}
