// The transforms of a group and the operations that derive new groups from it. None changes the
// group: each builds a new one from its members' answers and discards it whole when a member,
// or the mask, fails.
#include <memory>
#include <new>

#include "foundation/intersectparams.h"
#include "foundation/stringids.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/transformparams.h"

namespace {

// The list transforms' all-or-nothing mode: the first member that fails discards the results.
constexpr int kAllOrNothing = 5;

// Switches the shape map on for a while; the map made for this call goes with it.
class ShapeMapOn {
public:
    // The copy mode is read before the map is begun, so that the caller's value is the one
    // restored. The answer of BeginShapeMap is kept to tell whether this object has a map to
    // delete.
    explicit ShapeMapOn(CTransformParams* params) : m_params(params)
    {
        if (m_params) {
            m_kept = m_params->m_copyMode;
            m_made = m_params->BeginShapeMap();
        }
    }
    // The copy mode is restored whether or not a map was made here. A map that an outer call had
    // already begun stays in place, because m_made is false for it.
    ~ShapeMapOn()
    {
        if (!m_params)
            return;
        m_params->m_copyMode = m_kept;
        if (m_made)
            m_params->DeleteShapeMap();
    }
    ShapeMapOn(const ShapeMapOn&) = delete;
    ShapeMapOn& operator=(const ShapeMapOn&) = delete;

private:
    CTransformParams* m_params;
    int m_kept = 0;
    BOOL m_made = FALSE;
};

void SetCode(ShapeResult* code, int value)
{
    // Callers may pass no code, so the helpers here report through this function instead of
    // writing to the pointer.
    if (code)
        *code = static_cast<ShapeResult>(value);
}

} // namespace

// ---- the transform family ----------------------------------------------------------------------------

template <typename ListForm, typename MaskForm>
CShape* CGroup::TransformWith(ShapeResult* code, CTransformParams* params, ListForm listForm, MaskForm maskForm)
{
    // Builds the result in a fixed order: an empty group with this one's attributes, then the
    // members, the mask and, if asked for, the pieces. The new group stays in the unique_ptr until
    // the end, so each failure return deletes it with whatever it holds. On success it belongs to
    // the caller.
    SetCode(code, kResultDone);
    std::unique_ptr<CGroup> result(new (std::nothrow) CGroup(m_kind, m_component));
    if (!result || !result->CopyAttributesFrom(*this)) {
        SetCode(code, kResultNoMemory);
        return nullptr;
    }
    int status = kResultDone;
    // The same list form runs once for the members and perhaps again for the pieces, so it must
    // not rely on being called just once. It reports through status, because the caller's code
    // pointer may be null.
    listForm(result->m_members, m_members, &status);
    if (status != kResultDone) {
        SetCode(code, status);
        return nullptr;
    }
    // Stands in when the caller gave no parameters, so the code below can use params freely. The
    // two lambdas captured the caller's own variable and still pass null on to the shapes.
    CTransformParams identity(FALSE);
    if (!params)
        params = &identity;
    if (!m_mask) {
        result->ApplyTransformParams(params);
        return result.release();
    }
    ShapeResult maskCode = kResultDone;
    CShape* mask = maskForm(m_mask, &maskCode);
    // The mask has to be a path. Anything else makes this null, and the whole transform then fails
    // instead of returning the group without its mask.
    result->m_mask = AsPath(mask);
    if (!result->m_mask || maskCode != kResultDone) {
        // A shape that isn't a path was never taken by the result and has to be deleted here. A
        // path already sits in result->m_mask, so deleting it here as well would free it twice.
        if (!result->m_mask)
            delete mask;
        SetCode(code, maskCode != kResultDone ? maskCode : kResultNoMemory);
        return nullptr;
    }
    // A reference into the caller's own options, so the writes below are seen by
    // ApplyTransformParams. The option goes to 0 only for that one call and is set to 1 again
    // after it, so the next shape using these parameters finds it on.
    int& rebuild = params->m_options[kRebuildPiecesOption];
    if (rebuild && m_maskPieces) {
        if (!result->EnsureMaskPieces()) {
            SetCode(code, kResultNoMemory);
            return nullptr;
        }
        {
            // The map is needed only while the pieces are transformed. The inner block ends its
            // life before the status is looked at, so a failure return also finds the copy mode
            // restored.
            const ShapeMapOn mapped(params);
            listForm(*result->m_maskPieces, *m_maskPieces, &status);
        }
        if (status != kResultDone) {
            SetCode(code, status);
            return nullptr;
        }
        // The transformed pieces are already where they belong: they are kept, not cut again.
        rebuild = 0;
        result->ApplyTransformParams(params);
        rebuild = 1;
    } else {
        // With the flag set and no pieces yet, the recalculation cuts them, so the new object
        // has its extents (and is not culled) before anything else recalculates it.
        result->ApplyTransformParams(params);
    }
    return result.release();
}

