#pragma once
// The machine-language writer: turns the shapes of a drawing into the command stream of one
// of 25 machine languages for pen plotters, cutters, engravers, routers and mills. It is a
// file type: during output the drawing context carries it as its output target and every
// command reaches the device through the writer's channel.
#include <ctime>
#include <vector>

#include "foundation/civ.h"
#include "foundation/dpoint.h"
#include "output/machinechannel.h"
#include "output/plotterlanguagecodes.h"
#include "platform/base/cstring.h"
#include "shapes/core/kvfiletype.h"

class CArc;
class CCircle;
class CODevice;
class CODeviceSetup;
class CPlotterSetup;
class CMillerMultiSetup;
class CPlotterLanguage;
struct LanguageTraits;

// The registration-mark fields of the document's sheet that the writer reads (its copy of
// the sheet, taken at each walk).
struct CWriterSheet {
    BOOL m_bUseMarks = FALSE;
    double m_dMarkPosX = 0, m_dMarkPosY = 0;
    double m_dMarkDistX = 0, m_dMarkDistY = 0;
    double m_dMarkLength = 0, m_dMarkLineWidth = 0;
};

// The values of the drawing context that the shape filters read; the drawing context hands
// them over when shapes are output.
struct CWriterPassContext {
    double m_dScale = 1.0;
    BOOL m_bSingleColour = FALSE;
    COLORREF m_singleColour = 0;
    std::vector<COLORREF> m_colourList;
    BOOL m_bPenPass = FALSE;
    int m_nPassPen = 0;
};

// How a shape reaches the writer in the current walk.
enum class ShapeOutput {
    Whole,          // the shape writes itself
    Skip,           // nothing of it belongs to this walk
    OutlineOnly,    // a copy without its fill
    FillOnly,       // a copy without its outline
};

// An arc or circle in device units after the point transform, as the arc commands write it.
struct CRoundStroke {
    CDPoint centre, start, end;
    double radius = 0;
    double startDegrees = 0;
    double sweepDegrees = 0;   // never negative: the direction says which way
    BOOL clockwise = FALSE;
    BOOL full = FALSE;         // a whole circle from start round to start
};

// What the Z datum and tool set point dialog is given and hands back.
struct CZDatumExchange {
    int m_nTemplate = 0;
    CODevice* m_pDevice = nullptr;
    void* m_pDrawSet = nullptr;
    int m_nUnits = 1;
    double m_dDatumX = 0, m_dDatumY = 0, m_dDatumZ = 0;
    double m_dHomeX = 0, m_dHomeY = 0, m_dHomeZ = 0;
    // In: a datum mode was chosen already (datum prompt), or the X,Y datum is the machine's
    // (Conect initialisation); the Conect initialisation reads it back.
    BOOL m_bFlag = FALSE;
    // Out: 0 proceed, 1 move to the datum in X, Y and Z, 2 move to Z only.
    int m_nChoice = 0;
};

// The Z datum dialog as the output job installs it; tests install a scripted one.
class CZDatumPrompt {
public:
    virtual ~CZDatumPrompt() = default;
    // TRUE for OK. A directly controlled mill may be moved through the writer meanwhile.
    virtual BOOL Run(CPlotterLanguage& writer, CZDatumExchange& exchange) = 0;
};

class CPlotterLanguage : public CKVFileType, public CMachineChannel {
    DECLARE_DYNAMIC(CPlotterLanguage)
public:
    CPlotterLanguage();
    ~CPlotterLanguage() override;

    // ---- file-type slots ----
    int OutputLine(CLine* line, CDrawParams* ctx) override;
    int SelectToolForShape(CShape* shape, CDrawParams* ctx) override;
    int IsShapeIncluded(CShape* shape, CDrawParams* ctx) override;
    int OutputPoint(CSinglePoint* point, CDrawParams* ctx) override;
    // Nonzero when the arc or circle went out as the language's own arc command; 0 leaves it to
    // the caller's strokes.
    int OutputArc(CArc* arc, CDrawParams* ctx) override;
    int OutputCircle(CCircle* circle, CDrawParams* ctx) override;
    int AdjustPenAndBrush(const CDRect& extent, CDrawParams* ctx, CShapePen& pen, CShapeBrush& brush) override;
    int AdjustBrush(CShapeBrush& brush) override;
    int HasOutputFailed() override;
    int NeedsAnotherPass() override;
    int GetToolWidth(CDrawParams* ctx, double& width, double& second) override;

