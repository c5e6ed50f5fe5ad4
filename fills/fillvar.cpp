/*
 * Holds the state common to the fills, a transform flag, a matrix and an angle, and gives neutral
 * answers to the queries and setters that a kind does not override. The three fields travel
 * together through CopyBaseFrom, BaseEquals, SerializeEx and ResetDefaults, so a field added to
 * one has to be added to the others. The stub setters change nothing and return FALSE where they
 * have a result.
 */
#include "fills/fillvar.h"

#include <new>

#include "foundation/drect.h"
#include "foundation/dsize.h"
#include "foundation/recordschema.h"

IMPLEMENT_SERIAL(CFillVar, CKVObject, 1)

CFillVar::CFillVar() { CFillVar::ResetDefaults(); }

void CFillVar::CopyBaseFrom(const CFillVar& other)
{
    m_transformed = other.m_transformed;
    m_xform.Copy(other.m_xform);
    m_angle = other.m_angle;
}

// The angle is compared exactly, without a tolerance: 45.0 and 45.0000001 make two fills unequal.
BOOL CFillVar::BaseEquals(const CFillVar& other) const
{
    return m_transformed == other.m_transformed && m_xform.Equals(other.m_xform) && m_angle == other.m_angle;
}

// The copy is a plain CFillVar, so a derived kind has to override this or its own fields are lost.
// The result is null when memory runs out.
CFillVar* CFillVar::Clone() const
{
    CFillVar* copy = new (std::nothrow) CFillVar;
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

void CFillVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // An abort already pending on entry leaves the object's values as they were when loading, and
    // writes nothing when storing.
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // The flag takes one byte and any nonzero value is stored as 1. The order of schema, flag,
        // matrix and angle is the file format and must match the loading branch.
        ar << kFillVarSchema << static_cast<BYTE>(m_transformed ? 1 : 0);
        m_xform.SerializeEx(ar, abortMode, abortFlag);
        ar << m_angle;
    } else {
        ReadSchema(ar, kFillVarSchema, this);
        BYTE transformed = 0;
        ar >> transformed;
        m_transformed = transformed;
        m_xform.SerializeEx(ar, abortMode, abortFlag);
        ar >> m_angle;
    }
    PollAbort(abortMode, abortFlag);
}

BOOL CFillVar::ReanchorTiles(CShape*, CShape*, CArchive*, int*) { return FALSE; }
void CFillVar::NormaliseTileMode() {}
BOOL CFillVar::AdaptToShape(CShape*) { return FALSE; }
BOOL CFillVar::GetReferenceFrame(CShape*, CTransformParams*, CDRect*) { return FALSE; }
BOOL CFillVar::ComposeTransform(const CKVXForm&) { return FALSE; }
BOOL CFillVar::CanDraw() const { return FALSE; }
BOOL CFillVar::FillOutline(CShape*, CDrawParams*, void*) const { return FALSE; }
BOOL CFillVar::GetAngle(double*) const { return FALSE; }
COLORREF CFillVar::GetSubstituteColour() const { return 0; }
COLORREF CFillVar::GetColour() const { return 0; }
BOOL CFillVar::GetColourIfAny(COLORREF*) const { return FALSE; }
BOOL CFillVar::IsKindDisabled() const { return FALSE; }
BOOL CFillVar::GetOrigin(CDPoint*) const { return FALSE; }
BOOL CFillVar::GetPen(CShapePen*) const { return FALSE; }
BOOL CFillVar::GetSpacing(double*) const { return FALSE; }
// A zero offset is written even though the answer is FALSE, so the caller's point is always set.
// GetAngle, GetOrigin and GetSpacing leave their arguments untouched, so their results must be
// tested first.
BOOL CFillVar::GetTileOffset(CDPoint* offset) const
{
    if (offset)
        *offset = CDPoint(0.0, 0.0);
    return FALSE;
}
// Null means there is no transform to offer, so callers must test it before use.
const CKVXForm* CFillVar::GetTransform() const { return nullptr; }
int CFillVar::GetOptionB() const { return 0; }
int CFillVar::GetOptionA() const { return 0; }
BOOL CFillVar::CanFillShape(CShape*) const { return FALSE; }
BOOL CFillVar::IsPlainFill() const { return FALSE; }
// This and GetOptionC answer TRUE by default, unlike the FALSE or 0 of the queries around them.
BOOL CFillVar::IsLandscape() const { return TRUE; }
int CFillVar::GetOptionC() const { return TRUE; }
BOOL CFillVar::HasTileOffset() const { return FALSE; }
BOOL CFillVar::IsOpaque() const { return FALSE; }
BOOL CFillVar::GraduatedQuery(CShape*, CDrawParams*) const { return FALSE; }
int CFillVar::GetOptionD() const { return 0; }
BOOL CFillVar::LoadImageFile(const CString&) { return FALSE; }
// Only the shared fields are compared, not the kind, so a derived fill has to compare its own
// fields as well.
BOOL CFillVar::IsEqual(const CFillVar& other) const { return BaseEquals(other); }
BOOL CFillVar::HasBackground() const { return FALSE; }
// Every fill kind is offered with all its options, so there is nothing to take away.
BOOL CFillVar::ApplyKindSetting(int) { return FALSE; }
void CFillVar::RotateSimple(const CFillVar*, CShape*, const CDPoint&, double) {}

// The constructor calls this by its qualified name. No derived override can run while the base is
// being built, so a derived kind must initialise its own fields itself.
BOOL CFillVar::ResetDefaults()
{
    m_transformed = 0;
    m_xform.SetIdentity();
    m_angle = 0.0;
    return TRUE;
}

// This does not call ResetDefaults, so the base fields keep their values when LoadDefaultFill
// calls it on a fill without an override.
void CFillVar::SetDefaults(int) {}
BOOL CFillVar::SetOptionB(int) { return FALSE; }
BOOL CFillVar::SetAngle(double) { return FALSE; }
BOOL CFillVar::SetColour(COLORREF) { return FALSE; }
BOOL CFillVar::SetOptionA(int) { return FALSE; }
// Drawing of fills lives with the drawing context; the base has no brush to offer.
BOOL CFillVar::MakeBrush(CDrawParams*, CShape*) const { return FALSE; }
void CFillVar::SetSilhouetteColour(CShape*, COLORREF, int, int) {}
BOOL CFillVar::ResetTransform() { return FALSE; }
BOOL CFillVar::SetOrigin(const CDPoint&) { return FALSE; }
BOOL CFillVar::SetOptionC(int) { return FALSE; }
BOOL CFillVar::SetTileOffset(const CDPoint&) { return FALSE; }
BOOL CFillVar::SetSpacing(double) { return FALSE; }
BOOL CFillVar::SetPen(const CShapePen&) { return FALSE; }
void CFillVar::CopyFrom(const CFillVar& other) { CopyBaseFrom(other); }
// The transform parameters are ignored here and the call amounts to a full copy.
void CFillVar::SyncFrom(const CFillVar& other, CTransformParams*) { CopyFrom(other); }
BOOL CFillVar::SetOptionD(int) { return FALSE; }
void CFillVar::ScaleAbout(const CDPoint&, double, double) {}
BOOL CFillVar::Scale(double) { return FALSE; }
BOOL CFillVar::EnforceMinimum() { return FALSE; }

