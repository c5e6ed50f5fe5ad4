#pragma once
// The drawing setup of pen plotters and cutters: the pens, global speed and force, the output
// mode, and for cutters the cutter and creasing tool with the passes, speed and force of each
// kind of line.
#include "output/devicelists.h"
#include "output/odevicesetup.h"

enum PlotterOutputMode : int {
    kOutputCutterOnly = 0,
    kOutputPensOnly = 1,
    kOutputPensThenCutter = 2,
};

// The pass of a job the setup is being written for: its speed, force and tool follow it.
enum PlotterPass : int {
    kPlotterPassPens = 0,
    kPlotterPassCutting = 1,   // everything, with the cut-all values
    kPlotterPassScore = 2,     // the score lines (creased, with the creasing tool)
    kPlotterPassCut = 3,       // the cut lines
};

// Speed, passes and force of one kind of cut line, with the colour that selects it.
struct CCutPass {
    COLORREF m_colour = 0;
    double m_dSpeed = 0;
    int m_nPasses = 1;
    double m_dForce = 0;

    bool operator==(const CCutPass&) const = default;
};

// The plain values of a plotter or cutter setup, copied and compared as one.
struct CPlotterSetupValues {
    BOOL m_bPenSorting = FALSE;
    BOOL m_bPenChange = FALSE;
    BOOL m_bGlobalSpeed = FALSE;
    double m_dGlobalSpeed = 0;
    BOOL m_bGlobalForce = FALSE;
    double m_dGlobalForce = 0;
    int m_nOutputMode = kOutputPensOnly;
    int m_nCutterNumber = 0;
    int m_nCreaseToolNumber = 0;
    int m_nCutterType = 0;
    double m_dCutterOffset = 0.25;
    double m_dCutterDiameter = 0.3;
    int m_nCutByColour = 0;
    BOOL m_bScoreLines = FALSE;
    BOOL m_bUseCreasingTool = FALSE;
    BOOL m_bCutLines = TRUE;
    CCutPass m_score;
    CCutPass m_crease;
    CCutPass m_cut;
    CCutPass m_cutAll;   // its colour is not used

    bool operator==(const CPlotterSetupValues&) const = default;
};

class CPlotterSetup : public CODeviceSetup, public CPlotterSetupValues {
    DECLARE_SERIAL(CPlotterSetup)
public:
    // Builds the base only; a record or CopyFrom fills the rest.
    CPlotterSetup();
    explicit CPlotterSetup(const CODevice& device);

    CODeviceSetup* Clone() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    void SetDefaultsFromDevice(const CODevice* device) override;
    void AdoptDeviceSetup(const CODevice& device) override;
    void ClampToDevice(const CODevice& device) override;

    void CopyFrom(const CPlotterSetup& other);
    CPlotterPen* FindPenForColour(double width, COLORREF colour, int excluded1, int excluded2) const;
    void ResetToGeneric();

    CPlotterSetupValues& Values() { return *this; }
    const CPlotterSetupValues& Values() const { return *this; }

    CPlotterPenListD m_pens;
    // Set when the setup was taken over from the board plot setup in cutter mode; never stored.
    BOOL m_bBoardCutter = FALSE;
    // Set by the job for each of its passes; never stored or copied.
    int m_nCurrentPass = kPlotterPassPens;

private:
    void ReadRecord(CArchive& ar, int abortMode, int* abortFlag, WORD fileListForm);
    void WriteRecord(CArchive& ar, int abortMode, int* abortFlag);
};