CShape* CGroup::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* iparams, int layerId,
                        ShapeResult* code, CTransformParams* params)
{
    // The pattern of all the transforms below: one lambda for a list, one for the mask, both with
    // the same geometry. Members, pieces and mask thus undergo the same change and still fit each
    // other. The list form discards everything if one shape fails.
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.Distort(&from, source, corners, iparams, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) { return mask->Distort(source, corners, iparams, layerId, c, params); });
}

CShape* CGroup::MakeSilhouette(COLORREF colour, int fillKind, int fillOption, int layerId, ShapeResult* code,
                               CTransformParams* params)
{
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.MakeSilhouette(&from, colour, fillKind, fillOption, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult*) { return static_cast<CShape*>(mask->Duplicate()); });
}

CShape* CGroup::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.Mirror(&from, axis, tolerances, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) { return mask->Mirror(axis, tolerances, layerId, c, params); });
}

CShape* CGroup::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                         CTransformParams* params)
{
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.MoveCopy(&from, offset, tolerances, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) { return mask->MoveCopy(offset, tolerances, layerId, c, params); });
}

CShape* CGroup::Mould(const CDRect* source, CShape* mould, CIntersectParams* iparams, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    // Without a source rectangle the members' extent is what the mould maps.
    CDRect members;
    if (!source) {
        // Worked out once, before the transform starts. Members, pieces and mask then share one
        // source rectangle; if each measured its own, the mould would map them differently and
        // they would no longer fit. The local rectangle lives until TransformWith returns.
        m_members.GetExtent(&members);
        source = &members;
    }
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.Mould(&from, source, mould, iparams, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) { return mask->Mould(source, mould, iparams, layerId, c, params); });
}

CShape* CGroup::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                       ShapeResult* code, CTransformParams* params)
{
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.Rotate(&from, centre, degrees, tolerances, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) { return mask->Rotate(centre, degrees, tolerances, layerId, c, params); });
}

CShape* CGroup::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.Shear(&from, axis, degrees, tolerances, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) { return mask->Shear(axis, degrees, tolerances, layerId, c, params); });
}

CShape* CGroup::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request,
                          CIntersectParams* tolerances, int layerId, ShapeResult* code, CTransformParams* params)
{
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.AlterSize(&from, centre, fx, fy, request, tolerances, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) {
            return mask->AlterSize(centre, fx, fy, request, tolerances, layerId, c, params);
        });
}

CShape* CGroup::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.Stretch(&from, axis, factor, tolerances, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) { return mask->Stretch(axis, factor, tolerances, layerId, c, params); });
}

CShape* CGroup::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId,
                                ShapeResult* code, CTransformParams* params)
{
    return TransformWith(
        code, params,
        [&](CShapeList& out, const CShapeList& from, int* status) {
            out.MatrixTransform(&from, matrix, tolerances, layerId, params, kAllOrNothing, status);
        },
        [&](CPath* mask, ShapeResult* c) { return mask->MatrixTransform(matrix, tolerances, layerId, c, params); });
}

// ---- conversions ----------------------------------------------------------------------------------------

template <typename Convert>
int CGroup::ConvertWith(BOOL convertible, CShapeList* out, Convert convert)
{
    // Three answers are possible: -1 if the group can't be converted, 0 if there is no memory or
    // no output list or the list refuses the group, and 1 if a new group was added.
    if (!convertible)
        return -1;
    // The result is a plain group: neither the kind nor the component of this one is carried over.
    std::unique_ptr<CGroup> result(new (std::nothrow) CGroup());
    if (!result || !out)
        return 0;
    convert(result->m_members);
    if (m_mask)
        result->m_mask = AsPath(static_cast<CShape*>(m_mask->Duplicate()));
    result->Recalc();
    // The unique_ptr keeps the group until the list has accepted it, so a refused group is
    // deleted. Releasing it before the call would leak it on failure.
    if (!out->AddTailSafe(result.get()))
        return 0;
    result.release();
    return 1;
}

