/*
 * Works out where the handles of a selection's transform frame sit and which one a point hits. The
 * constructor puts the frame in order once, and the object does not change after that. HandlePoint
 * turns a handle number into a position, or into nothing for a hidden handle, and HitsSquare,
 * HitHandle and Anchor all build on it. Sizes given in pixels are multiplied by the units per
 * pixel, so a view with another zoom needs a new box.
 */
#include "document/core/transformbox.h"

#include <algorithm>
#include <cmath>

namespace {
// The extra handles stand this far outside the frame, so that a handle square never touches the
// corner squares at any handle size.
double OutsideReach(int handleSize) { return handleSize / 2 + 1 + 2.0 * handleSize; }
}

// Takes the frame's corners in any order and sorts them so that bottom is below top with y growing
// upwards. The sign of the scale is dropped, and a scale of zero becomes 1 so that handles keep a
// size.
CTransformBox::CTransformBox(const CDRect& frame, const CDPoint& centre, double unitsPerPixel,
                             const CTransformBoxOptions& options)
    : m_frame(std::min(frame.left, frame.right), std::max(frame.top, frame.bottom), std::max(frame.left, frame.right),
              std::min(frame.top, frame.bottom)),
      m_centre(centre),
      m_unitsPerPixel(std::fabs(unitsPerPixel) > 0.0 ? std::fabs(unitsPerPixel) : 1.0),
      m_options(options)
{
}

// The halving is an integer division: a handle size of 7 gives 3 + 1 = 4 pixels on each side of
// the handle's point.
double CTransformBox::HandleHalf() const { return (m_options.handleSize / 2 + 1) * m_unitsPerPixel; }

bool CTransformBox::Shown(int handle) const
{
    switch (handle) {
    case kHandleRotate: return m_options.rotate;
    case kHandleFlipVertical: return m_options.flipVertical;
    case kHandleFlipHorizontal: return m_options.flipHorizontal;
    case kHandleDuplicate: return m_options.duplicate;
    default: return handle >= kHandleBottomLeft && handle <= kHandleLeft;
    }
}

std::optional<CDPoint> CTransformBox::HandlePoint(int handle) const
{
    if (!Shown(handle))
        return std::nullopt;
    const CDRect& r = m_frame;
    const double midX = (r.left + r.right) / 2.0;
    const double midY = (r.top + r.bottom) / 2.0;
    // For a handle size of 7 this is 3 + 1 + 14 = 18 pixels, turned into drawing units.
    const double out = OutsideReach(m_options.handleSize) * m_unitsPerPixel;
    switch (handle) {
    case kHandleBottomLeft: return CDPoint(r.left, r.bottom);
    case kHandleBottom: return CDPoint(midX, r.bottom);
    case kHandleBottomRight: return CDPoint(r.right, r.bottom);
    case kHandleRight: return CDPoint(r.right, midY);
    case kHandleTopRight: return CDPoint(r.right, r.top);
    case kHandleTop: return CDPoint(midX, r.top);
    case kHandleTopLeft: return CDPoint(r.left, r.top);
    case kHandleLeft: return CDPoint(r.left, midY);
    case kHandleRotate: return CDPoint(r.right + out, midY);
    case kHandleFlipVertical: return CDPoint(midX, r.top + out);
    case kHandleFlipHorizontal: return CDPoint(r.left - out, midY);
    case kHandleDuplicate: return CDPoint(midX, r.bottom - out);
    default: return std::nullopt;
    }
}

CDPoint CTransformBox::Anchor(int handle) const
{
    // The opposite corner or edge: four handles round the frame.
    const int opposite = (handle + 4) % 8;
    // Meant for the sizing handles 0 to 7, where 0 gives 4 and 6 gives 2.
    return HandlePoint(opposite).value_or(m_centre);
}

bool CTransformBox::HitsSquare(int handle, const CDPoint& point) const
{
    const auto at = HandlePoint(handle);
    if (!at)
        return false;
    const double half = HandleHalf();
    return std::fabs(point.x - at->x) <= half && std::fabs(point.y - at->y) <= half;
}

// The order of the tests decides between overlapping areas. With insideFirst, a square on the edge
// answers only to its part outside the frame.
int CTransformBox::HitHandle(const CDPoint& point) const
{
    const auto inside = [&] {
        return point.x >= m_frame.left && point.x <= m_frame.right && point.y >= m_frame.bottom &&
               point.y <= m_frame.top;
    };
    if (m_options.insideFirst && inside())
        return kHandleInside;
    // The centre of rotation is picked up by its own marker.
    if (std::fabs(point.x - m_centre.x) <= HandleHalf() && std::fabs(point.y - m_centre.y) <= HandleHalf())
        return kHandleCentre;
    // Edge middles come before corners, so on a frame small enough for the squares to overlap the
    // middles win.
    for (int handle : {7, 3, 5, 1, 2, 0, 4, 6})
        if (HitsSquare(handle, point))
            return handle;
    // Without the mode flag the handles on the frame's edge win, and the rest of the inside moves.
    if (!m_options.insideFirst && inside())
        return kHandleInside;
    for (int handle : {9, 11, 12, 13})
        if (HitsSquare(handle, point))
            return handle;
    return -1;
}
