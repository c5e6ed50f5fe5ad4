/*
 * Gives the tiled fills their defaults, archive records, copies and comparisons. Each kind's
 * record starts with its own schema word, then nests the tile record, which in turn nests the base
 * fill's, and ends with the kind's own fields. Reading must therefore follow the writing order
 * field by field. Loading first resets the fill to defaults, then checks counts, lengths and tile
 * values, and throws an archive exception on damaged data. A contour or pattern drawing is owned
 * by one fill, written behind a type code, and duplicated when the fill is copied.
 */
#include "fills/tilefillvar.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/kvoblist.h"
#include "foundation/recordschema.h"
#include "foundation/typecodes.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"

// LoadTyped creates objects through their runtime class, and classes declared this way need a
// default constructor. The 1 here is separate from the schema words that the records below write
// themselves.
IMPLEMENT_SERIAL(CTileFillVar, CFillVar, 1)
IMPLEMENT_SERIAL(CGraduatedFillVar, CTileFillVar, 1)
IMPLEMENT_SERIAL(CPatternFillVar, CTileFillVar, 1)
IMPLEMENT_SERIAL(CTextureFillVar, CTileFillVar, 1)

namespace {

// The difference must be strictly below the tolerance; HasTileOffset uses the matching >= test, so
// a value exactly at the tolerance counts as different from zero. A NaN is near nothing.
bool Near(double a, double b) { return std::fabs(a - b) < kFillTolerance; }

// An owned object stored as its class type code and its record; code 0 for none.
void StoreTyped(CArchive& ar, const CKVObject* object, int abortMode, int* abortFlag)
{
    // Asks for the code before anything is written, because an object whose class has no stored
    // form must leave the same bytes as no object at all. Otherwise the reader would expect a
    // record that never comes.
    const WORD code = object ? CKVObList::TypeCodeOf(object, FALSE) : WORD(kTypeCodeNull);
    if (code == kTypeCodeNotStored) {
        ar << static_cast<WORD>(kTypeCodeNull);
        return;
    }
    ar << code;
    // SerializeEx both loads and stores, so it is not const; here the archive is storing.
    if (object)
        const_cast<CKVObject*>(object)->SerializeEx(ar, abortMode, abortFlag);
}

// The object of a stored type code, or none: a code below 1, or one that names no class of this
// program, ends the record.
std::unique_ptr<CKVObject> LoadTyped(CArchive& ar, int abortMode, int* abortFlag)
{
    // Both guards live until the function returns, so they still hold while SerializeEx below
    // reads an object that may itself contain a fill with a stored object and so come back here.
    const CArchiveNesting nesting(ar, kMaxRecordNesting);
    // A pattern's shapes are drawn into every tile of the pattern around them, so what a level
    // costs multiplies with every level inside it.
    const CArchiveNesting multiplying(ar, kMaxMultiplyingNesting, CArchive::Nesting::multiplying);
    WORD raw = 0;
    ar >> raw;
    // The signed view also turns away the upper half of the codes: 0xFFFF becomes -1 and ends the
    // record just as 0 does.
    if (static_cast<SHORT>(raw) < 1)
        return nullptr;
    const CRuntimeClass* rc = TypeCodeClass(raw);
    if (!rc)
        return nullptr;
    // The runtime class may make something that is not a CKVObject. The first pointer then deletes
    // it when the cast gives null.
    std::unique_ptr<CObject> created(rc->CreateObject());
    auto* object = dynamic_cast<CKVObject*>(created.get());
    if (!object)
        return nullptr;
    // Ownership moves from the CObject pointer to the CKVObject pointer. Both point to the same
    // object, so without the release it would be deleted twice. From here on the new owner also
    // frees it if SerializeEx throws.
    created.release();
    std::unique_ptr<CKVObject> owned(object);
    owned->SerializeEx(ar, abortMode, abortFlag);
    return owned;
}

// No object stays no object. Otherwise the new fill gets a duplicate of its own, since two
// unique_ptrs must not hold the same object.
std::unique_ptr<CKVObject> DuplicateOf(const std::unique_ptr<CKVObject>& object)
{
    return std::unique_ptr<CKVObject>(object ? object->Duplicate() : nullptr);
}

}  // namespace