    // ---- commands out and replies in, through the channel ----
    void WriteString(const CString& text) override;
    void WriteStringWithEcho(const CString& text) override;
    void ReadLine(CString& text) override;

    // The filter values of a drawing context as the shape filters read them: scale and pen
    // pass from the context, the single colour and the colour list from this walk's settings.
    CWriterPassContext PassContextFor(const CDrawParams& ctx) const;

    // The pen or tool sizes of the device times a drawing scale.
    int GetToolSize(double scale, double& width, double& second) const;

    // ---- numbers and coordinates ----
    void FormatNumber(double value, CString& text, int realFlag) const;
    CString N(double value) const { CString s; FormatNumber(value, s, 0); return s; }
    CString Nr(double value) const { CString s; FormatNumber(value, s, 1); return s; }
    BOOL ToDeviceRect(const CDRect& source, CDRect& result, const CDeviceMapping& mapping) const;
    BOOL ToDevicePoints(const CDPoint* source, CDPoint* result, int count, const CDeviceMapping& mapping) const;
    void TransformPoint(double& x, double& y) const;
    void SetStrokeStart(double x, double y);
    void SetStrokeStart(const CDPoint& p) { SetStrokeStart(p.x, p.y); }
    void SetPassLevels(double clearance, double passTop, double cut, double levelOffset, int coolant);
    void SetParkPoint(double x, double y);
    void SetParkZ(double z);
    void SetToolChangePoint(double x, double y, double z);

    // ---- pass, tool and datum ----
    // A mill's program in real numbers that says its units is written in the units its set-up
    // works in: this job's units per millimetre become 1 or those of an inch. Other devices, and
    // languages whose control cannot be told (it would read inches as millimetres), keep their
    // language's.
    // The device record is left alone, so its own dialog never sees an inch job's units.
    void TakeSetupUnits();
    // Units per millimetre of the job: the language's, unless the set-up's units replaced them.
    double Units() const;
    void ResetForPass(int pass);
    int AskZDatum();
    double GetCutterOffset() const;
    int GetCutterType() const;

    // ---- motion ----
    void PenUpTo(const CDPoint& target, int transform, int forcePenUp);
    void PenDownTo(double x, double y, int transform);
    void BeginStroke();
    void StrokeTo(double x, double y);
    void StrokeTo(const CDPoint& p) { StrokeTo(p.x, p.y); }
    // A straight line and a single point in drawing units: the writer's line and point output.
    int OutputLineSegment(const CDPoint& start, const CDPoint& end, const CDeviceMapping& mapping);
    int OutputSinglePointAt(const CDPoint& point, const CDeviceMapping& mapping);
    // The arc command of the language for a device-unit arc or circle, stepped at the angle.
    void WriteRoundCommands(const CRoundStroke& stroke, double stepRadians);
    // The arc command of the language for a device-unit arc or circle, stepped at the angle.
    void WriteArc(const CArc& arc, double stepRadians);
    void WriteCircle(const CCircle& circle, double stepRadians);

    // ---- machine state ----
    void SelectTool(int tool);
    void CheckCutterPass();
    // Whether the force is set by hand, asked for as a walk of its own after each change.
    BOOL ForceAskedByWalk() const;
    void SetCutterToolMode(int tool);
    void SetXYFeed(double speed);
    void SetZFeed(int fast, int tool);
    void SetZLevels(double up, double down);
    void SetSpindle(int on, double speed);
    void SetCoolant(int on);
    void WriteToolChange(int tool, CKVObject* record);
    void WriteCutterToolMode(int on, int tool);
    void WriteSpeed(double v);
    void WriteForce(int tool, double f);
    void WriteZSpeed(double v);
    void WriteZLevels(double& up, double& down);
    void WriteSpindle(int on, double speed);
    void WriteCoolantCommand(int on);

