#include "fills/shapebrush.h"

#include "fills/filldrawing.h"
#include "fills/fillfactory.h"
#include "fills/hatchvar.h"
#include "fills/solidfillvar.h"
#include "foundation/appsettings.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"

namespace {

// A fill record may hold a pattern drawing, whose lists must be read in the type-coded form
// whatever level the surrounding file was read with; the caller's level comes back afterwards,
// also when the record is refused.
class LoadFormatScope {
public:
    LoadFormatScope() : m_saved(AppSettings().m_loadFormatLevel) { AppSettings().m_loadFormatLevel = 2; }
    ~LoadFormatScope() { AppSettings().m_loadFormatLevel = m_saved; }
    LoadFormatScope(const LoadFormatScope&) = delete;
    LoadFormatScope& operator=(const LoadFormatScope&) = delete;

private:
    WORD m_saved;
};

bool WritesInlineForm() { return AppSettings().m_saveAsVersion <= 1; }

}  // namespace

CShapeBrush::CShapeBrush(int kind) { Replace(kind, NewFillOfKind(kind)); }

CShapeBrush::CShapeBrush(int kind, COLORREF value)
{
    Replace(kind, NewFillOfKind(kind));
    if (m_fill && (kind == kFillSolid || kind == kFillHatch || kind == kFillScreenHatch))
        m_fill->SetColour(value);
}

CShapeBrush::CShapeBrush(const CShapeBrush& other) { CopyFrom(other); }

CShapeBrush& CShapeBrush::operator=(const CShapeBrush& other)
{
    CopyFrom(other);
    return *this;
}

void CShapeBrush::Replace(int kind, CFillVar* fill)
{
    // A fill is made for its kind, so the kind is the fill's own; "no fill" holds none.
    m_fill.reset(fill);
    if (kind == kFillNone)
        m_fill.reset();
}

void CShapeBrush::CopyFrom(const CShapeBrush& other)
{
    if (&other == this)
        return;
    // A solid fill takes another solid fill's values in place: text copies one per character.
    if (other.m_fill && m_fill && other.GetKind() == kFillSolid && GetKind() == kFillSolid) {
        m_fill->CopyFrom(*other.m_fill);
        return;
    }
    Replace(other.GetKind(), other.m_fill ? other.m_fill->Clone() : nullptr);
}

void CShapeBrush::SetTileOffset(const CDPoint& offset)
{
    if (m_fill)
        m_fill->SetTileOffset(offset);
}

void CShapeBrush::SetNone() { Replace(kFillNone, nullptr); }
void CShapeBrush::SetSolid() { Replace(kFillSolid, NewFillOfKind(kFillSolid)); }

void CShapeBrush::SetSolidColour(COLORREF colour)
{
    SetSolid();
    if (m_fill)
        m_fill->SetColour(colour);
}

void CShapeBrush::SetHatch() { Replace(kFillHatch, NewFillOfKind(kFillHatch)); }
void CShapeBrush::SetGraduated() { Replace(kFillGraduated, NewFillOfKind(kFillGraduated)); }

void CShapeBrush::SetTexture()
{
    Replace(kFillTexture, NewFillOfKind(kFillTexture));
    ResetDefaults();
}

void CShapeBrush::SetPattern()
{
    Replace(kFillPattern, NewFillOfKind(kFillPattern));
    ResetDefaults();
}

void CShapeBrush::SetScreenHatch() { Replace(kFillScreenHatch, NewFillOfKind(kFillScreenHatch)); }

void CShapeBrush::MakeDefaultOfKind(const CShapeBrush& other)
{
    const int kind = other.GetKind();
    Replace(kind, NewFillOfKind(kind));
}

void CShapeBrush::CopyTransformed(const CShapeBrush& other, CTransformParams* params)
{
    MakeDefaultOfKind(other);
    if (m_fill && other.m_fill)
        m_fill->SyncFrom(*other.m_fill, params);
}

void CShapeBrush::SetSilhouetteFill(CShape* source, COLORREF colour, int fillKind, int option)
{
    int kind = GetKind();
    if (kind == kFillGraduated || kind == kFillTexture)
        kind = kFillSolid;
    CFillVar* fill = NewFillOfKind(kind);
    // A hatch or pattern silhouette keeps the source's arrangement and changes only its colour.
    if (fill && m_fill && (kind == kFillHatch || kind == kFillPattern))
        fill->CopyFrom(*m_fill);
    Replace(kind, fill);
    if (m_fill)
        m_fill->SetSilhouetteColour(source, colour, fillKind, option);
}

void CShapeBrush::SetFillColour(COLORREF colour)
{
    if (m_fill)
        m_fill->SetColour(colour);
}

void CShapeBrush::SetFillAngle(double angle)
{
    if (m_fill)
        m_fill->SetAngle(angle);
}