// ---- tile base ------------------------------------------------------------------------------------

void CTileFillVar::TileSetDefaults(int rotateAsWhole)
{
    // Resets the working transform and angle as well as the tile values, so a loaded or reset fill
    // keeps nothing of its former state. The kinds choose only rotateAsWhole: graduated passes 0,
    // pattern and texture pass 1.
    m_transformed = 0;
    m_xform = CKVXForm();
    m_angle = 0.0;
    m_sizeMode = kTileFitOnce;
    m_keepAspect = 1;
    m_aspectDriver = m_repeatDriver = 0;
    m_tileWidth = m_tileHeight = 20.0;
    m_sampleWidth = 40.0;
    m_columns = m_rows = 4.0;
    m_repeats = 2.0;
    m_layout = 0;
    m_rowOffset = m_gapX = m_gapY = 0.0;
    m_rowOffsetPercent = m_gapXPercent = m_gapYPercent = 0.0;
    m_tileRotation = 0.0;
    m_offsetX = m_offsetY = 0.0;
    m_transparentBackground = 1;
    m_backgroundColour = 0xFFFFFF;
    m_rotateAsWhole = rotateAsWhole;
}

void CTileFillVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // An abort that is already pending leaves the archive untouched, with not even the schema word
    // read or written.
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kTileSchema;
        CFillVar::SerializeEx(ar, abortMode, abortFlag);
        // The casts fix the width of each field in the record. Changing a cast, or the order,
        // needs the same change in the read below and would make existing records unreadable under
        // this schema.
        ar << static_cast<WORD>(m_sizeMode) << static_cast<BYTE>(m_keepAspect) << static_cast<WORD>(m_aspectDriver)
           << static_cast<WORD>(m_repeatDriver) << m_tileWidth << m_tileHeight << m_sampleWidth << m_columns << m_rows
           << m_repeats << static_cast<WORD>(m_layout) << m_rowOffset << m_gapX << m_gapY << m_rowOffsetPercent
           << m_gapXPercent << m_gapYPercent << m_tileRotation << m_offsetX << m_offsetY
           << static_cast<BYTE>(m_transparentBackground) << static_cast<DWORD>(m_backgroundColour);
    } else {
        // Passing the fill's own m_rotateAsWhole back in keeps the kind's choice, which is not
        // part of the record.
        TileSetDefaults(m_rotateAsWhole);
        ReadSchema(ar, kTileSchema, this);
        CFillVar::SerializeEx(ar, abortMode, abortFlag);
        // The integers are read through variables of the stored width, because the members are
        // plain ints and reading into them directly would take a different number of bytes.
        WORD sizeMode = 0, aspect = 0, repeat = 0, layout = 0;
        BYTE keep = 0, transparent = 0;
        DWORD background = 0;
        ar >> sizeMode >> keep >> aspect >> repeat >> m_tileWidth >> m_tileHeight >> m_sampleWidth >> m_columns >> m_rows
            >> m_repeats >> layout >> m_rowOffset >> m_gapX >> m_gapY >> m_rowOffsetPercent >> m_gapXPercent
            >> m_gapYPercent >> m_tileRotation >> m_offsetX >> m_offsetY >> transparent >> background;
        m_sizeMode = sizeMode;
        m_keepAspect = keep;
        m_aspectDriver = aspect;
        m_repeatDriver = repeat;
        m_layout = layout;
        m_transparentBackground = transparent;
        m_backgroundColour = background;
        // Counts below 1, gaps of -100 % or less and empty tiles would divide by zero or never
        // end when the tiles are laid out.
        if (!HasSoundTileValues())
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    PollAbort(abortMode, abortFlag);
}

