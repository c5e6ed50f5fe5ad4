/*
 * Builds, copies, reorders and stores a path's list of segments, and passes shape queries on to
 * that list or to its first or last usable segment. The methods share m_segments, which owns its
 * shapes, so moving a segment elsewhere means taking it out of one list before that list's path is
 * destroyed. Adding, replacing and copying segments leave the derived state alone, and the caller
 * recalculates afterwards; the chaining calls do it themselves unless aborted. Storing writes the
 * base shape, a schema word and then the segments; loading reads them in the same order and
 * rebuilds the derived state at the end.
 */
#include "shapes/compound/path.h"

#include <new>
#include <utility>
#include <vector>

#include "foundation/appsettings.h"
#include "foundation/dpointlist.h"
#include "foundation/finitecheck.h"
#include "foundation/intersectparams.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shapes/core/attributerequest.h"
#include "shapes/core/controlsparams.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapefilter.h"
#include "shapes/drawing/storelayers.h"
#include "shapes/core/transformparams.h"
#include "foundation/recordschema.h"

IMPLEMENT_SERIAL(CPath, CShape, kPathClassSchema)

// ---- construction ---------------------------------------------------------------------------------

void CPath::InitPath(int layerId, int kind)
{
    m_kind = kind;
    // kLayerAny is not stored as a layer: the path then keeps the layer its base class gave it.
    if (layerId != kLayerAny)
        m_layer = layerId;
    m_storedExtent.SetEmpty();
    m_displayExtent.SetEmpty();
    m_degenerate = false;
    // A closed path with a hatch or pattern gets generated fill geometry.
    m_hasFillGeometry = true;
}

CPath::CPath() { InitPath(kLayerAny, kPathDrawing); }

CPath::CPath(int layerId, int kind) { InitPath(layerId, kind); }

CPath::CPath(const CShapePen* pen, const CShapeBrush* brush, int layerId, int kind)
{
    InitPath(layerId, kind);
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
}

// The kind, clip target and closed flag come over through CPathValues, the rest of the shape
// through CopyShapePartFrom. The extents are taken as they stand, because nothing is recalculated
// here.
CPath::CPath(const CPath& other) : CExtentShape(), CPathValues(other)
{
    CopyShapePartFrom(other);
    m_storedExtent = other.m_storedExtent;
    m_displayExtent = other.m_displayExtent;
    for (POSITION pos = other.m_segments.GetHeadPosition(); pos;) {
        const CShape* segment = other.m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        auto* copy = static_cast<CShape*>(segment->Duplicate());
        // AddSegment leaves a refused segment with its caller, so the duplicate has to be deleted
        // here or it would leak.
        if (copy && !AddSegment(copy, TRUE))
            delete copy;
    }
}

// The segments die with the path. Code that hands them to another owner must first empty this list
// with RemoveAll, or they would be deleted under the new owner.
CPath::~CPath() { m_segments.DeleteAll(); }

// ---- the segment list -----------------------------------------------------------------------------

BOOL CPath::AddSegment(CShape* segment, BOOL clearFill)
{
    if (!segment)
        return FALSE;
    // The brush is emptied before the list is asked, so a segment that comes back refused has
    // already lost its fill.
    if (clearFill)
        segment->ClearBrushRecalc();
    return m_segments.AddTailSafe(segment) != nullptr;
}

BOOL CPath::AddHeadSegment(CShape* segment)
{
    if (!segment)
        return FALSE;
    segment->ClearBrushRecalc();
    return m_segments.AddHeadSafe(segment) != nullptr;
}

BOOL CPath::ReplaceSegments(CShapeList& fresh)
{
    // The new segments join the list behind the old ones, so that a list that cannot take them
    // all gives back what it took and the path is as it was.
    const int oldCount = m_segments.GetCount();
    // Null when the path had no segments; the loop that takes segments back then runs until the
    // list is empty again.
    const POSITION oldTail = m_segments.GetTailPosition();
    for (POSITION pos = fresh.GetHeadPosition(); pos;) {
        if (!m_segments.AddTailSafe(static_cast<CKVObject*>(fresh.GetNext(pos)))) {
            while (m_segments.GetTailPosition() != oldTail)
                m_segments.RemoveTail();
            return FALSE;
        }
    }
    // Both lists hold the same shapes at this point. The fresh one lets go of them without
    // deleting, which makes this path their only owner.
    fresh.RemoveAll();
    // The old segments are still the first oldCount entries. With 3 old and 2 new ones the list
    // holds 5, and three removals from the head leave just the new pair in order.
    for (int i = 0; i < oldCount; ++i)
        delete static_cast<CShape*>(m_segments.RemoveHead());
    return TRUE;
}

