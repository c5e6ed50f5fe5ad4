#pragma once
// The unit set of a drawing: the units it offers for each quantity, the current choices and
// precisions, the angle orientation and the number display. Every value a user sees or types
// is written and read here.
#include "foundation/kvobject.h"
#include "foundation/numberdisplay.h"
#include "foundation/unitarrays.h"
#include "platform/base/cstring.h"

class CUnits : public CKVObject {
    DECLARE_SERIAL(CUnits)
public:
    CUnits() = default;
    ~CUnits() override = default;
    CUnits(const CUnits&) = delete;
    CUnits& operator=(const CUnits&) = delete;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // ---- filling
    void Rebuild(BOOL includePoints);
    void SelectDefaults(BOOL fromApplication);
    // A set for text sizes in points that follows another set's choices.
    void CopyForPointSizes(const CUnits& other);

    // ---- selection (by long name, or by id through the id's string)
    void SelectLengthUnitByName(const CString& name);
    void SelectLengthUnitById(int id);
    void SelectLengthPrecisionByName(const CString& name);
    void SelectLengthPrecisionById(int id);
    void SelectAngleUnitByName(const CString& name);
    void SelectAngleUnitById(int id);
    void SelectAnglePrecisionByName(const CString& name);
    void SelectAnglePrecisionById(int id);
    void SelectOrientationByName(const CString& name);
    void SelectOrientationById(int id);
    void SelectFeedUnitByName(const CString& name);
    void SelectFeedUnitById(int id);
    void SelectFeedPrecisionById(int id);
    void SelectAreaUnitByName(const CString& name);
    void SelectAreaUnitById(int id);
    void SelectAreaPrecisionById(int id);
    // The feed unit that suits the machine language of an output device.
    void SelectDefaultFeedUnit(int machineLanguage, BOOL metric);

    // ---- queries
    int GetLengthUnitId() const;
    int GetLengthPrecisionId() const;
    int GetAngleUnitId() const;
    int GetAnglePrecisionId() const;
    int GetOrientationId() const;
    int GetFeedUnitId() const;
    int GetFeedPrecisionId() const;
    int GetAreaUnitId() const;
    int GetAreaPrecisionId() const;
    CString GetLengthUnitName() const;
    CString GetAngleUnitName() const;
    CString GetOrientationName() const;
    CString GetLengthPrecisionName() const;
    CString GetAnglePrecisionName() const;
    CString GetPrecisionNameAt(int index) const;
    CString GetLengthUnitNameById(int id) const;
    CString GetAngleUnitNameById(int id) const;
    CString GetPrecisionNameById(int id) const;
    int FindLengthUnitIdByName(const CString& name) const;
    int FindAngleUnitIdByName(const CString& name) const;
    int FindPrecisionIdByName(const CString& name) const;
    BOOL IsMetricLength() const;
    BOOL HasLengthUnitNames(int id) const;

    BOOL GetShowUnit() const { return m_display.m_showUnit; }
    void SetShowUnit(BOOL show) { m_display.m_showUnit = show; }
    BOOL GetLeadingZero() const { return m_display.m_showLeadingZero; }
    void SetLeadingZero(BOOL show) { m_display.m_showLeadingZero = show; }
    char GetDecimalChar() const { return m_display.m_decimalChar; }
    void SetDecimalChar(char c) { m_display.m_decimalChar = c; }
    BOOL GetStripTrailingZeros() const { return m_display.m_stripTrailingZeros; }
    void SetStripTrailingZeros(BOOL strip) { m_display.m_stripTrailingZeros = strip; }
    BOOL GetPadHoleAlwaysMm() const { return m_padHoleAlwaysMm; }
    void SetPadHoleAlwaysMm(BOOL on) { m_padHoleAlwaysMm = on; }
    const CNumberDisplay& GetNumberDisplay() const { return m_display; }

    const CLengthUnitArray& GetLengthUnits() const { return m_lengthUnits; }
    const CAngleUnitArray& GetAngleUnits() const { return m_angleUnits; }
    const CAngleOrientArray& GetOrientations() const { return m_orientations; }
    const CFeedUnitArray& GetFeedUnits() const { return m_feedUnits; }
    const CAreaUnitArray& GetAreaUnits() const { return m_areaUnits; }
    const CPrecisionArray& GetPrecisions() const { return m_precisions; }

