/*
 * Keeps a group's members, mask, component record and mask pieces in step while it is filled,
 * copied, stored and recalculated. Copies start from NewEmptyCopy and are held in a unique_ptr, so
 * a step that fails drops the whole copy. Storing and loading must agree word for word for each
 * schema, and loading ends in ApplyTransformParams. That recalculation derives the extents and,
 * when its option asks for it, the mask pieces; edits such as AddMember and SetMask leave both as
 * they were.
 */
#include "shapes/compound/group.h"

#include <memory>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/finitecheck.h"
#include "foundation/intersectparams.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_SERIAL(CGroupInfoComponent, CKVObject, kGroupComponentClassSchema)
IMPLEMENT_SERIAL(CGroup, CShape, kGroupClassSchema)

// ---- the component record -------------------------------------------------------------------------

CGroupInfoComponent::CGroupInfoComponent(const CGroupInfoComponent* other)
{
    CopyFrom(other);
}

CGroupInfoComponent::CGroupInfoComponent(const CString& name) : m_name(name) {}

void CGroupInfoComponent::Clear() { m_name.Empty(); }

void CGroupInfoComponent::CopyFrom(const CGroupInfoComponent* other)
{
    if (other)
        m_name = other->m_name;
    else
        Clear();
}

void CGroupInfoComponent::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // An abort that is already pending leaves the archive untouched, and when reading it leaves
    // the old name in place.
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kGroupComponentSchema << m_name;
    } else {
        Clear();
        ReadSchema(ar, kGroupComponentSchema, this);
        ar >> m_name;
    }
    PollAbort(abortMode, abortFlag);
}

// ---- construction -----------------------------------------------------------------------------------

void CGroup::InitGroup()
{
    m_storedExtent.SetEmpty();
    m_displayExtent.SetEmpty();
    m_degenerate = false;
    m_hasFillGeometry = false;
    m_pen.SetDefault();
    m_brush.SetNone();
    m_layer = kLayerAny;
}

CGroup::CGroup() { InitGroup(); }

CGroup::CGroup(int kind, const CGroupInfoComponent* component)
{
    InitGroup();
    m_kind = kind;
    // A component whose record cannot be made stays without one; the name is all it would hold.
    if (kind == kGroupComponent)
        m_component = new (std::nothrow) CGroupInfoComponent(component);
}

CGroup::~CGroup() { Clear(); }

void CGroup::Clear()
{
    // The kind, the mask sense and the display extent are not reset here; LoadRecord sets the
    // first two itself after calling this.
    m_members.DeleteAll();
    m_storedExtent.SetEmpty();
    delete m_mask;
    m_mask = nullptr;
    ReleaseMaskPieces();
    ReleaseComponent();
}

void CGroup::SetMask(CPath* mask)
{
    // Without this test, setting the mask the group already has would delete it and keep the
    // dangling pointer.
    if (mask == m_mask)
        return;
    delete m_mask;
    m_mask = mask;
    // When one mask replaces another, the pieces cut by the old one stay until a recalculation
    // rebuilds them.
    if (!m_mask)
        ReleaseMaskPieces();
}

CShape* CGroup::GroupMask() const { return m_mask; }

void CGroup::TakeMask(CShape* mask)
{
    CPath* path = AsPath(mask);
    if (!path) {
        delete mask;
        return;
    }
    path->SetClipTarget(nullptr);
    SetMask(path);
}

BOOL CGroup::HoldsShape(const CShape* shape) const
{
    // The group counts as holding itself, which is how AddMember turns away both the group itself
    // and any group that contains it at some depth. The walk compares pointers and goes down
    // through members; masks and pieces are not searched.
    if (shape == this)
        return TRUE;
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        const CShape* member = m_members.GetNextShape(pos);
        if (member == shape)
            return TRUE;
        if (const CGroup* nested = AsGroup(member); nested && nested->HoldsShape(shape))
            return TRUE;
    }
    return FALSE;
}