namespace {

// The leaves of a path of paths, depth first in list order, and the paths holding them (the outer
// one first). Walked with a stack of its own: a chain of paths in paths is no recursion.
void FlattenedParts(CPath* nested, std::vector<CShape*>* leaves, std::vector<CPath*>* containers)
{
    std::vector<std::pair<CPath*, POSITION>> stack{{nested, nested->Segments().GetHeadPosition()}};
    containers->push_back(nested);
    while (!stack.empty()) {
        // These are references into the top entry, so GetNextShape advances the position kept on
        // the stack and the walk resumes there once an inner path is done. Adding to the stack may
        // move its entries, so neither name may be used after emplace_back.
        auto& [path, pos] = stack.back();
        if (!pos) {
            stack.pop_back();
            continue;
        }
        CShape* segment = path->Segments().GetNextShape(pos);
        if (!segment)
            continue;
        if (CPath* inner = AsPath(segment)) {
            containers->push_back(inner);
            stack.emplace_back(inner, inner->Segments().GetHeadPosition());
        } else {
            leaves->push_back(segment);
        }
    }
}

} // namespace

BOOL CPath::AddFlattened(CShape* shape, BOOL clearFill)
{
    if (!shape)
        return FALSE;
    CPath* nested = AsPath(shape);
    if (!nested)
        return AddSegment(shape, clearFill);
    std::vector<CShape*> leaves;
    std::vector<CPath*> containers;
    try {
        // Both vectors are filled before the segment list is touched, so running out of memory
        // here leaves nothing to undo.
        FlattenedParts(nested, &leaves, &containers);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // All or nothing: a refused segment takes back the ones added before it, and the nested path
    // stays whole with the caller.
    std::size_t added = 0;
    for (; added < leaves.size(); ++added) {
        if (!m_segments.AddTailSafe(leaves[added]))
            break;
    }
    if (added < leaves.size()) {
        // If the third leaf was refused, added is 2 and exactly two tail entries go. The leaves
        // themselves are not deleted, as the nested path still owns them.
        while (added-- > 0)
            m_segments.RemoveTail();
        return FALSE;
    }
    // A leaf that runs out of memory on its recalculation gives them all back: until the nested
    // paths go below, the leaves are theirs too.
    try {
        for (CShape* leaf : leaves)
            if (clearFill)
                leaf->ClearBrushRecalc();
    } catch (...) {
        // By now every leaf is in the list, so the count to take back is the full number of
        // leaves, whichever one threw.
        for (std::size_t i = 0; i < leaves.size(); ++i)
            m_segments.RemoveTail();
        throw;
    }
    // Every container is emptied before the first is deleted. A path's destructor deletes its
    // segments, so an outer path would otherwise take the inner paths and the leaves, now in this
    // list, with it.
    for (CPath* container : containers)
        container->m_segments.RemoveAll();
    for (auto it = containers.rbegin(); it != containers.rend(); ++it)
        delete *it;
    return TRUE;
}

// Takes ownership of the shape in every case and reports nothing back, so the caller must not use
// the pointer afterwards. Unlike AddFlattened it works by recursion and does not undo a partial
// result.
void CPath::AddHeadFlattened(CShape* shape)
{
    if (!shape)
        return;
    CPath* nested = AsPath(shape);
    if (!nested) {
        // The shape is the path's from here on: one the list refuses is deleted, not lost.
        if (!AddHeadSegment(shape))
            delete shape;
        return;
    }
    // Walking from the tail keeps the order, since each segment goes in front of the one before.
    // Putting a path of A and B ahead of X adds B, then A, and gives A, B, X.
    for (POSITION pos = nested->m_segments.GetTailPosition(); pos;) {
        if (CShape* segment = nested->m_segments.GetPrevShape(pos))
            AddHeadFlattened(segment);
    }
    nested->m_segments.RemoveAll();
    delete nested;
}

// The kind, closed flag and clip target stay this path's own. The other path must be a different
// object, because the segments here are deleted before its segments are copied.
void CPath::CopyFrom(const CPath& other, BOOL withoutFill)
{
    CopyLayerPenBrushFrom(other, withoutFill);
    m_degenerate = other.m_degenerate;
    // The fill geometry was derived from the segments about to be deleted, so it goes with them.
    DeleteFillGeometry();
    m_segments.DeleteAll();
    int failed = 0;
    m_segments.Copy(&other.m_segments, TRUE, &failed);
}

void CPath::CopyFromAndRecalc(const CPath& other, BOOL withoutFill)
{
    CopyFrom(other, withoutFill);
    Recalc();
}

void CPath::DeleteSegments()
{
    m_segments.DeleteAll();
    m_storedExtent.SetEmpty();
}

// Null entries are passed over without being counted: in a list of A, null, B the index 2 finds B.
// An index below 1 or past the last segment gives null and a null position.
CShape* CPath::GetSegmentAt(int index, POSITION* position) const
{
    int count = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* segment = m_segments.GetNextShape(pos);
        if (segment && ++count == index) {
            if (position)
                *position = here;
            return segment;
        }
    }
    if (position)
        *position = nullptr;
    return nullptr;
}