int CGroup::ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers)
{
    // The test is evaluated before ConvertWith runs, while the lambda is called only once the new
    // group exists, so an unsuitable group costs no allocation.
    return ConvertWith(CanConvertToPath(), out,
                       [&](CShapeList& into) { m_members.ConvertToPath(&into, params, layers); });
}

int CGroup::ConvertToTrack(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, CIntersectParams* filter,
                           int unusedTrackOption, CLayerRules* layers, int layerId)
{
    return ConvertWith(CanConvertToTrack(), out, [&](CShapeList& into) {
        m_members.ConvertToTrack(&into, settings, ctx, filter, unusedTrackOption, layers, layerId);
    });
}

int CGroup::ConvertToPad(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId)
{
    return ConvertWith(CanConvertToPad(), out,
                       [&](CShapeList& into) { m_members.ConvertToPad(&into, settings, layers, layerId); });
}

int CGroup::ConvertFromBoard(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId)
{
    return ConvertWith(CanConvertFromBoard(), out,
                       [&](CShapeList& into) { m_members.ConvertFromBoard(&into, settings, layers, layerId); });
}

int CGroup::ConvertToSingleLine(CShapeList* out, CIntersectParams* params)
{
    return ConvertWith(CanConvertToSingleLine(), out,
                       [&](CShapeList& into) { m_members.ConvertToSingleLine(&into, params); });
}

int CGroup::ConvertToDoubleLine(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, int unusedLineOption,
                                int options)
{
    return ConvertWith(CanConvertToDoubleLine(), out, [&](CShapeList& into) {
        m_members.ConvertToDoubleLine(&into, settings, ctx, unusedLineOption, options);
    });
}

// ---- explode, chamfer, fillet, delete part ---------------------------------------------------------------

int CGroup::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!out)
        return 0;
    // Without settings one level is exploded, and the mask isn't kept.
    const int mode = settings ? settings->kind : kExplodeOneLevel;
    const bool keepMask = m_mask && settings && settings->keepMask;
    // Only a one-level explode of a masked object is handled further down; the list does the rest.
    // The count adds up what the members and, if kept, the mask produced.
    if (!m_mask || mode != kExplodeOneLevel) {
        int count = m_members.Explode(out, settings, params, mode);
        if (keepMask) {
            // The mask is exploded as the members were; the list only borrows it.
            CShapeList mask;
            mask.AddShape(m_mask);
            count += mask.Explode(out, settings, params, mode);
            // Emptied before the list goes out of scope, because the mask still belongs to this
            // group.
            mask.RemoveAll();
        }
        return count;
    }
    // One level of a masked object takes the mask away and keeps the members together.
    std::unique_ptr<CGroup> copy(CopyWithoutMask());
    if (!copy)
        return 0;
    // A group around one shape would serve no purpose, so a lone member is taken out and handed
    // over bare, and the emptied copy is deleted at the end. With three members the copy itself is
    // handed over.
    CShape* single = copy->m_members.CountShapes() == 1 ? copy->m_members.RemoveFirstShape() : nullptr;
    CShape* result = single ? single : copy.get();
    result->Recalc();
    if (!out->AddTailSafe(result)) {
        // Deletes the lone member, which no longer belongs to the copy. If the copy itself was
        // refused, single is null, this does nothing and the unique_ptr deletes the group.
        delete single;
        return 0;
    }
    if (!single)
        copy.release();
    if (!keepMask)
        return 1;
    auto* mask = static_cast<CShape*>(m_mask->Duplicate());
    // The members are already in the list, so a mask that can't be duplicated or added doesn't
    // undo them: the answer is 1 instead of 2. A masked group of three members with keepMask set
    // normally gives 2, the group of three and the mask.
    if (!mask || !out->AddTailSafe(mask)) {
        delete mask;
        return 1;
    }
    return 2;
}