int CGroup::AddMember(CShape* shape)
{
    if (!shape)
        return 0;
    // A group inside itself would draw, copy and delete itself for ever.
    if (const CGroup* incoming = AsGroup(shape); incoming && incoming->HoldsShape(this))
        return 0;
    return m_members.AddTailSafe(shape) ? 1 : 0;
}

void CGroup::ReleaseComponent()
{
    delete m_component;
    m_component = nullptr;
}

void CGroup::ReleaseMaskPieces()
{
    // The pieces belong to the group, so they are deleted before the list that holds them.
    if (m_maskPieces)
        m_maskPieces->DeleteAll();
    delete m_maskPieces;
    m_maskPieces = nullptr;
}

BOOL CGroup::EnsureMaskPieces()
{
    if (m_maskPieces) {
        m_maskPieces->DeleteAll();
        return TRUE;
    }
    // A new list is sized from the member count, with 1 as the least for a group that is still
    // empty.
    const int count = m_members.CountShapes();
    m_maskPieces = new (std::nothrow) CShapeListD(count > 0 ? count : 1);
    return m_maskPieces != nullptr;
}

BOOL CGroup::CopyKindFrom(const CGroup& other)
{
    // The own record goes before the other's is copied, so other must be a different group;
    // passing this group would lose the name.
    ReleaseComponent();
    m_kind = other.m_kind;
    if (m_kind != kGroupComponent)
        return TRUE;
    m_component = new (std::nothrow) CGroupInfoComponent(other.m_component);
    return m_component != nullptr;
}

BOOL CGroup::CopyAttributesFrom(const CGroup& other)
{
    m_layer = other.m_layer;
    // The result is kept until the end so that the mask sense is copied even when the component
    // record could not be made.
    const BOOL copied = CopyKindFrom(other);
    m_maskSense = other.m_maskSense;
    return copied;
}

BOOL CGroup::SetKind(int kind)
{
    m_kind = kind;
    if (kind != kGroupComponent) {
        ReleaseComponent();
        return TRUE;
    }
    // A record that is already there is kept, so setting the component kind twice does not lose
    // the name.
    if (!m_component)
        m_component = new (std::nothrow) CGroupInfoComponent();
    return m_component != nullptr;
}

// ---- copies -------------------------------------------------------------------------------------------

std::unique_ptr<CGroup> CGroup::NewEmptyCopy() const
{
    // The constructor copies the component record for kind 1. Members, mask, pieces and extents
    // are left for the calling copy method to fill in.
    std::unique_ptr<CGroup> copy(new (std::nothrow) CGroup(m_kind, m_component));
    if (!copy)
        return nullptr;
    copy->m_layer = m_layer;
    copy->m_hasFillGeometry = m_hasFillGeometry;
    copy->m_maskSense = m_maskSense;
    return copy;
}

// A copy that lacks a member or its mask would pass for the whole object, so running out of
// memory part way gives no copy at all.
CGroup* CGroup::CopyWithoutMask() const
{
    std::unique_ptr<CGroup> copy = NewEmptyCopy();
    if (!copy)
        return nullptr;
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        const CShape* member = m_members.GetNextShape(pos);
        // Empty places in the list are skipped and do not count as a failed copy; a member whose
        // Duplicate gives null does.
        if (!member)
            continue;
        if (!copy->AddWhole(static_cast<CShape*>(member->Duplicate())))
            return nullptr;
    }
    return copy.release();
}

BOOL CGroup::AddWhole(CShape* shape)
{
    if (shape && AddMember(shape))
        return TRUE;
    delete shape;
    return FALSE;
}

CShape* CGroup::CreateCopy(BOOL) const
{
    std::unique_ptr<CGroup> copy(CopyWithoutMask());
    // The mask is duplicated but not the pieces, and the copy's extents are still empty, so the
    // result needs a recalculation before it is measured.
    if (copy && m_mask) {
        copy->m_mask = AsPath(static_cast<CShape*>(m_mask->Duplicate()));
        if (!copy->m_mask)
            return nullptr;
    }
    return copy.release();
}

