/*
 * Keeps the results of picks and snaps: the shape pointers, the flags that say who deletes them,
 * and the box that shrinks around the best hit. A pointer and its owned flag must change together,
 * since clearing deletes by the flag. A snap is taken by clearing the old result, storing point
 * and distance, recording the shape and then narrowing the box.
 */
#include "shapes/core/locate.h"

#include "foundation/dpointtype.h"
#include "foundation/dpointtypelist.h"
#include "shapes/core/shape.h"

IMPLEMENT_SERIAL(CLocate, CKVObject, 1)
IMPLEMENT_SERIAL(CAttach, CKVObject, 1)

CLocate::CLocate()
{
    // Derives the aperture in pixels from the default setting.
    SetAperture(m_apertureSetting);
    SetDefaultModes();
}

CAttach::CAttach()
{
    SetDefaults(TRUE);
    m_params.m_relative2 = 1;
}

void CAttach::ClearResult()
{
    if (m_displayOwned)
        delete m_displayShape;
    m_displayShape = nullptr;
    m_displayOwned = 0;
    m_foundShape = nullptr;
}

void CLocate::ClearLocated()
{
    // The container can be the shape itself; the comparison, made before the shape is deleted,
    // prevents a double delete.
    if (m_wholeOwned && m_whole != m_shape)
        delete m_whole;
    if (m_shapeOwned)
        delete m_shape;
    m_shape = nullptr;
    m_whole = nullptr;
    m_shapeOwned = 0;
    m_wholeOwned = 0;
}

void CLocate::ShrinkSearchBox()
{
    // Y grows upwards, so top is the pick plus the distance.
    m_box = CDRect(m_pick.x - m_best, m_pick.y + m_best, m_pick.x + m_best, m_pick.y - m_best);
}

CLocate::State CLocate::Save() const
{
    // The values must follow the order in which State declares its members.
    return State{m_box, m_best, m_shape, m_whole, m_shapeOwned, m_wholeOwned, m_point, m_hitCode, m_angle};
}

void CLocate::Restore(const State& s)
{
    m_box = s.box;
    m_best = s.best;
    m_shape = s.shape;
    m_whole = s.whole;
    m_shapeOwned = s.shapeOwned;
    m_wholeOwned = s.wholeOwned;
    m_point = s.point;
    m_hitCode = s.hitCode;
    m_angle = s.angle;
}

void CAttach::RecordOffer(CShape* shape)
{
    m_foundShape = shape;
    m_found = 1;
    ++m_offers;
}

BOOL CAttach::OfferCrossings(CShape* shape, CShape* other)
{
    // Crossings of this kind only touch.
    constexpr int kTouching = 6;
    CDPointTypeListD crossings;
    CIntersectParams params = m_params;
    shape->IntersectWithShape(other, &crossings, &params);
    BOOL taken = FALSE;
    for (POSITION pos = crossings.GetHeadPosition(); pos;) {
        const CDPointType* c = crossings.GetNextNode(pos);
        if (!c || c->type == kTouching)
            continue;
        const CDPoint p(c->x, c->y);
        const double d = p.Distance(m_cursor);
        // The strict comparison keeps the earlier of two equally near crossings, and its negated
        // form also rejects a distance that is not a number.
        if (!m_box.Contains(p) || !(d < m_bestDistance))
            continue;
        // Must come before RecordOffer, because it sets the found shape to null.
        ClearResult();
        m_best = p;
        m_bestDistance = d;
        m_kind = kAttachIntersection;
        RecordOffer(shape);
        NarrowSearchBox();
        taken = TRUE;
    }
    return taken;
}
