// The 3D effects shape: construction, copies, comparison and the stored record.
#include "shapes/compound/persp.h"

#include <cmath>

#include "foundation/finitecheck.h"
#include "foundation/kvxform.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/transformparams.h"
#include "foundation/recordschema.h"

// Runtime type checks step from CPersp straight to CShape; the C++ base CPerspTarget is not named
// in that chain.
IMPLEMENT_SERIAL(CPersp, CShape, 1)

CPersp* AsPersp(CShape* shape)
{
    return shape && shape->IsKindOf(RUNTIME_CLASS(CPersp)) ? static_cast<CPersp*>(shape) : nullptr;
}

const CPersp* AsPersp(const CShape* shape)
{
    return AsPersp(const_cast<CShape*>(shape));
}

CPersp::CPersp() = default;

// SetType runs first because the point loop is bounded by m_pointCount. Settings that a kind does
// not take, such as the depths of an extrude, keep the member defaults. points and selection may
// both be null.
CPersp::CPersp(int type, const CDPoint* points, const CShapeList* selection, const CPerspSettings& settings,
               const CShapePen& pen, int layerId)
{
    SetType(type);
    if (type == kPerspExtrude) {
        m_joinFlag = settings.joinFlag;
        m_arcAngle = settings.arcAngle;
    } else if (type == kPerspRevolve) {
        m_startValue = settings.startValue;
        m_viewFlag = settings.viewFlag;
        m_joinFlag = settings.joinFlag;
        m_arcAngle = settings.arcAngle;
    } else {
        m_startValue = settings.startValue;
        m_finishDepth = settings.finishDepth;
        m_viewFlag = settings.viewFlag;
        m_joinFlag = settings.joinFlag;
        m_arcAngle = settings.arcAngle;
    }
    m_brush.SetNone();
    for (int i = 0; points && i < m_pointCount; ++i)
        m_points[i] = points[i];
    int failed = 0;
    if (selection)
        m_sources.CopyFrom(selection, TRUE, nullptr, &failed);
    m_pen.CopyFrom(pen);
    if (layerId != kLayerAny)
        m_layer = layerId;
}

CPersp::~CPersp()
{
    // RemoveAll only forgets the pointers. The images belong to the four image lists, so deleting
    // them here would free them twice.
    m_allImages.RemoveAll();
}

// Leaves images and extents out, so the copy has nothing to draw until ApplyTransformParams has
// rebuilt it.
void CPersp::CopyWithSources(const CPersp& other, BOOL clearFill)
{
    CopySettings(other, clearFill);
    int failed = 0;
    m_sources.CopyFrom(&other.m_sources, TRUE, nullptr, &failed);
}

// Takes the images and extents along as well, so the copy can be used without a rebuild. The image
// lists are copied by number, and the loop ends at the first list that fails.
void CPersp::CopyFrom(const CPersp& other, BOOL clearFill)
{
    CopySettings(other, clearFill);
    int failed = 0;
    m_sources.CopyFrom(&other.m_sources, TRUE, nullptr, &failed);
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines && !failed; ++list)
        Images(list).CopyFrom(&other.Images(list), TRUE, nullptr, &failed);
    m_storedExtent = other.m_storedExtent;
    m_displayExtent = other.m_displayExtent;
}

CKVObject* CPersp::Duplicate() const
{
    auto* copy = new CPersp;
    copy->CopyFrom(*this, FALSE);
    return copy;
}

CShape* CPersp::CreateCopy(BOOL withoutFill) const
{
    // Unlike Duplicate, this copy comes without images and needs a rebuild before it is drawn.
    auto* copy = new CPersp;
    copy->CopyWithSources(*this, withoutFill);
    return copy;
}

CShape* CPersp::CreateCopyWithoutFill() const
{
    return static_cast<CShape*>(Duplicate());
}

BOOL CPersp::IsSameAs(const CShape* shape, int) const
{
    if (!shape)
        return FALSE;
    if (shape == this)
        return TRUE;
    // Kind and point count are compared before the points, so one index fits both arrays. The
    // images are not compared, since they follow from the parameters and sources.
    const CPersp* other = AsPersp(shape);
    if (!other || other->m_type != m_type || other->m_pointCount != m_pointCount ||
        other->m_startValue != m_startValue || other->m_finishDepth != m_finishDepth ||
        other->m_viewFlag != m_viewFlag || other->m_joinFlag != m_joinFlag)
        return FALSE;
    for (int i = 0; i < m_pointCount; ++i) {
        if (!m_points[i].Equals(other->m_points[i]))
            return FALSE;
    }
    return m_sources.IsSameAs(&other->m_sources, FALSE) != 0;
}