CShape* CGroup::CopyTransformed(CTransformParams* params)
{
    std::unique_ptr<CGroup> copy = NewEmptyCopy();
    if (!copy)
        return nullptr;
    int failed = 0;
    // The list copies the members under the caller's params and reports trouble through failed,
    // which is tested before the mask is touched.
    copy->m_members.CopyFrom(&m_members, TRUE, params, &failed);
    if (failed)
        return nullptr;
    if (m_mask) {
        copy->m_mask = AsPath(m_mask->CopyTransformed(params));
        if (!copy->m_mask)
            return nullptr;
        // Pieces are copied only if this group has them; otherwise the copy has a mask and no
        // pieces until it is recalculated.
        if (m_maskPieces) {
            if (!copy->EnsureMaskPieces())
                return nullptr;
            // The pieces are copied with copy mode 1, whatever the caller had set. The saved mode
            // is put back before failed is tested, so a failure does not leave the caller's params
            // changed.
            const int savedCopyMode = params ? params->m_copyMode : 0;
            if (params)
                params->m_copyMode = 1;
            copy->m_maskPieces->CopyFrom(m_maskPieces, TRUE, params, &failed);
            if (params)
                params->m_copyMode = savedCopyMode;
            if (failed)
                return nullptr;
        }
    }
    // These are this group's extents as they stand, right for an unchanged copy. A copy whose
    // members were altered on the way needs ApplyTransformParams to work them out anew.
    copy->m_storedExtent = m_storedExtent;
    copy->m_displayExtent = m_displayExtent;
    return copy.release();
}

CKVObject* CGroup::Duplicate() const
{
    // CopyTransformed is not const, hence the cast. Unlike CreateCopy, this route also carries
    // over the mask pieces and the extents.
    CTransformParams params(TRUE);
    return const_cast<CGroup*>(this)->CopyTransformed(&params);
}

// ---- the record ---------------------------------------------------------------------------------------

namespace {

WORD GroupSchemaForSaveLevel(WORD level)
{
    // Level 0 keeps the members alone, level 1 adds the kind and name, and any other level writes
    // the current form. The name-and-mask schema is not written by this choice, though LoadRecord
    // still reads it.
    switch (level) {
    case 0:
        return kGroupSchemaMembersOnly;
    case 1:
        return kGroupSchemaKindAndName;
    default:
        return kGroupSchemaCurrent;
    }
}

} // namespace

BOOL CGroup::IsSaveable() const
{
    // One saveable member is enough. A group with no members, or with none that can be saved,
    // answers FALSE.
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        const CShape* member = m_members.GetNextShape(pos);
        if (member && member->IsSaveable())
            return TRUE;
    }
    return FALSE;
}

void CGroup::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // The local flag stands in for a missing one, so the store and load paths can test *abortFlag
    // without a null check.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (ar.IsStoring())
        StoreRecord(ar, abortMode, abortFlag);
    else
        LoadRecord(ar, abortMode, abortFlag);
    PollAbort(abortMode, abortFlag);
}

void CGroup::StoreRecord(CArchive& ar, int abortMode, int* abortFlag)
{
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    const WORD schema = GroupSchemaForSaveLevel(AppSettings().m_saveAsVersion);
    ar << schema;
    // This form holds the name directly after the kind, without the component's own schema word,
    // and has no place for a mask: a masked object saved at this level is stored with its full
    // members.
    if (schema == kGroupSchemaKindAndName) {
        ar << kGroupSpareWordValue << static_cast<WORD>(m_kind);
        if (m_kind == kGroupComponent)
            ar << (m_component ? m_component->GetName() : CString());
    } else if (schema == kGroupSchemaCurrent) {
        ar << static_cast<WORD>(m_kind);
        // The reader expects the record whenever the kind is 1, so one is written even for a
        // component whose record went missing.
        if (m_kind == kGroupComponent) {
            if (m_component) {
                m_component->SerializeEx(ar, abortMode, abortFlag);
            } else {
                CGroupInfoComponent empty;
                empty.SerializeEx(ar, abortMode, abortFlag);
            }
        }
        // The presence byte is written even without a mask. The sense follows only a mask, so a
        // reader must not look for it after an absent one.
        ar << (m_mask ? kGroupMaskPresent : kGroupMaskAbsent);
        if (m_mask) {
            m_mask->SerializeEx(ar, abortMode, abortFlag);
            if (*abortFlag)
                return;
            ar << static_cast<SHORT>(m_maskSense);
        }
    }
    // The members come last in every schema, after whatever kind and mask fields that schema has.
    m_members.SerializeEx(ar, abortMode, abortFlag);
}

