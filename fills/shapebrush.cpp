#include "fills/shapebrush.h"

#include <cstring>

#include "fills/filldrawing.h"
#include "fills/fillfactory.h"
#include "fills/hatchvar.h"
#include "fills/solidfillvar.h"
#include "fills/tilefillvar.h"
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

// The default solid fill, which every brush made solid shares until it changes its own.
CSharedFill DefaultSolid()
{
    static thread_local CSharedFill kept;
    if (!kept)
        kept = CSharedFill(NewFillOfKind(kFillSolid));
    return kept;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The same kind with the same values of the common record, bit for bit.
bool SameReadBase(const CFillVar& a, const CFillVar& b)
{
    return a.GetKind() == b.GetKind() && a.BaseEquals(b) && SameBits(a.m_angle, b.m_angle);
}

// A solid fill holding the values of a solid fill's own record, bit for bit.
bool SolidHolds(const CSolidFillVar& s, COLORREF colour, double passAngle, int alternateDirection, int toolLift,
                int optimiseOrder)
{
    return s.m_colour == colour && SameBits(s.m_passAngle, passAngle) && s.m_alternateDirection == alternateDirection
        && s.m_toolLift == toolLift && s.m_optimiseOrder == optimiseOrder;
}

// Whether two fills read from a drawing hold the same values, bit for bit, so that either stands
// for the other and writes the same bytes. Only the one-colour kinds, which are cheap to compare
// and read nothing beyond their own values; other kinds are never taken as the same.
bool SameReadFill(const CFillVar& a, const CFillVar& b)
{
    if (!SameReadBase(a, b))
        return false;
    // Each of the two kinds is the fill of one class alone.
    if (a.GetKind() == kFillSolid) {
        const auto& t = static_cast<const CSolidFillVar&>(b);
        return SolidHolds(static_cast<const CSolidFillVar&>(a), t.m_colour, t.m_passAngle, t.m_alternateDirection,
                          t.m_toolLift, t.m_optimiseOrder);
    }
    if (a.GetKind() == kFillScreenHatch)
        return static_cast<const CScreenHatchFillVar&>(a).m_colour == static_cast<const CScreenHatchFillVar&>(b).m_colour;
    return false;
}

}  // namespace

CShapeBrush::CShapeBrush(int kind)
{
    if (kind == kFillSolid)
        SetSolid();
    else
        Replace(kind, NewFillOfKind(kind));
}

CShapeBrush::CShapeBrush(int kind, COLORREF value)
{
    Replace(kind, NewFillOfKind(kind));
    if (m_fill && (kind == kFillSolid || kind == kFillHatch || kind == kFillScreenHatch))
        m_fill.Unshared()->SetColour(value);
}

void CShapeBrush::Replace(int kind, CFillVar* fill)
{
    // A fill is made for its kind, so the kind is the fill's own; "no fill" holds none.
    if (kind == kFillNone) {
        delete fill;
        fill = nullptr;
    }
    m_fill = CSharedFill(fill);
}

CFillVar* CShapeBrush::EditFill()
{
    if (m_fill.IsShared()) {
        CFillVar* own = m_fill->Clone();
        if (!own)
            return nullptr;
        m_fill = CSharedFill(own);
    }
    return m_fill.Unshared();
}

CFillVar* CShapeBrush::EditShapedFill() { return IsComplexFill() ? EditFill() : nullptr; }

void CShapeBrush::CopyFrom(const CShapeBrush& other) { m_fill = other.m_fill; }

void CShapeBrush::SetTileOffset(const CDPoint& offset)
{
    if (CFillVar* fill = EditShapedFill())
        fill->SetTileOffset(offset);
}

void CShapeBrush::SetNone() { m_fill = CSharedFill(); }
void CShapeBrush::SetSolid() { m_fill = DefaultSolid(); }

void CShapeBrush::SetSolidColour(COLORREF colour)
{
    Replace(kFillSolid, NewFillOfKind(kFillSolid));
    if (m_fill)
        m_fill.Unshared()->SetColour(colour);
}

