#pragma once
// The dimension shape: a distance between two points (parallel, vertical or horizontal), the
// radius or diameter of a circle or arc, the angle between two lines, or a leader. It keeps its
// defining points and settings; the lines, arcs and arrowheads it shows are generated from them
// into a group that is never stored, and its text is either the measured value, formatted in its
// units, or a text the user typed.
//
// Names used across the document's tools: MovePositionPoint is the follow step of the dimension
// rubber bands, UpdateValueText proposes the measured text, SetMeasureOptions takes the tool's
// measure and unit flags.
#include <memory>

#include "dimensions/dimconst.h"
#include "dimensions/dimsettings.h"
#include "foundation/dpoint.h"
#include "foundation/dsize.h"
#include "foundation/numberdisplay.h"
#include "platform/base/cstring.h"
#include "shapes/core/shape.h"
#include "text/text.h"

class CArc;
class CCircle;
class CGroup;
class CUnits;

// The dimension's plain values, copied as one: everything but the defining points, the text
// and the generated group.
struct CDimValues {
    int m_kind = kDimParallel;
    int m_arcDirection = 0;
    int m_arrowType = kDimArrowFilled;
    double m_arrowLength = kDimDefaultArrowLength;
    double m_arrowAngle = kDimDefaultArrowAngle;
    double m_projectionGap = kDimDefaultProjectionGap;
    int m_autoMeasure = 0;
    int m_autoUnits = 0;
    int m_fixedProjection = 0;
    double m_projectionLength = kDimDefaultProjectionLength;
    CDSize m_textOffset;
    double m_dimScale = kDimDefaultScale;
    double m_worldScale = kDimDefaultScale;
    int m_matchColours = 1;
    CString m_diameterSymbol;
    CString m_radiusSymbol;
    UINT m_unitId = IDU_MILLIMETRES;
    UINT m_precisionId = IDP_DECIMALS_2;
    CNumberDisplay m_numberDisplay;
    int m_nPoints = 0;
};

class CDim : public CExtentShape, public CDimValues {
    DECLARE_SERIAL(CDim)
public:
    CDim();
    explicit CDim(int layerId);
    CDim(int kind, const CShapePen& pen, const CShapeBrush& brush, int layerId);
    // Kinds 1 to 3: the two measured points and the position point.
    CDim(int kind, const CDPoint& first, const CDPoint& second, const CDPoint& position, const CShapePen& pen,
         const CShapeBrush& brush, int layerId);
    // Kinds 4 to 7: a circle or an arc and the position point.
    CDim(int kind, const CShape& measured, const CDPoint& position, const CShapePen& pen, const CShapeBrush& brush,
         int layerId);
    // Kind 8: two lines, their meeting point and the position point.
    CDim(int kind, const CShape* firstLine, const CShape* secondLine, const CDPoint& vertex, const CDPoint& position,
         const CShapePen& pen, const CShapeBrush& brush, int layerId);
    ~CDim() override;

    // ---- values (dim.cpp) ------------------------------------------------------------------
    // Every member back to a new dimension of the kind; the generated group is left alone.
    void Init(int kind);
    CDim* CloneAttributes(BOOL withoutFill) const;
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CShape* CreateCopyWithoutFill() const override;
    // Appends a point (0 when six are held), or without append starts again from the point.
    int InsertNodes(const CDPoint& point, int append) override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    // The measured arc of a radius or diameter dimension of an arc, rebuilt; null otherwise.
    std::unique_ptr<CArc> MeasuredArc() const;
    // Fills the circle of a radius or diameter dimension of a circle; FALSE otherwise.
    BOOL GetMeasuredCircle(CCircle* circle) const;
    BOOL IsDimension() const override { return TRUE; }

