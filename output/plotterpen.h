#pragma once
// One pen of a plotter, or the cutter of a cutter: its number, colour, tip and working widths,
// speed and force.
#include "foundation/kvobject.h"

// Pen numbers the default colour table covers.
inline constexpr int kDefaultPenCount = 256;
inline constexpr double kPenSpeedCeiling = 300.0;
inline constexpr double kPenForceFloor = 30.0;

// A pen's plain values, copied as one.
struct CPlotterPenValues {
    // The number comes first, as in the stored record.
    int m_nNumber = 255;
    COLORREF m_colour = 0;
    double m_dDiameter = 0.3;
    double m_dWorkingWidth = 0.27;
    double m_dSpeed = 300.0;
    double m_dForce = 30.0;
    BOOL m_bPenZero = FALSE;
};

class CPlotterPen : public CKVObject, public CPlotterPenValues {
    DECLARE_SERIAL(CPlotterPen)
public:
    CPlotterPen() { SetDefaults(255, kPenSpeedCeiling, 0); }
    CPlotterPen(const CPlotterPen& other) : CKVObject(), CPlotterPenValues(other) {}
    CPlotterPen& operator=(const CPlotterPen& other) { CopyFrom(other); return *this; }

    void SetDefaults(int number, double speed, double force);
    void CopyFrom(const CPlotterPen& other);
    // Sets the diameter and keeps the working width, the spacing of the pen's fills, at 0.9 of
    // it, so that the rows of a fill overlap whatever the pen.
    void SetDiameter(double diameter);
    // The colour a new pen of that number draws with (numbers beyond the table: pen 1's).
    static COLORREF DefaultColour(int number);

    CKVObject* Duplicate() const override { return new CPlotterPen(*this); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
};