void CGroup::LoadRecord(CArchive& ar, int abortMode, int* abortFlag)
{
    Clear();
    // Older schemas lack these fields, so they get their defaults first; a group that is loaded
    // over would otherwise keep its former kind and sense.
    m_kind = kGroupPlain;
    m_maskSense = kMaskOutside;
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    const WORD schema = ReadSchema(ar, kGroupSchemaMembersOnly, kGroupSchemaCurrent, this);
    // Both schemas begin with the spare word, the kind and a bare name. They part at the mask,
    // which the later test reads for the second one.
    if (schema == kGroupSchemaKindAndName || schema == kGroupSchemaNameAndMask) {
        WORD spare = 0;
        WORD kind = 0;
        ar >> spare >> kind;
        m_kind = kind;
        if (m_kind == kGroupComponent) {
            CString name;
            ar >> name;
            m_component = new (std::nothrow) CGroupInfoComponent(name);
            if (!m_component)
                ThrowOutOfMemory();
        }
    } else if (schema == kGroupSchemaCurrent) {
        WORD kind = 0;
        ar >> kind;
        m_kind = kind;
        if (m_kind == kGroupComponent) {
            m_component = new (std::nothrow) CGroupInfoComponent();
            if (!m_component)
                ThrowOutOfMemory();
            m_component->SerializeEx(ar, abortMode, abortFlag);
        }
    }
    // The comparison relies on the schema numbers rising with age of the form: name-and-mask and
    // current records both carry the presence byte.
    if (schema >= kGroupSchemaNameAndMask) {
        BYTE present = 0;
        ar >> present;
        if (present) {
            m_mask = new (std::nothrow) CPath();
            if (!m_mask)
                ThrowOutOfMemory();
            m_mask->SerializeEx(ar, abortMode, abortFlag);
            if (*abortFlag)
                return;
            SHORT sense = 0;
            ar >> sense;
            m_maskSense = sense;
        }
    }
    // A member past the range, or damaged, costs only itself; a group left with no members at
    // all is refused as a whole.
    const unsigned long leftOutBefore = CRangeTolerance::LeftOut() + CRangeTolerance::LeftOutDamaged();
    CRangeTolerance::OfferMemberList();
    m_members.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // The counters are compared with their values before the read, so a group that was stored
    // empty is accepted, while one that lost all its members to the reader is refused.
    if (!m_members.HasShapes() && CRangeTolerance::LeftOut() + CRangeTolerance::LeftOutDamaged() != leftOutBefore) {
        RefuseReadRecord();
        return;
    }
    // The record holds no pieces, and the extents are worked out again from the loaded members and
    // mask. The recalculation reports into its own flag, which is passed on only when set.
    CTransformParams identity(FALSE);
    identity.m_abortMode = abortMode;
    ApplyTransformParams(&identity);
    if (identity.m_abortFlag)
        *abortFlag = identity.m_abortFlag;
}

// ---- recalculation --------------------------------------------------------------------------------------