    // ---- value text (dim_value.cpp) -----------------------------------------------------------
    double MeasuredValue() const;
    void SetValueText(double value);
    void UpdateValueText();
    // A typed text: the text no longer follows the measurement.
    void SetText(const CString& text);
    int SetMeasureOptions(BOOL autoMeasure, BOOL autoUnits, const CUnits& units);
    // The drawing's units changed: a dimension that follows them is rebuilt (result 1).
    int ApplyUnits(const CUnits& units) override;
    // A new dimension takes the document's dimension settings and rebuilds its geometry.
    void ApplyPenRebuild(const CDimSettings& settings);
    using CShape::ApplyPenRebuild;
    // The dimension's values in the form the settings dialog edits, and back.
    void GetSettings(CDimSettings* settings) const;
    void TakeSettings(const CDimSettings& settings);
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers) override;
    void SetPenAndFillColour(const CShapePen& pen) override;

    // ---- regeneration (dim_build.cpp) -----------------------------------------------------
    // The full rebuild: geometry, value text, text placement, extents.
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    // No more points than the record has room for.
    bool ReadsBack() const override;
    // The geometry alone, for the drag steps of the tools; the text is left as it is.
    void BuildGeometry();
    int AddArrowhead(const CDPoint& tip, double angle);
    // Moves the position point so that a fixed projection has its length; 0 when it cannot.
    int ApplyFixedProjection();
    // Sets the position point (adjusted by the fixed projection and written back) and rebuilds
    // the geometry; 0 when nothing can be shown.
    int MovePositionPoint(CDPoint* point);
    // The dimension line follows the point: a dimension of an arc first turns the point into
    // the arc's angular range (onto the nearer end's direction, at the point's distance from
    // the centre); then as MovePositionPoint.
    int SetDimLinePoint(CDPoint* point);

    // ---- shape operations (dim_ops.cpp) ---------------------------------------------------------
    int Draw(CDrawParams* ctx) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    BOOL Contains(CShape* shape) override;
    BOOL GetExtent(CDRect* extent) const override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    BOOL GetExtentWithPen(CDRect* extent) const override;
    void GetZoomExtent(CDRect* extent) const override;
    BOOL RecalcDisplayExtent() override;
    BOOL GetStartPoint(CDPoint* point) const override;
    BOOL IsFilled() const override;
    int CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const override;
    BOOL CollectTrueTypeFontNames(CStringList* names) override;
    BOOL CollectVectorFontNames(CStringList* names) override;
    BOOL IsFontMissing() const override;
    BOOL UsesVectorFont() const override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best,
                               CIntersectParams* params) override;
    int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    BOOL LocateCandidate(CLocate* locate, BOOL snapping, int* inside) override;
    BOOL LocateByDistance(CLocate* locate) override;
    BOOL AcceptsSnap(CLocate* locate) override;
    BOOL AcceptsLocate(CLocate* locate) override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;
    void Normalise(BOOL recalc, CShape* partner) override;
    BOOL SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                     CDPointList* nodes, CDPointList* selectedNodes) override;

    // ---- transforms (dim_transform.cpp) -----------------------------------------------------------
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams) override;
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                  CTransformParams* tparams) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;

    // ---- node editing (dim_nodeedit.cpp) ------------------------------------------------------
    // The dimension as the drag would leave it, with its moved handles.
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* drawnHandles) override;
    // The node-pick step of a drag: the dimension joins the drag's ghosts, and a radius or
    // diameter dimension lets its measured arc or circle, an angle its two lines, set the
    // constraint the dragged node keeps to.
    int AddNodeToJoin(const CDPoint& point, CControlsParams* request, int addAtTail) override;
    // A drag that would leave an angular dimension's lines parallel is refused; radius and
    // diameter dimensions ask their measured arc.
    BOOL CanJoinNodes(CControlsParams* request) override;

    CGroup* GetGeometry() const { return m_pGeometry.get(); }
    const CText& GetText() const { return m_text; }
    CText& GetText() { return m_text; }
    int PointCount() const { return m_nPoints; }
    const CDPoint& PointAt(int index) const { return m_points[index]; }
    // Sets a defining point inside the count; FALSE (nothing changed) outside it.
    BOOL SetPointAt(int index, const CDPoint& point);
    // Every defining point in use and every stored value is a finite number.
    BOOL HasFiniteValues() const;

    // Kept out of the values: a copy takes only the points up to the count, and the text is a
    // shape with copies of its own.
    CDPoint m_points[kDimMaxPoints];
    CText m_text;

private:
    struct Builder;
    // The geometry and, with the text flag, the value text and the text placement.
    void Generate(BOOL withText, CTransformParams* params);
    // Copies every value but the defining points and the generated group.
    void CopyValuesFrom(const CDim& other, BOOL withoutFill);
    // Every defining point put through a point map into a copy; null with a code when one fails.
    template <typename Map>
    CDim* MappedCopy(Map map, ShapeResult* code) const;
    // The defining points as a handle drag leaves them, and which of them it moved.
    void DraggedPoints(CControlsParams* request, CDPoint* points, bool* moved) const;
    // A radius or diameter dimension gives the drag to the arc or circle it measures; when that
    // changes, the copy measures the changed shape, its position point re-placed (true).
    bool DragMeasured(CControlsParams* request, CDim& copy, bool* moved) const;
    // The copy's points as the drag leaves them (measured shape first), unrebuilt.
    void ApplyDrag(CControlsParams* request, CDim& copy, bool* moved) const;
    // The handles of the dragged dimension that are not where this one has handles.
    void DrawDragHandles(CDrawParams* ctx, const CDim& dragged, CDPointList* drawn) const;
    // The defining points that carry handles, with their codes; count answered.
    int HandlePoints(CDPoint* points, int* codes) const;
    BOOL IsLockedOrFiltered(const CIntersectParams* filter) const;

    std::unique_ptr<CGroup> m_pGeometry;
};

// The defaults a new dimension takes from the running program: arrowhead length, projection gap
// and fixed projection length in millimetres. Without an installed source the metric ones hold.
struct CDimEnvironment {
    double arrowLength = kDimDefaultArrowLength;
    double projectionGap = kDimDefaultProjectionGap;
    double projectionLength = kDimDefaultProjectionLength;
};
using DimEnvironmentSource = CDimEnvironment (*)();
CDimEnvironment DimEnvironment();
void InstallDimEnvironment(DimEnvironmentSource source);