template <typename Corner>
int CGroup::CornerWith(CShapeList* out, int* message, Corner corner)
{
    // A message already set means that an earlier step has failed; -1 tells that apart from the 0
    // of a failure here.
    if (message && *message)
        return -1;
    // The corner is cut in a duplicate, so a failure halfway through the members leaves this group
    // as it was.
    std::unique_ptr<CGroup> copy(static_cast<CGroup*>(Duplicate()));
    if (!copy) {
        if (message)
            *message = IDS_CANNOT_CREATE_OBJECT;
        return 0;
    }
    int abortFlag = 0;
    const int answer = corner(copy->m_members, &abortFlag);
    // Only an answer of exactly 1 counts as done. A message raised by the corner step overrules
    // it, and the duplicate is then dropped.
    if (answer != 1 || (message && *message) || !out)
        return 0;
    copy->Recalc();
    if (!out->AddTailSafe(copy.get()))
        return 0;
    copy.release();
    return 1;
}

int CGroup::Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, CShapeList* out,
                    BOOL addCorner, int* error, int* absorbed)
{
    // With a mask the corner is made on the mask alone, and what goes to the output comes from the
    // mask's own method. Fillet makes the same choice.
    if (m_mask)
        return m_mask->Chamfer(first, second, part, working, out, addCorner, error, absorbed);
    return CornerWith(out, error, [&](CShapeList& members, int* abortFlag) {
        return members.Chamfer(first, second, part, working, error, absorbed, abortFlag);
    });
}

int CGroup::Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out,
                   BOOL addCorner, int* error, int* absorbed)
{
    if (m_mask)
        return m_mask->Fillet(first, second, part, arc, out, addCorner, error, absorbed);
    return CornerWith(out, error, [&](CShapeList& members, int* abortFlag) {
        return members.Fillet(first, second, part, arc, error, absorbed, abortFlag);
    });
}

int CGroup::DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params,
                       BOOL singleLines)
{
    std::unique_ptr<CGroup> copy(static_cast<CGroup*>(CreateCopy(FALSE)));
    if (!copy)
        return 0;
    // The member nearest the pick is the one worked on; the later one wins a tie, as the one
    // drawn on top.
    POSITION picked = nullptr;
    double best = 0.0;
    for (POSITION pos = copy->m_members.GetHeadPosition(); pos;) {
        // GetNextShape moves pos on, so the position of the current member has to be noted first;
        // it is needed later to replace that member.
        const POSITION here = pos;
        CShape* member = copy->m_members.GetNextShape(pos);
        if (!member)
            continue;
        const double d = member->DistanceTo(pick, params, 0);
        // The first member is taken at any distance. A later one takes over if it is nearer or at
        // most kGroupPickWidening farther away, and its own distance becomes the new measure: with
        // two members both at 5, the second is picked.
        if (!picked || d <= best + kGroupPickWidening) {
            picked = here;
            best = d;
        }
    }
    if (!picked)
        return FALSE;
    CShape* member = static_cast<CShape*>(copy->m_members.GetAt(picked));
    CShapeListD pieces;
    member->DeletePart(pick, shapes, &pieces, params, singleLines);
    // The pieces are inserted after the picked member while it is still in the list, as its
    // position marks the place; only then is it removed and deleted. The pieces so take its place
    // in the drawing order. A piece that can't be inserted is deleted here.
    while (CShape* piece = pieces.RemoveFirstShape()) {
        if (!copy->m_members.InsertAfter(picked, piece))
            delete piece;
    }
    copy->m_members.RemoveAt(picked);
    delete member;
    copy->Recalc();
    // A copy left with nothing worth saving isn't added and is deleted on return. TRUE therefore
    // says that a member was worked on, not that a new group is in the results.
    if (copy->IsSaveable() && results && results->AddTailSafe(copy.get()))
        copy.release();
    return TRUE;
}

// ---- node editing ------------------------------------------------------------------------------------------