CPath* CPath::MakeEmptyLike(BOOL clearFill) const
{
    auto* path = new (std::nothrow) CPath(&m_pen, clearFill ? nullptr : &m_brush, m_layer, m_kind);
    if (!path)
        return nullptr;
    // Set again because the constructor passes over kLayerAny; without this line a source on that
    // layer would give a path with the default one.
    path->m_layer = m_layer;
    path->m_closed = m_closed;
    path->m_degenerate = m_degenerate;
    path->m_hasFillGeometry = m_hasFillGeometry;
    path->m_clipTarget = m_clipTarget;
    return path;
}

// ---- chaining -------------------------------------------------------------------------------------

void CPath::ChainSegmentsByTurn(BOOL includeCircles, int abortMode, int* abortFlag)
{
    m_segments.ChainSmoothest(abortMode, abortFlag, includeCircles);
    // A null flag counts as not aborted. After an abort the flags and extents still describe the
    // segments as they were before the call.
    if (!(abortFlag && *abortFlag))
        Recalc();
}

void CPath::ApplyListOperation(int reversal, BOOL allowReverse, int abortMode, int* abortFlag)
{
    m_segments.ChainAndExtend(reversal, allowReverse, abortMode, abortFlag);
    if (!(abortFlag && *abortFlag))
        Recalc();
}

void CPath::ChainSegments(int reversal, BOOL allowReverse, int abortMode, int* abortFlag)
{
    m_segments.ChainSegments(reversal, allowReverse, abortMode, abortFlag);
    if (!(abortFlag && *abortFlag))
        Recalc();
}

void CPath::ChainSegmentsClosingGaps(int reversal, double gap, BOOL allowReverse, int abortMode, int* abortFlag)
{
    m_segments.ChainClosingGaps(reversal, gap, allowReverse, abortMode, abortFlag);
    // HasExtent is called for its side effect: it deletes segments without extent and then
    // recalculates, so it stands in for the plain Recalc of the other chaining calls.
    if (!(abortFlag && *abortFlag))
        HasExtent();
}

void CPath::ChainSegmentsCyclic(int reversal, BOOL allowReverse, int abortMode, int* abortFlag)
{
    m_segments.ChainBackwards(reversal, allowReverse, abortMode, abortFlag);
    if (!(abortFlag && *abortFlag))
        Recalc();
}

// ---- the record -----------------------------------------------------------------------------------

void CPath::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Stands in for a missing flag, so that the store and load steps can read through the pointer
    // without testing it.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        const WORD level = AppSettings().m_saveAsVersion;
        // Recolouring is tried only at level 0. When the layer is not found or has no colour of
        // its own, StoreRecoloured writes nothing and the ordinary record follows.
        if (level == 0 && StoreRecoloured(ar, abortMode, abortFlag))
            return;
        StoreRecord(ar, abortMode, abortFlag, level == 0 ? kPathSchemaLevel0 : kPathSchemaCurrent);
    } else {
        LoadRecord(ar, abortMode, abortFlag);
    }
    PollAbort(abortMode, abortFlag);
}

