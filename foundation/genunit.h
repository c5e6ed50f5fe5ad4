#pragma once
// Units of measure. Values are held internally in one unit per quantity (millimetres,
// degrees, millimetres per second, square millimetres); a unit object writes an internal
// value in itself and turns a value written in itself back into the internal unit.
#include <array>

#include "foundation/kvobject.h"
#include "platform/base/cstring.h"

class CPrecision;
class CNumberDisplay;

class CGenUnit : public CKVObject {
    DECLARE_SERIAL(CGenUnit)
public:
    static constexpr int kMaxNames = 16;
    // A formatted number is at most this long; longer texts are written in exponent form.
    static constexpr int kMaxNumberChars = 79;

    CGenUnit() = default;
    ~CGenUnit() override = default;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // TRUE when the text is one of the unit's accepted names, ignoring case.
    virtual BOOL MatchesName(const CString& text) const;
    // Writes a value already expressed in this unit with a precision (nullptr: full
    // precision) and a display; the abbreviation follows when the unit has names.
    virtual void Format(double value, CString& text, const CPrecision* precision, const CNumberDisplay& display) const;
    // Fills the names from consecutive strings starting at the base, up to the end marker.
    virtual void LoadNames(int baseId);

    // A new unit of the class with that id, owned by the caller; nullptr for ids it does not know.
    static CGenUnit* CreateById(int id);
    static void ReduceFraction(int& numerator, int& denominator);
    static void StripTrailingZeros(CString& text, const CNumberDisplay& display);
    // The number with no precision: "%.24f" for tiny non-zero values, else "%.24g".
    static CString FormatFullPrecision(double value);
    // Puts the display's decimal character in place of '.' and drops a zero integer part when
    // the display hides leading zeros.
    static void ApplyDecimalChar(CString& text, const CNumberDisplay& display);

    int GetId() const { return m_id; }
    int GetNameCount() const { return m_nameCount; }
    // The name in a slot (also the part symbols of compound units, which have no count).
    const CString& GetName(int index) const;
    // The unit's long name, the string of its id.
    CString GetLongName() const;

protected:
    explicit CGenUnit(int id) : m_id(id) {}
    // Compound units: the part symbols in the first slots, never matched as names.
    void LoadSymbols(std::initializer_list<int> symbolIds);

    int m_id = 0;
    std::array<CString, kMaxNames> m_names;
    int m_nameCount = 0;
};

class CLengthUnit : public CGenUnit {
    DECLARE_SERIAL(CLengthUnit)
public:
    CLengthUnit() = default;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    virtual void FormatFromInternal(double mm, CString& text, const CPrecision* precision,
                                    const CNumberDisplay& display) const;
    virtual double ToInternal(double value) const;

protected:
    explicit CLengthUnit(int id) : CGenUnit(id) {}
};

class CAngleUnit : public CGenUnit {
    DECLARE_SERIAL(CAngleUnit)
public:
    CAngleUnit() = default;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    virtual void FormatFromInternal(double degrees, CString& text, const CPrecision* precision,
                                    const CNumberDisplay& display) const;
    virtual double ToInternal(double value) const;
    BOOL AppliesOrientation() const { return m_appliesOrientation; }

protected:
    CAngleUnit(int id, BOOL appliesOrientation) : CGenUnit(id), m_appliesOrientation(appliesOrientation) {}

    BOOL m_appliesOrientation = TRUE;
};

class CFeedUnit : public CGenUnit {
    DECLARE_SERIAL(CFeedUnit)
public:
    CFeedUnit() = default;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    virtual void FormatFromInternal(double mmPerSecond, CString& text, const CPrecision* precision,
                                    const CNumberDisplay& display) const;
    virtual double ToInternal(double value) const;

protected:
    explicit CFeedUnit(int id) : CGenUnit(id) {}
};

class CPrecisionArray;

class CAreaUnit : public CGenUnit {
    DECLARE_SERIAL(CAreaUnit)
public:
    CAreaUnit() = default;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    // The precision is the list's element at the index; a negative index means full precision.
    virtual void FormatFromInternal(double squareMm, CString& text, const CPrecisionArray& precisions,
                                    int precisionIndex, const CNumberDisplay& display) const;

protected:
    explicit CAreaUnit(int id) : CGenUnit(id) {}
};

// Wraps a direction into [0, 360) as repeated adding or subtracting of 360 would.
double WrapDegrees360(double degrees);