// Stores or loads through one of the two callbacks, never both. The body is in this source file,
// so a kind implemented elsewhere could not instantiate it. The graduated fill does not use it
// because it accepts two schemas.
template <typename StoreOwn, typename LoadOwn>
void CTileFillVar::SerializeTiledRecord(CArchive& ar, WORD schema, int abortMode, int* abortFlag, StoreOwn storeOwn,
                                        LoadOwn loadOwn)
{
    if (ar.IsStoring()) {
        ar << schema;
        CTileFillVar::SerializeEx(ar, abortMode, abortFlag);
        storeOwn();
    } else {
        ReadSchema(ar, schema, this);
        CTileFillVar::SerializeEx(ar, abortMode, abortFlag);
        // After an abort the tile part may have stopped anywhere in its fields, so the archive
        // position need not be where the kind's own fields begin.
        if (abortFlag && *abortFlag)
            return;
        loadOwn();
    }
    PollAbort(abortMode, abortFlag);
}

BOOL CTileFillVar::ComposeTransform(const CKVXForm& transform)
{
    // Combines with the transform already held, so successive calls accumulate until
    // ResetTransform. The flag is set even when the given transform is the identity.
    CKVXForm::Multiply(m_xform, m_xform, transform);
    m_transformed = 1;
    return TRUE;
}

// Reports the stored offset in every size mode, including fit once, where HasTileOffset says there
// is none. A null pointer is allowed and the answer is still TRUE.
BOOL CTileFillVar::GetTileOffset(CDPoint* offset) const
{
    if (offset)
        *offset = CDPoint(m_offsetX, m_offsetY);
    return TRUE;
}

BOOL CTileFillVar::SetTileOffset(const CDPoint& offset)
{
    m_offsetX = offset.x;
    m_offsetY = offset.y;
    return TRUE;
}

// Null stands for no transform. Otherwise the pointer leads into this fill, so it is valid only
// while the fill lives and shows later changes.
const CKVXForm* CTileFillVar::GetTransform() const { return IsUntransformed() ? nullptr : &m_xform; }

BOOL CTileFillVar::HasTileOffset() const
{
    // A picture fitted once has no tiling to shift, so its offset does not count. In the other
    // modes an offset along one axis is enough.
    return m_sizeMode != kTileFitOnce && (std::fabs(m_offsetX) >= kFillTolerance || std::fabs(m_offsetY) >= kFillTolerance);
}

// Compares the settings that matter in the current size mode, so two fills with different stored
// values can still be equal. Kind-specific data such as the gradient or image is left to
// IsSameFull.
BOOL CTileFillVar::IsEqual(const CFillVar& other) const
{
    const auto* o = dynamic_cast<const CTileFillVar*>(&other);
    if (!o || !BaseEquals(other) || m_sizeMode != o->m_sizeMode || m_keepAspect != o->m_keepAspect)
        return FALSE;
    // Used by the modes that count tiles; the fixed size mode compares the absolute row offset and
    // gaps instead.
    const bool percentages = m_rowOffsetPercent == o->m_rowOffsetPercent && m_gapXPercent == o->m_gapXPercent
                             && m_gapYPercent == o->m_gapYPercent;
    switch (m_sizeMode) {
    case kTileFixedSize: {
        if (m_aspectDriver != o->m_aspectDriver || m_layout != o->m_layout || !Near(m_sampleWidth, o->m_sampleWidth))
            return FALSE;
        const bool width = m_tileWidth == o->m_tileWidth, height = m_tileHeight == o->m_tileHeight;
        // With the aspect kept, only the driving side counts because the other follows from it.
        // For driver 0, tiles of 20 x 10 and 20 x 30 are equal here; with the aspect free they
        // differ.
        if (m_keepAspect ? !(m_aspectDriver == 0 ? width : height) : !(width && height))
            return FALSE;
        if (m_rowOffset != o->m_rowOffset || m_gapX != o->m_gapX || m_gapY != o->m_gapY)
            return FALSE;
        break;
    }
    case kTileColumnsRows: {
        const bool columns = m_columns == o->m_columns, rows = m_rows == o->m_rows;
        // The same rule for counts: with the aspect kept and repeat driver 0, 4 columns with 4
        // rows equals 4 columns with 7 rows.
        if (m_repeatDriver != o->m_repeatDriver || m_layout != o->m_layout || !percentages
            || (m_keepAspect ? !(m_repeatDriver == 0 ? columns : rows) : !(columns && rows)))
            return FALSE;
        break;
    }
    case kTileRepeats:
        if (m_repeats != o->m_repeats || m_layout != o->m_layout || !percentages)
            return FALSE;
        break;
    default:
        break;
    }
    // These count in every mode, fit once included. The background colour is compared only when
    // the background is painted, so two transparent fills may hold different colours.
    return m_angle == o->m_angle && m_tileRotation == o->m_tileRotation
           && m_transparentBackground == o->m_transparentBackground
           && (m_transparentBackground || m_backgroundColour == o->m_backgroundColour) && m_offsetX == o->m_offsetX
           && m_offsetY == o->m_offsetY;
}