    // ---- direct control of Conect mills ----
    void SendConectCommand(const CString& command);
    void SendConectLine(const CString& line, double x, double y, double z);
    int QueryPosition(double& x, double& y, double& z);
    void InitConectMill();

    // ---- programs, header and trailer ----
    void WriteJobHeader(double sheetWidth, double sheetHeight, const CString& documentName, const CString& fileName);
    void WriteJobTrailer();
    // The lines that open and close a program of the languages whose jobs are programs; a
    // mill whose tools are fitted by hand gets one program a walk, each complete.
    void WriteProgramStart();
    void WriteProgramEnd();
    void WriteZDatumMoves(int mode);
    void WritePageFeed();
    void WriteDenfordProgramHeader(double sheetWidth, double sheetHeight, const CString& documentName);
    void WriteEmcoHeader();
    void WriteRoradeDizHeader(double sheetWidth, double sheetHeight, const CString& documentName, const CString& fileName);
    void WriteDenfordFncHeader(double sheetWidth, double sheetHeight, const CString& documentName);
    void WriteFanucHeader();
    void WritePlasmaHeader();
    // The time in the pattern, local time; empty when it cannot be converted or is too long.
    CString FormatTime(std::time_t when, const char* pattern) const;
    // Text the user gave (a drawing's or file's name, a device's own first and last commands)
    // as the machine reads it: every byte of the stream is one character of the 8-bit code page.
    static CString MachineText(const CString& text);

    // ---- shape filters ----
    // Nonzero: the outline is not written in this walk.
    int IsOutlineExcluded(const CShapePen& pen, const CWriterPassContext& ctx);
    ShapeOutput SelectToolFor(const CShapePen& pen, const CShapeBrush& brush, const CDRect& extent,
                              const CWriterPassContext& ctx);

    // ---- first tool ----
    void SelectFirstTool();

    // Leaves out of this job whatever lies beyond the rectangle (drawing units): straight
    // strokes are cut back to it, points and round shapes outside it are not written. Null
    // writes everything; every job sets it afresh.
    void SetSheetClip(const CDRect* sheet);
    BOOL ClipsToSheet() const { return m_bClipToSheet; }

    // The job's clock: programs carry the time they were written. Tests fix it.
    void SetJobTime(std::time_t when) { m_jobTime = when; m_bFixedTime = TRUE; }
    void SetZDatumPrompt(CZDatumPrompt* prompt) { m_pZDatumPrompt = prompt; }

