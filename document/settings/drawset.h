#pragma once
// The settings of one drawing that are not tool values: units, sheets, attach, user origin,
// grid and step, drawing scale, radial lock and the sixteen custom colours of the colour
// dialog. Stored in every drawing file, setup file and settings-only file.
#include <array>
#include <vector>

#include "document/settings/settingsconst.h"
#include "document/settings/shpreset.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/units.h"
#include "platform/base/cstring.h"
#include "shapes/core/locate.h"   // the attach record

enum GridAngleKind : int {
    kGridOrthogonal = 0,
    kGridIsometric = 1,
    kGridOblique = 2,
    kGridCustom = 3,
};

enum GridStyle : int {
    kGridDots = 0,
    kGridSmallCrosses = 1,
    kGridMediumCrosses = 2,
    kGridLargeCrosses = 3,
    kGridLines = 4,
};

// The step points are a quieter grey than the grid drawn over them.
inline constexpr COLORREF kStepGridColour = RGB(160, 160, 160);

// The board's outline was typed as the board area (the design guide), not matched to a device.
inline constexpr int kLayoutSourceBoardArea = 1;

class CDrawSet : public CKVObject {
    DECLARE_SERIAL(CDrawSet)
public:
    CDrawSet();
    ~CDrawSet() override = default;
    CDrawSet(const CDrawSet&) = delete;
    CDrawSet& operator=(const CDrawSet&) = delete;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override
    {
        SerializeEx(ar, abortMode, abortFlag, 0);
    }
    // loadColours: the loaded custom colours also become the colour dialog's saved ones.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag, int loadColours);

    void SetDefaults(int fromApp);
    void ApplyEditionLimits();
    void ResetToApplicationDefaults();

    // Conversions between the Cartesian frame and the grid axes. The mirrored frame has its
    // first axis at 180 degrees less the first angle (the third family of isometric lines).
    void FromSkewedAxes(const CDPoint& axial, CDPoint& out) const;
    void ToSkewedAxes(const CDPoint& in, CDPoint& axial, int mirrored) const;
    void RectToSkewedAxes(const CDRect& in, CDRect& out, int mirrored) const;

    void RescaleSpacing(double oldFactor, double newFactor);

    int FirstFreeCustomColour() const;
    void MergeCustomColours(const CDrawSet& other);
    // The colours fill the free custom colours from the first free one, each once and none
    // that is there already (nothing in the milling edition, whose colours are fixed); the
    // number added.
    int AddCustomColours(const std::vector<COLORREF>& colours);
    void SetDefaultCustomColours();

    CUnits m_units;
    int m_layoutSource = 0;   // 0 a drawing sheet; 1..3 a board layout and where it came from
    CShPreset m_drawingSheet;
    CShPreset m_boardSheet;
    CShPreset m_sheet;
    CShPreset m_deviceSheet;
    CAttach m_attach;
    CDPoint m_origin;
    int m_gridVisible = 1;
    int m_originVisible = 0;
    int m_gridLock = 0;
    int m_stepLock = 1;
    double m_gridX = 10.0;
    double m_gridY = 10.0;
    double m_stepX = 1.0;
    double m_stepY = 1.0;
    double m_xAxisAngle = 0.0;
    double m_yAxisAngle = kYAxisDeg;
    double m_xAxisRad = 0.0;
    double m_yAxisRad = kYAxisRad;
    int m_gridAngleKind = kGridOrthogonal;
    int m_coordKind = 0;   // 0 x and y; 1 along the grid axes
    int m_gridStyle = kGridDots;
    int m_gridMinDensity = kGridMinDensityDefault;
    int m_gridInFront = 0;
    COLORREF m_gridColour = 0;
    int m_showStep = 0;
    // The step spacing shown as a grid of its own, under the grid: its style (a GridStyle,
    // stored as a WORD) and colour. The grid dialog leaves both as they are.
    int m_stepStyle = kGridDots;
    COLORREF m_stepColour = kStepGridColour;
    CString m_scaleName;
    double m_scaleNum = 1.0;
    double m_scaleDen = 1.0;
    int m_radialLock = 0;
    double m_radialStart = 0.0;
    double m_radialStep = 90.0;
    int m_radialLinesOnly = 0;
    std::array<COLORREF, kCustomColourCount> m_customColours{};

private:
    void Store(CArchive& ar, int abortMode, int* abortFlag);
    void Load(CArchive& ar, int abortMode, int* abortFlag, int loadColours);
    void SetOrthogonalAxes();
};
