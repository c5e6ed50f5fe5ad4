#pragma once
// The abstract base of the fill objects a brush owns. It carries what every fill has (a fill
// transform composed as its shape is distorted, mirrored, slanted or put through a matrix, and
// an angle) and the operations the fill kinds override. The base answers FALSE, 0 or nothing.
#include <atomic>

#include "fills/fillids.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/kvobject.h"
#include "foundation/kvxform.h"

class CShape;
class CDrawParams;
class CTransformParams;
class CFreeLine;
class CDRect;
class CDSize;

// How many brushes hold a fill (see CShapeBrush). A fill held by more than one is not changed:
// a brush that changes it takes a copy first. A copy of a fill starts held by none.
class CFillHolders {
public:
    CFillHolders() = default;
    CFillHolders(const CFillHolders&) noexcept {}
    CFillHolders& operator=(const CFillHolders&) noexcept { return *this; }

private:
    friend class CSharedFill;
    mutable std::atomic<int> m_count{0};
};

class CFillVar : public CKVObject {
    DECLARE_SERIAL(CFillVar)
public:
    CFillVar();
    ~CFillVar() override = default;

    // The base record (schema, transformed flag, transform, angle) that tiled fills embed.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // ---- the fill operations, in table order -------------------------------------------
    virtual BOOL ReanchorTiles(CShape* source, CShape* target, CArchive* ar, int* abortFlag);
    virtual void NormaliseTileMode();
    virtual BOOL AdaptToShape(CShape* shape);
    virtual BOOL GetReferenceFrame(CShape* shape, CTransformParams* params, CDRect* frame);
    virtual BOOL ComposeTransform(const CKVXForm& transform);
    virtual BOOL CanDraw() const;
    virtual BOOL FillOutline(CShape* shape, CDrawParams* ctx, void* extra) const;
    virtual BOOL GetAngle(double* angle) const;
    virtual COLORREF GetSubstituteColour() const;
    virtual COLORREF GetColour() const;
    virtual BOOL GetColourIfAny(COLORREF* colour) const;
    virtual BOOL IsKindDisabled() const;
    virtual BOOL GetOrigin(CDPoint* origin) const;
    virtual BOOL GetPen(CShapePen* pen) const;
    virtual BOOL GetSpacing(double* spacing) const;
    virtual BOOL GetTileOffset(CDPoint* offset) const;
    virtual const CKVXForm* GetTransform() const;
    virtual int GetOptionB() const;
    virtual int GetOptionA() const;
    virtual BOOL CanFillShape(CShape* shape) const;
    virtual BOOL IsPlainFill() const;
    virtual BOOL IsLandscape() const;
    virtual int GetOptionC() const;
    virtual BOOL HasTileOffset() const;
    virtual BOOL IsOpaque() const;
    virtual BOOL GraduatedQuery(CShape* shape, CDrawParams* ctx) const;
    virtual int GetOptionD() const;
    virtual BOOL LoadImageFile(const CString& path);
    virtual BOOL IsEqual(const CFillVar& other) const;
    virtual BOOL HasBackground() const;
    virtual BOOL ApplyKindSetting(int strict);
    virtual void RotateSimple(const CFillVar* source, CShape* target, const CDPoint& centre, double degrees);
    virtual BOOL ResetDefaults();
    virtual void SetDefaults(int withValue);
    virtual BOOL SetOptionB(int value);
    virtual BOOL SetAngle(double angle);
    virtual BOOL SetColour(COLORREF colour);
    virtual BOOL SetOptionA(int value);
    virtual BOOL MakeBrush(CDrawParams* ctx, CShape* shape) const;
    virtual void SetSilhouetteColour(CShape* source, COLORREF colour, int fillKind, int option);
    virtual BOOL ResetTransform();
    virtual BOOL SetOrigin(const CDPoint& origin);
    virtual BOOL SetOptionC(int value);
    virtual BOOL SetTileOffset(const CDPoint& offset);
    virtual BOOL SetSpacing(double spacing);
    virtual BOOL SetPen(const CShapePen& pen);
    virtual void CopyFrom(const CFillVar& other);
    virtual void SyncFrom(const CFillVar& other, CTransformParams* params);
    virtual BOOL SetOptionD(int value);
    virtual void ScaleAbout(const CDPoint& centre, double fx, double fy);
    virtual BOOL Scale(double factor);
    virtual BOOL EnforceMinimum();

    // ---- outside the fill table ----------------------------------------------------------
    // The kind's full comparison, which for some kinds looks at more fields than IsEqual.
    virtual BOOL IsSameFull(const CFillVar& other) const { return IsEqual(other); }
    // A new fill of the same class with the same values; nullptr when memory runs out.
    virtual CFillVar* Clone() const;
    // The brush kind this fill object serves.
    virtual int GetKind() const { return kFillNone; }

    BOOL IsUntransformed() const { return !m_transformed || m_xform.IsIdentity(); }
    // The base fields of another fill (transform and angle).
    void CopyBaseFrom(const CFillVar& other);
    BOOL BaseEquals(const CFillVar& other) const;

    // Beside the flag, in the bytes its alignment leaves free.
    CFillHolders m_holders;
    int m_transformed = 0;
    CKVXForm m_xform;
    double m_angle = 0.0;
};
