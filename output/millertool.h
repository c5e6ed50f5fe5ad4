#pragma once
// A milling tool and a machining step of engravers, mills and routers.
//
// A step names its tool in one byte of its record, so tool numbers and a step's tool number
// are kept within 0..255 wherever they are set: the setters refuse anything else rather than
// let a later save turn it into the number of another tool.
#include "foundation/kvobject.h"

class CODevice;
class CMillerToolListD;
class CMillerStepListD;

inline constexpr int kMaxToolNumber = 255;

enum MillerToolKind : int {
    kToolKindCutter = 1,
    kToolKindDrill = 2,
};

enum MillerCoolant : int {
    kCoolantOff = 0,
    kCoolantReduced = 1,
    kCoolantOn = 2,
};

// A tool's plain values, copied as one. Its number is kept apart: only the tool's setter may
// change it.
struct CMillerToolValues {
    int m_nKind = kToolKindCutter;
    int m_nSequence = 1;
    double m_dMaxDepthPerPass = 0.3;
    double m_dDiameter = 0.3;
    double m_dWorkingWidth = 0.27;
    double m_dToolOffset = 0;
    double m_dHorizontalFeed = 5;
    double m_dVerticalFeed = 5;
    double m_dSpindleSpeed = 8000;
};

class CMillerTool : public CKVObject, public CMillerToolValues {
    DECLARE_SERIAL(CMillerTool)
public:
    CMillerTool() { SetDefaults(nullptr); }
    CMillerTool(const CMillerTool& other) : CKVObject(), CMillerToolValues(other), m_nNumber(other.m_nNumber) {}
    CMillerTool& operator=(const CMillerTool& other) { CopyFrom(other); return *this; }

    void SetDefaults(const CODevice* device);
    void ClampToDevice(const CODevice& device);
    void CopyFrom(const CMillerTool& other);
    // Defaults, then the list's next free tool number.
    void InitNew(const CMillerToolListD& list, const CODevice& device);
    // FALSE (number unchanged) for a number a step could not name.
    BOOL SetNumber(int number);
    int GetNumber() const { return m_nNumber; }
    // Sets the diameter and keeps the working width at 0.9 of it.
    void SetDiameter(double diameter);

    CKVObject* Duplicate() const override { return new CMillerTool(*this); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

private:
    int m_nNumber = 1;
};

// A step's plain values, copied as one. Its tool number is kept apart: only the step's setter
// may change it.
struct CMillerStepValues {
    int m_nOrder = 1;
    int m_nFlag = 0;
    COLORREF m_colour = 0;
    int m_nCoolant = kCoolantOff;
    double m_dClearance = 2;
    double m_dStartOffset = 0;
    double m_dFinalDepth = -0.3;
};

class CMillerStep : public CKVObject, public CMillerStepValues {
    DECLARE_SERIAL(CMillerStep)
public:
    CMillerStep() { SetDefaults(nullptr); }
    CMillerStep(const CMillerStep& other) : CKVObject(), CMillerStepValues(other), m_nToolNumber(other.m_nToolNumber) {}
    CMillerStep& operator=(const CMillerStep& other) { CopyFrom(other); return *this; }

    void SetDefaults(const CODevice* device);
    void ClampToDevice(const CODevice& device);
    void CopyFrom(const CMillerStep& other);
    // Defaults, then the list's next free machining order.
    void InitNew(const CMillerStepListD& list, const CODevice* device);
    // FALSE (number unchanged) for a tool number the record's byte cannot hold.
    BOOL SetToolNumber(int number);
    int GetToolNumber() const { return m_nToolNumber; }

    CKVObject* Duplicate() const override { return new CMillerStep(*this); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

private:
    int m_nToolNumber = 1;
};
