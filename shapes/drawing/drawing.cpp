/*
 * Holds a drawing's shapes with the layers, line types and pad definitions they refer to, and
 * edits, merges, archives, draws and selects them together. The order of the shape list is the
 * drawing order; the spatial index and m_extent are derived from it and must be brought up to date
 * when the list or a shape's geometry changes. Removed shapes can leave null entries, which a
 * later restore fills again, so walks over the list have to expect nulls. Drawing runs through one
 * routine that splits the work into layer passes according to the pass mode.
 */
#include "shapes/drawing/drawing.h"
#include "foundation/finitecheck.h"
#include "foundation/recordschema.h"
#include "shapes/drawing/storelayers.h"

#include <memory>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/appsettings.h"
#include "foundation/intersectparams.h"
#include "platform/base/exceptions.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/drawing/paddefinitions.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/drawing/spatialindex.h"

// The 1 is the class schema for the archive; the layout of the record is versioned separately, by
// the word Serialize writes first.
IMPLEMENT_SERIAL(CDrawing, CKVObject, 1)

const CPadDefault kDefaultPads[kDefaultPadCount] = {
    {0, IDS_PAD_EXTRA_SMALL, 75, 75, 0.8}, {0, IDS_PAD_SMALL, 100, 100, 0.8}, {0, IDS_PAD_MEDIUM, 150, 150, 1.0},
    {0, IDS_PAD_LARGE, 200, 200, 1.2},     {0, IDS_PAD_EXTRA_LARGE, 250, 250, 1.5},
    {2, IDS_PAD_EXTRA_SMALL, 75, 75, 0.8}, {2, IDS_PAD_SMALL, 100, 100, 0.8}, {2, IDS_PAD_MEDIUM, 150, 150, 1.0},
    {2, IDS_PAD_LARGE, 200, 200, 1.2},     {2, IDS_PAD_EXTRA_LARGE, 250, 250, 1.5},
    {3, IDS_PAD_SMALL, 120, 60, 0.8},      {3, IDS_PAD_MEDIUM, 150, 75, 0.8},   {3, IDS_PAD_LARGE, 180, 90, 1.0},
    {4, IDS_PAD_SMALL, 120, 60, 0.8},      {4, IDS_PAD_MEDIUM, 150, 75, 0.8},   {4, IDS_PAD_LARGE, 180, 90, 1.0},
    {1, IDS_PAD_SMALL, 120, 60, 0.8},      {1, IDS_PAD_MEDIUM, 150, 75, 0.8},   {1, IDS_PAD_LARGE, 180, 90, 1.0},
    {5, IDS_PAD_SMALL, 200, 50, 0.0},      {5, IDS_PAD_MEDIUM, 300, 60, 0.0},   {5, IDS_PAD_LARGE, 400, 75, 0.0},
};

namespace {

// The pass order of the two board modes; 0 stands for the board-details pass.
constexpr int kBoardDetails = 0;
// Later passes draw over earlier ones, so the side named first ends up beneath the other. Both
// tables must keep six entries, the bound of the loop in DrawByLayerPassesExcept.
constexpr int kComponentFirstOrder[] = {kLayerComponentSide, kLayerSolderSide, kLayerBothSides, kBoardDetails,
                                        kLayerFilterOthers, kLayerPicture};
constexpr int kSolderFirstOrder[] = {kLayerSolderSide, kLayerComponentSide, kLayerBothSides, kBoardDetails,
                                     kLayerFilterOthers, kLayerPicture};

// While this is null, new drawings get no marks object and DrawRegMarks returns FALSE for them.
RegMarksMaker g_regMarksMaker = nullptr;

// For lists that own their entries. GetNext moves on before the entry is deleted, and null entries
// do no harm to delete.
void DeleteMembers(CKVObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete list.GetNext(pos);
    list.RemoveAll();
}

}  // namespace

// Has to run before the drawings that need marks are made, because the constructor is where the
// maker is called.
void InstallRegMarksMaker(RegMarksMaker maker) { g_regMarksMaker = maker; }

CDrawing::CDrawing()
{
    // Taken from the profile at construction; ReconcilePrintAndCutLayers branches on this stored
    // flag and does not ask the profile again.
    m_sarvelaOrScheme3 = LayerProfile().layerScheme == 3;
    if (g_regMarksMaker)
        m_regMarks.reset(g_regMarksMaker());
}

// The drawing owns its shapes, so a shape that is to outlive it must be taken out of the list
// first.
CDrawing::~CDrawing()
{
    DeleteContents();
}

