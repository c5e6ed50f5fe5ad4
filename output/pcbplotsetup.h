#pragma once
// The board setup of pen plotters and cutters: one pen, or the cutter, for the whole board.
#include "output/odevicesetup.h"
#include "output/plotterpen.h"

enum BoardPlotMode : int {
    kBoardModeCutter = 0,
    kBoardModePen = 1,
};

// The board plot setup's own plain values, copied as one.
struct CPCBPlotSetupValues {
    int m_nMode = kBoardModePen;
    CPlotterPen m_pen;
    int m_nCutterType = 0;
    int m_nCutterNumber = 2;
    double m_dCutterOffset = 0.25;
    double m_dCutterDiameter = 0.3;
    double m_dCutterSpeed = 30;
    double m_dCutterForce = 100;
};

class CPCBPlotSetup : public CODeviceSetup, public CPCBPlotSetupValues {
    DECLARE_SERIAL(CPCBPlotSetup)
public:
    CPCBPlotSetup() : CPCBPlotSetup(nullptr) {}
    explicit CPCBPlotSetup(const CODevice* device) { SetDefaultsFromDevice(device); }

    CODeviceSetup* Clone() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL IsSameAs(const CODeviceSetup& other) const override;
    void SetDefaultsFromDevice(const CODevice* device) override;
    BOOL CanDrillHole(double diameter) const override { return m_nMode == kBoardModeCutter; }
    void ClampToDevice(const CODevice& device) override;

    void CopyFrom(const CPCBPlotSetup& other);

private:
    void SetOwnDefaultsWithoutDevice();
};