BOOL CPath::StoreRecoloured(CArchive& ar, int abortMode, int* abortFlag)
{
    // The layer list is the one of the drawing being stored, which the drawing hands to its
    // archive: a background save of one document must not take the colours of another.
    const CLayerRules* layers = StoreLayersOf(ar);
    const CLayer* layer = layers ? layers->FindById(m_layer) : nullptr;
    if (!layer || !layer->m_usesColour)
        return FALSE;
    // The recolouring is done on a local copy, so storing never alters the path in the drawing.
    // Pen and brush are duplicated too, with just the colour replaced.
    CPath copy(*this);
    CShapePen pen(m_pen);
    pen.m_colour = layer->m_colour;
    CShapeBrush brush;
    brush.CopyFrom(m_brush);
    brush.SetFillColour(layer->m_colour);
    copy.SetPenAndBrushRecalc(pen, brush);
    copy.StoreRecord(ar, abortMode, abortFlag, kPathSchemaLevel0);
    return TRUE;
}

// The order of the fields is the file format and must match LoadRecord. A current record holds the
// schema, the kind and the segments; a level 0 record has no kind and puts two filler bytes ahead
// of the segments.
void CPath::StoreRecord(CArchive& ar, int abortMode, int* abortFlag, WORD schema)
{
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    ar << schema;
    if (schema > kPathSchemaLevel0)
        ar << static_cast<WORD>(m_kind);
    if (schema < kPathSchemaCurrent)
        ar << kPathOldByteValue << kPathOldByteValue;
    m_segments.SerializeEx(ar, abortMode, abortFlag);
}

bool CPath::ReadsBack() const
{
    // Judges the kind as it would return from a record, cut to 16 bits and then read as signed. An
    // m_kind of 65535 is tested as -1, and 65537 as 1.
    const auto kind = static_cast<SHORT>(static_cast<WORD>(m_kind));
    return kind >= kPathDrawing && kind <= kPathClip;
}

void CPath::LoadRecord(CArchive& ar, int abortMode, int* abortFlag)
{
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    const int schema = ReadSchema(ar, kPathSchemaOldest, kPathSchemaCurrent, this);
    int kind = kPathDrawing;
    if (schema >= kPathSchemaKindAndBytes) {
        WORD stored = 0;
        ar >> stored;
        // The word is stored unsigned; going through SHORT gives a negative kind its sign back, so
        // that the range test in ReadsBack sees it.
        kind = static_cast<SHORT>(stored);
    }
    BYTE ignored = 0;
    // Filler bytes of earlier schemas are read and dropped to keep the archive in step: two for a
    // schema before the current one, and a third for the oldest.
    if (schema < kPathSchemaCurrent)
        ar >> ignored >> ignored;
    if (schema == kPathSchemaOldest)
        ar >> ignored;
    m_kind = kind;
    m_segments.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // A kind the path does not have would draw and convert as nothing sensible; the record is
    // read whole, so that the drawing may leave the path out and read on.
    if (!ReadsBack()) {
        // The path gets a kind it can work with before the record is refused, so the object left
        // behind does not carry the unreadable value.
        m_kind = kPathDrawing;
        RefuseReadRecord();
        return;
    }
    // The closed flag and the extents are not part of what StoreRecord writes, so they are worked
    // out here from the segments just read, under the caller's abort mode.
    CTransformParams params;
    params.m_abortMode = abortMode;
    params.m_abortFlag = 0;
    ApplyTransformParams(&params);
    *abortFlag = params.m_abortFlag;
}

BOOL CPath::IsSaveable() const
{
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const CShape* segment = m_segments.GetNextShape(pos);
        if (!segment || segment->IsSaveable())
            return TRUE;
    }
    return FALSE;
}