BOOL CDrawing::TestEndPoint(int flag)
{
    return m_shapes.TestEndPoint(flag);
}

// ---- contents ----------------------------------------------------------------------------------

void CDrawing::DeleteContents()
{
    // Extent and background keep their values here; Reset is the one that clears them.
    DeleteMembers(m_lineTypes);
    DeleteMembers(m_padDefinitions);
    m_layers.DeleteAll();
    DeleteMembers(m_shapes);
    // The index refers to shapes that have just been deleted, so it must not be used again as it
    // is.
    InvalidateIndex();
}

// Brings the drawing back to its defaults. The contents go first, since the default layers, line
// types and pads are to replace the old ones and not join them.
void CDrawing::Reset()
{
    DeleteContents();
    m_background = 0;
    m_backgroundFill.SetNone();
    m_layers.ResetToDefaults();
    m_lineTypes.ResetToDefaults();
    BuildDefaultPads();
    m_extent.SetEmpty();
}

void CDrawing::BuildDefaultPads()
{
    // The pads themselves come from the pad kind; a program without it keeps the list empty,
    // which the pad commands treat as "no named sizes".
    DeleteMembers(m_padDefinitions);
    for (const CPadDefault& entry : kDefaultPads)
        if (std::unique_ptr<CShape> pad{MakePadDefinition(entry)}) {
            // The pointer is released after the add, so a pad whose add throws is still freed.
            m_padDefinitions.AddShape(pad.get());
            pad.release();
        }
}

// Appends the shape on top of the drawing order and keeps index and extent in step without walking
// the whole list. Null is ignored.
void CDrawing::AddShape(CShape* shape)
{
    if (!shape)
        return;
    // Asked before the add. In a drawing without shapes the extent is set and not united, so
    // nothing of an earlier extent survives. A first shape reaching from 0 to 10 and a second from
    // 20 to 30 give 0 to 30.
    const BOOL first = !m_shapes.HasShapes();
    m_shapes.AddShape(shape);
    IndexShapeAt(m_shapes.GetTailPosition());
    if (first)
        m_extent = shape->StoredExtent();
    else
        m_extent.UnionWith(shape->StoredExtent());
}

// The drawing receives the list's own pointers and no copies, so afterwards the list must not
// delete the shapes as well.
void CDrawing::AddShapes(const CShapeList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        AddShape(list.GetNextShape(pos));
}

// A union can grow but never shrink, so after a removal the extent has to be built anew from all
// the shapes.
void CDrawing::RecalcExtent()
{
    m_extent.SetEmpty();
    m_shapes.UnionStoredRects(&m_extent);
}

// Returns the position of the emptied entry, or null when the shape is not in the list; in that
// case the index is left alone.
POSITION CDrawing::NullOutEntry(const CShape* shape)
{
    const POSITION pos = m_shapes.NullOutEntry(shape);
    if (pos)
        UnindexShape(shape);
    RecalcExtent();
    return pos;
}

void CDrawing::NullOutListed(const CShapeList* list)
{
    // The list's own walk, done here so that exactly the entries it empties leave the index:
    // a listed shape out of drawing order is not found and stays.
    if (list) {
        // One forward cursor serves the whole list. With shapes A B C D and the list B, A, C: B is
        // emptied and the cursor stands at C; A is not met from there on, so the cursor returns to
        // C; C is then found and emptied.
        POSITION search = m_shapes.GetHeadPosition();
        for (POSITION opos = list->GetHeadPosition(); opos;) {
            CShape* wanted = list->GetNextShape(opos);
            if (!wanted)
                continue;
            const POSITION start = search;
            bool found = false;
            while (search) {
                const POSITION here = search;
                if (m_shapes.GetNext(search) == wanted) {
                    // The entry stays as a placeholder and the shape is not deleted; the caller's
                    // list still points to it.
                    m_shapes.SetAt(here, nullptr);
                    UnindexShape(wanted);
                    found = true;
                    break;
                }
            }
            // Without this step back, one missing shape would leave the cursor at the end and no
            // later shape would be found.
            if (!found)
                search = start;
        }
    }
    RecalcExtent();
}

void CDrawing::ReplaceEntries(const CShapeList* oldList, const CShapeList* newList, BOOL keepPlaceholders)
{
    m_shapes.ReplaceEntries(oldList, newList, keepPlaceholders);
    // Which entries were exchanged is not known here, so the index is dropped as a whole.
    InvalidateIndex();
    RecalcExtent();
}

