#pragma once
// The copper pad of a board: placed by its centre, with one of six outline kinds, a size, an
// orientation, an optional drilled hole and a size name from the drawing's pad definitions.
// The pad keeps its parameters; its drawn outline is derived from them and cached.
#include <memory>

#include "board/padconst.h"
#include "foundation/dpoint.h"
#include "platform/base/cstring.h"
#include "shapes/core/shape.h"

class CPadDefinitions;

class CPad : public CShape {
    DECLARE_SERIAL(CPad)
public:
    CPad();
    // A definition: kind, size name from the string table, sizes and hole.
    CPad(int kind, UINT sizeNameId, double sizeX, double sizeY, double holeDiameter);
    ~CPad() override;
    CPad(const CPad&) = delete;
    CPad& operator=(const CPad&) = delete;

    // ---- parameters ----------------------------------------------------------------------
    void ResetToDefaults();
    void SetDefaults() { ResetToDefaults(); }
    // The remembered pad of a kind and orientation, as the pad tool starts it.
    void SetKindDefaults(int kind, double angle);
    void CopyValuesFrom(const CPad& other);
    // Every value, the attributes and the extents; the outline is left alone.
    void CopyAll(const CPad& other);
    // CopyAll, then the other pad's outline duplicated unless only the values are wanted.
    void CopyFrom(const CPad& other, BOOL keepOutline = FALSE);
    int GetSizeValueCount() const;
    BOOL HasHoleOption() const { return m_kind != kPadEdgeConnector; }
    BOOL HasNamedSize() const { return m_sizeNameId != IDS_PAD_SIZE_USER && m_sizeNameId != IDS_PAD_SIZE_CUSTOM; }
    BOOL HasSameSizes(const CPad& other) const;
    BOOL IsSamePadType(const CPad& other) const;
    // Sets the name id and takes the name from the string table (nonzero ids).
    void SetSizeName(UINT id, const CString& userName = CString());

    // ---- definitions ---------------------------------------------------------------------
    void LookUpDefinition(const CPadDefinitions* definitions);
    void ApplyPadDefinitions(CPadDefinitions* definitions) override;
    // The argument is the drawing's definitions (a CPadDefinitions).
    void UpdatePadStyle(CPadDefinitions* definitions) override;

    // ---- shape operations ----------------------------------------------------------------
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CKVObject* Duplicate() const override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    BOOL IsPadShape() const override { return TRUE; }

    // ---- board making (pad_board.cpp) ------------------------------------------------------
    void AddDrillPoints(const CShapePen& pen, double drillDiameter, const CODeviceSetup* setup, int layerId,
                        CShapeList* out) override;
    void AddHoleMillPath(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out) override;
    void AddHoleCircles(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out) override;
    void ApplyTransformParams(CTransformParams* params) override;

    CShape* GetOutline() const { return m_outline.get(); }

    int m_kind = kPadCircular;
    CDPoint m_centre;
    int m_drilled = 1;
    double m_holeDiameter = kPadDefaultHole;
    UINT m_sizeNameId = IDS_PAD_MEDIUM;
    CString m_sizeName;
    double m_angle = 0.0;
    double m_sizeX = kPadDefaultSize;
    double m_sizeY = kPadDefaultSize;

private:
    // Owned; built from the parameters by the outline builders of the path shapes.
    std::unique_ptr<CShape> m_outline;
};