void CGroup::ApplyTransformParams(CTransformParams* params)
{
    CTransformParams identity(FALSE);
    if (!params)
        params = &identity;
    // A pending abort leaves the extents and pieces as they were; past this point they are emptied
    // and built anew.
    if (params->IsAbortPending())
        return;
    params->m_abortFlag = 0;
    m_layer = kLayerAny;
    m_storedExtent.SetEmpty();
    m_displayExtent.SetEmpty();
    const BOOL rebuildPieces = params->m_options[kRebuildPiecesOption] != 0;
    if (rebuildPieces || !m_mask)
        ReleaseMaskPieces();
    // These unions are final for a group without a mask. With one, UnitePiecesWithMask replaces
    // them, unless the mask vanishes or the work stops before that.
    m_members.UnionStoredRects(&m_storedExtent);
    m_members.UnionDisplayRects(&m_displayExtent);
    PollAbort(params->m_abortMode, &params->m_abortFlag);
    if (m_mask && !params->m_abortFlag) {
        // The mask serves as a boundary, so its layer, pen and brush are set to fixed values
        // before its extents are recalculated and it is split where it crosses itself.
        m_mask->SetLayer(kLayerAny, nullptr);
        CShapePen pen;
        pen.SetDefault();
        m_mask->SetPen(pen);
        m_mask->SetBrush(CShapeBrush());
        m_mask->Recalc();
        const int tidied = m_mask->SplitAtIntersections(params->m_abortMode, &params->m_abortFlag);
        // Dropping the mask here also releases its pieces, and the extents already hold the
        // members' unions that a plain group needs.
        if (tidied == 2 || m_mask->IsEmpty()) {
            // A mask with nothing left hides nothing: the object is a plain group from now on.
            SetMask(nullptr);
        } else if (!rebuildPieces) {
            // Pieces carried over by a transform keep their place; without them the mask alone
            // stands for the object (a mask being dragged).
            UnitePiecesWithMask();
        } else {
            RebuildMaskPieces(params);
        }
    }
    PollAbort(params->m_abortMode, &params->m_abortFlag);
}

void CGroup::RebuildMaskPieces(CTransformParams* params)
{
    // If the list cannot be made, the extents stay at the members' unions gathered by the caller.
    if (!EnsureMaskPieces())
        return;
    // BeginShapeMap tells whether this call made the map. Only then is it deleted below; a map
    // begun by an outer operation must outlast this group.
    const BOOL madeMap = params->BeginShapeMap();
    const int savedCopyMode = params->m_copyMode;
    params->m_copyMode = 1;
    CIntersectParams clipParams;
    ClipPieces(m_mask, m_maskSense, m_maskPieces, &clipParams, params);
    params->m_copyMode = savedCopyMode;
    if (madeMap)
        params->DeleteShapeMap();
    UnitePiecesWithMask();
}

void CGroup::UnitePiecesWithMask()
{
    // The mask's extents come first, so a masked object whose members all fall outside the visible
    // area still has an extent.
    m_storedExtent = m_mask->StoredExtent();
    m_displayExtent = m_mask->DisplayExtent();
    if (!m_maskPieces || !m_maskPieces->HasShapes())
        return;
    CDRect pieces;
    m_maskPieces->UnionStoredRects(&pieces);
    m_storedExtent.UnionWith(pieces);
    m_maskPieces->UnionDisplayRects(&pieces);
    m_displayExtent.UnionWith(pieces);
}

// ---- kind and mask predicates --------------------------------------------------------------------------

BOOL CGroup::CanUngroup() const { return m_kind == kGroupPlain && !m_mask; }
// This is TRUE for a masked object of kind 0 as well; CanUngroup is the test that also demands
// that there is no mask.
BOOL CGroup::IsPlainGroup() const { return m_kind == kGroupPlain; }
// A component keeps its mask: with kind 1 this is FALSE even when a mask is set.
BOOL CGroup::CanUnmask() const { return m_kind == kGroupPlain && m_mask; }
BOOL CGroup::HasOpenClipPath() const { return m_mask && !m_mask->IsClosed(); }
BOOL CGroup::IsClosed() const { return TRUE; }
int CGroup::CountMembers() const { return m_members.CountShapes(); }

int CGroup::FindMember(const CObject* object) const
{
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        const CShape* member = m_members.GetNextShape(pos);
        // Each member is asked in turn, so nested groups are searched to any depth. Unlike
        // HoldsShape, the group does not count itself, and the answer is 1 or 0, not a position.
        if (member && (member == object || member->FindMember(object)))
            return 1;
    }
    return 0;
}