void CDrawing::ReplaceShapeByList(const CShape* shape, const CShapeList* list)
{
    // The list goes directly after the emptied slot, so it takes the shape's place in the order.
    const POSITION slot = shape ? m_shapes.Find(const_cast<CShape*>(shape)) : nullptr;
    // For a shape that is not in the drawing nothing changes, and the shapes of the list are not
    // taken over.
    if (!slot)
        return;
    // The placeholder stays in front of the new shapes: replacing B in A B C by X Y gives A, null,
    // X, Y, C. The old shape is not deleted.
    m_shapes.SetAt(slot, nullptr);
    if (list)
        m_shapes.InsertListAfter(slot, list);
    InvalidateIndex();
    RecalcExtent();
}

void CDrawing::RestoreIntoPlaceholders(const CShapeList* shapes, const CShapeList* markers)
{
    if (!shapes)
        return;
    // Fills the null entries from front to back. With the entries A, null, null, D, null, the
    // shapes X, Y and a null first marker, X takes the second entry, the marker skips the third,
    // and Y takes the fifth.
    POSITION target = m_shapes.GetHeadPosition();
    POSITION marker = markers ? markers->GetHeadPosition() : nullptr;
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        CObject* shape = shapes->GetNext(pos);
        // Without markers, or once they run out, a dummy that is not null stands in, so no extra
        // placeholder is skipped. It is compared with null and never dereferenced.
        const CObject* mark = marker ? markers->GetNext(marker) : reinterpret_cast<const CObject*>(1);
        // The next null entry takes the shape.
        while (target && m_shapes.GetAt(target) != nullptr)
            m_shapes.GetNext(target);
        // No placeholder is left; the remaining shapes are not put into the drawing.
        if (!target)
            break;
        const POSITION here = target;
        m_shapes.SetAt(here, shape);
        // Each filled slot is indexed by itself, so the rest of the index stays in use.
        IndexShapeAt(here);
        m_shapes.GetNext(target);
        // A null marker says that one further placeholder belongs to this step.
        if (mark == nullptr && target && m_shapes.GetAt(target) == nullptr)
            m_shapes.GetNext(target);
    }
    RecalcExtent();
}

void CDrawing::RemoveNullEntries()
{
    // After this RestoreIntoPlaceholders has no slots left to fill, and saved positions of the
    // removed entries are no longer valid.
    m_shapes.RemoveNullEntries();
    AfterNodeCountChange();
}

std::unique_ptr<CDrawingSource> CDrawing::WorkingCopy() const
{
    auto copy = std::make_unique<CDrawing>();
    copy->CopyFrom(*this, kPassAllAtOnce, 0);
    // CopyFrom does not set the extent, so it is carried over here.
    copy->m_extent = m_extent;
    return copy;
}

// Covers shapes, layers, line types and pad definitions. Background, design font and extent keep
// the values this drawing had.
void CDrawing::CopyFrom(const CDrawing& other, int passMode, int holeOption)
{
    InvalidateIndex();
    // The copies by pass: every shape in mode 0, by layer in the board modes.
    m_shapes.CopyByLayerPasses(&other.m_shapes, passMode, static_cast<COLORREF>(holeOption));
    int fail = 0;
    m_layers.Copy(&other.m_layers, TRUE, &fail);
    m_lineTypes.Copy(&other.m_lineTypes, TRUE, &fail);
    m_padDefinitions.Copy(&other.m_padDefinitions, TRUE, &fail);
}

