#pragma once
// The group: a shape made of other shapes. One class serves three uses, told apart by two fields:
// a plain group (kind 0, no mask), a board component (kind 1, with its component record holding
// the name) and a masked object (a group with a mask path whose members show only inside, or
// only outside, that path).
//
// The group owns its members, its mask, its component record and the mask pieces. It answers
// most shape operations by asking its members, its mask, or, for a masked object, its pieces:
// the members cut by the mask, which every recalculation rebuilds. Drawing a masked object
// clips the members through a region made from the mask instead; every geometric question
// (hits, nearest points, intersections, extents) uses the pieces.
//
// The group's own layer, pen and brush are never drawn: after a recalculation the layer is -1,
// the pen the plain default and the brush none. Its extents are the union of its members', or,
// for a masked object, of the mask and its pieces.
#include "platform/base/cstring.h"
#include "shapes/compound/groupconst.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

class CPath;

// The component name that a board component carries.
class CGroupInfoComponent : public CKVObject {
    DECLARE_SERIAL(CGroupInfoComponent)
public:
    CGroupInfoComponent() = default;
    // The other's name; an empty name for null.
    explicit CGroupInfoComponent(const CGroupInfoComponent* other);
    explicit CGroupInfoComponent(const CString& name);
    ~CGroupInfoComponent() override = default;

    void Clear();
    void CopyFrom(const CGroupInfoComponent* other);
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

private:
    CString m_name;
};

class CGroup : public CShape {
    DECLARE_SERIAL(CGroup)
public:
    CGroup();
    // A group of the kind; a component (kind 1) gets a copy of the given record, or an empty
    // name without one.
    CGroup(int kind, const CGroupInfoComponent* component);
    ~CGroup() override;

    // ---- fields -----------------------------------------------------------------------------
    CShapeListD& GetMembers() { return m_members; }
    const CShapeListD& GetMembers() const { return m_members; }
    int GetKind() const { return m_kind; }
    CGroupInfoComponent* GetComponent() const { return m_component; }
    // The mask path, or null; a group with a mask is a masked object.
    CPath* GetMask() const { return m_mask; }
    // The group takes the path (deleting any mask it had); null removes the mask. The caller
    // recalculates.
    void SetMask(CPath* mask);
    int GetMaskSense() const { return m_maskSense; }
    void SetMaskSense(int sense) { m_maskSense = sense; }
    // The visible pieces of a masked object, or null.
    CShapeListD* GetMaskPieces() const { return m_maskPieces; }
    BOOL IsMasked() const { return m_mask != nullptr; }

    // ---- construction and records (group.cpp) ------------------------------------------------
    // Deletes members, mask, pieces and component.
    void Clear();
    // Appends the shape (which the group then owns); 0 for null or a refused shape, which stays
    // with the caller. A group is never added to itself. The caller recalculates.
    int AddMember(CShape* shape);
    void ReleaseComponent();
    void ReleaseMaskPieces();
    // An empty piece list, made when missing; FALSE when it cannot be made.
    BOOL EnsureMaskPieces();
    // The other's kind and, for a component, a copy of its record; FALSE when that copy failed.
    BOOL CopyKindFrom(const CGroup& other);
    // Layer, kind and component, mask sense.
    BOOL CopyAttributesFrom(const CGroup& other);
    // Sets the kind; a component gets an empty record when it has none. FALSE when that failed.
    BOOL SetKind(int kind);
    // A copy with duplicates of the members and no mask, pieces or recalculation; null without
    // memory.
    CGroup* CopyWithoutMask() const;

    // ---- storage and copies (group.cpp) --------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL IsSaveable() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CShape* CopyTransformed(CTransformParams* params) override;
    CKVObject* Duplicate() const override;

    // ---- recalculation (group.cpp) -----------------------------------------------------------
    void ApplyTransformParams(CTransformParams* params) override;

    // ---- kind and mask predicates (group.cpp) ---------------------------------------------------
    BOOL IsComponent() const { return m_kind == kGroupComponent; }
    BOOL CanUngroup() const override;
    BOOL IsPlainGroup() const override;
    BOOL CanUnmask() const override;
    BOOL HasOpenClipPath() const override;
    BOOL IsClosed() const override;
    BOOL IsSpecialGroup() const override;
    int CountMembers() const override;
    int FindMember(const CObject* object) const override;
    CShape* GetFirstMember() const override;

    // ---- clipping (group_clip.cpp) ---------------------------------------------------------------
    // The members (or a masked object's pieces) cut by the clipping shape: one piece is output
    // alone, several as a plain group. 1 when something was output, 0 when not, -1 on an abort.
    int ClipPieces(CShape* clipped, int keepOutside, CShapeList* pieces, CIntersectParams* params,
                   CTransformParams* tparams) override;
    int AddTransformedCopy(CShapeList* out, CTransformParams* params) override;

    // ---- masks (mask.cpp) ----------------------------------------------------------------------
    // Clip paths among the pieces (or, without pieces, the members) become the masked objects
    // they stand for; TRUE when any shape was handled.
    BOOL ConvertClipPaths(CTransformParams* params);
    // The same walk over any list: nested groups convert their own, clip paths with a target
    // are replaced by their masked object.
    static BOOL ConvertClipPathsIn(CShapeList& list, CTransformParams* params);
    // Reworks a mask that crosses itself; a mask left with nothing goes. TRUE when the group
    // changed. Nothing is recalculated.
    BOOL TidyMask();
    // The visible pieces replace the members for good and the mask goes; TRUE.
    BOOL TrimToMask(CTransformParams* params);
    // The pieces' clip groups (or copies) replace the members and the mask goes.
    void FlattenMask(CTransformParams* params);

private:
    void InitGroup();
    void StoreRecord(CArchive& ar, int abortMode, int* abortFlag);
    void LoadRecord(CArchive& ar, int abortMode, int* abortFlag);
    // The visible pieces of the members, rebuilt by a recalculation.
    void RebuildMaskPieces(CTransformParams* params);
    // The group holds the shape, itself or as a member of a member.
    BOOL HoldsShape(const CShape* shape) const;

    CShapeListD m_members{kGroupMemberBlock};
    CShapeListD* m_maskPieces = nullptr;
    int m_kind = kGroupPlain;
    CGroupInfoComponent* m_component = nullptr;
    int m_maskSense = kMaskOutside;
    CPath* m_mask = nullptr;
};

// The group a shape is, or null.
inline CGroup* AsGroup(CShape* shape) { return dynamic_cast<CGroup*>(shape); }
inline const CGroup* AsGroup(const CShape* shape) { return dynamic_cast<const CGroup*>(shape); }
