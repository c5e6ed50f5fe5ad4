#pragma once
// The drawing setups of engravers, mills and routers: the older single-tool form and the
// multi-tool form with its tool and step lists, park Z and tool-change position.
#include "output/devicelists.h"
#include "output/odevicesetup.h"

class CMillerSingleSetup : public CODeviceSetup {
    DECLARE_SERIAL(CMillerSingleSetup)
public:
    CMillerSingleSetup() = default;
    explicit CMillerSingleSetup(const CODevice* device) { SetDefaultsFromDevice(device); }

    CODeviceSetup* Clone() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    void SetDefaultsFromDevice(const CODevice* device) override;
    void ClampToDevice(const CODevice& device) override;
    void CopyFrom(const CMillerSingleSetup& other);

    CMillerStep m_step;
    CMillerTool m_tool;
};

class CMillerMultiSetup : public CODeviceSetup {
    DECLARE_SERIAL(CMillerMultiSetup)
public:
    // For loading: the lists empty, park Z and tool-change position without a device.
    CMillerMultiSetup();
    explicit CMillerMultiSetup(const CODevice* device);

    CODeviceSetup* Clone() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    int GetToolCount() const override { return m_tools.GetCount(); }
    void SetDefaultsFromDevice(const CODevice* device) override;
    void AdoptDeviceSetup(const CODevice& device) override;
    void ClampToDevice(const CODevice& device) override;
    void CopyFrom(const CMillerMultiSetup& other);
    void SetDefaultParkZ(const CODevice* device);
    void SetDefaultChangePosition(const CODevice* device);

    BOOL m_bMultiTool = TRUE;
    CMillerStep m_singleStep;
    CMillerTool m_singleTool;
    CMillerStepListD m_steps;
    CMillerToolListD m_tools;
    double m_dParkZ = 2;
    CDPointz m_changePosition{0, 0, 2};

private:
    void ReadRecord(CArchive& ar, int abortMode, int* abortFlag);
    void ApplyModelFixups(int version);
};