// Moves the other drawing's layers and line types into this one and renumbers its shapes to match,
// so that they can be added here afterwards. Layers are matched by name, line types by equality.
// The result is TRUE when a hidden layer of this drawing was switched on; the other drawing keeps
// its shapes but loses both lists.
BOOL CDrawing::MergeLayersAndLineTypes(CDrawing* other)
{
    if (!other)
        return FALSE;
    BOOL madeVisible = FALSE;
    // Holds old and new ids in turn: 5 to 9 and 9 to 2 are stored as 5, 9, 9, 2 with a count of 2.
    // The pairs are gathered before any is applied, since going over the shapes once for each pair
    // would carry a shape from 5 to 9 and on to 2.
    std::vector<SHORT> pairs;
    std::vector<CLayer*> arrivedHidden;
    // Groups answer for their members, so a layer that only a group's members lie on still counts.
    auto anyShapeOn = [&](int id) { return other->m_shapes.IsOnLayerExact(id) != FALSE; };
    for (POSITION pos = other->m_layers.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CLayer* layer = other->m_layers.GetNextLayer(pos);
        if (!layer)
            continue;
        if (CLayer* mine = m_layers.FindByName(layer->m_name)) {
            if (mine->m_id != layer->m_id) {
                pairs.push_back(static_cast<SHORT>(layer->m_id));
                pairs.push_back(static_cast<SHORT>(mine->m_id));
            }
            // A layer hidden here is switched on when the other drawing shows it and has shapes on
            // it; otherwise shapes that were visible there would disappear with the merge.
            if (!mine->m_visible && layer->m_visible && anyShapeOn(layer->m_id)) {
                mine->m_visible = 1;
                madeVisible = TRUE;
            }
        } else {
            // AddLayer can give the layer another id, so the old one is kept for the pair and for
            // putting it back when the add fails.
            const int oldId = layer->m_id;
            if (!m_layers.AddLayer(layer)) {
                layer->m_id = oldId;
                continue;   // out of memory: it stays with the other drawing
            }
            // The layer belongs to this drawing now and must leave the other list before DeleteAll
            // below deletes what is still in it.
            other->m_layers.RemoveAt(here);
            if (!layer->m_visible)
                arrivedHidden.push_back(layer);
            if (layer->m_id != oldId) {
                pairs.push_back(static_cast<SHORT>(oldId));
                pairs.push_back(static_cast<SHORT>(layer->m_id));
            }
        }
    }
    auto applyToOther = [&](auto&& op) {
        for (POSITION pos = other->m_shapes.GetHeadPosition(); pos;) {
            if (CShape* s = other->m_shapes.GetNextShape(pos))
                op(s);
        }
    };
    if (!pairs.empty()) {
        const int count = static_cast<int>(pairs.size() / 2);
        // The array alternates old and new, so the count passed is that of pairs, half its size.
        applyToOther([&](CShape* s) { s->RemapLayer(pairs.data(), count); });
    }
    other->m_layers.DeleteAll();
    m_layers.SyncUserLayersWithDrawing();
    // A layer that arrives switched off (a file's own mark) stays off: the Drawing layer's
    // visibility is for the layers the user already had.
    for (CLayer* layer : arrivedHidden) {
        // Set after the sync, which could otherwise switch the layer on again.
        layer->m_visible = 0;
        layer->m_editable = 0;
    }

    // The array is used again for the line types; the layer pairs have been applied by now and
    // must not be mixed in.
    pairs.clear();
    for (POSITION pos = other->m_lineTypes.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        auto* type = static_cast<CLineType*>(other->m_lineTypes.GetNext(pos));
        if (!type)
            continue;
        if (CLineType* mine = m_lineTypes.FindEqual(*type)) {
            if (mine->m_id != type->m_id) {
                pairs.push_back(static_cast<SHORT>(type->m_id));
                pairs.push_back(static_cast<SHORT>(mine->m_id));
            }
        } else {
            const int oldId = type->m_id;
            if (!m_lineTypes.Add(type))
                continue;   // out of memory: it stays with the other drawing, its shapes unmapped
            // Taken out so that DeleteMembers at the end does not delete a type this drawing now
            // holds.
            other->m_lineTypes.RemoveAt(here);
            // Written even when the id did not change; a pair such as 4 to 4 leaves the shapes as
            // they are.
            pairs.push_back(static_cast<SHORT>(oldId));
            pairs.push_back(static_cast<SHORT>(type->m_id));
        }
    }
    if (!pairs.empty()) {
        const int count = static_cast<int>(pairs.size() / 2);
        applyToOther([&](CShape* s) { s->RemapLineTypes(pairs.data(), count); });
    }
    // Deletes the types that had an equal here; the shapes already carry the ids of those equals.
    DeleteMembers(other->m_lineTypes);
    return madeVisible;
}

const CString* CDrawing::GetCurrentLayerName() const
{
    return m_layers.GetCurrentLayerName();
}

