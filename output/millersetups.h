#pragma once
// The drawing setups of engravers, mills and routers: the older single-tool form and the
// multi-tool form with its tool and step lists, park Z and tool-change position.
#include "output/devicelists.h"
#include "output/odevicesetup.h"

// The single-tool setup's step and tool, copied as one.
struct CMillerSingleSetupValues {
    CMillerStep m_step;
    CMillerTool m_tool;
};

class CMillerSingleSetup : public CODeviceSetup, public CMillerSingleSetupValues {
    DECLARE_SERIAL(CMillerSingleSetup)
public:
    CMillerSingleSetup() = default;
    explicit CMillerSingleSetup(const CODevice* device) { SetDefaultsFromDevice(device); }

    CODeviceSetup* Clone() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    void SetDefaultsFromDevice(const CODevice* device) override;
    void ClampToDevice(const CODevice& device) override;
    void CopyFrom(const CMillerSingleSetup& other);
};

// The multi-tool setup's plain values, copied as one; its tool and step lists own their items
// and are copied item by item.
struct CMillerMultiSetupValues : CToolChangePlace {
    BOOL m_bMultiTool = TRUE;
    CMillerStep m_singleStep;
    CMillerTool m_singleTool;
};

class CMillerMultiSetup : public CODeviceSetup, public CMillerMultiSetupValues {
    DECLARE_SERIAL(CMillerMultiSetup)
public:
    // For loading: the lists empty, park Z and tool-change position without a device.
    CMillerMultiSetup();
    explicit CMillerMultiSetup(const CODevice* device) { SetDefaultsFromDevice(device); }

    CODeviceSetup* Clone() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    int GetToolCount() const override { return m_tools.GetCount(); }
    void SetDefaultsFromDevice(const CODevice* device) override;
    void AdoptDeviceSetup(const CODevice& device) override;
    void ClampToDevice(const CODevice& device) override;
    void CopyFrom(const CMillerMultiSetup& other);

    CMillerStepListD m_steps;
    CMillerToolListD m_tools;

private:
    void ReadRecord(CArchive& ar, int abortMode, int* abortFlag);
    void ApplyModelFixups(int version);
};
