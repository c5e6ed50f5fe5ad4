/*
 * A double line is a centre path plus settings (placement, width, corner, caps) and an outline
 * path kept beside them, and this code creates, copies, compares, stores and reads it. The object
 * owns both paths and deletes them. Settings travel as one CDblLineSettings value, so copying,
 * rebuilding and reading go through SetSettings. Setting them does not touch the outline;
 * ApplySettingsRebuild sets them first and then rebuilds. The archive record holds the settings
 * and the centre path but not the outline.
 */
#include "shapes/compound/dblline.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/finitecheck.h"
#include "foundation/kvxform.h"
#include "shapes/core/coordinaterange.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"

// The archive creates the object through the default constructor and then fills it. This class
// schema is separate from kDblLineSchema, which SerializeEx writes inside the record.
IMPLEMENT_SERIAL(CDblLine, CShape, kDblLineClassSchema)

// ---- construction ---------------------------------------------------------------------------------

CDblLine::CDblLine() { SetDefaults(); }

CDblLine::CDblLine(int layerId)
{
    SetDefaults();
    if (layerId != kLayerAny)
        m_layer = layerId;
}

CDblLine::CDblLine(const CShapePen* pen, const CShapeBrush* brush, int layerId)
{
    // The defaults come first because they reset the pen and brush; called later they would wipe
    // out what the caller passed. A null pen or brush keeps the default.
    SetDefaults();
    if (layerId != kLayerAny)
        m_layer = layerId;
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
}

CDblLine::~CDblLine()
{
    DeleteOutline();
    DeleteCentre();
}

void CDblLine::DeleteOutline()
{
    delete m_outline;
    m_outline = nullptr;
}

// The pointer is cleared because the copying and storing code takes null to mean that there is no
// centre path.
void CDblLine::DeleteCentre()
{
    delete m_centre;
    m_centre = nullptr;
}

// Resets settings, pen, brush and the degenerate mark, but neither path nor the layer.
void CDblLine::SetDefaults()
{
    SetSettings(CDblLineSettings{});
    m_pen.SetDefault();
    m_brush.SetNone();
    m_degenerate = false;
}

CDblLineSettings CDblLine::GetSettings() const
{
    CDblLineSettings s;
    s.placement = m_placement;
    s.width = m_width;
    s.corner = m_corner;
    s.startCap = m_startCap;
    s.startCapWidth = m_startCapWidth;
    s.startCapHeight = m_startCapHeight;
    s.endCap = m_endCap;
    s.endCapWidth = m_endCapWidth;
    s.endCapHeight = m_endCapHeight;
    return s;
}

void CDblLine::SetSettings(const CDblLineSettings& s)
{
    m_placement = s.placement;
    m_width = s.width;
    m_corner = s.corner;
    m_startCap = s.startCap;
    m_startCapWidth = s.startCapWidth;
    m_startCapHeight = s.startCapHeight;
    m_endCap = s.endCap;
    m_endCapWidth = s.endCapWidth;
    m_endCapHeight = s.endCapHeight;
}

void CDblLine::CopySettings(const CDblLine& other, BOOL clearFill)
{
    SetSettings(other.GetSettings());
    CopyLayerPenBrushFrom(other, clearFill);
    m_degenerate = other.m_degenerate;
    m_storedExtent = other.m_storedExtent;
    m_displayExtent = other.m_displayExtent;
}

// The outline stays as it was, so on an existing object it may no longer match the new settings
// and centre; CopyFrom replaces it too. The other line must be a different object, as the own
// centre is deleted before the other's is duplicated.
void CDblLine::CopyWithPath(const CDblLine& other, BOOL clearFill)
{
    CopySettings(other, clearFill);
    DeleteCentre();
    if (other.m_centre)
        m_centre = static_cast<CPath*>(other.m_centre->Duplicate());
}

void CDblLine::CopyFrom(const CDblLine& other, BOOL clearFill)
{
    CopyWithPath(other, clearFill);
    DeleteOutline();
    if (other.m_outline)
        m_outline = static_cast<CPath*>(other.m_outline->Duplicate());
}

// Takes ownership of the path; null just removes the centre. The outline is not rebuilt here.
void CDblLine::SetCentrePath(CPath* path)
{
    // Without this test, setting the same path again would delete it and keep a dangling pointer.
    if (path == m_centre)
        return;
    DeleteCentre();
    m_centre = path;
}

BOOL CDblLine::MakeEmptyCentrePath()
{
    // The new path is made before the old one goes, so running out of memory returns FALSE with
    // the old centre intact.
    auto* path = new (std::nothrow) CPath(nullptr, nullptr, m_layer, kPathDrawing);
    if (!path)
        return FALSE;
    SetCentrePath(path);
    return TRUE;
}

int CDblLine::DiffersFromSettings(const CDblLineSettings& s, const CShapePen& pen) const
{
    // Cap kinds are compared first, so further down both sides have the same kind and testing the
    // own one is enough. With both start caps kDblCapNone, start widths of 2 and 5 do not count as
    // a difference.
    if (m_pen.Differs(pen) || m_placement != s.placement || m_width != s.width || m_corner != s.corner
        || m_startCap != s.startCap || m_endCap != s.endCap)
        return 1;
    // The size of a cap that is not drawn does not matter.
    if (m_startCap != kDblCapNone && (m_startCapWidth != s.startCapWidth || m_startCapHeight != s.startCapHeight))
        return 1;
    if (m_endCap != kDblCapNone && (m_endCapWidth != s.endCapWidth || m_endCapHeight != s.endCapHeight))
        return 1;
    return 0;
}