void CShapeBrush::SetHatch() { Replace(kFillHatch, NewFillOfKind(kFillHatch)); }
void CShapeBrush::SetGraduated() { Replace(kFillGraduated, NewFillOfKind(kFillGraduated)); }

void CShapeBrush::SetGraduatedPreset()
{
    SetGraduated();
    if (auto* graduated = dynamic_cast<CGraduatedFillVar*>(EditFill()))
        graduated->SetDisplayPreset();
}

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
    // A one-colour fill takes every value of the other's as it stands: the two share it, and the
    // characters of a text moved or turned keep one fill between them.
    if (other.IsSolid() || other.IsScreenHatch()) {
        m_fill = other.m_fill;
        return;
    }
    // The other brush may be this one: its fill is held until the new one has its values.
    const CSharedFill source = other.m_fill;
    MakeDefaultOfKind(other);
    if (m_fill && source)
        m_fill.Unshared()->SyncFrom(*source.get(), params);
}

void CShapeBrush::SetSilhouetteFill(CShape* source, COLORREF colour, int fillKind, int option)
{
    int kind = GetKind();
    if (kind == kFillGraduated || kind == kFillTexture)
        kind = kFillSolid;
    CFillVar* fill = NewFillOfKind(kind);
    // A hatch or pattern silhouette keeps the source's arrangement and changes only its colour.
    if (fill && m_fill && (kind == kFillHatch || kind == kFillPattern))
        fill->CopyFrom(*m_fill.get());
    Replace(kind, fill);
    if (m_fill)
        m_fill.Unshared()->SetSilhouetteColour(source, colour, fillKind, option);
}

void CShapeBrush::SetFillColour(COLORREF colour)
{
    // A one-colour fill that has the colour already stays shared.
    COLORREF now = 0;
    if ((IsSolid() || IsScreenHatch()) && m_fill->GetColourIfAny(&now) && now == colour)
        return;
    if (CFillVar* fill = EditFill())
        fill->SetColour(colour);
}

void CShapeBrush::SetFillAngle(double angle)
{
    if (CFillVar* fill = EditFill())
        fill->SetAngle(angle);
}

void CShapeBrush::SetFillPen(const CShapePen& pen)
{
    if (CFillVar* fill = EditFill())
        fill->SetPen(pen);
}

void CShapeBrush::SetFillSpacing(double spacing)
{
    if (CFillVar* fill = EditFill())
        fill->SetSpacing(spacing);
}

void CShapeBrush::SetFillOrigin(const CDPoint& origin)
{
    if (CFillVar* fill = EditFill())
        fill->SetOrigin(origin);
}

void CShapeBrush::SetOptionA(int value)
{
    if (CFillVar* fill = EditFill())
        fill->SetOptionA(value);
}

void CShapeBrush::SetOptionB(int value)
{
    if (CFillVar* fill = EditFill())
        fill->SetOptionB(value);
}

void CShapeBrush::SetOptionC(int value)
{
    if (CFillVar* fill = EditFill())
        fill->SetOptionC(value);
}

void CShapeBrush::SetOptionD(int value)
{
    if (CFillVar* fill = EditFill())
        fill->SetOptionD(value);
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
    if (CFillVar* fill = EditFill())
        fill->ResetDefaults();
}

void CShapeBrush::NormaliseTileMode()
{
    if (CFillVar* fill = EditShapedFill())
        fill->NormaliseTileMode();
}

void CShapeBrush::EnforceMinimum()
{
    if (CFillVar* fill = EditShapedFill())
        fill->EnforceMinimum();
}

BOOL CShapeBrush::AdaptToShape(CShape* shape)
{
    CFillVar* fill = EditShapedFill();
    return fill ? fill->AdaptToShape(shape) : 0;
}

BOOL CShapeBrush::ScaleFill(double factor)
{
    CFillVar* fill = EditShapedFill();
    return fill ? fill->Scale(factor) : 0;
}

