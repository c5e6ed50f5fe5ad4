#pragma once
// One character of a text, and the character style that a whole text starts its characters
// from. The style part (font, height, width, spacing, effects, shadow) is what is stored and
// copied; the measured values and the outline belong to one laid-out character and are made
// again by the layout.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <ext/atomicity.h>

#include "foundation/dpoint.h"
#include "foundation/dsize.h"
#include "platform/gdi/gdidefs.h"
#include "shapes/core/shape.h"
#include "text/kvlogfont.h"
#include "text/textconst.h"

class CChar;
class CFontFace;
class CGlyphOutline;
struct CPendingOutline;
class CKVFont;
class CKVXForm;
class CPolyCurve;
class CText;
class CDC;

// The measures a character takes from its font at its size; a character that shares its
// predecessor's font takes them over as one.
struct CCharFontMeasures {
    double m_spaceWidth = kDefaultSpaceWidth;
    double m_charSpacing = 0.0;
    double m_emHeight = 0.0;
    double m_cellHeight = 0.0;
    double m_ascent = 0.0;
    double m_descent = 0.0;
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    CDPoint m_scriptOffset;

    bool operator==(const CCharFontMeasures&) const = default;
};

// A point and a size in plain numbers, read and written as the point and size objects are: each
// object would carry a table pointer of its own into every character.
struct CPlainPoint {
    double x = 0.0;
    double y = 0.0;

    CPlainPoint& operator=(const CDPoint& p)
    {
        x = p.x;
        y = p.y;
        return *this;
    }
    operator CDPoint() const { return CDPoint(x, y); }
    // Both coordinates within 1e-6, as CDPoint::Equals.
    BOOL Equals(const CDPoint& other) const { return CDPoint(x, y).Equals(other); }
    // Read and written as the point object is.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
    {
        CDPoint p = *this;
        p.SerializeEx(ar, abortMode, abortFlag);
        *this = p;
    }
    bool operator==(const CPlainPoint&) const = default;
};

struct CPlainSize {
    double cx = 0.0;
    double cy = 0.0;

    CPlainSize& operator=(const CDSize& s)
    {
        cx = s.cx;
        cy = s.cy;
        return *this;
    }
    operator CDSize() const { return CDSize(cx, cy); }
    bool operator==(const CPlainSize&) const = default;
};

// How far a character moves the pen along its base line, read and written as the size object's
// first value: nothing asks for an advance across the line, so a character keeps none.
struct CPlainAdvance {
    double cx = 0.0;

    CPlainAdvance& operator=(const CDSize& s)
    {
        cx = s.cx;
        return *this;
    }
    bool operator==(const CPlainAdvance&) const = default;
};

// The plain values of one laid-out character that every character keeps: its code and place and
// what the layout gives it.
// The small values come last, in as few bytes as they need: a drawing holds many characters.
struct CCharKeptValues {
    CPlainPoint m_position;
    CChar* m_next = nullptr;           // not owned; the following character of the same style
    CPlainAdvance m_advance;
    double m_leftBearing = 0.0;
    double m_inkWidth = 0.0;
    int m_code = 0;
    std::int8_t m_placement = kPlacementFree;
    std::int8_t m_fitMode = kFitNone;
    std::int8_t m_onPath = 0;

    bool operator==(const CCharKeptValues&) const = default;
};

// All the laid-out values of a character, copied and compared as one. The turn onto a slanted
// placement and the factor of a fitted one are nearly always their defaults, so a character
// keeps them on its side only when they are not.
struct CCharValues : CCharKeptValues {
    double m_placementAngle = 0.0;
    double m_fitFactor = 1.0;

    bool operator==(const CCharValues&) const = default;
};

// The style values that every style copy takes; the font description is the class's own.
struct CCharStyle {
    int m_ownFont = 0;                 // 1: the vector font named below; 0: the TrueType description
    int m_penSet = 0;                  // attributes the user set on a vector-font character
    int m_lineColourSet = 0;
    int m_fillSet = 0;
    int m_fillColourSet = 0;
    COLORREF m_fillColour = kIndividualFillColourDefault;
    CString m_fontName;
    int m_heightMode = 0;              // 0 capital M, 1 em height
    double m_height = kStyleHeightPlain;
    double m_widthFactor = 1.0;
    int m_spacingMode = 0;
    int m_spacingUnit = 0;             // 0 fraction of the space width, 1 millimetres
    double m_spacing = 0.0;
    int m_ownFill = 1;
    int m_shadow = 0;
    COLORREF m_shadowLineColour = 0;
    COLORREF m_shadowFillColour = 0;
    CDSize m_shadowOffset{kShadowOffsetX, kShadowOffsetY};

