#pragma once
// The text shape: a string placed on a line, along a path or inside an envelope, with one
// character style for the whole text that single characters may override. The text draws
// nothing itself; its generated characters, its path and its envelope do. The layout that
// makes and places the characters is a separate stage; this class holds the text's values,
// copies, resets, storage, layer rules and the style operations on its characters.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "text/char.h"
#include "text/textconst.h"

// Where and how the lines of a text are laid: what CopyLayout hands on, with the layer.
// The doubles first and the whole numbers after, so that no gaps are left between them.
struct CTextLayout {
    CPlainPoint m_insertion;           // plain numbers: a point object carries a table pointer
    double m_wordSpacing = 1.0;
    double m_lineSpacing = 1.0;
    double m_orientation = 0.0;
    double m_slope = 0.0;
    double m_pathOffset = 0.0;
    double m_pathAlong = 0.0;
    int m_lineSpacingMode = 0;
    int m_alignment = kAlignLeft;
    int m_anchored = 0;                    // centred or right-aligned about the insertion point
    int m_pathType = kPathTypeOrientate;
    int m_pathFit = kPathFitCharSpacing;
    int m_pathPosition = kPathPositionAbove;
    int m_combined = 0;                    // the layout joins the characters into one outline
};

// An extent few texts have, read and written as the plain one is: a text without it pays one
// pointer. Empty is the extent of zeros; one set to anything is kept as given, bit for bit.
class CRareExtent {
public:
    CRareExtent() = default;
    CRareExtent(const CRareExtent& other) { *this = other; }
    CRareExtent& operator=(const CRareExtent& other)
    {
        if (this != &other)
            m_extent = other.m_extent ? std::make_unique<CPlainExtent>(*other.m_extent) : nullptr;
        return *this;
    }
    CRareExtent& operator=(const CDRect& r)
    {
        if (!m_extent)
            m_extent = std::make_unique<CPlainExtent>();
        *m_extent = r;
        return *this;
    }
    operator CDRect() const { return m_extent ? CDRect(*m_extent) : CDRect(CPlainExtent()); }
    void SetEmpty() { m_extent.reset(); }
    BOOL IsNull() const { return !m_extent || m_extent->IsNull(); }
    BOOL Equals(const CDRect& other) const { return CDRect(*this).Equals(other); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
    {
        CDRect r = *this;
        r.SerializeEx(ar, abortMode, abortFlag);
        if (!ar.IsStoring())
            *this = r;
    }

private:
    std::unique_ptr<CPlainExtent> m_extent;
};

// The text's other plain values, which every copy of its settings takes: its kind and string,
// and whether it is enveloped with the envelope's reference rectangle (kept when the envelope
// itself is dropped).
struct CTextValues {
    CString m_string;                      // lines end with CR LF; one byte per character
    CRareExtent m_envelopeRect;
    int m_kind = kTextLinear;
    int m_enveloped = 0;
};

// The values come before the layout, whose whole numbers leave room at its end for the
// text's own flag.
class CText : public CShape, public CTextValues, public CTextLayout {
    DECLARE_SERIAL(CText)
public:
    CText();
    ~CText() override;

    // ---- copies --------------------------------------------------------------------------
    // Values, style, a deep copy of the characters and duplicates of the path and envelope.
    void CopyFrom(const CText& other);
    void CopyLayout(const CText& other);
    void CopyLayoutAndStyle(const CText& other, BOOL noFill);
    // Layout and style, kind and string; the guides are dropped, the envelope rectangle kept.
    void CopySettings(const CText& other);
    CText* CloneSettings() const;
    void CopySettingsAndCharacters(const CText& other);
    void CopySettingsAndGuides(const CText& other);
    CText* CloneWithEnvelope() const;
    CText* CloneWithPath() const;
    // Settings, guides, recalculated copies of the characters and the extents.
    void CopyAll(const CText& other);
    // Settings, guides and copies of the characters as they are; extents wait for the layout.
    void CopyAllKeepCalc(const CText& other, BOOL noFill);
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    // TRUE when this system lacks a font the text or one of its characters names.
    BOOL IsFontMissing() const override;

    // ---- resets --------------------------------------------------------------------------
    // Layout values, style and attributes back to a new text of the kind; string and
    // characters stay.
    void Reset(int kind, int styleArgument);
    void ResetWithStyle(BOOL useApplicationHeight);
    void ResetForBoard(int kind, int styleArgument);
    void ResetKeepKind();
    void ApplyReducedSettings();
    void ClearText();
    void ScaleAttributes(double factor);

    // ---- character style -----------------------------------------------------------------
    // The first step of a layout: one character per printable byte, each a copy of the style
    // with its code. Placing them and building their outlines is the layout's own work.
    void MakeCharacters();
    void TakeStyle(const CChar& style);
    // The first generated character at or after a string position; null past the last one.
    CChar* GetCharacterAt(int index) const;
    // A whole-text range restyles the text's own style too; otherwise only the characters in
    // start..end-1.
    void ApplyStyleToRange(const CChar& style, int start, int end, BOOL withEffects);
    void ApplyStyleToAllCharacters();

