#pragma once
// A named drawing scale, media : world, and the owning list of the scales that the Drawing
// Scale dialog offers.
#include "foundation/kvoblist.h"
#include "platform/base/cstring.h"

class CScale : public CKVObject {
    DECLARE_SERIAL(CScale)
public:
    CScale() = default;
    CScale(const CString& name, double num, double den) : m_name(name), m_num(num), m_den(den) {}
    CScale(const CScale& other) = default;
    CScale& operator=(const CScale& other) = default;
    ~CScale() override = default;

    CKVObject* Duplicate() const override { return new CScale(*this); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    CString m_name;
    double m_num = 0.0;   // media value (drawing length)
    double m_den = 0.0;   // world value (real length)
};

// The list record holds its members through the type-coded list archive, which knows a class
// only by its type code; scales have none, so a stored list carries its version words and no
// members. The list is rebuilt with SetStandard wherever it is reset.
class CScaleListD : public CKVObListD {
    DECLARE_SERIAL(CScaleListD)
public:
    CScaleListD();
    ~CScaleListD() override = default;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    // Deletes the scales held, then appends the standard scales in their order.
    void SetStandard();

    CScale* GetScale(POSITION& pos) const { return static_cast<CScale*>(GetNext(pos)); }
};
