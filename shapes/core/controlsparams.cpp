/*
 * Two of the record's shapes carry a flag that tells owned from borrowed, while the adjusted shape
 * is always owned. Setters release the old shape before storing a different one. The destructor
 * releases whatever remains.
 */
#include "shapes/core/controlsparams.h"

#include "shapes/core/shape.h"

namespace {
void Release(CShape*& shape, int& owned)
{
    if (owned)
        delete shape;
    owned = 0;
    shape = nullptr;
}

void MakeOwned(CShape*& shape, int& owned)
{
    // An owned shape is left as it is, so a second call makes no further duplicate.
    if (!shape || owned)
        return;
    shape = static_cast<CShape*>(shape->Duplicate());
    owned = shape != nullptr;
}
}  // namespace

CControlsParams::CControlsParams() = default;

CControlsParams::~CControlsParams()
{
    ReleaseA();
    ReleaseB();
    // The adjusted shape is the record's own until the document takes it; leaving it behind
    // when the record goes would lose it.
    ReleaseC();
}

void CControlsParams::ReleaseA() { Release(m_startNeighbour, m_startNeighbourOwned); }

void CControlsParams::ReleaseB() { Release(m_runFirst, m_runFirstOwned); }

void CControlsParams::ReleaseC()
{
    delete m_adjusted;
    m_adjusted = nullptr;
}

void CControlsParams::MakeOwnedCopies()
{
    MakeOwned(m_startNeighbour, m_startNeighbourOwned);
    MakeOwned(m_runFirst, m_runFirstOwned);
}

void CControlsParams::ClearCounters() { m_available.fill(0); }

void CControlsParams::SetStartNeighbour(CShape* shape, BOOL owned)
{
    // Releasing first would delete an owned shape that is being set again, so only the flag
    // changes.
    if (shape == m_startNeighbour) {
        m_startNeighbourOwned = owned ? 1 : 0;
        return;
    }
    ReleaseA();
    m_startNeighbour = shape;
    m_startNeighbourOwned = shape && owned ? 1 : 0;
}

void CControlsParams::SetRunFirst(CShape* shape, BOOL owned)
{
    if (shape == m_runFirst) {
        m_runFirstOwned = owned ? 1 : 0;
        return;
    }
    ReleaseB();
    m_runFirst = shape;
    m_runFirstOwned = shape && owned ? 1 : 0;
}

void CControlsParams::SetAdjusted(CShape* shape)
{
    // Setting the same shape again must not delete it.
    if (shape == m_adjusted)
        return;
    ReleaseC();
    m_adjusted = shape;
}

CShape* CControlsParams::TakeAdjusted()
{
    // Clearing the field keeps a later ReleaseC from deleting the caller's shape.
    CShape* shape = m_adjusted;
    m_adjusted = nullptr;
    return shape;
}