    // ---- layout (text_layout.cpp) -----------------------------------------------------------
    // Characters from the string, fonts, placement line by line, alignment, the kind's
    // placement, outlines and extents. Shows the first message of a failed character at its end.
    // Throws std::bad_alloc when memory runs out, the text left with no outline or extent of the
    // layout it gave up.
    void LayOut(CTransformParams* params, BOOL keepTrueType, BOOL keepVector);
    // A layout that any key or the left button stops; FALSE when it was stopped.
    BOOL LayOutInterruptible(BOOL keepTrueType, BOOL keepVector);
    void SyncCharacters();
    // Height, width, orientation and slope from a box: the first two points the base line of
    // the last line, the third the height and the side. FALSE without characters.
    BOOL FitIntoBox(const CDPoint& first, const CDPoint& second, const CDPoint& third);
    CShape* GetCombinedShape() const { return Guide(kCombinedGuide); }

    // ---- transforms (text_transform.cpp) ----------------------------------------------------
    void GetDirectionVectors(CDPoint* base, CDPoint* up) const;
    void SetPlacementFromVectors(const CDPoint& base, const CDPoint& up);
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                   ShapeResult* code, CTransformParams* params) override;
    CShape* Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    CShape* Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;
    CShape* Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                    CTransformParams* params) override;

    // ---- envelopes (text_envelope.cpp) -----------------------------------------------------------
    CShape* Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* tolerances, int layerId,
                    ShapeResult* code, CTransformParams* params) override;
    CShape* Mould(const CDRect* source, CShape* mould, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                  CTransformParams* params) override;

    // The characters' shapes, or the combined outline's, in place of the text (text_explode.cpp).
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;

    // ---- node editing (text_nodeedit.cpp) ----------------------------------------------------
    // The envelope of an enveloped text, else the path of a path text; null for the others.
    CShape* GuideShape() const;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    BOOL TestNodeSelection(int mode, CControlsParams* request) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    CShape* DragHandle(CControlsParams* request, int layerId, ShapeResult* code) override;
    void DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points) override;
    CShape* CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                            CShapeList* editList, int* absorbed, ShapeResult* code) override;

    // ---- normalising (text_normalise.cpp): each answers the replacement text, or null when
    // there is nothing to undo ------------------------------------------------------------------
    BOOL HasCharacterShifts() const;
    // The same text with every character back on its place.
    CText* CopyWithoutShifts() const;
    // The text laid out plain again, without its envelope.
    CText* CopyWithoutEnvelope() const;
    // A linear text starting where the path started.
    CText* CopyDetachedFromPath() const;

    // ---- geometry handed on through the characters' outlines (text_outlineops.cpp) ------------------------
    void Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                 ShapeResult* code, CTransformParams* tparams) override;
    void Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                 CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams) override;
    void CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed) override;
    int ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType, int unusedValue,
                           int abortMode, int* abortFlag) override;
    int AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode,
                              int* abortFlag) override;

    // ---- drawing and queries (text_draw.cpp) -------------------------------------------------
    int Draw(CDrawParams* ctx) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    CDRect StoredExtent() const override { return m_storedExtent; }
    CDRect DisplayExtent() const override { return DisplayExtentKept(); }
    // The stored extent grown by the pen, as a shape that keeps its extents makes it.
    BOOL RecalcDisplayExtent() override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    BOOL IsClosed() const override { return TRUE; }

    // ---- queries -------------------------------------------------------------------------
    BOOL IsPlainLinear() const { return m_kind == kTextLinear && !m_enveloped; }
    BOOL IsEnveloped() const { return m_enveloped; }
    BOOL IsOnPathOnly() const { return m_kind == kTextOnPath && !m_enveloped; }
    BOOL IsEmpty() const override { return m_string.IsEmpty(); }
    const CShapeListD& Characters() const { return m_characters; }
    CShape* GetPath() const { return Guide(kPathGuide); }
    CShape* GetEnvelope() const { return Guide(kEnvelopeGuide); }
    void SetPath(CShape* path) { SetGuide(kPathGuide, path); }
    void SetEnvelope(CShape* envelope)
    {
        SetGuide(kEnvelopeGuide, envelope);
        m_enveloped = envelope != nullptr;
    }
    // The characters a layout would make: every byte that is not a line end or a space.
    static BOOL HasCharacter(BYTE code);

    // ---- shape operations ----------------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    BOOL ApplyLayerStyle(CLayerRules* layers) override;
    BOOL MoveOffCopperLayers() override;
    BOOL IsDrawingObject() const override;
    int GetMemberCount() const override;
    BOOL CanConvertToPath() const override;
    BOOL CanConvertToTrack() const override;
    BOOL CanConvertFromBoard() const override;
    void SetPen(const CShapePen& pen) override;
    void SetBrush(const CShapeBrush& brush) override;
    // The style and every character take the request, marking what the user set on vector-font
    // characters, and the text is laid out again; TRUE when the text was left with neither line
    // nor fill.
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers) override;
    // The invariants every layout restores, and the extents of what the characters cover.
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    // A kind whose rows the reader knows.
    bool ReadsBack() const override;

    // The layout must run again before the text is drawn.
    BOOL m_needsLayout = FALSE;

    CChar m_style;
    double m_widestLine = 0.0;             // a result of the last layout

