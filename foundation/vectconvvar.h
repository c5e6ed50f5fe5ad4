#pragma once
// The bitmap vectorisation settings of the tool variables: a preset and seven options, most
// with a value.
#include "foundation/kvobject.h"

enum VectorisePreset : int {
    kVectoriseExact = 0,        // "Exact match"
    kVectoriseDefault = 1,      // "Default Settings"
    kVectoriseVinyl = 2,        // "Optimise for Vinyl Cutting"
    kVectoriseLineDrawing = 3,  // "Optimise for Line Drawing"
    kVectoriseOldDefault = 5,   // an older preset number, taken as the default settings
};

// The preset and the options, copied as one.
struct CVectConvValues {
    int m_preset = kVectoriseDefault;
    int m_flag1 = 0;
    double m_value1 = 0.0;
    int m_flag2 = 0;
    double m_value2 = 0.0;
    int m_flag3 = 0;
    int m_flag4 = 0;
    double m_value4 = 0.0;
    int m_flag5 = 0;
    double m_value5 = 0.0;   // radians
    int m_unstored = 0;      // kept in memory only
    int m_flag6 = 0;
    double m_value6 = 0.0;
    int m_flag7 = 0;
    double m_value7 = 0.0;
};

class CVectConvVar : public CKVObject, public CVectConvValues {
    DECLARE_SERIAL(CVectConvVar)
public:
    CVectConvVar() { Init(kVectoriseDefault); }
    CVectConvVar(const CVectConvVar& other) : CKVObject(), CVectConvValues(other) {}
    CVectConvVar& operator=(const CVectConvVar& other)
    {
        Copy(other);
        return *this;
    }
    ~CVectConvVar() override = default;

    CKVObject* Duplicate() const override { return new CVectConvVar(*this); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // Presets 0..3 set the option flags and values; any other preset is only stored.
    void Init(int preset);
    void Copy(const CVectConvVar& other);

    // The options in archive order, shared with the inline form of older tool variables.
    void StoreOptions(CArchive& ar) const;
    void LoadOptions(CArchive& ar);
};