BOOL CTileFillVar::ResetTransform()
{
    m_xform = CKVXForm();
    m_transformed = 0;
    return TRUE;
}

void CTileFillVar::CopyFrom(const CFillVar& other)
{
    // The base part is copied from any kind of fill, the tile values only from another tiled one.
    // Copying from a plain fill therefore leaves this fill's tiling as it was.
    CopyBaseFrom(other);
    const auto* o = dynamic_cast<const CTileFillVar*>(&other);
    if (!o || o == this)
        return;
    static_cast<CTileValues&>(*this) = *o;
}

// Only lengths change, so the centre is not needed. Counts, percentages and angles are relative
// and stay. The row offset and sample width go with the horizontal factor: with fx 2 and fy 3, a
// 20 x 20 tile becomes 40 x 60 and a row offset of 5 becomes 10.
void CTileFillVar::ScaleAbout(const CDPoint&, double fx, double fy)
{
    m_tileWidth *= fx;
    m_sampleWidth *= fx;
    m_rowOffset *= fx;
    m_gapX *= fx;
    m_offsetX *= fx;
    m_tileHeight *= fy;
    m_gapY *= fy;
    m_offsetY *= fy;
}

BOOL CTileFillVar::Scale(double factor)
{
    ScaleAbout(CDPoint(), factor, factor);
    return TRUE;
}

// ---- graduated ------------------------------------------------------------------------------------

CGraduatedFillVar::CGraduatedFillVar(const CGraduatedFillVar& other) : CTileFillVar() { CopyFrom(other); }

// The argument is ignored. The two stops run from opaque black to opaque white, and the custom
// blend runs straight from 0 to 1. Each colour or factor list must stay as long as its position
// list, because storing indexes both by the length of the first.
void CGraduatedFillVar::SetDefaults(int)
{
    TileSetDefaults(0);
    m_gradientType = m_useBlend = m_reflect = m_contourKind = m_contourStored = 0;
    m_contour.reset();
    m_vertices = 6;
    m_gammaCorrection = 0;
    m_centreX = m_centreY = 0.5f;
    m_blendMode = 2;
    m_bellFocus = 0.5f;
    m_bellScale = 1.0f;
    m_triangleFocus = 0.5f;
    m_triangleScale = 1.0f;
    m_blendFactors = {0.0f, 1.0f};
    m_blendPositions = {0.0f, 1.0f};
    m_centreColour = 0xFF000000;
    m_focusX = m_focusY = 0.0f;
    m_stopColours = {0xFF000000, 0xFFFFFFFF};
    m_stopPositions = {0.0f, 1.0f};
}

BOOL CGraduatedFillVar::ResetDefaults()
{
    SetDefaults(TRUE);
    return TRUE;
}