namespace {

bool IsMakeLayer(int layerId) { return layerId == kLayerMakeSolderSide || layerId == kLayerMakeComponentSide; }

// Groups are walked into; a group that loses its last member to the walk has nothing left to
// group.
void DeleteOnMakeLayers(CShapeList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CShape* shape = list.GetNextShape(pos);
        if (!shape)
            continue;
        bool remove = false;
        if (CShapeList* members = shape->GroupMembers()) {
            // Noted before the recursion, so that a group which was empty beforehand is not
            // deleted.
            const bool hadMembers = members->HasShapes();
            DeleteOnMakeLayers(*members);
            remove = hadMembers && !members->HasShapes();
        } else {
            // Asked of single shapes alone; for a group its members decide and not its own layer.
            remove = IsMakeLayer(shape->GetLayer());
        }
        if (remove) {
            // The entry goes before the shape is deleted. The walk goes on unharmed, because pos
            // already stands on the next entry.
            list.RemoveAt(at);
            delete shape;
        }
    }
}

} // namespace

void CDrawing::DeleteToolPaths()
{
    DeleteOnMakeLayers(m_shapes);
    // The walk does not report whether it deleted anything, so index and extent are renewed in
    // either case.
    InvalidateIndex();
    RecalcExtent();
}

void CDrawing::DeleteEmptyLayers()
{
    // The layers the shapes stand on, found in one walk: a group stands on its members' layers.
    std::unordered_set<int> used;
    // A stack of lists takes the place of recursion: a group's members are pushed and looked at
    // later, however deep the groups are nested.
    std::vector<CShapeList*> lists{&m_shapes};
    while (!lists.empty()) {
        CShapeList* list = lists.back();
        lists.pop_back();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            CShape* shape = list->GetNextShape(pos);
            if (!shape)
                continue;
            if (CShapeList* members = shape->GroupMembers())
                lists.push_back(members);
            else
                used.insert(shape->GetLayer());
        }
    }
    // The ids are gathered first and deleted afterwards, so the layer list does not change while
    // it is being walked.
    std::unordered_set<int> empty;
    for (POSITION pos = m_layers.GetHeadPosition(); pos;)
        if (const CLayer* layer = m_layers.GetNextLayer(pos); layer && !used.count(layer->m_id))
            empty.insert(layer->m_id);
    m_layers.DeleteByIds(empty);
}

BOOL CDrawing::EnsureLayersExist()
{
    // The shapes come first, so that the id check also covers layers added on their behalf. The
    // result is that of the check alone.
    for (POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        if (CShape* s = m_shapes.GetNextShape(pos))
            s->EnsureLayerExists(&m_layers);
    }
    return m_layers.ValidateIds();
}

BOOL CDrawing::ApplyUnits(const CUnits& units)
{
    BOOL changed = FALSE;
    for (POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        if (CShape* s = m_shapes.GetNextShape(pos); s != nullptr && s->ApplyUnits(units) != 0)
            changed = TRUE;
    }
    // New units can change the shapes' geometry, so extent and index are renewed, but not when no
    // shape reported a change.
    if (changed) {
        RecalcExtent();
        InvalidateIndex();
    }
    return changed;
}

BOOL CDrawing::MoveOffCopperLayers()
{
    if (!m_shapes.MoveOffCopperLayers())
        return FALSE;
    // The layer set is touched only when the shape list reports that something was moved.
    m_layers.EnsureMinimalBoardLayers();
    return TRUE;
}

BOOL CDrawing::ExtractOutlines(int mode, int abortMode, int* abortFlag)
{
    // The index is stale as soon as one shape is replaced, also when the walk ends by throwing.
    struct IndexScope {
        CDrawing& drawing;
        ~IndexScope() { drawing.InvalidateIndex(); }
    } scope{*this};
    // The result is computed before the destructor of scope runs, so the index is dropped after
    // the walk on a normal return too.
    return m_shapes.ExtractOutlines(mode, abortMode, abortFlag);
}

BOOL CDrawing::ReconcilePrintAndCutLayers()
{
    BOOL changed = FALSE;
    if (m_sarvelaOrScheme3) {
        for (POSITION pos = m_shapes.GetHeadPosition(); pos;) {
            // The |= does not stop at the first hit, so each shape is still handled once changed
            // is set.
            if (CShape* s = m_shapes.GetNextShape(pos))
                changed |= s->AssignGraphicsOrCutLayer(&m_layers);
        }
        changed |= m_layers.AdoptNamedPrintAndCutLayers();
        return changed;
    }
    const int graphics = m_layers.FindUserGraphicsLayer();
    const int cut = m_layers.FindUserCutLinesLayer();
    // An id of 0 means that no such layer was found; one of the two is enough to go on.
    if (graphics == 0 && cut == 0)
        return FALSE;
    for (POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        if (CShape* s = m_shapes.GetNextShape(pos))
            changed |= s->MapGraphicsCutLayer(&m_layers, graphics, cut);
    }
    // Runs after the shapes have been mapped; removed earlier, the layers would be gone while
    // shapes still stood on them.
    changed |= m_layers.RemovePrintAndCutLayers(graphics, cut);
    return changed;
}

