#pragma once
// The content of one drawing: its shapes in drawing order, its layers and line types, its pad
// definitions, a page background fill and the record of the font being designed. The drawing stores
// itself inside drawing files, draws itself by layer passes and offers the drawing-wide forms of
// the list operations.
#include <memory>
#include <vector>

#include "fills/shapebrush.h"
#include "shapes/drawing/designfontrecord.h"
#include "shapes/core/drawingsource.h"
#include "foundation/drect.h"
#include "foundation/kvobject.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"

class CDrawParams;
struct CPerPenDevice;
class CShape;
class CUnits;
class CLocate;
class CAttach;
class CSpatialIndex;

// Schemas of the drawing record: what a save level writes and what a load accepts.
inline constexpr WORD kDrawingSchemaFirst = 1;
inline constexpr WORD kDrawingSchemaPads = 4;        // pad definitions from here on
inline constexpr WORD kDrawingSchemaBackground = 5;  // background flag and fill from here on
inline constexpr WORD kDrawingSchemaFont = 6;        // embedded font from here on
inline constexpr WORD kDrawingSchemaLast = 6;
// Save levels 0, 1, 2 and 3 write these schemas.
inline constexpr WORD kDrawingSchemaBySaveLevel[4] = {3, 4, 6, 6};

inline constexpr int kDrawingListBlock = 100;
inline constexpr int kDrawingLayerBlock = 10;

// The default pad definitions: kind, name string id, two sizes in thousandths of an inch and a
// third in millimetres.
struct CPadDefault {
    int kind;
    UINT nameId;
    int thouA;
    int thouB;
    double mm;
};
inline constexpr int kDefaultPadCount = 22;
extern const CPadDefault kDefaultPads[kDefaultPadCount];
// Thousandths of an inch in millimetres, as the pad sizes hold them.
inline double ThouToMm(int thou) { return (thou / 1000.0) * 25.4; }

// The registration-marks shape belongs to the board features, above the shape core; the drawing
// gets its own through a maker that the kind installs when it is linked in. A program without
// it keeps no marks.
using RegMarksMaker = CShape* (*)();
void InstallRegMarksMaker(RegMarksMaker maker);

class CDrawing : public CKVObject, public CDrawingSource {
    DECLARE_SERIAL(CDrawing)
public:
    CDrawing();
    ~CDrawing() override;
    CDrawing(const CDrawing&) = delete;
    CDrawing& operator=(const CDrawing&) = delete;

    // ---- what the shape core's whole-drawing walks read -----------------------------------
    CShapeList& SourceShapes() override { return m_shapes; }
    CLineTypeList& SourceLineTypes() override { return m_lineTypes; }
    CLayerList& SourceLayers() override { return m_layers; }
    CShapeList& SourcePadDefinitions() override { return m_padDefinitions; }
    std::unique_ptr<CDrawingSource> WorkingCopy() const override;
    CDrawing* SourceDrawing() override { return this; }

    virtual BOOL TestEndPoint(int flag);

    // ---- contents ------------------------------------------------------------------------
    void DeleteContents();
    void Reset();
    void AddShape(CShape* shape);
    void AddShapes(const CShapeList& list);
    void RecalcExtent();
    POSITION NullOutEntry(const CShape* shape);
    void NullOutListed(const CShapeList* list);
    void ReplaceEntries(const CShapeList* oldList, const CShapeList* newList, BOOL keepPlaceholders);
    void ReplaceShapeByList(const CShape* shape, const CShapeList* list);
    void RestoreIntoPlaceholders(const CShapeList* shapes, const CShapeList* markers);
    void RemoveNullEntries();
    void CopyFrom(const CDrawing& other, int passMode, int holeOption);
    BOOL MergeLayersAndLineTypes(CDrawing* other);
    const CString* GetCurrentLayerName() const;
    void DeleteEmptyLayers();
    // Deletes every shape on the two make layers (also inside groups; groups left empty go
    // too) and recomputes the extent.
    void DeleteToolPaths();
    void ClearFontFlag() { m_fontFlag = 0; }
    // Deletes the pad definitions and builds the default set; the pad kind supplies the pads.
    void BuildDefaultPads();
    BOOL EnsureLayersExist();
    // Tells every shape of the new units; TRUE when any shape changed.
    BOOL ApplyUnits(const CUnits& units);
    BOOL ReconcilePrintAndCutLayers();
    BOOL ExtractOutlines(int mode, int abortMode, int* abortFlag);
    // Shapes of older files that sit on copper they may not use go to the layer they belong
    // on; the layers they now use are made sure of. TRUE when any moved.
    BOOL MoveOffCopperLayers();

    // ---- storage -------------------------------------------------------------------------
    // With useList the given list is stored in place of the drawing's shapes (loading always
    // fills the drawing's own list).
    void Serialize(CArchive& ar, int abortMode, int* abortFlag, BOOL useList = FALSE, CShapeList* list = nullptr);
    using CKVObject::Serialize;

