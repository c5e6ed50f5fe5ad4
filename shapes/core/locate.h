#pragma once
// The pick and snap records that the view hands to the shapes: CLocate finds the shape under
// the cursor, CAttach the point the cursor snaps to. Both also carry the user's settings that
// are stored with the drawing (pick aperture and shape-kind modes; attach options), so one
// record serves the search and the settings file alike.
#include <array>
#include <cfloat>

#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "platform/base/cobject.h"

class CShape;
class CShapeList;
class CDPointList;
class CDrawParams;
class CArchive;

// What the records read of the running program: the screen height that apertures and attach
// boxes are measured against and the edition's attach defaults. The program installs a source
// that reads them live; without one these fixed values hold.
struct CPickEnvironment {
    int screenHeight = 1024;
    int attachCentres = 1;
    int attachTargetSize = 2;
    BOOL attachAvailable = TRUE;
};
using PickEnvironmentSource = CPickEnvironment (*)();
CPickEnvironment PickEnvironment();
void InstallPickEnvironment(PickEnvironmentSource source);

// Locate mode flags, numbered 1 to 20 as they are stored.
inline constexpr int kLocateModeCount = 20;
inline constexpr int kLocateSpecialMode = 20;
// The modes of the kinds the core answers for itself.
inline constexpr int kLocateModeSinglePoints = 1;
inline constexpr int kLocateModeFreeLines = 2;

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

// What a search found, besides the shape itself: handed from one record to another as one.
struct CLocateResult {
    double m_callerValue = 0.0;
    int m_memberIndex = 0;
    std::array<int, 3> m_resultValues{};   // two counters and the caller's kind value
    CDRect m_box;
    double m_best = DBL_MAX;
    CDPoint m_point;                       // the located point on the shape
    int m_hitCode = 0;
    double m_angle = -1.0;
};

class CLocate : public CKVObject, public CLocateResult {
    DECLARE_SERIAL(CLocate)
public:
    CLocate();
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

    // Settings: the aperture in half percent of the screen height, and the shape-kind modes.
    void SetAperture(int setting);
    BOOL Mode(int flag) const { return m_modes[static_cast<size_t>(flag - 1)]; }
    void SetMode(int flag, BOOL on) { m_modes[static_cast<size_t>(flag - 1)] = on ? 1 : 0; }
    void ClearModes();
    void SetDefaultModes();
    void SetDefaultModesNoPoints();
    void SetBitmapModes(BOOL components);
    void SetCircleArcModes();
    void SetCornerModes();
    void SetClipPathModes();
    void SetStraightModes();
    void SetLineCircleModes();
    void SetOutlineModes(BOOL text);
    void SetLineModes();
    void SetSpecialMode();
    void SetAllCurveModes();
    void CopyGroupTwoFrom(const CLocate& other);
    void CopyGroupTwoTo(CLocate& other) const { other.CopyGroupTwoFrom(*this); }

    // One search: the box around the point (half the aperture when asked), clipped to the view.
    void BeginSearch(const CDPoint& point, CDrawParams* context, CDRect* viewRect, BOOL half, int kindValue,
                     double value);
    // Narrows the box where the best distance is tighter; TRUE when a side moved.
    BOOL NarrowSearchBox();
    // Where a shape must lie to be located: the search box, and the pick plus or minus the best
    // distance where that reaches further (as it does while the best is still the starting one).
    CDRect ReachBox() const;
    void TakeResult(CLocate& other);
    void CopyResultTo(CLocate& other) const;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    int m_locateOption = 1;
    int m_apertureSetting = 6;
    int m_aperturePixels = 0;
    CDrawParams* m_context = nullptr;
    CDRect* m_viewRect = nullptr;
    std::array<int, kLocateModeCount> m_modes{};

    CDPoint m_pick;
    double m_tolerance = 0.0;
    double m_referenceDistance = 0.0;
    CShape* m_shape = nullptr;       // the located shape
    CShape* m_whole = nullptr;       // its container, or the shape itself
    int m_shapeOwned = 0;
    int m_wholeOwned = 0;
    CIntersectParams m_filter;       // the filter record (see shapefilter.h)
    int m_allowLines = 1;            // construction lines may be picked
};

class CAttach : public CKVObject {
    DECLARE_SERIAL(CAttach)
public:
    CAttach();
    ~CAttach() override { ClearResult(); }
    CAttach(const CAttach&) = delete;
    CAttach& operator=(const CAttach&) = delete;

    // The search's finishing step for an offer that was taken.
    void RecordOffer(CShape* shape);
    // Offers each crossing of the two shapes that lies in the box nearer the cursor than the best
    // so far (touching points are no crossings); the box narrows to the best. TRUE when one was
    // taken.
    BOOL OfferCrossings(CShape* shape, CShape* other);

    // The options of the table, with the edition's centre option and target size when asked.
    void SetDefaults(BOOL useAppDefaults);
    void SetTargetSize(int size);
    // Editions without attaching keep the defaults whatever was loaded or entered.
    void ResetIfUnavailable();
    void ClearResult();
    // Narrows the box where the best distance is tighter; TRUE when a side moved.
    BOOL NarrowSearchBox();
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // Options, as stored.
    int m_attachOn = 0;
    int m_endPoints = 1;
    int m_midPoints = 0;
    int m_nodes = 1;
    int m_centres = 1;
    int m_nearestPoint = 0;
    int m_perpendicular = 0;
    int m_tangent = 0;
    int m_intersection = 0;
    int m_constructionPoints = 1;
    int m_pads = 1;
    int m_includeText = 1;
    int m_option13 = 1;
    int m_option14 = 1;
    int m_targetSize = 2;
    int m_targetPixels = 0;    // half the side of the attach box
    CShape* m_displayShape = nullptr;
    int m_displayOwned = 0;
    int m_spareFlag = 0;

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
