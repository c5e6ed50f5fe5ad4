#pragma once
// The fill of a shape: a kind and, for every kind but "none", a fill object. The brush is the
// only way the rest of the program reaches a fill: it creates, copies, compares and stores the
// fill object and forwards queries and setters to it. Every shape holds one, so it is the fill
// pointer alone: the kind is the fill's own, and no virtual functions add a table pointer.
//
// Brushes copied from one another share one fill object (the characters of a text, shapes of one
// style); a brush changes its fill through EditFill, which first copies a fill that others hold.
#include <utility>

#include "fills/fillvar.h"

// A brush's hold on its fill, counted in the fill itself so that a brush stays one pointer. The
// count is atomic, so brushes on different threads may share a fill as std::shared_ptr would.
class CSharedFill {
public:
    CSharedFill() = default;
    // Takes a new fill that nothing holds yet.
    explicit CSharedFill(CFillVar* fill) noexcept : m_fill(fill) { Hold(); }
    CSharedFill(const CSharedFill& other) noexcept : m_fill(other.m_fill) { Hold(); }
    CSharedFill(CSharedFill&& other) noexcept : m_fill(std::exchange(other.m_fill, nullptr)) {}
    CSharedFill& operator=(CSharedFill other) noexcept
    {
        std::swap(m_fill, other.m_fill);
        return *this;
    }
    ~CSharedFill() { Release(); }