    // ---- drawing -------------------------------------------------------------------------
    BOOL Draw(CDrawParams* ctx);
    // A caller drawing the drawing more than once over the same update rectangle and exclusion
    // (one pass of fills, one of outlines) may lend the same shapes in view to each: the first
    // gathers them, the later ones walk only those.
    BOOL DrawExcept(CDrawParams* ctx, const CShapeList* exclude, CShapesInView* inView = nullptr);
    BOOL DrawByLayerPasses(CDrawParams* ctx, const CShapeList* list);
    BOOL DrawByLayerPassesExcept(CDrawParams* ctx, const CShapeList* list, const CShapeList* exclude,
                                 CShapesInView* inView = nullptr);
    BOOL DrawClipPaths(CDrawParams* ctx, const CShapeList* list);
    BOOL DrawMarked(CDrawParams* ctx, const CShapeList* list);
    // With perPen and a device that changes pens, one pass per pen with the context's per-pen
    // flag and current pen set; otherwise one plain pass. useList draws the given list by layer
    // passes in place of the drawing. TRUE when aborted.
    BOOL DrawPerPen(CDrawParams* ctx, const CPerPenDevice& device, BOOL perPen, BOOL useList,
                    const CShapeList* list);
    // The sheet's registration marks in the context's registration-mark pass; TRUE when aborted.
    BOOL DrawRegMarks(CDrawParams* ctx);

    // ---- queries ---------------------------------------------------------------------------
    BOOL GetExtent(CDRect* out) const;
    void CollectEditable(CShapeList* out) const;
    // The topmost shape on a visible layer, or null when nothing can be seen.
    CShape* GetLastVisibleShape() const;
    BOOL SelectByBox(const CDRect& box, CShapeList* selection, BOOL includeInvisible);
    // The pick walk over the shapes on editable layers (drawing_index.cpp): every shape near
    // the locate box is asked in drawing order; TRUE when one was located.
    BOOL LocateCandidates(CLocate* locate);
    // The crossing of two shapes on editable layers nearest the attach cursor within its box
    // and its best distance; the shapes of excluded take no part. TRUE when one was found (the
    // attach's best point).
    BOOL FindAttachIntersection(CAttach* attach, const CShapeList* excluded);

    // ---- the spatial index (drawing_index.cpp) ----------------------------------------------
    // The shapes that may meet the box, in drawing order: every shape whose display extent or
    // centre could lie in it, and every shape without a usable extent. A superset: callers
    // still make their own tests. With the index off, every shape of the drawing.
    void CollectNear(const CDRect& box, std::vector<CShape*>& out);
    // The index is kept in step by the drawing's own edits; code that changes the list or the
    // extents of its shapes in place tells it here. The shape at pos was just put there:
    void IndexShapeAt(POSITION pos);
    void UnindexShape(const CShape* shape);
    // Rebuilt from the list at the next search.
    void InvalidateIndex() { m_indexValid = false; }
    // Off: every search walks the whole list (for comparisons and measurements); the index is
    // still kept in step meanwhile.
    void EnableIndex(bool on);
    bool IndexEnabled() const { return m_useIndex; }
    // How often the index was built from the whole list: the edits that keep it in step
    // leave this alone.
    int IndexBuildCount() const { return m_indexBuilds; }
    // The rectangle a shape is filed under: its extents and centre; false when it has none.
    static bool IndexRectOf(const CShape* shape, CDRect* rect);
    // The drawing's shapes that meet the paint's update rectangle, in drawing order, found
    // through the index when the rectangle covers a small part of the drawing; left ungathered
    // otherwise, for the paint's walk to gather.
    void GatherInView(CDrawParams* ctx, CShapesInView* inView);

    CDRect m_extent;
    CLayerList m_layers{kDrawingLayerBlock};
    CLineTypeList m_lineTypes{kDrawingLayerBlock};
    int m_background = 0;
    CShapeBrush m_backgroundFill;
    CShapeList m_padDefinitions{kDrawingListBlock};
    CShapeList m_shapes{kDrawingListBlock};
    // Derived from the document's sheet: not stored with the drawing, and copies of a drawing
    // keep their own.
    std::unique_ptr<CShape> m_regMarks;
    // The font being designed, as the drawing stores it; the document keeps it in step with
    // its own font. The flag is the record's show-frames flag under the name the save-level
    // and load rules use.
    CDesignFontRecord m_designFont;
    BYTE& m_fontFlag = m_designFont.m_showFrames;
    // Whether the last load read the record (schema 6 on): an older drawing has no design font.
    BOOL m_designFontLoaded = FALSE;
    // Shapes the last load left out because a value of theirs lay past the coordinate range.
    unsigned long m_shapesLeftOut = 0;
    // Shapes the last load left out because their record was damaged (a path's nodes out of
    // order), with the rest of the drawing read.
    unsigned long m_shapesDamaged = 0;
    // Edition answers the record needs (the document sets them from the edition profile).
    BOOL m_sarvelaOrScheme3 = FALSE;
    BOOL m_keepFontOnLoad = FALSE;

private:
    void SyncIndex();
    void AfterNodeCountChange() { m_indexedNodes = m_shapes.GetCount(); }

    std::unique_ptr<CSpatialIndex> m_index;
    bool m_indexValid = false;
    bool m_useIndex = true;
    int m_indexedNodes = 0;        // the list's node count the index last saw
    size_t m_builtSize = 0;       // shapes held when the grid was last sized
    int m_indexBuilds = 0;

    BOOL OnePass(CDrawParams* ctx, const CShapeList* list, const CShapeList* exclude, int filter,
                 CShapesInView* inView = nullptr);
    BOOL BoardDetailsPass(CDrawParams* ctx, const CShapeList* list, const CShapeList* exclude,
                          CShapesInView* inView = nullptr);
};
