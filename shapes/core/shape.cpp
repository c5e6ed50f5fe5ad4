// The common part of every shape: construction, storage, copies and derived data.
#include "shapes/core/shape.h"

#include <memory>
#include <new>

#include "foundation/dpoint.h"
#include "foundation/dsize.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "shapes/core/shapeheap.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_SERIAL(CShape, CKVObject, 1)

CShape::CShape() = default;

// The shape heap reports failure as null, but the language requires this form to throw and not
// return null.
void* CShape::operator new(std::size_t size)
{
    if (void* memory = ShapeHeap::Allocate(size))
        return memory;
    throw std::bad_alloc();
}

void* CShape::operator new(std::size_t size, const std::nothrow_t&) noexcept { return ShapeHeap::Allocate(size); }

void CShape::operator delete(void* memory, std::size_t size) noexcept { ShapeHeap::Release(memory, size); }

void CShape::operator delete(void* memory, const std::nothrow_t&) noexcept { ShapeHeap::ReleaseUnsized(memory); }

// Made when something is first kept, so a shape with neither member pays for one null pointer.
struct CShapeSide {
    std::unique_ptr<CShapeListD> fillGeometry;
    std::unique_ptr<CShape> derived;
};

// Defaulted here because deleting m_side needs the full CShapeSide, which the header just
// declares.
CShape::~CShape() = default;

CShapeListD* CShape::GetFillGeometry() const { return m_side ? m_side->fillGeometry.get() : nullptr; }

void CShape::SetFillGeometry(CShapeListD* geometry)
{
    // Ownership is taken before anything can throw, so the list is not lost if the side record
    // cannot be made. It must not be the list already held, because the assignment below deletes
    // that one.
    std::unique_ptr<CShapeListD> owned(geometry);
    if (!m_side && !owned)
        return;
    if (!m_side)
        m_side = std::make_unique<CShapeSide>();
    m_side->fillGeometry = std::move(owned);
}

void CShape::DeleteFillGeometry() { SetFillGeometry(nullptr); }

CShape* CShape::KeptDerivedShape() const { return m_side ? m_side->derived.get() : nullptr; }

// Replacing a kept shape deletes it, so pointers handed out earlier by KeptDerivedShape end here.
// The one returned still belongs to this shape.
CShape* CShape::KeepDerivedShape(std::unique_ptr<CShape> derived) const
{
    if (!m_side)
        m_side = std::make_unique<CShapeSide>();
    m_side->derived = std::move(derived);
    return m_side->derived.get();
}

BOOL CShape::IsSaveable() const { return TRUE; }

void CShape::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // Reading must follow the same order: schema, layer, pen, brush. The layer takes 16 bits
        // and returns through SHORT, so -1 is stored as 65535 and read back as -1.
        ar << kShapeCommonSchema << static_cast<WORD>(m_layer);
    } else {
        ReadSchema(ar, kShapeCommonSchema, this);
        WORD layer = 0;
        ar >> layer;
        m_layer = static_cast<SHORT>(layer);
    }
    m_pen.SerializeEx(ar, abortMode, abortFlag);
    m_brush.SerializeEx(ar, abortMode, abortFlag);
    PollAbort(abortMode, abortFlag);
}

CArchive& operator>>(CArchive& ar, CShape*& shape)
{
    shape = static_cast<CShape*>(ar.ReadObject(RUNTIME_CLASS(CShape)));
    return ar;
}

void PollTransformAbort(CTransformParams* params, ShapeResult* code)
{
    if (!params)
        return;
    PollAbort(params->m_abortMode, &params->m_abortFlag);
    // An error found earlier outranks the abort and stays in the code.
    if (params->m_abortFlag && code && *code == kResultDone)
        *code = kResultAborted;
}

// ---- copies ------------------------------------------------------------------------------------

CKVObject* CShape::Duplicate() const
{
    // Hatch and pattern fills go through CopyTransformed, which also copies the generated fill
    // geometry; for other fills a raw copy with its brush is recalculated.
    const int kind = m_brush.GetKind();
    CShape* self = const_cast<CShape*>(this);
    if (kind == kFillHatch) {
        CTransformParams params(FALSE);
        return self->CopyTransformed(&params);
    }
    if (kind == kFillPattern) {
        CTransformParams params(TRUE);
        return self->CopyTransformed(&params);
    }
    CShape* copy = CreateCopy(FALSE);
    if (copy)
        copy->Recalc();
    return copy;
}

CShape* CShape::CreateCopy(BOOL) const { return nullptr; }

void CShape::CopyLayerPenBrushFrom(const CShape& other, BOOL withoutFill)
{
    m_layer = other.m_layer;
    m_pen.CopyFrom(other.m_pen);
    if (withoutFill)
        m_brush.SetNone();
    else
        m_brush.CopyFrom(other.m_brush);
}

// The fill geometry flag is copied but not the list behind it; CopyTransformed adds that itself.
void CShape::CopyShapePartFrom(const CShape& other, BOOL withoutFill)
{
    CopyLayerPenBrushFrom(other, withoutFill);
    m_degenerate = other.m_degenerate;
    m_hasFillGeometry = other.m_hasFillGeometry;
}