    bool operator==(const CCharStyle&) const = default;
};

// The effects of a style: a style copy takes them only when asked to.
struct CCharEffects {
    double m_angle = 0.0;
    double m_slant = 0.0;
    int m_script = 0;                  // 0 normal, 1 subscript, 2 superscript
    int m_flipped = 0;
    CDSize m_shift;

    bool operator==(const CCharEffects&) const = default;
};

// An extent kept in plain numbers: a rectangle object would carry a table pointer of its own
// into every text and character.
struct CPlainExtent {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    CPlainExtent& operator=(const CDRect& r)
    {
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
        return *this;
    }
    operator CDRect() const { return CDRect(left, top, right, bottom); }
    void SetEmpty() { left = top = right = bottom = 0.0; }
    BOOL IsNull() const { return left == 0.0 && top == 0.0 && right == 0.0 && bottom == 0.0; }
    BOOL Equals(const CDRect& other) const { return CDRect(*this).Equals(other); }
    // Read and written as the rectangle object is.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
    {
        CDRect r = *this;
        r.SerializeEx(ar, abortMode, abortFlag);
        *this = r;
    }
    void UnionWith(const CDRect& other)
    {
        CDRect united = *this;
        united.UnionWith(other);
        *this = united;
    }
};

// How many characters hold a style block, kept in the block so that a character pays one
// pointer for it; a copy of a block is a new block that nobody holds yet.
class CStyleHolders {
public:
    CStyleHolders() = default;
    CStyleHolders(const CStyleHolders&) {}
    CStyleHolders& operator=(const CStyleHolders&) { return *this; }

private:
    friend class CCharStyleRef;
    mutable _Atomic_word m_holders = 0;
};

// A character's style with the font description, and the measures its font gives it at that
// style. Characters of one style share one block: a character keeps only its code, its place
// and what its layout gives it. The block is never changed while shared (EditStyle copies it
// first), except for the measures, which are the same for every character of the style.
struct CCharStyleData : CCharStyle, CCharEffects, CCharFontMeasures, CStyleHolders {
    CKVLogFont m_logFont;

    // The same stored style; the measures, made again by every layout, are not compared.
    bool SameStyle(const CCharStyleData& other) const
    {
        if (this == &other)
            return true;
        return static_cast<const CCharStyle&>(*this) == static_cast<const CCharStyle&>(other)
            && static_cast<const CCharEffects&>(*this) == static_cast<const CCharEffects&>(other)
            && m_logFont.IsEqual(other.m_logFont);
    }
    // The same style with the same measures: either block serves both characters.
    bool Interchangeable(const CCharStyleData& other) const
    {
        if (this == &other)
            return true;
        return SameStyle(other)
            && static_cast<const CCharFontMeasures&>(*this) == static_cast<const CCharFontMeasures&>(other);
    }
};