namespace {

// Colours are kept as opaque ARGB and stored as COLORREF.
DWORD ArgbToColorref(DWORD argb) { return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16); }
// Swaps red and blue and forces full opacity, whatever the stored top byte holds: 0x00332211
// becomes 0xFF112233.
DWORD ColorrefToArgb(DWORD c) { return 0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// A count of blend points or stops: more than the fill holds, or fewer stops than a gradient
// needs, is a damaged record.
int ReadPointCount(CArchive& ar, int minimum)
{
    WORD count = 0;
    ar >> count;
    // Checked before the caller sizes its vectors, so a damaged count never decides an allocation.
    // 32 points are still accepted, 33 are not.
    if (count > kMaxGradientPoints || count < minimum)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

// Blend points are read as they were stored and completed at 0 and 1 when fewer than two.
void CompleteShortBlend(std::vector<float>* factors, std::vector<float>* positions)
{
    if (factors->size() >= 2)
        return;
    // An empty list becomes the factors 0 and 1, a straight ramp. A single factor of 0.3 becomes
    // 0.3 at both ends, a constant blend, and its stored position is dropped.
    const float only = factors->empty() ? 0.0f : factors->front();
    *factors = {factors->empty() ? 0.0f : only, factors->empty() ? 1.0f : only};
    *positions = {0.0f, 1.0f};
}

}  // namespace

// Writes only the current schema but reads both. The older layout is a flat list of fields without
// the nested tile and base records.
void CGraduatedFillVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kGraduatedSchema;
        CTileFillVar::SerializeEx(ar, abortMode, abortFlag);
        ar << static_cast<WORD>(m_gradientType) << static_cast<BYTE>(m_reflect) << static_cast<WORD>(m_contourKind)
           << static_cast<BYTE>(m_contourStored && m_contour ? 1 : 0);
        // The same condition as the flag byte just written, so the reader looks for a typed object
        // exactly when one follows.
        if (m_contourStored && m_contour)
            StoreTyped(ar, m_contour.get(), abortMode, abortFlag);
        ar << static_cast<WORD>(m_vertices) << static_cast<BYTE>(m_useBlend) << static_cast<WORD>(m_blendMode)
           << m_bellFocus << m_bellScale << m_triangleFocus << m_triangleScale
           << static_cast<WORD>(m_blendFactors.size());
        for (std::size_t i = 0; i < m_blendFactors.size(); ++i)
            ar << m_blendFactors[i] << m_blendPositions[i];
        ar << ArgbToColorref(m_centreColour) << static_cast<WORD>(m_stopColours.size());
        for (std::size_t i = 0; i < m_stopColours.size(); ++i)
            ar << ArgbToColorref(m_stopColours[i]) << m_stopPositions[i];
        ar << static_cast<BYTE>(m_gammaCorrection) << m_centreX << m_centreY << m_focusX << m_focusY;
        PollAbort(abortMode, abortFlag);
        return;
    }
    // Needed for more than tidiness: the older layout lacks many tile values, such as the tile
    // height and the counts, and these keep the defaults set here.
    SetDefaults(TRUE);
    const WORD schema = ReadSchema(ar, kGraduatedSchemaOld, kGraduatedSchema, this);
    WORD w = 0;
    BYTE b = 0;
    auto readBlends = [&] {
        const int n = ReadPointCount(ar, 0);
        m_blendFactors.assign(n, 0.0f);
        m_blendPositions.assign(n, 0.0f);
        for (int i = 0; i < n; ++i)
            ar >> m_blendFactors[i] >> m_blendPositions[i];
        CompleteShortBlend(&m_blendFactors, &m_blendPositions);
    };
    auto readStops = [&] {
        // At least two stops are demanded, whereas a short blend list is accepted and completed.
        const int n = ReadPointCount(ar, kMinGradientStops);
        m_stopColours.assign(n, 0);
        m_stopPositions.assign(n, 0.0f);
        for (int i = 0; i < n; ++i) {
            DWORD c = 0;
            ar >> c >> m_stopPositions[i];
            m_stopColours[i] = ColorrefToArgb(c);
        }
    };
    DWORD centre = 0;
    if (schema == kGraduatedSchema) {
        CTileFillVar::SerializeEx(ar, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
        ar >> w;
        m_gradientType = w;
        ar >> b;
        m_reflect = b;
        ar >> w;
        m_contourKind = w;
        ar >> b;
        m_contourStored = b;
        // The result may be null although the flag is set, when the stored code names no object.
        // Storing tests both the flag and the pointer for that reason.
        if (m_contourStored)
            m_contour = LoadTyped(ar, abortMode, abortFlag);
        ar >> w;
        m_vertices = w;
        ar >> b;
        m_useBlend = b;
        ar >> w;
        m_blendMode = w;
        ar >> m_bellFocus >> m_bellScale >> m_triangleFocus >> m_triangleScale;
        readBlends();
        ar >> centre;
        m_centreColour = ColorrefToArgb(centre);
        readStops();
        ar >> b;
        m_gammaCorrection = b;
        ar >> m_centreX >> m_centreY >> m_focusX >> m_focusY;
    } else {
        // The layout before tiled fills.
        float tileWidth = 0.0f, angle = 0.0f, rotation = 0.0f;
        ar >> w;
        m_gradientType = w;
        ar >> b;
        m_useBlend = b;
        ar >> w;
        m_sizeMode = w;
        ar >> b;
        m_reflect = b;
        ar >> w;
        m_layout = w;
        // The older layout holds this value and the angles as floats, so they are read as such and
        // then widened into the double members.
        ar >> tileWidth;
        m_tileWidth = tileWidth;
        m_sampleWidth = kOldGraduatedSampleWidth;
        ar >> w;
        m_contourKind = w;
        ar >> w;
        m_vertices = w;
        ar >> b;
        m_gammaCorrection = b;
        ar >> angle >> rotation >> m_centreX >> m_centreY;
        m_angle = angle;
        m_tileRotation = rotation;
        ar >> w;
        m_blendMode = w;
        ar >> m_bellFocus >> m_bellScale >> m_triangleFocus >> m_triangleScale;
        readBlends();
        ar >> centre;
        m_centreColour = ColorrefToArgb(centre);
        ar >> m_focusX >> m_focusY;
        readStops();
        // A linear gradient keeps just one of its two angles. With angle 30 and rotation 10, a
        // tiled one keeps angle 30 and gets tile rotation 0, while one fitted once gets tile
        // rotation 30 and angle 0. The other gradient types keep both.
        if (m_gradientType == 0) {
            if (m_sizeMode != kTileFitOnce) {
                m_tileRotation = 0.0;
            } else {
                m_tileRotation = m_angle;
                m_angle = 0.0;
            }
        }
        // The older layout carries its own tile values: they must be as sound as the tile record's.
        if (!HasSoundTileValues())
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    PollAbort(abortMode, abortFlag);
}

BOOL CGraduatedFillVar::IsSameFull(const CFillVar& other) const
{
    const auto* o = dynamic_cast<const CGraduatedFillVar*>(&other);
    // IsEqual covers the tiling only, so the gradient values are compared here, exactly and with
    // the lists element by element.
    return o && IsEqual(other) && static_cast<const CGradientValues&>(*this) == *o;
}

void CGraduatedFillVar::CopyFrom(const CFillVar& other)
{
    CTileFillVar::CopyFrom(other);
    const auto* o = dynamic_cast<const CGraduatedFillVar*>(&other);
    // A source of another tiled kind has given its tiling by now, and this fill's gradient stays.
    // Copying onto itself stops here too.
    if (!o || o == this)
        return;
    static_cast<CGradientValues&>(*this) = *o;
    m_contourStored = o->m_contourStored;
    m_contour = DuplicateOf(o->m_contour);
}

// The caller owns the copy. Null means that the memory for the fill object itself could not be
// had.
CFillVar* CGraduatedFillVar::Clone() const { return new (std::nothrow) CGraduatedFillVar(*this); }

// ---- pattern ----------------------------------------------------------------------------------------

CPatternFillVar::CPatternFillVar(const CPatternFillVar& other) : CTileFillVar() { CopyFrom(other); }

void CPatternFillVar::SetDefaults(int)
{
    TileSetDefaults(1);
    m_pattern.reset();
}

void CPatternFillVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    // Clears the old drawing before loading, so a load that is aborted in the tile part leaves an
    // empty pattern rather than the previous one.
    if (!ar.IsStoring())
        SetDefaults(TRUE);
    SerializeTiledRecord(
        ar, kPatternSchema, abortMode, abortFlag, [&] { StoreTyped(ar, m_pattern.get(), abortMode, abortFlag); },
        [&] { m_pattern = LoadTyped(ar, abortMode, abortFlag); });
}