    // ---- formatting (values in the internal units; the text is the caller's)
    void FormatLength(double mm, CString& text) const;
    // A point as the coordinate displays show it: both lengths, with the unit when the
    // drawing shows units, separated by the list separator ("1.00in, 2.00in").
    void FormatPoint(double xMm, double yMm, CString& text) const;
    void FormatLengthFull(double mm, CString& text) const;
    void FormatLengthWithPrecision(double mm, int precisionId, CString& text) const;
    void FormatInLengthUnit(double value, CString& text) const;
    void FormatDirection(double direction, CString& text) const;
    void FormatDirectionWithPrecision(double direction, int precisionId, CString& text) const;
    void FormatAngle(double degrees, CString& text) const;
    void FormatAngleWithPrecision(double degrees, int precisionId, CString& text) const;
    void FormatSignedAngle(double degrees, CString& text) const;
    void FormatSignedAngleWithPrecision(double degrees, int precisionId, CString& text) const;
    void FormatFeed(double mmPerSecond, CString& text) const;
    void FormatFeedNoUnit(double mmPerSecond, CString& text) const;
    void FormatMmOrInch(double mm, BOOL metric, CString& text) const;
    void FormatMmOrInchFixed(double mm, BOOL metric, CString& text) const;
    void FormatMmOrInchFine(double mm, BOOL fine, BOOL metric, CString& text) const;
    void FormatMmOrInchWithPrecision(double mm, BOOL metric, int precisionId, CString& text) const;
    void FormatNumber(double value, CString& text) const;
    void FormatInt(int value, CString& text) const;

    // ---- parsing (error codes of ParseError; values in the internal units)
    double ParseNumber(const CString& text, int* error) const;
    int ParseInt(const CString& text, int* error) const;
    double ParseLengthText(const CString& text, const CLengthUnit* defaultUnit, int* error) const;
    double ParseFeedText(const CString& text, int* error) const;
    double ParseAngleText(const CString& text, int* bearing, int* error) const;
    double ParseLength(const CString& text, int* error) const;
    double ParseMmOrInch(const CString& text, BOOL metric, int* error) const;
    double ParseDirection(const CString& text, int* error) const;
    double ParseSignedAngle(const CString& text, int* error) const;
    double ParseAngleValue(const CString& text, int* error) const;
    // A field that shows a formatted value is read again only when its text was changed, so
    // that an untouched field keeps the value's full precision.
    double ParseLengthIfChanged(const CString& text, double oldMm, int* error) const;
    double ParseLengthIfChangedFine(const CString& text, double oldMm, BOOL fine, int* error) const;
    double ParseMmOrInchIfChanged(const CString& text, double oldMm, BOOL metric, int* error) const;
    double ParseMmOrInchIfChangedFine(const CString& text, double oldMm, BOOL fine, BOOL metric, int* error) const;
    double ParseFeedIfChanged(const CString& text, double oldMmPerSecond, int* error) const;

private:
    const CLengthUnit* CurrentLengthUnit() const { return m_lengthUnits.GetAt(m_curLengthUnit); }
    const CAngleUnit* CurrentAngleUnit() const { return m_angleUnits.GetAt(m_curAngleUnit); }
    const CAngleOrient* CurrentOrientation() const { return m_orientations.GetAt(m_curOrientation); }
    // The unit that writes angles: the current one, or degrees when the bearing is current.
    const CAngleUnit* AngleAmountUnit() const;
    void FormatDirectionWith(double direction, const CPrecision* precision, CString& text) const;
    void FormatAngleWith(double degrees, const CPrecision* precision, BOOL signedAngle, CString& text) const;

    CLengthUnitArray m_lengthUnits;
    CAngleUnitArray m_angleUnits;
    CAngleOrientArray m_orientations;
    CFeedUnitArray m_feedUnits;
    CAreaUnitArray m_areaUnits;
    CPrecisionArray m_precisions;
    CNumberDisplay m_display;
    BOOL m_padHoleAlwaysMm = TRUE;
    int m_curLengthUnit = 0;
    int m_curLengthPrecision = 0;
    int m_curAngleUnit = 0;
    int m_curAnglePrecision = 0;
    int m_curOrientation = 0;
    int m_curFeedUnit = 0;
    int m_curFeedPrecision = 0;
    int m_curAreaUnit = 0;
    int m_curAreaPrecision = 0;
};