// A holder of a style block; the last holder to let go deletes it.
class CCharStyleRef {
public:
    CCharStyleRef() = default;
    CCharStyleRef(const CCharStyleRef& other) : m_block(other.m_block) { Hold(); }
    CCharStyleRef(CCharStyleRef&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    CCharStyleRef& operator=(CCharStyleRef other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~CCharStyleRef() { reset(); }
    // A new block holding the style, held by this one alone.
    static CCharStyleRef Make(const CCharStyleData& style) { return CCharStyleRef(new CCharStyleData(style)); }
    static CCharStyleRef Make(CCharStyleData&& style) { return CCharStyleRef(new CCharStyleData(std::move(style))); }

    const CCharStyleData* get() const { return m_block; }
    const CCharStyleData& operator*() const { return *m_block; }
    const CCharStyleData* operator->() const { return m_block; }
    explicit operator bool() const { return m_block != nullptr; }
    bool operator==(const CCharStyleRef& other) const { return m_block == other.m_block; }
    long use_count() const { return m_block ? __atomic_load_n(&m_block->m_holders, __ATOMIC_RELAXED) : 0; }
    // Counted as the standard shared pointer counts: atomically only once the program runs
    // threads, since layouts copy and drop holders at every character.
    void reset()
    {
        if (m_block && __gnu_cxx::__exchange_and_add_dispatch(&m_block->m_holders, -1) == 1)
            delete m_block;
        m_block = nullptr;
    }

private:
    explicit CCharStyleRef(const CCharStyleData* block) : m_block(block) { Hold(); }
    void Hold() const
    {
        if (m_block)
            __gnu_cxx::__atomic_add_dispatch(&m_block->m_holders, 1);
    }
    const CCharStyleData* m_block = nullptr;
};

// A character's made outline (owned by the character), or the glyph of its outline not made yet
// (held: the count is kept in the glyph, which the face's own holder counts once as well, so a
// glyph lives while its face or any character holds it). A character has one or the other, so
// one word holds either, the glyph's marked by its lowest bit. A character that keeps a record
// apart (see CChar) moves what the word held into the slot at the head of that record, and the
// word then points at that slot, marked by its second bit: the few characters with a record
// apart pay for the step, the many others pay no second pointer.
class COutlineSlot {
public:
    COutlineSlot() = default;
    COutlineSlot(const COutlineSlot&) = delete;
    COutlineSlot& operator=(const COutlineSlot&) = delete;
    // The record apart is its owner's to delete.
    ~COutlineSlot()
    {
        if (!IsApart())
            DropOwnGlyph();
    }

    // The made outline; null while there is none, or only the glyph.
    // Asked for every character on every paint: a glyph, the commonest, is told by one test.
    CShape* Shape() const
    {
        if (IsGlyph())
            return nullptr;
        const COutlineSlot& held = Held();
        return held.IsGlyph() ? nullptr : reinterpret_cast<CShape*>(held.m_word);
    }
    operator CShape*() const { return Shape(); }
    CShape* operator->() const { return Shape(); }
    // The made outline in place of a held glyph, which is let go; a made outline it replaces
    // is the character's to delete first.
    COutlineSlot& operator=(CShape* shape)
    {
        COutlineSlot& held = Held();
        held.DropOwnGlyph();
        held.m_word = reinterpret_cast<std::uintptr_t>(shape);
        return *this;
    }
    // Neither an outline, nor a glyph, nor a record apart.
    bool IsEmpty() const { return m_word == 0; }

    const CGlyphOutline* Glyph() const
    {
        if (IsGlyph())
            return reinterpret_cast<const CGlyphOutline*>(m_word & ~kGlyphMark);
        if (!IsApart())
            return nullptr;
        const COutlineSlot& held = *Apart();
        return held.IsGlyph() ? reinterpret_cast<const CGlyphOutline*>(held.m_word & ~kGlyphMark) : nullptr;
    }
    // Holds the glyph in place of one held before; there is no made outline.
    void SetGlyph(const CGlyphOutline* glyph);
    void DropGlyph() { Held().DropOwnGlyph(); }

    // The slot at the head of the record apart; null while there is none.
    COutlineSlot* Apart() const { return IsApart() ? reinterpret_cast<COutlineSlot*>(m_word & ~kApartMark) : nullptr; }
    // What this word holds moves into the record's empty slot, and the word points at it.
    void MoveApart(COutlineSlot* record)
    {
        record->m_word = m_word;
        m_word = reinterpret_cast<std::uintptr_t>(record) | kApartMark;
    }
    // What the record's slot holds comes back into this word; the record is the caller's to
    // delete, its slot left empty.
    void TakeBack()
    {
        COutlineSlot* record = Apart();
        m_word = record->m_word;
        record->m_word = 0;
    }

    static void Hold(const CGlyphOutline* glyph);
    static void Release(const CGlyphOutline* glyph);
    // The glyph under a shared pointer that holds it as a slot does.
    static std::shared_ptr<const CGlyphOutline> Shared(const CGlyphOutline* glyph);

private:
    static constexpr std::uintptr_t kGlyphMark = 1;
    static constexpr std::uintptr_t kApartMark = 2;
    bool IsGlyph() const { return (m_word & kGlyphMark) != 0; }
    bool IsApart() const { return (m_word & kApartMark) != 0; }
    const COutlineSlot& Held() const { return IsApart() ? *Apart() : *this; }
    // The glyph this word itself holds let go; the slot of a record apart never holds another.
    void DropOwnGlyph()
    {
        if (IsGlyph()) {
            Release(reinterpret_cast<const CGlyphOutline*>(m_word & ~kGlyphMark));
            m_word = 0;
        }
    }
    COutlineSlot& Held() { return IsApart() ? *Apart() : *this; }
    std::uintptr_t m_word = 0;
};

class CChar : public CShape, public CCharKeptValues {
    DECLARE_SERIAL(CChar)
public:
    CChar();
    ~CChar() override;

    // ---- resets --------------------------------------------------------------------------
    // The style values of a new style; the application's default height when asked, else the
    // plain height. The character spacing is kept.
    void ResetStyle(BOOL useApplicationHeight);
    // A TrueType style in the default description; the argument is not used.
    void Reset(int unused = 0);
    void ResetForDimension(BOOL useApplicationHeight);
    // Editions with the reduced text settings lose the effects; every edition drops a shadow
    // it does not offer and a fill kind it has switched off.
    void ResetEffects();

    // ---- copies --------------------------------------------------------------------------
    void CopyStyle(const CChar& source, BOOL noFill, BOOL withEffects);
    void CopyFrom(const CChar& source, BOOL noFill, BOOL keepTrueType, BOOL keepVector, BOOL withOutline);
    void CopyWithOutline(const CChar& source, BOOL noFill) { CopyFrom(source, noFill, FALSE, FALSE, TRUE); }
    void CopyWithoutOutline(const CChar& source, BOOL noFill) { CopyFrom(source, noFill, FALSE, FALSE, FALSE); }
    CChar* CloneWithoutOutline(BOOL noFill) const;
    // The nodes of the outline, made or still waiting to be made, without making it: what
    // placing a copy of the character costs beside the character itself.
    std::size_t OutlineNodeCount() const;

    // ---- style values --------------------------------------------------------------------
    // Same font, size, angle, slant and script, and neither flipped: kerning pairs apply.
    BOOL IsSameStyle(const CChar* other) const;
    void ScaleStyle(double factor);
    int GetShadowDirection() const;
    void SetShadowDirection(const CDSize& size, int direction);
    // Height and width factor kept away from zero and within the range; slant within its limit.
    void ClampValues();

    // ---- shape operations ----------------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    BOOL SetLayer(int layerId, CLayerRules* layers) override;
    // Vector-font characters remember which attributes the user set on them: only those
    // replace the pens and fills of the font's own glyph shapes.
    BOOL ApplyAttributes(CAttributeRequest* request, CLayerRules* layers) override;
    BOOL IsFilled() const override;
    BOOL IsCopperCharacter() const override;
    BOOL IsClosed() const override { return TRUE; }
    BOOL Contains(CShape* shape) override;
    void SetPen(const CShapePen& pen) override;
    void SetBrush(const CShapeBrush& brush) override;

    // ---- fonts, metrics and widths (char_font.cpp) --------------------------------------
    // Finds the character's font, borrowing the previous character's when it is the same,
    // and its scales. A message id, or 0.
    int PrepareFont(CChar* previous, BOOL keepTrueType, BOOL keepVector, int abortMode, int* abortFlag);
    void ReleaseFonts(BOOL keepTrueType, BOOL keepVector);
    // The font at its em-square size, so that outlines and widths come in design units.
    void LoadTrueTypeFont(int* message);
    int ComputeTrueTypeScales();
    // Puts the character at the position and measures its widths and advance. The right bearing,
    // which the layout does not need, goes only where asked for, measured with the others.
    int MeasureCharacter(const CDPoint& position, CChar* next, double* rightBearing = nullptr);
    double GetKerning(int* message);
    CFontFace* GetTrueTypeFont() const { return TrueTypeFont().get(); }
    // Loads the named vector font (or its fallbacks); FALSE with a message when none came.
    BOOL LoadVectorFont(int* message, int abortMode, int* abortFlag);
    void ComputeVectorFontScales();
    CKVFont* GetVectorFont() const { return VectorFont().get(); }
    // For tests and the font design: a font to use instead of loading one by name.
    void SetVectorFont(std::shared_ptr<CKVFont> font) { Fonts().vector = std::move(font); }

    // ---- geometry handed on through the outline (text_outlineops.cpp) ------------------------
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

    // ---- outline and placement (char_outline.cpp) -----------------------------------------
    int BuildGlyphOutline(CTransformParams* params);
    // No outline and no extent: what a layout that gave way leaves of the character.
    void DropOutline();
    // A glyph point from font units into the drawing (without the final turn onto a path).
    void MapGlyphPoint(CDPoint& point) const;
    // The same map as one transform, for the shapes of a vector glyph.
    void BuildGlyphTransform(CKVXForm& transform) const;
    // Reads the contours of a native glyph outline buffer into the outline shape, every record
    // held inside the buffer; a message id or 0.
    int ParseGlyphBuffer(const BYTE* data, DWORD size, CPolyCurve& outline) const;
    void PlaceOnPath(const CDPoint& pathPoint, double angle, double heightAboveLine, double lineHeight,
                     const CText& text);
    // The outline with its drop shadow below it, as one group that owns both; null (the
    // outline untouched) when the shadow cannot be made. Throws std::bad_alloc, the outline
    // still the caller's, when memory runs out.
    CShape* WithShadow(CShape* outline, double height, CTransformParams* params) const;
    // The outline bent from the frame into the envelope; FALSE without an outline or a result.
    BOOL MouldOutline(const CDRect& source, CShape* envelope);
    void ApplyTransformParams(CTransformParams* params) override;
    bool StoredValuesWithinRange(const CKVXForm& place, double scale) const override;
    BOOL GetStoredExtent(CDRect* extent) const override;
    CDRect StoredExtent() const override;
    CDRect DisplayExtent() const override;
    // The stored extent grown by the pen, as a shape that keeps its extents makes it.
    BOOL RecalcDisplayExtent() override;

    // ---- transforms (text_transform.cpp) ----------------------------------------------------
    // The cell's base-line and up vectors, and the values that give a cell of two vectors.
    void GetAxes(CDPoint* base, CDPoint* up) const;
    void SetFromAxes(const CDPoint& base, const CDPoint& up);
    // Position as a point, cell as vectors; metrics follow the height. FALSE when the
    // position left the finite range.
    BOOL TransformInPlace(const CKVXForm& matrix, BOOL scaling, BOOL mirroring);

    // The outline's shapes in place of the character (text_explode.cpp).
    int Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params) override;

    // ---- node editing (text_nodeedit.cpp) ----------------------------------------------------
    // The character or a copy that stands for it is in the list.
    BOOL IsInSelection(const CShapeList* selection) const;
    int HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle) override;
    void DrawHandles(CDrawParams* ctx, CDPointList* selected) override;
    void DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn) override;
    BOOL TestNodeSelection(int mode, CControlsParams* request) override;
    BOOL IsAtPoint(const CDPoint& point, CIntersectParams* ctx) override;
    // The character after a node command: flipped, or replaced by the adjusted one, when it
    // is selected; a plain copy otherwise.
    CChar* NodeEditCopy(int mode, CControlsParams* request, ShapeResult* code) const;
    // The character after a handle drag: a dragged character keeps its place in the text and
    // carries the drag as its shift.
    CChar* DragShiftCopy(CControlsParams* request, ShapeResult* code) const;

    // ---- drawing (char_draw.cpp) -------------------------------------------------------------
    int Draw(CDrawParams* ctx) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    // Plain upright TrueType characters are drawn as text by the device: faster, and hinted.
    BOOL CanDrawAsText(CDrawParams* ctx, int* deviceHeight) const;
    // The device font and colour a character drawn as device text takes.
    struct CDeviceText {
        LOGFONT font;
        COLORREF colour = 0;
        double narrowing = 0.0;  // width over height of a narrowed or widened character; 0 when neither
        // Same face, size, style, turn and narrowing.
        bool SameFont(const CDeviceText& other) const;
    };
    // A character drawn from its glyph on the screen's plain route: the device polygons of its
    // outline, filled with the brush and outlined with the pen described; the points of a body
    // within a pixel of its first one are also drawn as a line in the fill's colour, which keeps
    // it from vanishing.
    struct CDeviceBody {
        LOGPEN pen{};
        LOGBRUSH brush{};
        std::vector<POINT> points;
        std::vector<int> counts;
        int pointCount = 0;
        int polyCount = 0;
        bool tiny = false;
        // Where the pixels a body within a pixel sets are kept, for every body of its glyph that
        // puts out the same points; kPixelsNotTold until they are told, null where not kept.
        std::uint16_t* pixels = nullptr;
        static constexpr std::uint16_t kPixelsNotTold = 0xFFFE;
        // A body within a pixel given by its first point (points[0]) and its pixels, told, alone:
        // where the run said it draws such bodies as their pixels.
        bool pixelsOnly = false;
    };
    // What the bodies of a run's characters have in common (see chartextrun.h).
    struct CDeviceBodyShared;
    // 1 with the body made, 0 when the character draws nothing, -1 when it must draw itself.
    int MakeDeviceBody(CDrawParams* ctx, CDeviceBody* out, CDeviceBodyShared* shared = nullptr);
    // FALSE when the character has neither a solid fill nor a solid pen to take the colour of.
    BOOL MakeDeviceText(CDrawParams* ctx, int deviceHeight, CDeviceText* out) const;
    // Where the device text of the character starts, in the font whose metrics are given.
    POINT DeviceTextOrigin(CDrawParams* ctx, const TEXTMETRIC& tm, int escapement) const;
    // The character as the painting layer takes it.
    std::string DeviceTextBytes() const;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;

    // The outline; a plain character's is made on first use, since laying out and drawing as
    // device text need only its extent.
    CShape* GetOutline() const { return Outline(); }
    // The layer alone, without the side rules of SetLayer: for a style whose text does not
    // read mirrored from the other side.
    void StoreLayer(int layerId) { m_layer = layerId; }

    CCharValues Values() const;
    void SetValues(const CCharValues& values);
    // The turn onto a slanted placement, in radians; 0 for the others.
    double PlacementAngle() const { return SideRecord() ? SideRecord()->placementAngle : 0.0; }
    void SetPlacementAngle(double angle)
    {
        if (SideRecord() || !IsDefaultAngle(angle))
            SetPlacementAngleOnSide(angle);
    }
    // The factor a fitted character is narrowed or scaled by; 1 when not fitted.
    double FitFactor() const { return SideRecord() ? SideRecord()->fitFactor : 1.0; }
    void SetFitFactor(double factor)
    {
        if (SideRecord() || !IsDefaultFit(factor))
            SetFitFactorOnSide(factor);
    }

    // ---- the style: CCharStyle, CCharEffects, the font description and measures -----------
    const CCharStyleData& Style() const { return *m_styleData; }
    // The style to change: a block shared with other characters is copied first.
    CCharStyleData& EditStyle();
    // New measures: written into the block when no other character shares it or they are the
    // ones it holds already; a shared block with other measures is copied first.
    void SetMeasures(const CCharFontMeasures& measures);
    // Takes the other's block when it holds the same style, so that the two share it.
    void ShareStyleWith(const CChar& other);
    BOOL SharesStyleWith(const CChar& other) const { return m_styleData == other.m_styleData; }
    // Takes the kept block when it holds the same style and measures; else keeps this one there.
    void ShareStyleThrough(CCharStyleRef& kept);
    // Takes the other's block, known to hold the same style and measures as this one's.
    void TakeStyleOf(const CChar& other) { m_styleData = other.m_styleData; }


