#pragma once
// The pick and snap records that the view hands to the shapes: CLocate finds the shape under
// the cursor, CAttach the point the cursor snaps to. The shapes read and write only the fields
// declared here; the view fills the rest of its state around them.
#include <cfloat>

#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/intersectparams.h"
#include "platform/base/cobject.h"

class CShape;
class CShapeList;
class CDPointList;

// Attach kinds recorded with a snapped point.
enum AttachKind : int {
    kAttachEndPoint = 1,
    kAttachMidPoint = 2,
    kAttachCentre = 3,
    kAttachNearest = 4,
    kAttachPerpendicular = 5,
    kAttachTangent = 6,
    kAttachIntersection = 7,
};

class CLocate : public CObject {
    DECLARE_DYNAMIC(CLocate)
public:
    CLocate() = default;
    ~CLocate() override { ClearLocated(); }
    CLocate(const CLocate&) = delete;
    CLocate& operator=(const CLocate&) = delete;

    // Forgets the located object; temporaries that the record owns are deleted.
    void ClearLocated();
    // Narrows the search box to the pick point plus or minus the best distance.
    void ShrinkSearchBox();
    // The part of the state that a tentative locate changes, kept and put back whole. Owned
    // temporaries stay with the record.
    struct State {
        CDRect box;
        double best = DBL_MAX;
        CShape* shape = nullptr;
        CShape* whole = nullptr;
        int shapeOwned = 0;
        int wholeOwned = 0;
        CDPoint point;
        int hitCode = 0;
        double angle = -1.0;
    };
    State Save() const;
    void Restore(const State& state);

    CDPoint m_pick;
    CDRect m_box;
    double m_best = DBL_MAX;
    double m_tolerance = 0.0;
    double m_referenceDistance = 0.0;
    CShape* m_shape = nullptr;       // the located shape
    CShape* m_whole = nullptr;       // its container, or the shape itself
    int m_shapeOwned = 0;
    int m_wholeOwned = 0;
    CDPoint m_point;                 // the located point on the shape
    int m_hitCode = 0;
    double m_angle = -1.0;
    CIntersectParams m_filter;       // the filter record (see shapefilter.h)
    int m_allowLines = 1;            // construction lines may be picked
};

class CAttach : public CObject {
    DECLARE_DYNAMIC(CAttach)
public:
    CAttach() = default;
    CAttach(const CAttach&) = delete;
    CAttach& operator=(const CAttach&) = delete;

    // The search's finishing step for an offer that was taken.
    void RecordOffer(CShape* shape);

    CDPoint m_cursor;
    CDPoint m_reference;             // the point perpendiculars are dropped from
    CDRect m_box;
    CIntersectParams m_params;       // tolerances and window
    int m_allowNearest = 1;
    int m_allowPerpendicular = 0;
    int m_mode = 0;                  // 0 to 3
    CDPointList* m_excludedPoints = nullptr;
    CShapeList* m_ownShapes = nullptr;
    CDPoint m_best;
    double m_bestDistance = DBL_MAX;
    int m_found = 0;
    CShape* m_foundShape = nullptr;
    int m_kind = 0;
    int m_offers = 0;
};
