#pragma once
// The vector hatch: parallel lines drawn with their own pen, optionally crossed by a second set
// at right angles. The shape turns it into real line geometry, which is also what machining
// and plotter output receive; the option flags serve that output.
#include "fills/fillvar.h"

// The hatch's own plain values, copied as one.
struct CHatchValues {
    CShapePen m_pen;
    double m_spacing = kDefaultHatchSpacing;
    double m_sampleWidth = kDefaultHatchSampleWidth;
    int m_crossHatch = 0;
    int m_alternateDirection = 0;
    int m_toolLift = 1;
    int m_optimiseOrder = 0;
    CDPoint m_origin;
};

class CHatchVar : public CFillVar, public CHatchValues {
    DECLARE_SERIAL(CHatchVar)
public:
    CHatchVar();
    CHatchVar(const CHatchVar& other);

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL ComposeTransform(const CKVXForm& transform) override;
    BOOL GetAngle(double* angle) const override;
    COLORREF GetColour() const override { return m_pen.m_colour; }
    BOOL GetColourIfAny(COLORREF* colour) const override;
    BOOL GetOrigin(CDPoint* origin) const override;
    BOOL GetPen(CShapePen* pen) const override;
    BOOL GetSpacing(double* spacing) const override;
    int GetOptionA() const override { return m_crossHatch; }
    int GetOptionB() const override { return m_alternateDirection; }
    int GetOptionC() const override { return m_toolLift; }
    int GetOptionD() const override { return m_optimiseOrder; }
    BOOL SetOptionA(int value) override;
    BOOL SetOptionB(int value) override;
    BOOL SetOptionC(int value) override;
    BOOL SetOptionD(int value) override;
    BOOL CanFillShape(CShape*) const override { return TRUE; }
    BOOL IsPlainFill() const override { return TRUE; }
    BOOL HasTileOffset() const override;
    BOOL IsEqual(const CFillVar& other) const override;
    BOOL IsSameFull(const CFillVar& other) const override;
    void RotateSimple(const CFillVar* source, CShape* target, const CDPoint& centre, double degrees) override;
    BOOL ResetDefaults() override;
    void SetDefaults(int withPen) override;
    BOOL SetAngle(double angle) override;
    BOOL SetSpacing(double spacing) override;
    BOOL SetOrigin(const CDPoint& origin) override;
    BOOL SetPen(const CShapePen& pen) override;
    BOOL SetColour(COLORREF colour) override;
    void SetSilhouetteColour(CShape* source, COLORREF colour, int fillKind, int option) override;
    void CopyFrom(const CFillVar& other) override;
    void ScaleAbout(const CDPoint& centre, double fx, double fy) override;
    BOOL Scale(double factor) override;
    BOOL EnforceMinimum() override;
    CFillVar* Clone() const override;
    int GetKind() const override { return kFillHatch; }
};
