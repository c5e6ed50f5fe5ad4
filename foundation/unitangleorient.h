#pragma once
// One way of showing and typing directions: a zero direction (in degrees of the internal
// anticlockwise-from-east convention) and the sense in which angles grow from it.
#include "foundation/kvobject.h"
#include "platform/base/cstring.h"

class CAngleOrient : public CKVObject {
    DECLARE_SERIAL(CAngleOrient)
public:
    static constexpr double kAnticlockwiseZero = 0.0;
    static constexpr double kCompassZero = 90.0;

    CAngleOrient() = default;
    CAngleOrient(int id, double zeroDirection, BOOL clockwise)
        : m_id(id), m_zeroDirection(zeroDirection), m_clockwise(clockwise) {}
    ~CAngleOrient() override = default;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    int GetId() const { return m_id; }
    double GetZeroDirection() const { return m_zeroDirection; }
    BOOL IsClockwise() const { return m_clockwise; }
    CString GetLongName() const;

private:
    int m_id = 0;
    double m_zeroDirection = 0.0;
    BOOL m_clockwise = FALSE;
};