// Changes the path although it is const: segments without extent are removed and deleted, so
// pointers to them held elsewhere are no longer valid after the call. The answer comes from the
// degenerate flag, which the recalculation has just renewed.
BOOL CPath::HasExtent() const
{
    auto* self = const_cast<CPath*>(this);
    for (POSITION pos = self->m_segments.GetHeadPosition(); pos;) {
        // GetNextShape moves pos on, so the entry's own position is kept for RemoveAt.
        const POSITION here = pos;
        CShape* segment = self->m_segments.GetNextShape(pos);
        if (segment && !segment->HasExtent()) {
            self->m_segments.RemoveAt(here);
            delete segment;
        }
    }
    self->Recalc();
    return !m_degenerate;
}

// ---- forwarding overrides --------------------------------------------------------------------------

namespace {

// The segments are asked with the attach record's fill flag telling them that the outline they
// belong to is filled, so points inside the fill count; the path is then the shape found.
template <typename Ask>
BOOL AttachThroughSegmentsOf(CShape* path, CAttach* attach, Ask ask)
{
    if (!attach || path->IsFilteredOut(&attach->m_params))
        return FALSE;
    // The flag belongs to the caller's record and is lent to the segments only for this question;
    // it is put back whether or not something was found.
    const int kept = attach->m_spareFlag;
    attach->m_spareFlag = path->HasFill() ? 1 : 0;
    const BOOL found = ask(attach);
    attach->m_spareFlag = kept;
    if (found)
        attach->m_foundShape = path;
    return found;
}

} // namespace

template <typename Ask>
BOOL CPath::AttachThroughSegments(CAttach* attach, Ask ask)
{
    return AttachThroughSegmentsOf(this, attach, ask);
}

BOOL CPath::AttachNearest(CAttach* attach)
{
    return AttachThroughSegments(attach, [this](CAttach* a) { return m_segments.AttachNearest(a); });
}

BOOL CPath::AttachCentre(CAttach* attach)
{
    return AttachThroughSegments(attach, [this](CAttach* a) { return m_segments.AttachCentre(a); });
}

// Applies neither the path's filter test nor the fill flag that AttachNearest sets up; the context
// goes straight to the segments. The path then replaces the segment as the shape found.
BOOL CPath::AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach)
        return FALSE;
    const BOOL found = m_segments.AttachCentreIfNotExcluded(attach, ctx);
    if (found)
        attach->m_foundShape = this;
    return found;
}

BOOL CPath::AttachToShape(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach)
        return FALSE;
    const BOOL found = m_segments.AttachToShape(attach, ctx);
    if (found)
        attach->m_foundShape = this;
    return found;
}

// Only the first segment is asked, as IsControlPointAtEnd asks only the last. An empty path writes
// 0 when it was given somewhere to write, and hands the same pointer back.
int* CPath::IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request)
{
    CShape* first = m_segments.GetFirstShape();
    if (!first) {
        if (code)
            *code = 0;
        return code;
    }
    return first->IsControlPointAt(code, point, request);
}

int* CPath::IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request)
{
    CShape* last = m_segments.GetLastShape();
    if (!last) {
        if (code)
            *code = 0;
        return code;
    }
    return last->IsControlPointAtEnd(code, point, request);
}

BOOL CPath::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                        CDPointList* nodes, CDPointList* selectedNodes)
{
    // The lock is tested only when the request brings draw parameters; without them the box
    // selection goes ahead.
    if (request && request->m_drawParams && IsLockedIn(request->m_drawParams))
        return FALSE;
    return m_segments.SelectByBox(box, request, selection, deselection, nodes, selectedNodes);
}

BOOL CPath::NormaliseSegments()
{
    const BOOL changed = m_segments.NormaliseSegments();
    if (changed)
        Recalc();
    return changed;
}

// Degenerate segments are skipped so that an angle is taken from a segment that has a direction.
// When none is left, the angle methods built on this and on FirstNonDegenerate answer -1.0.
CShape* CPath::LastNonDegenerate() const
{
    for (POSITION pos = m_segments.GetTailPosition(); pos;) {
        CShape* segment = m_segments.GetPrevShape(pos);
        if (segment && !segment->IsDegenerate())
            return segment;
    }
    return nullptr;
}

CShape* CPath::FirstNonDegenerate() const
{
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (segment && !segment->IsDegenerate())
            return segment;
    }
    return nullptr;
}