private:
    void CopyCharactersFrom(const CText& other, BOOL noFill);
    void CopyGuidesFrom(const CText& other);
    // The string in its stored single-byte form, the form that character positions count in.
    std::string StringBytes() const;
    void ReadCharacters(CArchive& ar, int abortMode, int* abortFlag);
    // The class code a guide is stored under; null when there is none or it is not stored.
    static WORD GuideCode(const CShape* guide);
    void SerializeGuide(CArchive& ar, WORD schema, int which, int abortMode, int* abortFlag);

    // The layout's steps.
    struct LineState;
    // Each takes the string's bytes and the characters as the layout found them once.
    void PlaceLines(CTransformParams* params, BOOL keepTrueType, BOOL keepVector, LineState& state,
                    const std::string& bytes, std::span<CChar* const> chars);
    void AlignLines(const LineState& state, const std::string& bytes, std::span<CChar* const> chars);
    void PlaceAlongPath(const LineState& state, std::span<CChar* const> chars);
    void BuildCombinedOutline(CTransformParams* params);
    void LayOutSteps(CTransformParams* params, BOOL keepTrueType, BOOL keepVector);
    // What a layout that ran out of memory leaves: nothing of what it had made, fonts let go.
    void DropPartialLayout(BOOL keepTrueType, BOOL keepVector);
    // The text's style block and its characters' that share it, one with the last text's.
    void ShareStyleWithOtherTexts();
    std::vector<CChar*> CharacterVector() const;
    // The characters in view, those drawn as device text gathered into runs; TRUE on an abort.
    BOOL DrawCharacters(CDrawParams* ctx);

    // The same operation applied to a guide shape (envelope or path): a new shape or null.
    using GuideMap = std::function<CShape*(CShape*, ShapeResult*)>;
    // Which texts a transform can only express through an envelope.
    enum class PathRule { KeepOnPath, Envelope, MirrorOnPath };
    // The transformed copy of a text: placement re-derived, characters mapped, laid out again;
    // an enveloped text, and a path text under the envelope rule, move their envelope instead.
    CShape* TransformedText(const CKVXForm& matrix, const GuideMap& guide, PathRule pathRule, int layerId,
                            ShapeResult* code, CTransformParams* params, BOOL scaling, BOOL mirroring,
                            BOOL axisVertical = FALSE);
    // Path texts mirrored in an upright or level axis stay on the path, glyphs turned over.
    void MirrorStyleOnPath(BOOL axisVertical);

    // The edited text's characters in place of this one's in the node editor's lists.
    void MapEditedCharacters(const CText& edited, CControlsParams* request, CDPointList* nodesOut,
                             CShapeList* editList) const;

    // ---- envelopes (text_envelope.cpp)
    void MouldIntoEnvelope();
    // The envelope put through the map; a text without one offers its box, which becomes the
    // reference rectangle in frame.
    CShape* MappedEnvelope(const GuideMap& map, CDRect* frame, ShapeResult* code) const;
    // A laid-out copy that carries the envelope (taken over) and, when given, a new frame.
    CText* CopyWithEnvelope(CShape* envelope, const CDRect* frame, int layerId, ShapeResult* code,
                            CTransformParams* params) const;
    CShape* EnvelopedTransform(const GuideMap& map, int layerId, ShapeResult* code, CTransformParams* params) const;

    // The display extent is nearly always the stored one itself: one that is not is kept apart.
    CDRect DisplayExtentKept() const { return m_displayApart ? CDRect(*m_displayApart) : CDRect(m_storedExtent); }
    // Set after the stored extent it may be the same as.
    void SetDisplayExtent(const CDRect& display);
    CPlainExtent m_storedExtent;
    std::unique_ptr<CPlainExtent> m_displayApart;
    CShapeListD m_characters{kTextCharacterBlock};

    // The combined outline (derived, never stored), the path and the envelope: few texts have
    // any of them, so the three share one record, there only while one of them is.
    enum { kCombinedGuide, kPathGuide, kEnvelopeGuide, kGuides };
    struct CTextGuides {
        std::unique_ptr<CShape> shapes[kGuides];
    };
    CShape* Guide(int which) const { return m_guides ? m_guides->shapes[which].get() : nullptr; }
    // The shape in place of the one held before, which is deleted.
    void SetGuide(int which, CShape* shape);
    // The holder of one of them to read into; DropEmptyGuides lets the record go after.
    std::unique_ptr<CShape>& GuideSlot(int which);
    void DropEmptyGuides();
    std::unique_ptr<CTextGuides> m_guides;
};
