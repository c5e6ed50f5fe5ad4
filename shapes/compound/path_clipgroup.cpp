// A clip path with the shape it clips becomes a masked group: the path is the mask, the clipped
// shape the member, and a piece that still clips it keeps it drawn only inside the mask.
#include <memory>
#include <new>

#include "shapes/compound/group.h"
#include "shapes/compound/groupconst.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"

namespace {
// The option that keeps a clipped picture whole.
constexpr int kClipGroupKeepWhole = 1;
}  // namespace

CShape* CPath::MakeClipGroup(int groupOptions, int* failed)
{
    if (failed)
        *failed = 0;
    if (m_kind != kPathClip || !m_clipTarget)
        return nullptr;
    std::unique_ptr<CGroup> group(new (std::nothrow) CGroup());
    std::unique_ptr<CPath> mask(AsPath(CreateCopy(FALSE)));
    if (!group || !mask)
        return nullptr;
    mask->SetClipTarget(nullptr);
    mask->Recalc();
    group->SetMask(mask.release());
    group->SetMaskSense(kMaskOutside);
    CTransformParams plain;
    std::unique_ptr<CShape> target(m_clipTarget->CopyTransformed(&plain));
    if (!target)
        return nullptr;
    target->Recalc();
    // A picture is cut down to the mask; when that leaves just the mask's rectangle, the cut
    // picture needs no group round it.
    if (!(groupOptions & kClipGroupKeepWhole) && target->CropToMask(group->GetMask(), &plain)
        && IsAxisAlignedRectangle())
        return target.release();
    CShape* member = target.get();
    if (!group->AddMember(member))
        return nullptr;
    target.release();
    std::unique_ptr<CPath> piece(AsPath(CreateCopy(FALSE)));
    if (!piece || !group->EnsureMaskPieces())
        return nullptr;
    piece->SetClipTarget(nullptr);
    piece->Recalc();
    piece->SetClipTarget(member);
    if (group->GetMaskPieces()->AddTailSafe(piece.get()))
        piece.release();
    group->SetLayer(m_layer, nullptr);
    group->Recalc();
    if (!group->GetMask()) {
        if (failed)
            *failed = 1;
        return nullptr;
    }
    return group.release();
}