    // ---- state (device units unless said otherwise) ----
    BOOL m_bRotate = FALSE;
    BOOL m_bDatumKnown = FALSE;
    int m_nPass = 0;
    int m_nPassTarget = 0;
    BOOL m_bPassPending = FALSE;
    BOOL m_bSkipTool = FALSE;
    int m_nDatumMode = 0;
    BOOL m_bDatumOnly = FALSE;
    int m_nNextTool = 0;
    int m_nNextPen = 0;
    double m_dForce = 0;
    int m_nCurrentTool = 0;
    CKVObject* m_pNextToolRec = nullptr;
    // The plotter set-up's pass (pens, cutting, score or cut lines) the next group was met in:
    // the walks are over by the time the operator is asked, and the set-up is back at its pens.
    int m_nNextPass = 0;
    BOOL m_bViaPrinterDriver = FALSE;
    BOOL m_bPageFeed = FALSE;
    double m_dPageLength = 0;
    BOOL m_bMediaSetup = FALSE;
    void* m_pDrawSet = nullptr;
    CString m_strTerminator;
    CString m_strM;
    CString m_strG;
    BOOL m_bRapidFeed = TRUE;
    CDPoint m_ptPos;
    CDPoint m_ptStrokeStart;
    CDPoint m_ptToolChange;
    CDPoint m_ptPark;
    double m_dZToolChange = 0;
    double m_dZPark = 0;
    int m_nLastTool = -1;
    double m_dZUp = 0, m_dZStart = 0, m_dZDown = 0;
    double m_dZFeed = 0;
    double m_dZFeedSent = writer::kLowestDouble;
    double m_dSpeedSent = writer::kLowestDouble;
    double m_dZUpSent = writer::kLowestDouble;
    double m_dZDownSent = writer::kResetDownLevel;
    double m_dZ = writer::kLowestDouble;
    // Set at the start of every walk until its first motion is written: where the tool really
    // is, the walk has not said yet (a job starts wherever the operator left the tool, often on
    // the work at its datum, and a tool fitted by hand between walks may have been moved).
    BOOL m_bZUnsure = TRUE;
    double m_dZLevelOffset = 0;
    int m_nCoolant = 0;
    int m_nCoolantWanted = 0;
    int m_nSpindle = -1;
    double m_dSpindleSpeed = 0;
    double m_dForceSent = writer::kNoForce;
    int m_nToolMode = writer::kToolModeUnset;
    double m_dOffsetX = 0, m_dOffsetY = 0;
    double m_dZOffset = 0;
    CWriterSheet m_Sheet;
    // The colour restrictions of the current walk (single colour and the cutter's colour
    // list), set by the output job with the sheet before each walk; the drawing context
    // carries scale and pen pass.
    BOOL m_bSingleColour = FALSE;
    COLORREF m_singleColour = 0;
    std::vector<COLORREF> m_colourList;

protected:
    CString DeviceNameForPrompt() const override;
    CString DiscardHalfCommand() const override;
    CString LiftWhereItStands() const override;
    char CommandEnd() const override;

private:
    // This job's units per millimetre when its set-up chose them; 0 leaves the language's.
    double m_dJobUnitsPerMm = 0;
    int Language() const;
    const LanguageTraits& Traits() const;
    BOOL IsRealLanguage() const;
    BOOL IsMiller() const;
    BOOL IsPlotterOrCutter() const;
    BOOL IsConect() const;
    BOOL HasDirectPort() const { return m_pOutPort != nullptr && m_bPortTimeOut; }
    CODeviceSetup* DrawingSetup() const;
    CPlotterSetup* PlotterSetupOf() const;
    // The pass the plotter set-up is walking; pens for any other set-up.
    int CurrentPlotterPass() const;
    CMillerMultiSetup* MillerSetupOf() const;
    BOOL IsBoardCutterSetup() const;
    // A feed in millimetres a second as the language's feed word takes it: a minute's travel in
    // the program's own units.
    double FeedPerMinute(double mmPerSecond) const;
    // Writes a command with the terminator.
    void Line(const CString& text) { WriteString(text + m_strTerminator); }
    // A motion line to (x, y) at Z = z in the Z languages.
    void WriteZLine(double x, double y, double z);
    void WriteZMoveSequence(double x, double y);
    // The first written motion of a walk in G-code: Z alone, up to the clearance.
    void RiseBeforeFirstMove();
    BOOL WritesArcs() const;
    // The points (the centre first) in device units; FALSE when the whole circle of the radius
    // about the centre would leave the device's range.
    BOOL CircleToDevice(double radius, const CDPoint* source, CDPoint* device, int count,
                        const CDeviceMapping& mapping) const;
    double ArcStepAngle(const CDRect& extent, double radius, CDrawParams* ctx) const;
    void WriteArcPlunge();
    void WriteArcSpan(const CDPoint& from, const CDPoint& to, const CDPoint& centre, double radius, BOOL clockwise);
    void WriteDenfordMove(double x, double y);
    void WritePlotterParkChange(int tool, BOOL final, BOOL condition, BOOL cutterPark);
    void WriteMillChange(int tool, CKVObject* record);
    void RestartSpindleAfterClear();
    double ProgramDepth() const;
    void WriteCraftRoboLines(double sheetWidth, double sheetHeight);
    void WriteCraftRoboProLines();
    void WritePjlOpening();
    void WriteLastCommand();
    std::time_t JobTime() const;
    [[noreturn]] void Abandon(int error);

    // Whether the clip sheet holds the box whole.
    BOOL SheetHolds(const CDRect& box) const;

    CZDatumPrompt* m_pZDatumPrompt = nullptr;
    BOOL m_bClipToSheet = FALSE;
    CDRect m_clipSheet;
    std::time_t m_jobTime = 0;
    BOOL m_bFixedTime = FALSE;
};

// The writer every output job uses.
CPlotterLanguage& ThePlotterLanguage();