template <typename MaskEdit, typename ListEdit>
CShape* CGroup::NodeEditWith(ShapeResult* code, BOOL keepMaskExtent, MaskEdit maskEdit, ListEdit listEdit)
{
    // Set before the edit, so that a value other than done afterwards must come from the edit
    // itself.
    SetCode(code, kResultDone);
    if (m_mask) {
        std::unique_ptr<CGroup> copy(CopyWithoutMask());
        if (!copy) {
            SetCode(code, kResultNoMemory);
            return nullptr;
        }
        // Only the mask is edited; the members come unchanged with the copy made without a mask.
        CShape* edited = maskEdit(m_mask);
        copy->m_mask = AsPath(edited);
        if (!copy->m_mask) {
            delete edited;
            // A reason that the mask edit has already given is kept, and only a silent failure is
            // reported as lack of memory. The edited shape is deleted first, since one that isn't
            // a path was never taken by the copy.
            if (code && *code == kResultDone)
                *code = kResultNoMemory;
            return nullptr;
        }
        CTransformParams params(FALSE);
        // With the option at 0, this recalculation doesn't cut the pieces anew. DragHandle asks
        // for that, while CopyForNodeEdit leaves the option as the parameters set it.
        if (keepMaskExtent)
            params.m_options[kRebuildPiecesOption] = 0;
        copy->ApplyTransformParams(&params);
        return copy.release();
    }
    std::unique_ptr<CGroup> result(new (std::nothrow) CGroup(m_kind, m_component));
    if (!result) {
        SetCode(code, kResultNoMemory);
        return nullptr;
    }
    int status = kResultDone;
    // Without a mask each member is edited into the new list, and one failure drops the whole
    // result.
    listEdit(result->m_members, &status);
    if (status != kResultDone) {
        SetCode(code, status);
        return nullptr;
    }
    result->Recalc();
    return result.release();
}

CShape* CGroup::CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                                CShapeList* editList, int* absorbed, ShapeResult* code)
{
    return NodeEditWith(
        code, FALSE,
        [&](CPath* mask) {
            return mask->CopyForNodeEdit(command, request, layerId, nodesOut, editList, absorbed, code);
        },
        [&](CShapeList& out, int* status) {
            // The list form takes only the request and the layer; nodesOut, editList and absorbed
            // go to the mask form alone and stay untouched for an unmasked group.
            out.CopyForNodeEdit(&m_members, request, layerId, kAllOrNothing, status);
        });
}

CShape* CGroup::DragHandle(CControlsParams* request, int layerId, ShapeResult* code)
{
    return NodeEditWith(
        code, TRUE, [&](CPath* mask) { return mask->DragHandle(request, layerId, code); },
        [&](CShapeList& out, int* status) { out.DragHandle(&m_members, request, layerId, kAllOrNothing, status); });
}

// A masked group shows its mask dragged, as the drag's release reshapes only the mask; otherwise
// every member shows its own dragged form.
void CGroup::DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList* points)
{
    if (m_mask)
        m_mask->DrawNodeDrag(ctx, request, points);
    else
        m_members.DrawNodeDrag(ctx, request, points);
}

// ---- further derived groups -----------------------------------------------------------------------------------

CShape* CGroup::DuplicateHiddenPart(CLayerRules* layers)
{
    std::unique_ptr<CGroup> result;
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        CShape* member = m_members.GetNextShape(pos);
        CShape* hidden = member ? member->DuplicateHiddenPart(layers) : nullptr;
        if (!hidden)
            continue;
        // Created only when the first hidden part turns up, so a null result means that no member
        // had one. If the allocation fails, that part is deleted and the next one tries again.
        if (!result)
            result.reset(new (std::nothrow) CGroup(m_kind, m_component));
        if (!result || !result->AddMember(hidden))
            delete hidden;
    }
    if (!result)
        return nullptr;
    result->Recalc();
    return result.release();
}