double CPath::GetEndAngleBack() const
{
    const CShape* last = LastNonDegenerate();
    return last ? last->GetEndAngleBack() : -1.0;
}

double CPath::GetEndAngleBackAt(CIntersectParams* ctx) const
{
    const CShape* last = LastNonDegenerate();
    return last ? last->GetEndAngleBackAt(ctx) : -1.0;
}

double CPath::GetEndAngle() const
{
    const CShape* last = LastNonDegenerate();
    return last ? last->GetEndAngle() : -1.0;
}

double CPath::GetEndAngleAt(CIntersectParams* ctx) const
{
    const CShape* last = LastNonDegenerate();
    return last ? last->GetEndAngleAt(ctx) : -1.0;
}

double CPath::GetStartAngle() const
{
    const CShape* first = FirstNonDegenerate();
    return first ? first->GetStartAngle() : -1.0;
}

double CPath::GetStartAngleAt(CIntersectParams* ctx) const
{
    const CShape* first = FirstNonDegenerate();
    return first ? first->GetStartAngleAt(ctx) : -1.0;
}

BOOL CPath::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    // Only a track takes its width from the request, and an equal width is passed over to spare a
    // recalculation.
    if (request && m_kind == kPathTrack && request->m_applyTrackWidth && request->m_trackWidth != m_pen.m_width) {
        m_pen.m_width = request->m_trackWidth;
        Recalc();
    }
    const BOOL result = CShape::ApplyAttributes(request, layers);
    if (request)
        request->m_fillChanged = 1;
    return result;
}

int CPath::GetFillPatternInfo() const { return m_clipTarget ? 1 : CShape::GetFillPatternInfo(); }

// An open path answers FALSE whatever its brush holds.
BOOL CPath::IsFilled() const { return m_closed && m_brush.IsComplexFill(); }

BOOL CPath::Contains(CShape* shape) { return m_segments.Contains(shape); }

void CPath::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed)
{
    m_segments.CollectEndPoints(points, params, failed);
}

int CPath::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType,
                              int unusedValue, int abortMode, int* abortFlag)
{
    // With asSegments at 0 the base class handles the path as one shape; otherwise the segments
    // are asked one level down, unless the filter leaves nothing to draw.
    if (!asSegments)
        return CShape::AppendPathSegments(out, ctx, asSegments, filterType, unusedValue, abortMode, abortFlag);
    if (HasNothingToDraw(filterType))
        return 0;
    return m_segments.AppendPathSegments(out, ctx, asSegments, filterType, unusedValue, abortMode, abortFlag);
}

CShape* CPath::MakeClipGroupOrCopy(int groupOptions)
{
    int failed = 0;
    if (CShape* group = MakeClipGroup(groupOptions, &failed))
        return group;
    // A null group has two meanings. With failed set, the group could not be completed and the
    // caller gets null; without it, the path is simply no clip path with a target, and a copy with
    // its fill is made instead.
    if (failed)
        return nullptr;
    CShape* copy = CreateCopy(FALSE);
    if (copy)
        copy->RefreshAfterSettings();
    return copy;
}

int CPath::AddTransformedCopy(CShapeList* out, CTransformParams* params)
{
    if (params && params->IsAbortPending())
        return 0;
    if (params)
        params->m_abortFlag = 0;
    CShape* copy = CopyTransformed(params);
    if (!copy)
        return 0;
    // The copy of a track, track area or clip path becomes an ordinary drawing path, unless this
    // path has a clip target, which its kind must go on serving.
    if (auto* path = AsPath(copy); path && path->m_kind != kPathDrawing && !m_clipTarget)
        path->m_kind = kPathDrawing;
    // The copy belongs to the output list once that accepts it; until then it is owned here and
    // deleted on refusal, so the returned count matches what was appended.
    if (!out || !out->AddTailSafe(copy)) {
        delete copy;
        return 0;
    }
    return 1;
}

void CPath::SetPenFlag(BYTE phase)
{
    m_pen.m_phase = phase;
    // The segments carry the dash phase onward from the pen, so a new starting phase has to be
    // handed along them again.
    PropagatePatternPhase(nullptr);
}
