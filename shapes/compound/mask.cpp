// The three ways a masked object gives up its mask: tidied away when nothing is left of it,
// trimmed (the visible pieces become the members) and flattened (their clip groups do).
#include <new>

#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"

BOOL CGroup::ConvertClipPathsIn(CShapeList& list, CTransformParams* params)
{
    int handled = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CShape* shape = list.GetNextShape(pos);
        if (CGroup* nested = AsGroup(shape); nested && nested->ConvertClipPaths(params))
            ++handled;
    }
    // A group makes no clip group of itself: the nested ones stay as they are.
    list.MakeClipGroups(nullptr, 0, &handled);
    return handled != 0;
}

BOOL CGroup::ConvertClipPaths(CTransformParams* params)
{
    return ConvertClipPathsIn(m_maskPieces ? *m_maskPieces : m_members, params);
}

BOOL CGroup::TidyMask()
{
    if (!m_mask)
        return FALSE;
    int abortFlag = 0;
    const int result = m_mask->SplitAtIntersections(0, &abortFlag);
    if (result == 1)
        return TRUE;
    if (result == 2 || m_mask->IsEmpty()) {
        SetMask(nullptr);
        return TRUE;
    }
    return FALSE;
}

BOOL CGroup::TrimToMask(CTransformParams* params)
{
    if (!m_mask)
        return TRUE;
    delete m_mask;
    m_mask = nullptr;
    if (m_maskPieces) {
        ConvertClipPathsIn(*m_maskPieces, params);
        m_members.DeleteAll();
        while (CShape* piece = m_maskPieces->RemoveFirstShape()) {
            if (!AddMember(piece))
                delete piece;
        }
    }
    ApplyTransformParams(params);
    return TRUE;
}

void CGroup::FlattenMask(CTransformParams* params)
{
    if (!m_mask || !m_maskPieces)
        return;
    CShapeListD collected;
    for (POSITION pos = m_maskPieces->GetHeadPosition(); pos;) {
        CShape* piece = m_maskPieces->GetNextShape(pos);
        if (!piece)
            continue;
        if (CShape* made = piece->MakeClipGroupOrCopy(0); made && !collected.AddTailSafe(made))
            delete made;
    }
    ReleaseMaskPieces();
    delete m_mask;
    m_mask = nullptr;
    m_members.DeleteAll();
    while (CShape* shape = collected.RemoveFirstShape()) {
        if (!AddMember(shape))
            delete shape;
    }
    ApplyTransformParams(params);
}
