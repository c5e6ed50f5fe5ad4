#pragma once
// A sheet: its kind, name, material size, design guide, orientation and units, the
// registration marks of cutters and the rotary attachment of a CNC device. The drawing
// settings keep four; the application keeps the standard list and the printer sheet.
// (The same record is called the sheet preset, layout record, board layout record and
// device preset in different places; it is one class.)
#include "foundation/kvobject.h"
#include "foundation/sheetkind.h"
#include "platform/base/cstring.h"

// Registration-mark styles.
enum RegMarkStyle : int {
    kRegMarksCraftRobo = 0,   // "For Graphtec Craft Robo"
    kRegMarksOpas = 1,        // "For Roland OPAS"
};

// The frame layout of a font design sheet: n x m frames of w x h with a margin b round each.
struct CFontFrameLayout {
    int m_columns = 0;
    int m_rows = 0;
    double m_frameWidth = 0.0;
    double m_frameHeight = 0.0;
    double m_margin = 0.0;
};

class CKVFont;
// The layout of the font's Font Grid as it stands.
CFontFrameLayout FrameLayoutOf(const CKVFont& font);

// The sheet's plain values, copied as one.
struct CShPresetValues {
    int m_kind = kSheetStandard;
    CString m_name;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_guideWidth = 0.0;
    double m_guideHeight = 0.0;
    double m_guideX = 0.0;
    double m_guideY = 0.0;
    int m_presetFlag = 0;
    int m_rotated = 0;
    int m_deviceOption = 0;
    int m_metric = 1;
    int m_useRegMarks = 0;
    int m_regMarkStyle = kRegMarksCraftRobo;
    double m_regApartX = 0.0;
    double m_regApartY = 0.0;
    double m_regOffsetX = 0.0;
    double m_regOffsetY = 0.0;
    double m_regSize = 0.0;
    double m_regLineWidth = 0.0;
    int m_useRotary = 0;
    double m_rotaryDiameter = 0.0;
    double m_rotaryStart = 0.0;
    double m_rotaryWidth = 0.0;
    double m_rotaryCirc = 0.0;
    double m_rotaryAngle = 0.0;
};

class CShPreset : public CKVObject, public CShPresetValues {
    DECLARE_SERIAL(CShPreset)
public:
    CShPreset();
    CShPreset(const CShPreset& other) : CKVObject(), CShPresetValues(other) {}
    CShPreset& operator=(const CShPreset& other)
    {
        Copy(other);
        return *this;
    }
    ~CShPreset() override = default;

    CKVObject* Duplicate() const override { return new CShPreset(*this); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // The application's default sheet (fromApp) or the fixed "ISO A3" sheet.
    void Init(int fromApp);
    void InitBoardDefault();
    void InitDeviceDefault();
    void ResetRegMarks();
    void ResetRotary();
    // A device sheet whose device has gone.
    void SetCustom();
    void SetForFontDesign(const CFontFrameLayout& frames);
    // A font design sheet in an edition without font design becomes a user sheet.
    void CheckFontDesign();

    void Copy(const CShPreset& other);
    // Orientation, units and the preset flag do not make two sheets different.
    BOOL Equals(const CShPreset& other) const;
    BOOL Differs(const CShPreset& other) const { return !Equals(other); }

    // toShort: a long standard name becomes its short archive form; otherwise the reverse.
    // Names that are not standard stay as they are.
    static CString ShortName(BOOL toShort, const CString& name);

private:
    void SetPlainSheet(int kind, const CString& name, double width, double height, int metric);
    void Store(CArchive& ar);
    void Load(CArchive& ar);
};
