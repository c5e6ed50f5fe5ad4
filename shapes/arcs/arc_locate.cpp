// Picking an arc. A chord or pie is picked through its closing shape, which holds the chord or
// the radii and the fill, and is then recorded as the arc itself.
#include "shapes/arcs/arc.h"
#include "shapes/core/locate.h"

namespace {

// The closing path answers only under the paths mode; while it answers for its arc it is lent
// that mode, and the user's setting comes back afterwards.
class LendClosingMode {
public:
    explicit LendClosingMode(CLocate& locate)
        : m_locate(locate), m_saved(locate.Mode(kLocateModeClosingPaths))
    {
        locate.SetMode(kLocateModeClosingPaths, TRUE);
    }
    ~LendClosingMode() { m_locate.SetMode(kLocateModeClosingPaths, m_saved); }
    LendClosingMode(const LendClosingMode&) = delete;
    LendClosingMode& operator=(const LendClosingMode&) = delete;

private:
    CLocate& m_locate;
    BOOL m_saved;
};

} // namespace

void CArc::RecordAsLocated(CLocate* locate)
{
    // What the closing shape recorded is its own member or itself, never anything the record owns.
    if (locate->m_wholeOwned && locate->m_whole != locate->m_shape)
        delete locate->m_whole;
    if (locate->m_shapeOwned)
        delete locate->m_shape;
    locate->m_shape = this;
    locate->m_whole = this;
    locate->m_shapeOwned = 0;
    locate->m_wholeOwned = 0;
    locate->m_memberIndex = 0;
}

BOOL CArc::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (inside)
        *inside = 0;
    if (!locate || IsFilteredOut(&locate->m_filter))
        return FALSE;
    if (m_degenerate)
        return CShape::LocateCandidate(locate, snapping, inside);
    if (snapping && !locate->Mode(kLocateModeArcs))
        return FALSE;
    if (!m_closing)
        return CShape::LocateCandidate(locate, FALSE, inside);
    if (!m_closing->LocateCandidate(locate, FALSE, inside))
        return FALSE;
    RecordAsLocated(locate);
    return TRUE;
}

template <typename Ask>
BOOL CArc::LocateThroughClosing(CLocate* locate, Ask ask)
{
    if (!locate || IsExcludedBy(&locate->m_filter))
        return FALSE;
    if (m_degenerate || !m_closing)
        return ask(static_cast<CShape*>(nullptr));
    if (!locate->Mode(kLocateModeArcs))
        return FALSE;
    BOOL found = FALSE;
    {
        LendClosingMode lend(*locate);
        found = ask(m_closing);
    }
    if (found)
        RecordAsLocated(locate);
    return found;
}

BOOL CArc::LocateByDistance(CLocate* locate)
{
    return LocateThroughClosing(locate, [&](CShape* closing) {
        return closing ? closing->LocateByDistance(locate) : CShape::LocateByDistance(locate);
    });
}

BOOL CArc::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    return LocateThroughClosing(locate, [&](CShape* closing) {
        return closing ? closing->LocateAndSnap(locate, params) : CShape::LocateAndSnap(locate, params);
    });
}

BOOL CArc::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    return LocateThroughClosing(locate, [&](CShape* closing) {
        return closing ? closing->LocateAndSnapNoAngle(locate, params) : CShape::LocateAndSnapNoAngle(locate, params);
    });
}