void CDblLine::ApplySettingsRebuild(const CDblLineSettings& settings, BOOL atEnd, CShape* other,
                                    const CShapePen& pen)
{
    // Pen and settings must be in place before the rebuild. The neighbour's centre path is only
    // lent to it and stays the neighbour's; a shape that is no double line gives null.
    m_pen.CopyFrom(pen);
    SetSettings(settings);
    CDblLine* neighbour = AsDblLine(other);
    RebuildOutlineJoined(atEnd, neighbour ? neighbour->m_centre : nullptr);
}

// ---- copies ---------------------------------------------------------------------------------------

CKVObject* CDblLine::Duplicate() const
{
    // Copies the outline as well, while CreateCopy takes only settings and centre path. Both
    // return null when the object cannot be allocated.
    auto* copy = new (std::nothrow) CDblLine;
    if (copy)
        copy->CopyFrom(*this, FALSE);
    return copy;
}

CShape* CDblLine::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CDblLine;
    if (copy)
        copy->CopyWithPath(*this, withoutFill);
    return copy;
}

CShape* CDblLine::CreateCopyWithoutFill() const { return CreateCopy(FALSE); }

BOOL CDblLine::IsSameAs(const CShape* shape, int allowReversed) const
{
    if (!shape)
        return FALSE;
    if (shape == this)
        return TRUE;
    const auto* other = dynamic_cast<const CDblLine*>(shape);
    if (!other)
        return FALSE;
    // Unlike DiffersFromSettings, this compares cap sizes even for caps that are not drawn.
    if (m_placement != other->m_placement || m_width != other->m_width || m_corner != other->m_corner
        || m_startCap != other->m_startCap || m_startCapWidth != other->m_startCapWidth
        || m_startCapHeight != other->m_startCapHeight || m_endCap != other->m_endCap
        || m_endCapWidth != other->m_endCapWidth || m_endCapHeight != other->m_endCapHeight)
        return FALSE;
    if (!m_outline)
        return TRUE;
    return other->m_outline ? other->m_outline->IsSameAs(m_outline, allowReversed) : FALSE;
}

// ---- the record -----------------------------------------------------------------------------------

namespace {

// Kinds and placements come from the file as signed words; one the class does not have would
// build nothing sensible.
int CheckedChoice(WORD word, int last)
{
    // The cast brings back the sign: a stored 65535 becomes -1 and is refused instead of passing
    // as a large number.
    const int value = static_cast<SHORT>(word);
    if (value < 0 || value > last)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return value;
}

} // namespace

void CDblLine::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // A caller without a flag gets a local one, so the code below can read and write it without
    // testing for null.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        // The order and the 16-bit size of the choices must match the reading branch exactly.
        ar << kDblLineSchema << static_cast<WORD>(m_placement) << m_width << static_cast<WORD>(m_corner)
           << static_cast<WORD>(m_startCap) << m_startCapWidth << m_startCapHeight << static_cast<WORD>(m_endCap)
           << m_endCapWidth << m_endCapHeight;
        ar << static_cast<BYTE>(m_centre ? 1 : 0);
        if (m_centre)
            m_centre->SerializeEx(ar, abortMode, abortFlag);
    } else {
        // Both old paths go before reading, so a record without a centre leaves none behind and no
        // outline of the former shape survives.
        DeleteCentre();
        DeleteOutline();
        ReadSchema(ar, kDblLineSchema, this);
        WORD placement = 0, corner = 0, startCap = 0, endCap = 0;
        CDblLineSettings s;
        ar >> placement >> s.width >> corner >> startCap >> s.startCapWidth >> s.startCapHeight >> endCap
            >> s.endCapWidth >> s.endCapHeight;
        // The settings are read into a local value and checked there; a bad choice throws before
        // any setting of this object has changed.
        s.placement = CheckedChoice(placement, kDblPlaceLeft);
        s.corner = CheckedChoice(corner, kDblCornerMitred);
        s.startCap = CheckedChoice(startCap, kDblCapLast);
        s.endCap = CheckedChoice(endCap, kDblCapLast);
        // Widths beyond the coordinate range offset the centre path beyond any double.
        RequireWithinRange({s.width, s.startCapWidth, s.startCapHeight, s.endCapWidth, s.endCapHeight});
        SetSettings(s);
        BYTE hasCentre = 0;
        ar >> hasCentre;
        if (hasCentre) {
            // Held by the smart pointer while it reads, so an exception from the archive does not
            // leak it.
            std::unique_ptr<CPath> centre(new CPath(m_layer, kPathDrawing));
            centre->SerializeEx(ar, abortMode, abortFlag);
            m_centre = centre.release();
        }
        // Skipped when reading was stopped. The parameters carry their own abort flag, which is
        // copied back so that a stop during this step reaches the caller.
        if (!*abortFlag) {
            CTransformParams params(FALSE);
            params.m_abortMode = abortMode;
            params.m_abortFlag = 0;
            ApplyTransformParams(&params);
            *abortFlag = params.m_abortFlag;
        }
    }
    PollAbort(abortMode, abortFlag);
}

bool CDblLine::StoredValuesWithinRange(const CKVXForm& place, double scale) const
{
    // Widths and cap sizes are lengths, so they are tested with the scale alone; the centre path
    // is tested with the full placement. A line without a centre passes on its lengths.
    const CDblLineSettings s = GetSettings();
    // The centre path is stored with the double line, its arcs' centres among it.
    return ScaledWithinRange(scale, {s.width, s.startCapWidth, s.startCapHeight, s.endCapWidth, s.endCapHeight}) &&
           (m_centre == nullptr || ShapePlacedWithinCoordinateRange(*m_centre, place));
}