CShape* CShape::CreateCopyWithoutFill() const
{
    std::unique_ptr<CShape> copy(CreateCopy(TRUE));
    if (copy)
        copy->Recalc();
    return copy.release();
}

// The copy starts without fill and takes the params first, then the brush, then the fill geometry.
// The smart pointer holds it throughout, so an early return frees the unfinished copy.
CShape* CShape::CopyTransformed(CTransformParams* params)
{
    std::unique_ptr<CShape> copy(CreateCopy(TRUE));
    if (!copy)
        return nullptr;
    copy->ApplyTransformParams(params);
    if (m_brush.IsPattern() && params)
        params->CreateShapeMap();
    copy->CopyBrushFrom(m_brush, params);
    if (CShapeListD* geometry = GetFillGeometry()) {
        auto* list = new (std::nothrow) CShapeListD(1);
        if (!list)
            return nullptr;
        // The copy owns the list before it is filled, so a failure below frees both.
        copy->SetFillGeometry(list);
        int failed = 0;
        // Copy mode 1 holds just while the members are copied, and is put back before the failure
        // test so that the caller's mode survives either way.
        const int savedMode = params ? params->m_copyMode : 0;
        if (params)
            params->m_copyMode = 1;
        CTransformParams identity(FALSE);
        list->CopyFrom(geometry, FALSE, params ? params : &identity, &failed);
        if (params)
            params->m_copyMode = savedMode;
        if (failed)
            return nullptr;
    }
    return copy.release();
}

// The result is handed back as it is, not copied, in place of this shape's duplicate.
CShape* CShape::DuplicateUnlessSelf(CShape* candidate, CShape* result)
{
    return candidate == this ? result : static_cast<CShape*>(Duplicate());
}

CShape* CShape::DuplicateWithFlags(CLocate*, int stopFlag, int, int, int, int* stopBefore, int* stopAfter, int* failed)
{
    auto* copy = static_cast<CShape*>(Duplicate());
    if (failed)
        *failed = copy ? 0 : 1;
    if (stopBefore)
        *stopBefore = stopFlag ? 1 : 0;
    if (stopAfter)
        *stopAfter = stopFlag ? 1 : 0;
    return copy;
}

CShape* CShape::DuplicateAsSimplePieces() { return static_cast<CShape*>(Duplicate()); }

int CShape::AddTransformedCopy(CShapeList* out, CTransformParams* params)
{
    if (params) {
        if (params->IsAbortPending())
            return 0;
        // A flag left by an earlier copy would otherwise be taken for an abort of this one.
        params->m_abortFlag = 0;
    }
    CShape* copy = CopyTransformed(params);
    if (!copy)
        return 0;
    out->AddShape(copy);
    return 1;
}

// ---- derived data ------------------------------------------------------------------------------

void CShape::ApplyTransformParams(CTransformParams*) {}

// Goes through the virtual ApplyTransformParams, so a kind that rebuilds its data there serves
// both this and CopyTransformed.
void CShape::Recalc()
{
    CTransformParams params(FALSE);
    ApplyTransformParams(&params);
}

BOOL CShape::RecalcDisplayExtent() { return TRUE; }

CDRect CShape::StoredExtent() const { return CDRect(); }

bool CShape::StoredValuesWithinRange(const CKVXForm&, double) const { return true; }

bool CShape::ReadsBack() const { return true; }

CShape* CShape::StorableStandIn(const CKVXForm&) const { return nullptr; }

CDRect CShape::DisplayExtent() const { return WithPenWidth(StoredExtent()); }

// Builds on m_storedExtent, which has to be up to date before this runs.
BOOL CExtentShape::RecalcDisplayExtent()
{
    m_displayExtent = WithPenWidth(m_storedExtent);
    return TRUE;
}

double CShape::AddHalfPenWidth(double x) const
{
    // With a pen 0.5 wide, 10 becomes 10.25; without a pen or with width 0 the value is unchanged.
    if (!m_pen.IsNone() && m_pen.m_width > 0.0)
        return x + m_pen.m_width * 0.5;
    return x;
}

BOOL CShape::GetStoredExtent(CDRect* extent) const
{
    *extent = StoredExtent();
    return TRUE;
}

BOOL CShape::GetExtentWithPen(CDRect* extent) const
{
    GetStoredExtent(extent);
    *extent = WithPenWidth(*extent);
    return TRUE;
}

// The application's first extent setting is always on, so the display extent answers.
BOOL CShape::GetExtent(CDRect* extent) const
{
    *extent = DisplayExtent();
    return TRUE;
}

void CShape::GetZoomExtent(CDRect* extent) const { GetExtent(extent); }

BOOL CShape::GetVisibleExtent(CDRect* extent, CLayerRules* layers) const
{
    if (IsOnVisibleLayer(layers))
        return GetExtent(extent);
    // Emptied so that a caller who ignores the answer does not go on with an old rectangle.
    extent->SetEmpty();
    return FALSE;
}

int CShape::GetLayer() const { return m_layer; }
