#pragma once
// The common base of the output setups a device owns: name, park point, Z datum settings,
// up speed and units, and the operations every kind of setup answers.
#include <new>

#include "foundation/dpoint.h"
#include "foundation/kvobject.h"
#include "platform/base/cstring.h"

class CODevice;

// How a cutter goes over a drawing: the pass style, the depth style and the passes of each.
// No stored form or dialog of a setup carries these yet, so every setup cuts in one plain pass.
struct CCutterPasses {
    int passStyle = 1;             // 0 by depth style, 1 as a pen plotter, 2 a plotter pass then the depths
    int depthStyle = 0;            // 0 a single depth, 1 roughing then finishing
    BOOL roughing = FALSE;
    int valueSet = 0;              // which of the two roughing value sets is used
    double roughingStep[2] = {0.0, 0.0};
    int roughingCount[2] = {1, 1};
    BOOL finishing = FALSE;
    double finishingStep = 0.0;
    int finishingCount = 1;
    int plainCount = 1;
};

// Where and how a setup places its work on the device: park point, Z datum, up speed, units and
// the cutter's passes. Copied as one, without the setup's name.
struct CSetupPlacement {
    CDPoint m_parkPoint;
    int m_nZDatumMode = 0;
    CDPoint m_datumPoint;
    double m_dDatumZ = 0;
    double m_dUpSpeed = 0;
    int m_nUnits = 1;
    CCutterPasses m_cutterPasses;
};

// Where a multi-tool job lifts the spindle to park and where it changes tools, with the
// device's defaults; the miller and board engraving set-ups both have them.
struct CToolChangePlace {
    double m_dParkZ = 2;
    CDPointz m_changePosition{0, 0, 2};

    void SetDefaultParkZ(const CODevice* device);
    void SetDefaultChangePosition(const CODevice* device);
};

class CODeviceSetup : public CKVObject, public CSetupPlacement {
    DECLARE_SERIAL(CODeviceSetup)
public:
    CODeviceSetup();
    ~CODeviceSetup() override = default;
    CODeviceSetup(const CODeviceSetup&) = delete;
    CODeviceSetup& operator=(const CODeviceSetup&) = delete;

    // A new setup of the same class holding a deep copy; nullptr when it cannot be made.
    virtual CODeviceSetup* Clone() const;
    CKVObject* Duplicate() const override { return Clone(); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    virtual int GetToolCount() const { return 1; }
    virtual BOOL IsSameAs(const CODeviceSetup& other) const { return FALSE; }
    virtual void SetDefaultsFromDevice(const CODevice* device);
    virtual void AdoptDeviceSetup(const CODevice& device) {}
    virtual BOOL CanDrillHole(double diameter) const { return FALSE; }
    virtual void ClampToDevice(const CODevice& device);

    void CopyFrom(const CODeviceSetup& other);
    // The base fields other than the name.
    void CopyPlacementFrom(const CODeviceSetup& other);
    void SetDefaultParkPoint(const CODevice* device);
    void SetDefaultDatum(const CODevice* device);

    CString m_strName;
    // Written by the output walk: 0 none, 1 plain, 2 roughing, 3 finishing.
    int m_nPassKind = 0;

protected:
    // Refuses a record of another kind with that message and ends the load.
    [[noreturn]] static void Refuse(UINT messageId);
    // The setups read and write their pen, tool and step lists in the type-coded form.
    static void UseTypeCodedLists();
    // What every kind's record starts with: the lists' form and the common fields. FALSE when an
    // abort is pending or was raised there, and the kind's own part is to be left alone.
    BOOL SerializeCommonPart(CArchive& ar, int abortMode, int* abortFlag);
};

// The device-derived limits that every kind of setup uses.
double DeviceWorkWidth(const CODevice& device);
double DeviceWorkHeight(const CODevice& device);

// The one way every setup kind copies itself: a new object of the same kind that takes the
// source's values; nullptr when there is no memory for it.
template <typename Setup>
CODeviceSetup* CloneSetup(const Setup& source)
{
    auto* copy = new (std::nothrow) Setup;
    if (copy)
        copy->CopyFrom(source);
    return copy;
}