    const CFillVar* get() const { return m_fill; }
    const CFillVar* operator->() const { return m_fill; }
    explicit operator bool() const { return m_fill != nullptr; }
    bool IsShared() const { return m_fill && m_fill->m_holders.m_count.load(std::memory_order_acquire) > 1; }
    // The fill to change, for a holder that is its only one.
    CFillVar* Unshared() const { return m_fill; }

private:
    void Hold() const
    {
        if (m_fill)
            m_fill->m_holders.m_count.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() const
    {
        if (m_fill && m_fill->m_holders.m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_fill;
    }

    CFillVar* m_fill = nullptr;
};

class CShapeBrush {
public:
    CShapeBrush() = default;
    explicit CShapeBrush(int kind);
    CShapeBrush(int kind, COLORREF value);
    CShapeBrush(const CShapeBrush& other) = default;
    CShapeBrush(CShapeBrush&& other) noexcept = default;
    CShapeBrush& operator=(const CShapeBrush& other) = default;
    CShapeBrush& operator=(CShapeBrush&& other) noexcept = default;
    ~CShapeBrush() = default;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag);
    // Forwards to the fill.
    void SetTileOffset(const CDPoint& offset);

    void CopyFrom(const CShapeBrush& other);
    void SetNone();
    void SetSolid();
    void SetSolidColour(COLORREF colour);
    void SetHatch();
    void SetGraduated();
    // The graduated fill that the display settings paint the desk with.
    void SetGraduatedPreset();
    void SetTexture();
    void SetPattern();
    void SetScreenHatch();
    // The other brush's kind with a default fill of that kind (values are not copied).
    void MakeDefaultOfKind(const CShapeBrush& other);
    // A default fill of the other's kind that then takes the other's values through the params.
    void CopyTransformed(const CShapeBrush& other, CTransformParams* params);
    // Kinds 3 and 4 become solid; the fill then takes the silhouette colour.
    void SetSilhouetteFill(CShape* source, COLORREF colour, int fillKind, int option);

    int GetKind() const { return m_fill ? m_fill->GetKind() : kFillNone; }
    const CFillVar* GetFill() const { return m_fill.get(); }
    // The fill to change, this brush's alone: a fill that other brushes hold is copied first.
    // Null without a fill, or when the copy cannot be made (the brush then stays as it was).
    // Ask again after the brush has been copied: the copy shares what the pointer points at.
    CFillVar* EditFill();
    BOOL IsEmpty() const { return !m_fill; }
    BOOL IsSolid() const { return GetKind() == kFillSolid; }
    BOOL IsHatch() const { return GetKind() == kFillHatch; }
    BOOL IsGraduated() const { return GetKind() == kFillGraduated; }
    BOOL IsTexture() const { return GetKind() == kFillTexture; }
    BOOL IsPattern() const { return GetKind() == kFillPattern; }
    BOOL IsScreenHatch() const { return GetKind() == kFillScreenHatch; }
    BOOL IsSolidOrScreenHatch() const { return IsSolid() || IsScreenHatch(); }
    BOOL IsSolidGraduatedOrTexture() const { return IsSolid() || IsGraduated() || IsTexture(); }
    BOOL IsComplexFill() const
    {
        const int kind = GetKind();
        return kind >= kFillHatch && kind <= kFillPattern;
    }

    COLORREF GetFillColour() const { return m_fill ? m_fill->GetColour() : 0; }
    BOOL GetFillColourIfAny(COLORREF* colour) const { return m_fill ? m_fill->GetColourIfAny(colour) : FALSE; }
    BOOL GetFillAngle(double* angle) const { return m_fill ? m_fill->GetAngle(angle) : FALSE; }
    BOOL GetFillPen(CShapePen* pen) const { return m_fill ? m_fill->GetPen(pen) : FALSE; }
    BOOL GetFillSpacing(double* spacing) const { return m_fill ? m_fill->GetSpacing(spacing) : FALSE; }
    BOOL GetFillOrigin(CDPoint* origin) const { return m_fill ? m_fill->GetOrigin(origin) : FALSE; }
    int GetOptionA() const { return m_fill ? m_fill->GetOptionA() : 0; }
    int GetOptionB() const { return m_fill ? m_fill->GetOptionB() : 0; }
    int GetFillOptionC() const { return m_fill ? m_fill->GetOptionC() : 0; }
    int GetFillOptionD() const { return m_fill ? m_fill->GetOptionD() : 0; }
    void SetFillColour(COLORREF colour);
    void SetFillAngle(double angle);
    void SetFillPen(const CShapePen& pen);
    void SetFillSpacing(double spacing);
    void SetFillOrigin(const CDPoint& origin);
    void SetOptionA(int value);
    void SetOptionB(int value);
    void SetOptionC(int value);
    void SetOptionD(int value);
    BOOL ScaleFill(double factor);
    BOOL IsPlainFill() const { return m_fill ? m_fill->IsPlainFill() : 0; }
    BOOL IsOpaque() const { return m_fill ? m_fill->IsOpaque() : 0; }
    BOOL HasTileOffset() const { return m_fill ? m_fill->HasTileOffset() : 0; }
    BOOL GraduatedQuery(CShape* shape, CDrawParams* ctx) const;
    // Whether the fill can be laid out as shapes (hatch lines, tiles) inside this closed shape.
    BOOL CanFillShape(CShape* shape) const;
    // The context's GDI+ brush for this fill; 0 when the kind makes none.
    BOOL MakeGdiPlusBrush(CDrawParams* ctx, CShape* shape) const;
    // The body painted through GDI+. Kinds drawn as geometry (none, hatch, pattern) answer TRUE
    // with nothing to do; a graduated fill that the query takes over answers TRUE as well.
    BOOL FillOutline(CShape* shape, CDrawParams* ctx, void* extra) const;
    BOOL LoadImageFile(const CString& path);
    void ResetDefaults();
    void NormaliseTileMode();
    void EnforceMinimum();
    BOOL AdaptToShape(CShape* shape);
    // Every fill kind is offered with all its options: nothing changes.
    BOOL ApplyKindSetting(int strict);

    // Kinds equal and, for kinds 1..6, the fills equal for IsEqual.
    BOOL IsSameAs(const CShapeBrush& other) const;
    // Kinds differ, or the fills differ by their kind's full comparison.
    BOOL Differs(const CShapeBrush& other) const;

private:
    // A kind without a fill object (its allocation failed) becomes "no fill".
    void Replace(int kind, CFillVar* fill);
    // The fill to change for an operation that only sizes, tiles or pictures change: none for
    // the one-colour kinds, which have none of those, so that a shared one stays shared.
    CFillVar* EditShapedFill();
    void StoreInline(CArchive& ar, int abortMode, int* abortFlag);
    void Load(CArchive& ar, int abortMode, int* abortFlag);
    void LoadInlineHatch(CArchive& ar, WORD schema, int abortMode, int* abortFlag, int kind);
    // A fill just read takes the one read before it when the two are the same, value for value.
    void ShareWithLastRead();
    static CSharedFill& LastReadFill();
    // The solid fill's record, taking the fill read last when it holds the same values.
    void LoadSolidSharing(CArchive& ar, int abortMode, int* abortFlag);

    CSharedFill m_fill;
};