CShape* CGroup::ExtractOutline(int solidOnly, int abortMode, int* abortFlag)
{
    // Gives the members a flag to write to when the caller has none, so an abort noticed inside
    // this call still ends the loop.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (abortMode != kAbortNever && *abortFlag)
        return nullptr;
    std::unique_ptr<CGroup> result;
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* member = m_members.GetNextShape(pos);
        if (!member)
            continue;
        CShape* outline = member->ExtractOutline(solidOnly, abortMode, abortFlag);
        // Polled after each member, and tested before the new outline is stored, so that the
        // outline can be deleted here and the partial result goes with its unique_ptr.
        PollAbort(abortMode, abortFlag);
        if (abortMode != kAbortNever && *abortFlag) {
            // A group cut short would replace the whole with part of it.
            delete outline;
            return nullptr;
        }
        // As long as no member has produced an outline, nothing is copied. If none does, the
        // method returns null and no duplicate was made for nothing.
        if (!outline && !result)
            continue;
        if (!result) {
            // The first outline: the members before it come along as they are.
            result.reset(new (std::nothrow) CGroup());
            if (!result) {
                delete outline;
                return nullptr;
            }
            // Catches up on the members passed over so far. With members A, B and C where only B
            // has an outline, A is duplicated here, B's outline follows and C is duplicated by the
            // line after the loop, so order and number stay the same.
            for (POSITION earlier = m_members.GetHeadPosition(); earlier != here;) {
                if (const CShape* before = m_members.GetNextShape(earlier)) {
                    if (!result->AddWhole(static_cast<CShape*>(before->Duplicate()))) {
                        // The outline isn't in the result yet, so dropping the result wouldn't
                        // free it.
                        delete outline;
                        return nullptr;
                    }
                }
            }
        }
        // The result replaces the group: a member missing from it would be lost.
        if (!result->AddWhole(outline ? outline : static_cast<CShape*>(member->Duplicate())))
            return nullptr;
    }
    if (!result)
        return nullptr;
    // The result was made as a plain group, so these values have to be carried over by hand before
    // the recalculation.
    result->m_layer = m_layer;
    result->m_hasFillGeometry = m_hasFillGeometry;
    result->m_maskSense = m_maskSense;
    if (m_mask) {
        result->m_mask = AsPath(static_cast<CShape*>(m_mask->Duplicate()));
        // Without this failure the result would come back unmasked and show what the mask had
        // hidden.
        if (!result->m_mask)
            return nullptr;
    }
    result->Recalc();
    return result.release();
}

CShape* CGroup::MakeClipGroupOrCopy(int groupOptions)
{
    std::unique_ptr<CGroup> result(new (std::nothrow) CGroup());
    if (!result)
        return nullptr;
    // Works from what shows, so the new group needs no mask. Shapes that return null are left out,
    // and a group that isn't worth saving is deleted and null returned.
    const CShapeList& source = PiecesOrMembers();
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        CShape* shape = source.GetNextShape(pos);
        CShape* made = shape ? shape->MakeClipGroupOrCopy(groupOptions) : nullptr;
        if (made && !result->AddMember(made))
            delete made;
    }
    result->Recalc();
    return result->IsSaveable() ? result.release() : nullptr;
}

int CGroup::CollectCopiesOnLayer(int layerId, CShapeList* list)
{
    if (!list)
        return 0;
    CShapeListD copies;
    m_members.CollectCopiesOnLayer(layerId, &copies);
    // The number of copies decides the form: none adds nothing, one is added bare, and more are
    // joined into a new group. Three copies thus lengthen the list by one, and the answer is 1.
    const int count = copies.CountShapes();
    if (count == 0)
        return 0;
    if (count == 1) {
        CShape* only = copies.RemoveFirstShape();
        if (!list->AddTailSafe(only))
            delete only;
        return 1;
    }
    auto* group = new (std::nothrow) CGroup();
    if (!group)
        return 0;
    while (CShape* copy = copies.RemoveFirstShape()) {
        if (!group->AddMember(copy))
            delete copy;
    }
    group->Recalc();
    if (!list->AddTailSafe(group)) {
        delete group;
        return 0;
    }
    return 1;
}

CShape* CGroup::DuplicateUnlessSelf(CShape* candidate, CShape* result)
{
    std::unique_ptr<CGroup> copy = NewEmptyCopy();
    if (!copy)
        return nullptr;
    // The copy takes the group's place, so it is made whole or not at all; the caller's result
    // stays the caller's when it is not.
    auto giveUp = [&] {
        // The result may already sit somewhere in the copy, and deleting the copy would delete it
        // as well. Taking it out first leaves it with the caller.
        copy->GiveBack(result);
        return nullptr;
    };
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        CShape* member = m_members.GetNextShape(pos);
        if (!member)
            continue;
        CShape* duplicate = member->DuplicateUnlessSelf(candidate, result);
        // A null here is a failure and not an empty answer, so the whole copy is given up instead
        // of going on without this member.
        if (!duplicate)
            return giveUp();
        if (!copy->AddMember(duplicate)) {
            // A member may answer with the caller's own result instead of a new duplicate; that
            // one isn't ours to delete.
            if (duplicate != result)
                delete duplicate;
            return giveUp();
        }
    }
    if (m_mask) {
        copy->m_mask = AsPath(static_cast<CShape*>(m_mask->Duplicate()));
        if (!copy->m_mask)
            return giveUp();
    }
    copy->Recalc();
    return copy.release();
}