BOOL CPatternFillVar::IsSameFull(const CFillVar& other) const
{
    // Comparing the drawings themselves is the shapes' business; a pattern compares as its own.
    const auto* o = dynamic_cast<const CPatternFillVar*>(&other);
    // Each fill owns its own drawing and copies duplicate it, so equal pointers mean the same
    // fill. A pattern without a drawing is not even the same as itself.
    return o && IsEqual(other) && m_pattern && m_pattern == o->m_pattern;
}

void CPatternFillVar::CopyFrom(const CFillVar& other)
{
    CTileFillVar::CopyFrom(other);
    const auto* o = dynamic_cast<const CPatternFillVar*>(&other);
    if (o && o != this)
        m_pattern = DuplicateOf(o->m_pattern);
}

CFillVar* CPatternFillVar::Clone() const { return new (std::nothrow) CPatternFillVar(*this); }

// ---- texture ----------------------------------------------------------------------------------------

CTextureFillVar::CTextureFillVar(const CTextureFillVar& other) : CTileFillVar() { CopyFrom(other); }

void CTextureFillVar::SetDefaults(int)
{
    TileSetDefaults(1);
    m_jpeg.clear();
    m_hasImage = FALSE;
}

// Answers TRUE even for an angle of 0, and a null pointer is allowed.
BOOL CTextureFillVar::GetAngle(double* angle) const
{
    if (angle)
        *angle = m_angle;
    return TRUE;
}

void CTextureFillVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (!ar.IsStoring())
        SetDefaults(TRUE);
    SerializeTiledRecord(ar, kTextureSchema, abortMode, abortFlag, [&] {
        // The presence byte is stored apart from the length, so an image flagged as present with
        // no bytes comes back as present and not as missing.
        ar << kTextureImageSchema << static_cast<BYTE>(m_hasImage ? 1 : 0);
        if (m_hasImage) {
            ar << static_cast<DWORD>(m_jpeg.size());
            if (!m_jpeg.empty())
                ar.Write(m_jpeg.data(), static_cast<UINT>(m_jpeg.size()));
        }
    }, [&] {
        WORD imageSchema = 0;   // any value is accepted
        BYTE present = 0;
        ar >> imageSchema >> present;
        if (present) {
            DWORD length = 0;
            ar >> length;
            // A length beyond what the stream still holds is a damaged record: nothing is
            // allocated for it.
            if (length > ar.GetBytesRemaining())
                AfxThrowArchiveException(CArchiveException::endOfFile);
            // Reads into a local buffer and hands it over only when complete. If the read falls
            // short, the exception leaves the fill with no image, as SetDefaults left it.
            std::vector<BYTE> data(length);
            if (length && ar.Read(data.data(), length) != length)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            m_jpeg = std::move(data);
            m_hasImage = TRUE;
        }
    });
}

BOOL CTextureFillVar::IsSameFull(const CFillVar& other) const
{
    // Pictures compare by their stored bytes, so a copy is the same as its source.
    const auto* o = dynamic_cast<const CTextureFillVar*>(&other);
    // The bytes are left out of the comparison when neither fill has an image.
    return o && IsEqual(other) && m_hasImage == o->m_hasImage && (!m_hasImage || m_jpeg == o->m_jpeg);
}

void CTextureFillVar::CopyFrom(const CFillVar& other)
{
    CTileFillVar::CopyFrom(other);
    const auto* o = dynamic_cast<const CTextureFillVar*>(&other);
    if (o && o != this) {
        // The bytes and the flag go together, since storing and comparing look at the bytes only
        // when the flag is set.
        m_jpeg = o->m_jpeg;
        m_hasImage = o->m_hasImage;
    }
}

CFillVar* CTextureFillVar::Clone() const { return new (std::nothrow) CTextureFillVar(*this); }
