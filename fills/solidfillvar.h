#pragma once
// The two one-colour fills: the solid fill (with the settings of the machining passes that clear
// the area) and the display-only screen hatch. Neither uses the fill transform or angle.
#include "fills/fillvar.h"

// The solid fill's own plain values, copied as one.
struct CSolidValues {
    COLORREF m_colour = 0;
    double m_passAngle = 0.0;
    int m_alternateDirection = 1;
    int m_toolLift = 0;
    int m_optimiseOrder = 0;
};

class CSolidFillVar : public CFillVar, public CSolidValues {
    DECLARE_SERIAL(CSolidFillVar)
public:
    CSolidFillVar();
    CSolidFillVar(const CSolidFillVar& other);

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL GetAngle(double* angle) const override;
    COLORREF GetColour() const override { return m_colour; }
    BOOL GetColourIfAny(COLORREF* colour) const override;
    int GetOptionB() const override { return m_alternateDirection; }
    int GetOptionC() const override { return m_toolLift; }
    int GetOptionD() const override { return m_optimiseOrder; }
    BOOL SetOptionB(int value) override;
    BOOL SetOptionC(int value) override;
    BOOL SetOptionD(int value) override;
    BOOL IsPlainFill() const override { return TRUE; }
    BOOL IsOpaque() const override { return TRUE; }
    BOOL IsEqual(const CFillVar& other) const override;
    BOOL IsSameFull(const CFillVar& other) const override;
    BOOL ResetDefaults() override;
    void SetDefaults(int withColour) override;
    BOOL SetAngle(double angle) override;
    BOOL SetColour(COLORREF colour) override;
    void SetSilhouetteColour(CShape* source, COLORREF colour, int fillKind, int option) override;
    void CopyFrom(const CFillVar& other) override;
    CFillVar* Clone() const override;
    int GetKind() const override { return kFillSolid; }
    // Drawing (solidfill_draw.cpp): the outline traced into a GDI+ path and filled, and the
    // context's GDI+ brush.
    BOOL FillOutline(CShape* shape, CDrawParams* ctx, void* extra) const override;
    BOOL MakeBrush(CDrawParams* ctx, CShape* shape) const override;
};

class CScreenHatchFillVar : public CFillVar {
    DECLARE_SERIAL(CScreenHatchFillVar)
public:
    CScreenHatchFillVar();
    CScreenHatchFillVar(const CScreenHatchFillVar& other);

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    COLORREF GetColour() const override { return m_colour; }
    BOOL GetColourIfAny(COLORREF* colour) const override;
    BOOL IsPlainFill() const override { return TRUE; }
    BOOL IsEqual(const CFillVar& other) const override;
    BOOL ResetDefaults() override;
    void SetDefaults(int withColour) override;
    BOOL SetColour(COLORREF colour) override;
    void CopyFrom(const CFillVar& other) override;
    CFillVar* Clone() const override;
    int GetKind() const override { return kFillScreenHatch; }
    BOOL FillOutline(CShape* shape, CDrawParams* ctx, void* extra) const override;
    BOOL MakeBrush(CDrawParams* ctx, CShape* shape) const override;
    // The colour under the context's colour mode.
    COLORREF ColourIn(const CDrawParams* ctx) const;

    COLORREF m_colour = kDefaultScreenHatchColour;
};