BOOL CShapeBrush::LoadImageFile(const CString& path)
{
    CFillVar* fill = EditShapedFill();
    return fill ? fill->LoadImageFile(path) : 0;
}

BOOL CShapeBrush::ApplyKindSetting(int) { return FALSE; }

BOOL CShapeBrush::IsSameAs(const CShapeBrush& other) const
{
    if (GetKind() != other.GetKind())
        return FALSE;
    if (GetKind() == kFillNone)
        return TRUE;
    if (!m_fill || !other.m_fill)
        return m_fill.get() == other.m_fill.get();
    return m_fill->IsEqual(*other.m_fill.get());
}

BOOL CShapeBrush::Differs(const CShapeBrush& other) const
{
    if (GetKind() != other.GetKind())
        return TRUE;
    if (GetKind() < kFillSolid || GetKind() > kFillKindLast)
        return FALSE;
    if (!m_fill || !other.m_fill)
        return m_fill.get() != other.m_fill.get();
    return !m_fill->IsSameFull(*other.m_fill.get());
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
            // Storing only reads the fill, shared or not.
            if (GetKind() != kFillNone && m_fill)
                const_cast<CFillVar*>(m_fill.get())->SerializeEx(ar, abortMode, abortFlag);
        }
        return;
    }
    Load(ar, abortMode, abortFlag);
    ShareWithLastRead();
}

CSharedFill& CShapeBrush::LastReadFill()
{
    static thread_local CSharedFill last;
    return last;
}

void CShapeBrush::ShareWithLastRead()
{
    // Shapes of one style follow one another in a drawing (the characters of a text above all):
    // each takes the fill of the one read before it rather than keeping its own copy.
    CSharedFill& last = LastReadFill();
    if (!m_fill || last.get() == m_fill.get())
        return;
    if (last && SameReadFill(*last.get(), *m_fill.get()))
        m_fill = last;
    else
        last = m_fill;
}

void CShapeBrush::LoadSolidSharing(CArchive& ar, int abortMode, int* abortFlag)
{
    // The record of a solid fill, read as the fill reads it. Nearly always it is the fill read
    // last, which the brush then takes without a fill of its own being made and dropped.
    static thread_local const CSolidFillVar fresh;
    ReadSchema(ar, kSolidFillSchema, &fresh);
    DWORD colour = 0;
    double passAngle = 0.0;
    BYTE b = 0, c = 0, d = 0;
    ar >> colour >> passAngle >> b >> c >> d;
    CSharedFill& last = LastReadFill();
    if (last && SameReadBase(*last.get(), fresh)
        && SolidHolds(static_cast<const CSolidFillVar&>(*last.get()), colour, passAngle, b, c, d)) {
        m_fill = last;
        PollAbort(abortMode, abortFlag);
        return;
    }
    auto* fill = static_cast<CSolidFillVar*>(NewFillOfKind(kFillSolid));
    if (!fill)
        ThrowOutOfMemory();
    m_fill = CSharedFill(fill);
    fill->m_colour = colour;
    fill->m_passAngle = passAngle;
    fill->m_alternateDirection = b;
    fill->m_toolLift = c;
    fill->m_optimiseOrder = d;
    last = m_fill;
    PollAbort(abortMode, abortFlag);
}

void CShapeBrush::Load(CArchive& ar, int abortMode, int* abortFlag)
{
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
    if (fillKind == kFillSolid && !AbortPending(abortMode, abortFlag)) {
        LoadSolidSharing(ar, abortMode, abortFlag);
        return;
    }
    CFillVar* fill = NewFillOfKind(fillKind);
    if (!fill) {
        if (fillKind == kFillGraduated || fillKind == kFillTexture || fillKind == kFillPattern)
            AfxThrowArchiveException(CArchiveException::genericException);
        ThrowOutOfMemory();
    }
    m_fill = CSharedFill(fill);
    fill->SerializeEx(ar, abortMode, abortFlag);
}