BOOL CGroup::GiveBack(const CShape* shape)
{
    // Compares addresses, not contents, and goes down into nested groups, since the shape may have
    // been added at a deeper level. The entry is only taken out of its list; the shape itself
    // isn't deleted. The search ends at the first match.
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* member = m_members.GetNextShape(pos);
        if (member && member == shape) {
            m_members.RemoveAt(here);
            return TRUE;
        }
        if (CGroup* nested = AsGroup(member); nested && nested->GiveBack(shape))
            return TRUE;
    }
    return FALSE;
}

BOOL CGroup::CopyToLayerLists(CShapeList* shapes, CShapeList* copies, CLayerRules* targets, BOOL noCopy)
{
    // Collects the members' originals only because the call needs a list for them. What the caller
    // gets in shapes is this group as a whole.
    CShapeList scratch;
    CShapeList replacements;
    BOOL changed = FALSE;
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        CShape* member = m_members.GetNextShape(pos);
        if (!member)
            continue;
        if (member->CopyToLayerLists(&scratch, &replacements, targets, noCopy)) {
            changed = TRUE;
        } else {
            scratch.AddShape(member);
            // Unaffected members are duplicated, so that the new group is complete: if only A of A
            // and B changes, it holds A's replacement and a duplicate of B. If no member changes,
            // these duplicates are deleted again and the answer is FALSE.
            replacements.AddShape(static_cast<CShape*>(member->Duplicate()));
        }
    }
    // A duplicate that failed was entered as null and must be gone before the loop below, which
    // takes a null as the end of the list.
    replacements.RemoveNullEntries();
    if (!changed) {
        replacements.DeleteAll();
        return FALSE;
    }
    if (shapes)
        shapes->AddShape(this);
    // The members changed but left nothing behind: the group is listed in shapes without a copy,
    // and the answer is still TRUE.
    if (!replacements.HasShapes())
        return TRUE;
    auto* group = new (std::nothrow) CGroup(m_kind, m_component);
    if (!group) {
        replacements.DeleteAll();
        return TRUE;
    }
    while (CShape* shape = replacements.RemoveFirstShape()) {
        if (!group->AddMember(shape))
            delete shape;
    }
    group->Recalc();
    if (copies)
        copies->AddShape(group);
    else
        delete group;
    return TRUE;
}

int CGroup::SplitAtIntersections(CShapeList* out, CIntersectParams* params)
{
    BOOL any = FALSE;
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        // Each member writes its parts to the output, so the loop doesn't stop at the first one
        // that was split.
        if (CShape* member = m_members.GetNextShape(pos); member && member->SplitAtIntersections(out, params))
            any = TRUE;
    }
    return any;
}

// The curve-fitting stage of the tracer: poly-curves and paths become fitted poly-curves in
// place, nested groups fit their own members.
int CGroup::SplitMembersAtIntersections(CShapeList* out, CIntersectParams* params)
{
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* member = m_members.GetNextShape(pos);
        if (!member)
            continue;
        if (CGroup* nested = AsGroup(member)) {
            nested->SplitMembersAtIntersections(out, params);
            continue;
        }
        // Degenerate members stay as they are and aren't offered for fitting.
        if (member->IsDegenerate())
            continue;
        // New parameters for each member, so that nothing one conversion leaves in them affects
        // the next.
        CTransformParams fresh(FALSE);
        if (CShape* fitted = member->ConvertToPolyCurve(&fresh)) {
            // The fitted curve takes the same position, which keeps the drawing order. The old
            // member is deleted only after it has been replaced in the list; if there is no fitted
            // curve, it stays.
            m_members.SetAt(here, fitted);
            delete member;
        }
    }
    return 0;
}

CShape* CGroup::MakeReplacement(int layerId, CTransformParams* params)
{
    // Only an unmasked component group can be replaced. Its first member alone decides: its own
    // replacement is used if it has one, otherwise a duplicate of it, and the other members are
    // left out.
    if (m_mask || m_kind != kGroupComponent)
        return nullptr;
    CShape* first = m_members.GetFirstShape();
    if (!first)
        return nullptr;
    if (CShape* replacement = first->MakeReplacement(layerId, params))
        return replacement;
    return static_cast<CShape*>(first->Duplicate());
}