void CShapeBrush::SetFillPen(const CShapePen& pen)
{
    if (m_fill)
        m_fill->SetPen(pen);
}

void CShapeBrush::SetFillSpacing(double spacing)
{
    if (m_fill)
        m_fill->SetSpacing(spacing);
}

void CShapeBrush::SetFillOrigin(const CDPoint& origin)
{
    if (m_fill)
        m_fill->SetOrigin(origin);
}

void CShapeBrush::SetOptionA(int value)
{
    if (m_fill)
        m_fill->SetOptionA(value);
}

void CShapeBrush::SetOptionB(int value)
{
    if (m_fill)
        m_fill->SetOptionB(value);
}

void CShapeBrush::SetOptionC(int value)
{
    if (m_fill)
        m_fill->SetOptionC(value);
}

void CShapeBrush::SetOptionD(int value)
{
    if (m_fill)
        m_fill->SetOptionD(value);
}

BOOL CShapeBrush::GraduatedQuery(CShape* shape, CDrawParams* ctx) const
{
    return m_fill && GetKind() == kFillGraduated ? m_fill->GraduatedQuery(shape, ctx) : 0;
}

BOOL CShapeBrush::CanFillShape(CShape* shape) const
{
    CFillDrawing* d = InstalledFillDrawing();
    return m_fill && shape && d && d->IsClosed(shape) && m_fill->CanFillShape(shape);
}

BOOL CShapeBrush::MakeGdiPlusBrush(CDrawParams* ctx, CShape* shape) const
{
    return m_fill ? m_fill->MakeBrush(ctx, shape) : 0;
}

BOOL CShapeBrush::FillOutline(CShape* shape, CDrawParams* ctx, void* extra) const
{
    switch (GetKind()) {
    case kFillNone:
    case kFillHatch:
        return TRUE;
    case kFillPattern:
        // Painted only where the context does not lay the pattern out as geometry.
        return m_fill ? m_fill->FillOutline(shape, ctx, extra) : TRUE;
    case kFillGraduated:
        // Tiles laid out as geometry are drawn by the shape, when it holds them.
        if (GraduatedQuery(shape, ctx) && InstalledFillDrawing() && InstalledFillDrawing()->HasFillGeometry(shape))
            return TRUE;
        [[fallthrough]];
    case kFillSolid:
    case kFillTexture:
    case kFillScreenHatch:
        return m_fill ? m_fill->FillOutline(shape, ctx, extra) : FALSE;
    default:
        return FALSE;
    }
}

void CShapeBrush::ResetDefaults()
{
    if (m_fill)
        m_fill->ResetDefaults();
}

void CShapeBrush::NormaliseTileMode()
{
    if (m_fill)
        m_fill->NormaliseTileMode();
}

void CShapeBrush::EnforceMinimum()
{
    if (m_fill)
        m_fill->EnforceMinimum();
}

BOOL CShapeBrush::AdaptToShape(CShape* shape)
{
    return m_fill && GetKind() != kFillNone ? m_fill->AdaptToShape(shape) : 0;
}

BOOL CShapeBrush::ApplyKindSetting(int) { return FALSE; }

BOOL CShapeBrush::IsSameAs(const CShapeBrush& other) const
{
    if (GetKind() != other.GetKind())
        return FALSE;
    if (GetKind() == kFillNone)
        return TRUE;
    if (!m_fill || !other.m_fill)
        return m_fill == other.m_fill;
    return m_fill->IsEqual(*other.m_fill);
}

BOOL CShapeBrush::Differs(const CShapeBrush& other) const
{
    if (GetKind() != other.GetKind())
        return TRUE;
    if (GetKind() < kFillSolid || GetKind() > kFillKindLast)
        return FALSE;
    if (!m_fill || !other.m_fill)
        return m_fill != other.m_fill;
    return !m_fill->IsSameFull(*other.m_fill);
}

// ---- archive -------------------------------------------------------------------------------