// ---- storage -----------------------------------------------------------------------------------

void CDrawing::Serialize(CArchive& ar, int abortMode, int* abortFlag, BOOL useList, CShapeList* list)
{
    // Storing and loading share one order of fields, and the schema word at the front decides
    // which later parts are present. A change to the order or to a schema limit must hold for both
    // directions.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortPending(abortMode, abortFlag))
        return;
    // Matters for storing alone; a load fills m_shapes whatever list is passed.
    const CShapeList& stored = useList && list ? *list : m_shapes;
    WORD schema = 0;
    if (ar.IsStoring()) {
        const WORD level = AppSettings().m_saveAsVersion;
        // Levels 0 to 3 pick their own entry and higher ones take the last: level 7 uses entry 3.
        schema = kDrawingSchemaBySaveLevel[level < 4 ? level : 3];
        ar << schema;
        // Computed from the shapes being written and not taken from m_extent, because a given list
        // may be just a part of the drawing.
        CDRect extent;
        stored.UnionStoredRects(&extent);
        extent.SerializeEx(ar, abortMode, abortFlag);
    } else {
        schema = ReadSchema(ar, kDrawingSchemaFirst, kDrawingSchemaLast, this);
        m_extent.SerializeEx(ar, abortMode, abortFlag);
    }
    m_layers.SerializeEx(ar, abortMode, abortFlag);
    m_lineTypes.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // A record from before the pads gets the default ones on loading, so the list is not left with
    // what it held earlier.
    if (schema >= kDrawingSchemaPads)
        m_padDefinitions.SerializeEx(ar, abortMode, abortFlag);
    else if (ar.IsLoading())
        BuildDefaultPads();
    if (*abortFlag)
        return;
    if (schema >= kDrawingSchemaBackground) {
        if (ar.IsStoring()) {
            ar << static_cast<BYTE>(m_background);
        } else {
            // The flag takes one byte in the record, whatever the width of the member.
            BYTE flag = 0;
            ar >> flag;
            m_background = flag;
        }
        m_backgroundFill.SerializeEx(ar, abortMode, abortFlag);
    } else if (ar.IsLoading()) {
        m_background = 0;
        m_backgroundFill.SetNone();
    }
    if (schema >= kDrawingSchemaFont) {
        m_designFont.Serialize(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        m_designFontLoaded = ar.IsLoading();
    } else {
        m_fontFlag = 0;
        m_designFontLoaded = FALSE;
    }
    if (ar.IsStoring()) {
        // Placeholders of undo never reach a file.
        CShapeList members(kDrawingListBlock);
        for (POSITION pos = stored.GetHeadPosition(); pos;) {
            if (CShape* s = stored.GetNextShape(pos))
                members.AddShape(s);
        }
        {
            // Shapes that take their layer's colour at the oldest save level find this drawing's layers.
            const CStoreLayers layers(ar, &m_layers);
            members.SerializeEx(ar, abortMode, abortFlag);
        }
        // The list had borrowed the shapes for writing; dropping the pointers leaves the shapes
        // with their owner.
        members.RemoveAll();
        return;
    }
    {
        // One shape past the coordinate range, or one whose record its kind refuses, is left out
        // rather than the whole drawing.
        const CRangeTolerance tolerance;
        m_shapes.SerializeEx(ar, abortMode, abortFlag);
        // Both counts are read while tolerance is still in scope, before its destructor runs.
        m_shapesLeftOut = CRangeTolerance::LeftOut();
        m_shapesDamaged = CRangeTolerance::LeftOutDamaged();
    }
    // Stands before the abort test, so a load broken off halfway does not leave an index of the
    // earlier shapes.
    if (ar.IsLoading())
        InvalidateIndex();
    if (*abortFlag)
        return;
    // The steps for old records add up: schema 2 goes through all three, schema 4 through the
    // outline extraction alone, and from 6 on none applies.
    if (schema <= 2) {
        m_shapes.RemoveNullEntries();
        EnsureLayersExist();
    }
    // Resolving a clash changes the layer list, so the shapes are matched against it once more.
    if (schema <= 3 && m_layers.ResolveNameClashes())
        EnsureLayersExist();
    if (schema <= 5)
        ExtractOutlines(1, abortMode, abortFlag);
    ReconcilePrintAndCutLayers();
    if (!m_keepFontOnLoad)
        m_fontFlag = 0;
}

// ---- drawing -----------------------------------------------------------------------------------

BOOL CDrawing::OnePass(CDrawParams* ctx, const CShapeList* list, const CShapeList* exclude, int filter,
                       CShapesInView* inView)
{
    // The filter is overwritten here and not put back; DrawByLayerPassesExcept restores it after
    // its last pass.
    ctx->m_layerFilter = filter;
    // Shapes find line types and pads through the context, so a list from elsewhere is still drawn
    // with this drawing's definitions.
    ctx->m_pLineTypes = &m_lineTypes;
    ctx->m_pPadDefinitions = &m_padDefinitions;
    return list->DrawExcept(ctx, exclude, inView);
}

BOOL CDrawing::BoardDetailsPass(CDrawParams* ctx, const CShapeList* list, const CShapeList* exclude,
                                CShapesInView* inView)
{
    // Only pads draw board details (groups through theirs): a drawing without either has
    // nothing for this pass.
    if (!list->HasBoardDetails())
        return ctx->IsAborted();
    // The pass needs its own mode and filter. Setting them on a copy leaves the values of ctx
    // alone while the shapes are drawn.
    CDrawParams sub(*ctx);
    sub.m_passMode = kPassAllAtOnce;
    sub.m_layerFilter = kLayerFilterOthers;
    sub.m_pLineTypes = &m_lineTypes;
    sub.m_pPadDefinitions = &m_padDefinitions;
    const BOOL aborted = list->DrawBoardDetails(&sub, 0, exclude, inView);
    // Hands the copy's state back, so that what the pass changed there is not lost with it.
    ctx->CopyState(sub);
    return aborted;
}

BOOL CDrawing::DrawByLayerPassesExcept(CDrawParams* ctx, const CShapeList* list, const CShapeList* exclude,
                                       CShapesInView* lent)
{
    // TRUE tells the caller to stop, so a missing context or list is answered like an abort.
    if (!ctx || !list || ctx->IsAborted())
        return TRUE;
    // An empty list excludes nothing; as null it spares the passes the question for each shape.
    if (exclude && !exclude->HasShapes())
        exclude = nullptr;
    // Kept because each pass writes its own filter into the context.
    const int filter = ctx->m_layerFilter;
    BOOL aborted = FALSE;
    // Every pass culls by the same update rectangle: the first gathers what is in view.
    CShapesInView own;
    CShapesInView& inView = lent ? *lent : own;
    // Gathering is for the drawing's own list; other lists are walked as they are. A lent
    // collection that is already gathered is used again.
    if (list == &m_shapes && !inView.gathered)
        GatherInView(ctx, &inView);
    // This mode draws all shapes in one pass with the caller's own filter, followed by the board
    // details.
    if (ctx->m_passMode == kPassAllAtOnce) {
        // Only the board details pass or the caller's next draw walks the shapes in view again:
        // where neither does, the one pass does not write down every shape it meets.
        CShapesInView* kept = inView.gathered || lent || list->HasBoardDetails() ? &inView : nullptr;
        aborted = OnePass(ctx, list, exclude, filter, kept);
        if (!aborted)
            aborted = BoardDetailsPass(ctx, list, exclude, &inView);
    } else if (ctx->m_passMode == kPassComponentFirst || ctx->m_passMode == kPassSolderFirst) {
        // The board modes replace the caller's filter pass by pass. With the component side first,
        // the fourth of the six entries is 0 and runs the details pass. A mode that is none of the
        // three draws nothing and returns FALSE.
        const int* order = ctx->m_passMode == kPassComponentFirst ? kComponentFirstOrder : kSolderFirstOrder;
        for (int i = 0; i < 6 && !aborted; ++i) {
            aborted = order[i] == kBoardDetails ? BoardDetailsPass(ctx, list, exclude, &inView)
                                                : OnePass(ctx, list, exclude, order[i], &inView);
        }
    }
    // Reached after an abort as well, so the caller gets its filter back in either case.
    ctx->m_layerFilter = filter;
    return aborted;
}

BOOL CDrawing::DrawByLayerPasses(CDrawParams* ctx, const CShapeList* list)
{
    return DrawByLayerPassesExcept(ctx, list, nullptr);
}

BOOL CDrawing::Draw(CDrawParams* ctx)
{
    return DrawByLayerPasses(ctx, &m_shapes);
}

// A caller that draws several times for the same update rectangle can lend one collection and have
// it gathered once.
BOOL CDrawing::DrawExcept(CDrawParams* ctx, const CShapeList* exclude, CShapesInView* inView)
{
    return DrawByLayerPassesExcept(ctx, &m_shapes, exclude, inView);
}

// A null list stands for the whole drawing. There are no layer passes here: one walk with the
// filter the context came with.
BOOL CDrawing::DrawClipPaths(CDrawParams* ctx, const CShapeList* list)
{
    CDrawParams sub(*ctx);
    sub.m_pLineTypes = &m_lineTypes;
    const BOOL aborted = (list ? list : &m_shapes)->DrawIfClipPath(&sub);
    ctx->CopyState(sub);
    return aborted;
}

BOOL CDrawing::DrawMarked(CDrawParams* ctx, const CShapeList* list)
{
    // The line types are set on a copy, whose state goes back to ctx after the walk.
    CDrawParams sub(*ctx);
    sub.m_pLineTypes = &m_lineTypes;
    const BOOL aborted = (list ? list : &m_shapes)->DrawIfMarked(&sub);
    ctx->CopyState(sub);
    return aborted;
}

// ---- queries -----------------------------------------------------------------------------------

BOOL CDrawing::GetExtent(CDRect* out) const
{
    if (!out)
        return FALSE;
    // Built from the display rectangles at each call, whereas m_extent unites the stored ones; the
    // two need not agree.
    out->SetEmpty();
    return m_shapes.UnionDisplayRects(out) != 0;
}

// Appends in drawing order without clearing the list first. The shapes still belong to the
// drawing, so the list must not delete them.
void CDrawing::CollectEditable(CShapeList* out) const
{
    for (POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        CShape* s = m_shapes.GetNextShape(pos);
        if (s && s->IsOnEditableLayer(&m_layers))
            out->AddShape(s);
    }
}

CShape* CDrawing::GetLastVisibleShape() const { return m_shapes.GetLastVisibleShape(&m_layers); }

// Toggles the editable shapes that lie wholly inside the box: selected ones leave the selection,
// others join it. TRUE means that the selection changed.
BOOL CDrawing::SelectByBox(const CDRect& box, CShapeList* selection, BOOL includeInvisible)
{
    // Only a shape whose extent meets the box can lie wholly inside it.
    std::vector<CShape*> near;
    CollectNear(box, near);
    // The selection is looked up through a set and changed in one walk, so that boxing a large
    // drawing costs what selecting all of it costs, not a walk of the selection a shape.
    std::unordered_set<const CShape*> selected;
    for (POSITION pos = selection->GetHeadPosition(); pos;)
        selected.insert(selection->GetNextShape(pos));
    std::unordered_set<const CShape*> toggledOff;
    std::vector<CShape*> added;
    for (CShape* s : near) {
        if (!s->IsOnEditableLayer(&m_layers))
            continue;
        CDRect extent;
        s->GetExtent(&extent);
        CDRect common;
        // A shape counts as inside when cutting its extent with the box leaves it unchanged. An
        // extent from 10 to 20 and a box from 0 to 15 have 10 to 15 in common, so the shape is
        // passed over.
        common.Intersect(extent, box);
        if (!common.Equals(extent))
            continue;
        // Leaving the selection asks nothing about visibility. To join it, a shape needs a pen or,
        // if closed, a fill, unless includeInvisible is set.
        if (selected.count(s))
            toggledOff.insert(s);
        else if (includeInvisible || s->HasPen() || (s->IsClosed() && s->HasFill()))
            added.push_back(s);
    }
    // The selection was left unchanged during the loop above, so the set of selected shapes stayed
    // true to it; the removals now take one walk.
    if (!toggledOff.empty()) {
        for (POSITION pos = selection->GetHeadPosition(); pos;) {
            // Saved because GetNext moves pos on, and RemoveAt needs the position of the entry
            // just read.
            POSITION here = pos;
            if (toggledOff.count(static_cast<const CShape*>(selection->GetNext(pos))))
                selection->RemoveAt(here);
        }
    }
    for (CShape* s : added)
        selection->AddShape(s);
    return !toggledOff.empty() || !added.empty();
}

BOOL CDrawing::DrawRegMarks(CDrawParams* ctx)
{
    // A drawing without marks is a normal case and answers FALSE, just like a missing context.
    if (!m_regMarks || !ctx)
        return FALSE;
    return m_regMarks->Draw(ctx) != 0;
}
