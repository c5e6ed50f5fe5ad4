#pragma once
// What a shape sees of a 3D effect while it projects or revolves itself into one: the effect's
// type, reference points and parameters, and the four image lists it appends to. The 3D effects
// shape derives from this; the elementary kinds sit below it and know it only through this base.
#include "foundation/dpoint.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

enum PerspType : int {
    kPerspIsometric = 0,
    kPerspOblique = 1,
    kPerspOnePoint = 2,
    kPerspTwoPoint = 3,
    kPerspExtrude = 4,
    kPerspRevolve = 5,
};
inline constexpr int kPerspTypeLast = kPerspRevolve;

// The image lists, numbered as the sources address them.
enum PerspImageList : int {
    kPerspFrontOutlines = 1,   // start depth (revolve: angles below the half turn)
    kPerspFrontFaces = 2,      // joining lines and the faces in front
    kPerspBackFaces = 3,
    kPerspBackOutlines = 4,    // finish depth (revolve: the half turn and beyond)
};

inline constexpr int kPerspMaxPoints = 3;
inline constexpr int kPerspListBlock = 100;
// Revolve angles carry a quarter turn of offset: an image at or past this angle lies behind.
inline constexpr double kPerspBehindAngle = 4.71238898025;

// The effect's type and parameters, copied as one. The effect's own kinds reach them as their
// own members; to everyone else they are read through the accessors.
struct CPerspTargetValues {
    int m_type = kPerspIsometric;
    double m_startValue = 0.0;
    double m_finishDepth = 50.0;
    int m_viewFlag = 1;
    int m_joinFlag = 1;
    double m_arcAngle = 30.0;
    int m_pointCount = 1;
};

class CPerspTarget : public CExtentShape, protected CPerspTargetValues {
public:
    CPerspTarget();
    ~CPerspTarget() override;

    // Type, its point count and the parameter defaults; the brush is left empty because the
    // effect never shows a fill of its own.
    void SetType(int type);
    // Settings, points in use, layer, pen, degenerate flag and extents; no list.
    void CopySettings(const CPerspTarget& other, BOOL clearFill);

    int GetType() const { return m_type; }
    int GetPointCount() const { return m_pointCount; }
    const CDPoint& GetPoint(int index) const { return m_points[index]; }
    void SetPoint(int index, const CDPoint& p) { m_points[index] = p; }
    double GetStartValue() const { return m_startValue; }
    double GetFinishDepth() const { return m_finishDepth; }
    int GetViewFlag() const { return m_viewFlag; }
    int GetJoinFlag() const { return m_joinFlag; }
    double GetArcAngle() const { return m_arcAngle; }
    void SetStartValue(double v) { m_startValue = v; }
    void SetFinishDepth(double v) { m_finishDepth = v; }
    void SetViewFlag(int v) { m_viewFlag = v; }
    void SetJoinFlag(int v) { m_joinFlag = v; }
    void SetArcAngle(double v) { m_arcAngle = v; }

    CShapeListD& Sources() { return m_sources; }
    const CShapeListD& Sources() const { return m_sources; }
    // list is one of PerspImageList.
    CShapeListD& Images(int list) { return m_images[list - 1]; }
    const CShapeListD& Images(int list) const { return m_images[list - 1]; }
    void DeleteImages();

    // A point of the start-depth image (front) or of the finish-depth image; FALSE when the
    // projection gives it no place. The shape's own projection onto it stays reachable.
    using CShape::ProjectPoint;
    BOOL ProjectPoint(const CDPoint& p, BOOL front, CDPoint* out) const;
    // A point turned about the axis P0-P1 to the angle (radians, with the quarter-turn offset).
    BOOL RevolveToAngle(const CDPoint& p, double radians, CDPoint* out) const;
    // The list that takes an image at a revolve angle.
    static int OutlineListAt(double radians) { return radians >= kPerspBehindAngle ? kPerspBackOutlines : kPerspFrontOutlines; }

protected:
    // Only the points in use are copied: the others keep what the copy had.
    CDPoint m_points[kPerspMaxPoints];
    CShapeListD m_sources{kPerspListBlock};
    CShapeListD m_images[4] = {CShapeListD(kPerspListBlock), CShapeListD(kPerspListBlock),
                               CShapeListD(kPerspListBlock), CShapeListD(kPerspListBlock)};
};