// ---- the stored record ----------------------------------------------------------------------

namespace {

[[noreturn]] void RefuseCorrupt()
{
    AfxThrowArchiveException(CArchiveException::badSchema);
}

// A depth, angle or point beyond the coordinate range is as damaged as one that is not finite.
double ReadFinite(CArchive& ar)
{
    double v = 0.0;
    ar >> v;
    RequireWithinRange({v});
    return v;
}

} // namespace

// Saves or loads the parameters and the source shapes, never the images. Both branches must keep
// the same order: base record, schema, type, count, points, values, sources. A null abortFlag is
// replaced by a local one, so the rest can test it freely.
void CPersp::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (ar.IsStoring()) {
        CShape::SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        ar << kPerspSchema << static_cast<WORD>(m_type) << static_cast<WORD>(m_pointCount);
        for (int i = 0; i < m_pointCount; ++i)
            m_points[i].SerializeEx(ar, abortMode, abortFlag);
        if (!*abortFlag) {
            ar << m_startValue << m_finishDepth << static_cast<BYTE>(m_viewFlag) << static_cast<BYTE>(m_joinFlag)
               << m_arcAngle;
            m_sources.SerializeEx(ar, abortMode, abortFlag);
        }
        PollAbort(abortMode, abortFlag);
        return;
    }

    // A source can itself be a CPersp whose load comes back through this method; the guard stays
    // in force until the method returns and so counts every level.
    const CArchiveNesting nesting(ar, kPerspMaxLoadNesting, CArchive::Nesting::multiplying);
    // Gives the shape a definite kind in case the base record aborts and the load ends early.
    SetType(kPerspIsometric);
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    ReadSchema(ar, kPerspSchema, this);
    WORD type = 0;
    WORD count = 0;
    ar >> type >> count;
    // Only three reference points exist: a larger count cannot come from a sound file.
    const int n = static_cast<SHORT>(count);
    // The count is read as a signed 16-bit value, so 65535 becomes -1 and is refused, just as 4
    // is. The check must precede the loop, which writes into the fixed m_points array.
    if (n < 0 || n > kPerspMaxPoints)
        RefuseCorrupt();
    m_type = static_cast<SHORT>(type);
    m_pointCount = n;
    for (int i = 0; i < n; ++i) {
        // Coordinates are read one by one, so each passes the range check before it is stored.
        m_points[i].x = ReadFinite(ar);
        m_points[i].y = ReadFinite(ar);
    }
    // An oblique effect uses no reference points. The count is cleared only after the stored
    // points have been read; skipping them would leave the archive at the wrong place for the
    // values that follow.
    if (m_type == kPerspOblique)
        m_pointCount = 0;
    if (!*abortFlag) {
        m_startValue = ReadFinite(ar);
        m_finishDepth = ReadFinite(ar);
        BYTE view = 0;
        BYTE join = 0;
        ar >> view >> join;
        m_viewFlag = view;
        m_joinFlag = join;
        m_arcAngle = ReadFinite(ar);
        // A revolve that never advances cannot be rebuilt.
        if (m_type == kPerspRevolve && !(m_startValue > 0.0))
            RefuseCorrupt();
        m_sources.SerializeEx(ar, abortMode, abortFlag);
    }
    // The images are not in the record, so they are rebuilt here, once parameters and sources are
    // complete. The rebuild has its own abort flag, which is then handed back to the caller.
    if (!*abortFlag) {
        CTransformParams rebuild(FALSE);
        rebuild.m_abortMode = abortMode;
        rebuild.m_abortFlag = 0;
        ApplyTransformParams(&rebuild);
        *abortFlag = rebuild.m_abortFlag;
    }
    PollAbort(abortMode, abortFlag);
}

bool CPersp::StoredValuesWithinRange(const CKVXForm& place, double scale) const
{
    // The reference points, the depths and the source shapes are stored with the effect.
    for (int i = 0; i < m_pointCount && i < kPerspMaxPoints; ++i)
        if (!PlacedPointWithinRange(place, m_points[i]))
            return false;
    // Depths grow with the placement but the angle does not, hence its scale of 1.0: at scale 3 a
    // finish depth of 50 is tested as 150, while an arc angle of 30 stays 30.
    if (!ScaledWithinRange(scale, {m_startValue, m_finishDepth}) || !ScaledWithinRange(1.0, {m_arcAngle}))
        return false;
    // One source that would land out of range is enough to refuse the placement; null entries are
    // passed over.
    for (POSITION pos = m_sources.GetHeadPosition(); pos;)
        if (const CShape* source = m_sources.GetNextShape(pos); source && !ShapePlacedWithinCoordinateRange(*source, place))
            return false;
    return true;
}