void CShapeBrush::StoreInline(CArchive& ar, int abortMode, int* abortFlag)
{
    const auto* hatch = dynamic_cast<const CHatchVar*>(m_fill.get());
    const auto* solid = dynamic_cast<const CSolidFillVar*>(m_fill.get());
    if (GetKind() == kFillNone || !m_fill) {
        ar << kBrushSchemaInline << static_cast<WORD>(kFillNone);
    } else if (solid) {
        ar << kBrushSchemaInline << static_cast<WORD>(kFillSolid) << static_cast<DWORD>(solid->m_colour)
           << solid->m_passAngle << static_cast<BYTE>(solid->m_alternateDirection)
           << static_cast<BYTE>(solid->m_toolLift) << static_cast<BYTE>(solid->m_optimiseOrder);
    } else if (hatch) {
        ar << kBrushSchemaInline << static_cast<WORD>(kFillHatch);
        CShapePen pen(hatch->m_pen);
        pen.SerializeEx(ar, abortMode, abortFlag);
        ar << hatch->m_spacing << hatch->m_angle << static_cast<BYTE>(hatch->m_crossHatch)
           << static_cast<BYTE>(hatch->m_alternateDirection) << static_cast<BYTE>(hatch->m_toolLift)
           << static_cast<BYTE>(hatch->m_optimiseOrder);
        CDPoint origin(hatch->m_origin);
        origin.SerializeEx(ar, abortMode, abortFlag);
        ar << static_cast<WORD>(0);
    } else {
        // The older layout knows only solid and hatch data (and would read a screen hatch as a
        // hatch): every other fill goes out as a grey solid.
        ar << kBrushSchemaInline << static_cast<WORD>(kFillSolid) << static_cast<DWORD>(kSubstituteSolidColour)
           << 0.0 << static_cast<BYTE>(1) << static_cast<BYTE>(1) << static_cast<BYTE>(1);
    }
}

void CShapeBrush::LoadInlineHatch(CArchive& ar, WORD schema, int abortMode, int* abortFlag, int kind)
{
    CShapePen pen;
    pen.SerializeEx(ar, abortMode, abortFlag);
    double spacing = 0.0, angle = 0.0;
    BYTE a = 0, b = 0, c = 0, d = 0;
    ar >> spacing >> angle >> a >> b >> c;
    if (schema == kBrushSchemaInline)
        ar >> d;
    CDPoint origin;
    origin.SerializeEx(ar, abortMode, abortFlag);
    WORD dropped = 0;
    ar >> dropped;

    if (kind == kFillNone)
        return;
    if (kind == kFillSolid) {
        // The first layout stored a solid fill in the hatch record: only the pen colour counts.
        auto* solid = static_cast<CSolidFillVar*>(NewFillOfKind(kFillSolid));
        if (solid)
            solid->m_colour = pen.m_colour;
        Replace(kFillSolid, solid);
        return;
    }
    auto* hatch = static_cast<CHatchVar*>(NewFillOfKind(kFillHatch));
    if (hatch) {
        hatch->m_pen.CopyFrom(pen);
        hatch->m_spacing = spacing;
        hatch->m_angle = angle;
        hatch->m_crossHatch = a;
        hatch->m_alternateDirection = b;
        hatch->m_toolLift = c;
        hatch->m_optimiseOrder = d;
        hatch->m_origin = origin;
    }
    Replace(kFillHatch, hatch);
}

void CShapeBrush::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    LoadFormatScope scope;
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        if (WritesInlineForm()) {
            StoreInline(ar, abortMode, abortFlag);
        } else {
            ar << kBrushSchemaCurrent << static_cast<WORD>(GetKind());
            if (GetKind() != kFillNone && m_fill)
                m_fill->SerializeEx(ar, abortMode, abortFlag);
        }
        return;
    }

    SetNone();
    const WORD schema = ReadSchema(ar, kBrushSchemaFirst, kBrushSchemaCurrent);
    WORD rawKind = 0;
    ar >> rawKind;
    const int kind = static_cast<SHORT>(rawKind);

    if (schema <= kBrushSchemaInline) {
        if (schema == kBrushSchemaFirst) {
            LoadInlineHatch(ar, schema, abortMode, abortFlag, kind);
        } else if (kind == kFillNone) {
            // no fill
        } else if (kind == kFillSolid) {
            DWORD colour = 0;
            double angle = 0.0;
            BYTE b = 0, c = 0, d = 0;
            ar >> colour >> angle >> b >> c;
            if (schema == kBrushSchemaInline)
                ar >> d;
            auto* solid = static_cast<CSolidFillVar*>(NewFillOfKind(kFillSolid));
            if (solid) {
                solid->m_colour = colour;
                solid->m_passAngle = angle;
                solid->m_alternateDirection = b;
                solid->m_toolLift = c;
                solid->m_optimiseOrder = d;
            }
            Replace(kFillSolid, solid);
        } else {
            LoadInlineHatch(ar, schema, abortMode, abortFlag, kFillHatch);
        }
        return;
    }

    int fillKind = kind;
    if (schema == kBrushSchemaObjectsNoPattern) {
        if (kind == kFillTexture) {
            SetPattern();
            return;
        }
        if (kind == kFillPattern)
            return;
    }
    if (fillKind < kFillSolid || fillKind > kFillKindLast)
        return;
    CFillVar* fill = NewFillOfKind(fillKind);
    if (!fill) {
        if (fillKind == kFillGraduated || fillKind == kFillTexture || fillKind == kFillPattern)
            AfxThrowArchiveException(CArchiveException::genericException);
        ThrowOutOfMemory();
    }
    m_fill.reset(fill);
    m_fill->SerializeEx(ar, abortMode, abortFlag);
}