private:
    static bool IsDefaultAngle(double angle) { return std::bit_cast<std::uint64_t>(angle) == 0; }
    static bool IsDefaultFit(double factor)
    {
        return std::bit_cast<std::uint64_t>(factor) == std::bit_cast<std::uint64_t>(1.0);
    }
    void SetPlacementAngleOnSide(double angle);
    void SetFitFactorOnSide(double factor);
    void DeleteOutline();
    void TakeOutlineExtents();
    // What the pen grows the display extent by on every side: what WithPenWidth adds.
    double PenGrowth() const { return m_pen.IsNone() ? 0.0 : m_pen.m_width * 0.5; }
    // The display extent is nearly always the stored one grown alike on every side; one that is
    // not (a vector glyph's shapes with pens of their own, a shadow under a different pen) is
    // kept whole on the side. The display extent comes by value: it may be the one kept there.
    void SetExtents(const CDRect& stored, CDRect display);
    void SetExtentsGrown(const CDRect& stored, double growth);
    void CopyExtentsFrom(const CChar& other);
    // The laid-out values, pen and (when asked) fill of a new style.
    void ResetValues(BOOL withBrush = TRUE);
    // Reset, the fill left as it is when not asked for.
    void ResetToDefault(BOOL withBrush);
    // The same before a read, which replaces the height of the style it starts from.
    void ResetForRead();
    // The style every character starts from: the new style of the default description, at the
    // application's text height when it was made last.
    static CCharStyleRef& PlainStyle();

    int DrawAsText(CDrawParams* ctx, int deviceHeight);
    // The outline not made yet drawn from its glyph's flattened form where that gives what the
    // made outline would; -1 where only the made outline can.
    int DrawPendingOutline(CDrawParams* ctx);
    // Scale, script offset, space width, spacing and metrics copied from the previous character.
    void CopyScalesFrom(const CChar& previous);
    BOOL HasSameScaleInputs(const CChar& other) const;

    // Whether the outline not made yet is filled; first, so that it takes the byte the values
    // leave free at their end.
    mutable bool m_pendingFilled = false;
    CCharStyleRef m_styleData;
    // What few characters hold, kept apart so that the others pay nothing for it but a mark in
    // the outline's word: the fonts a character holds while it is laid out (and after only when
    // the layout keeps them), and an outline not made yet in its full form. The outline slot
    // comes first: it holds the character's outline while the record is there.
    struct CCharSide : COutlineSlot {
        std::shared_ptr<CFontFace> trueType;  // shared along a run of one font
        std::shared_ptr<CKVFont> vector;      // shared along a run of one font name
        std::unique_ptr<CPendingOutline> pendingOutline;
        std::unique_ptr<CDRect> displayExtent;  // when not the stored one grown alike
        double placementAngle = 0.0;
        double fitFactor = 1.0;
        CCharSide();
        ~CCharSide();
        // The values count as there only when they are not the defaults bit for bit, so that a
        // negative zero is kept as what it is.
        bool IsEmpty() const
        {
            return !trueType && !vector && !pendingOutline && !displayExtent && IsDefaultAngle(placementAngle)
                && IsDefaultFit(fitFactor);
        }
    };
    CCharSide* SideRecord() const { return static_cast<CCharSide*>(m_outline.Apart()); }
    CCharSide& Side() const
    {
        if (CCharSide* side = SideRecord())
            return *side;
        auto* side = new CCharSide;
        m_outline.MoveApart(side);
        return *side;
    }
    void DropSide() const
    {
        if (CCharSide* side = SideRecord()) {
            m_outline.TakeBack();
            delete side;
        }
    }
    void DropSideIfEmpty() const
    {
        if (SideRecord() && SideRecord()->IsEmpty())
            DropSide();
    }
    CCharSide& Fonts() { return Side(); }
    // Asked at every step of a layout: the empty holders are constants, made before any code runs.
    const std::shared_ptr<CFontFace>& TrueTypeFont() const
    {
        const CCharSide* side = SideRecord();
        return side ? side->trueType : kNoTrueType;
    }
    const std::shared_ptr<CKVFont>& VectorFont() const
    {
        const CCharSide* side = SideRecord();
        return side ? side->vector : kNoVector;
    }
    static inline const std::shared_ptr<CFontFace> kNoTrueType{};
    static inline const std::shared_ptr<CKVFont> kNoVector{};
    int BuildVectorOutline(CTransformParams* params);

    CShape* Outline() const;
    // The full form of an outline not made yet; null when there is none in that form.
    CPendingOutline* PendingFull() const { return SideRecord() ? SideRecord()->pendingOutline.get() : nullptr; }
    // An outline not made yet, in either form.
    BOOL HasPendingOutline() const { return m_outline.Glyph() || PendingFull(); }
    // The glyph of the short form of an outline not made yet; null when it is not in that form.
    const CGlyphOutline* PendingGlyph() const { return m_outline.Glyph(); }
    // The outline not made yet as the layout left it; there must be one.
    const CPendingOutline& PendingOutline() const;
    // The short form of an outline not made yet taken into the full one, before a change to
    // what its map follows from.
    void FreezePendingOutline();
    // The made outline, or the short form most laid-out characters keep instead: the glyph, and
    // whether it is filled (m_pendingFilled). Made on first use, so both change in const queries.
    // The short form's map follows from the character's values and style, which only a new
    // layout changes (a style change first takes it into the full form); its pen and layer are
    // the character's, which every change of either (SetPen, ApplyAttributes, a style copy)
    // makes the outline before, or SetLayer hands on.
    mutable COutlineSlot m_outline;
    // The stored extent in plain numbers: a character is one of many, and a rectangle object
    // would carry a table pointer of its own.
    CPlainExtent m_extent;
    double m_extentGrowth = 0.0;
};
