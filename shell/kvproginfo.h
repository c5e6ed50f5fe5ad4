#pragma once
// The edition profile: everything that differs between the editions that one program image
// serves. The application owns one; every other part reads its public fields directly.
#include <array>
#include <functional>
#include <string>

#include "foundation/kvobject.h"
#include "platform/base/cstring.h"
#include "shell/commandids.h"
#include "shell/systemfolders.h"

enum KVEdition : int {
    kEditionSarvela = 0,        // universal
    kEditionPlenara = 1,        // drawing; also taken for numbers outside the range
    kEditionTornela = 2,        // milling
    kEditionMinsela = 3,        // primary
    kEditionVinara = 4,         // vinyl cutting
    kEditionEmbrosa = 5,        // embroidery
    kEditionQen = 6,            // the partner organisation's cutter
    kEditionTracora = 7,        // board: the edition this program runs as
    kEditionTracoraDesign = 8,  // board, design
    kEditionTracoraMake = 9,    // board, manufacture
};
inline constexpr int kEditionCount = 10;
inline constexpr int kRunningEdition = kEditionTracora;
inline constexpr int kProfileRevision = 7;
inline constexpr int kMachineFamilyCount = 24;

// The id of "Does nothing.": a dialog, bitmap or command the edition does not have.
inline constexpr int kNoCommand = kCmdDoesNothing;

// Layer schemes of the layer list.
enum KVLayerScheme : int {
    kLayerSchemeNone = 0,
    kLayerSchemeOrdinary = 1,
    kLayerSchemeBoard = 2,
    kLayerSchemePrintAndCut = 3,
};

class CKVProgInfo : public CKVObject {
public:
    CKVProgInfo();
    ~CKVProgInfo() override = default;
    CKVProgInfo(const CKVProgInfo&) = delete;
    CKVProgInfo& operator=(const CKVProgInfo&) = delete;

    // Fills every edition field for edition 0..9; any other number selects edition 1.
    void SelectEdition(int edition);
    // The selection again with the current edition, then the ini options.
    void Reselect();
    void SetInternational(int country, int language, int units, int paper);
    // The [MFOPTS] switches and the partner-program detection (editions 0, 1, 3, 7, 9 only).
    void ReadOptions();
    // Sets *flag to 1 when the [MFOPTS] value of the key is exactly "true".
    void ReadIniFlag(const char* key, int* flag) const;
    // Replaces a leading folder keyword (any letter case) by its folder; backslashes of the
    // stored form become slashes. A value without a keyword is only converted.
    CString ExpandPathKeyword(const CString& in) const;
    // A folder of the user's as the keywords give it: the folder itself, or the home folder
    // when the user has no such folder.
    CString UserFolder(const std::string& folder) const;
    // Sets *flag to 1 when the [Files] path of the key (or the default) names a file that
    // exists.
    void FindPartnerProgram(int* flag, const char* key, const CString& defaultPath) const;
    void NoteFirstView(const RECT& client, int firstBarWidth, int secondBarWidth);
    int UpdateViewAspect(int firstBarWidth, int secondBarWidth);

    BOOL IsSarvelaOrBoard() const;
    BOOL IsSarvelaOrScheme3() const;
    BOOL IsBoardEdition() const;
    // The edition's default lengths are the inch-based set: chosen by the new drawing units, and
    // always in the board editions.
    BOOL UsesInchLengths() const;

    // The machine-family switches 1..24 in order (index 0 is family 1), as the device
    // catalogue takes them.
    std::array<int, kMachineFamilyCount> MachineFamilies() const;

    // The program's ini file, from ProgramFile by the ini-file rule.
    std::string IniFile() const;
    // ProgramFolder from ProgramFile and StartInFolder from the current folder, as the main
    // frame does when it is built.
    void SetFoldersFromProcess();

    // Identity, files and resources.
    int Edition = 0;
    int ClipboardFormatIndex = 0;   // 0 family, 1 board, 2 and 3 second-generation format
    CString Title;
    int DocExtensionId = 0;
    int DocFilterId = 0;
    int DocKind = 0;   // 1 drawing, 2 board, 3 primary
    int SetupExtensionId = 0;
    int SetupFilterId = 0;
    CString SetupSignature;
    int DefaultSetupWrongMsgId = 0;
    int SetupWrongMsgId = 0;
    int SaveDefaultConfirmKind = 0;
    int FactoryResetWarningId = 0;
    int ExportFilterIndex = 0;
    int ExportExtensionId = 0;
    int ExportFilterId = 0;
    int ImportFilterIndex = 0;
    int ImportFilterId = 0;
    int AboutMenuTextId = 0;

    // 1-based export filter entries that select the old-form pairs (1,1), (2,1), (0,0),
    // (2,0), (1,0) and (2,0); -1 none.
    int ExportOldFormIndex1 = 0;
    int ExportOldFormIndex2 = 0;
    int ExportOldFormIndex3 = 0;
    int ExportOldFormIndex4 = 0;
    int ExportOldFormIndex5 = 0;
    int ExportOldFormIndex6 = 0;

    // Drawing Aids tool-box grid button images.
    int AidsBitmapA3 = 0;
    int AidsBitmapA4 = 0;
    int AidsBitmapB3 = 0;
    int AidsBitmapB4 = 0;

    // Dialog templates of the settings commands; kNoCommand where the edition has none.
    int ArcDlgId = 0;
    int CircleDlgId = 0;
    int TextDlgId = 0;
    int DimensionDlgId = 0;
    int PolygonDlgId = 0;
    int GridDlgId = 0;
    int StepDlgId = 0;
    int AttachDlgId = 0;
    int RadialLockDlgId = 0;
    int UnitsDlgId = 0;
    int LayoutDlgId = 0;
    int OutputDlgId = 0;
    int RedrawDlgId = 0;
    int SelectionDlgId = 0;
    int SizeDlgId = 0;
    int ToolboxSetupDlgId = 0;
    int BitmapSizeDlgId = 0;
    int CustomisationDlgId = 0;
    int FillDlgId = 0;

    // Machine families of the device catalogue: 0 hidden, 1 or 2 offered.
    int MachineFamily01 = 0;
    int MachineFamily02 = 0;
    int MachineFamily03 = 0;
    int MachineFamily04 = 0;
    int MachineFamily05 = 0;
    int MachineFamily06 = 0;
    int MachineFamily07 = 0;
    int MachineFamily08 = 0;
    int MachineFamily09 = 0;
    int MachineFamily10 = 0;
    int MachineFamily11 = 0;
    int MachineFamily12 = 0;
    int MachineFamily13 = 0;
    int MachineFamily14 = 0;
    int MachineFamily15 = 0;
    int MachineFamily16 = 0;
    int MachineFamily17 = 0;
    int MachineFamily18 = 0;
    int MachineFamily19 = 0;
    int MachineFamily20 = 0;
    int MachineFamily21 = 0;
    int MachineFamily22 = 0;
    int MachineFamily23 = 0;
    int MachineFamily24 = 0;

    // Further option switches that only the ini file sets.
    int CommandSwitchNods = 0;
    int CatalogueSwitchUods = 0;
    int DeviceArchiveSwitch = 0;

    // Fill kinds: 0 off, 1 full, higher values restricted forms.
    int FillSwitchA = 0;
    int FillSwitchB = 0;
    int SolidFillKind = 0;
    int GraduatedFillKind = 0;
    int HatchFillKind = 0;
    int TextureFillKind = 0;
    int PatternFillKind = 0;
    int FillSwitchC = 0;

    // Switches and initial values read by other parts.
    int TextOptionsSwitch = 0;
    int OutputSwitch = 0;
    int ToolDefaultA = 0;
    int DeletePartOptions = 0;
    int TextOnlyProperties = 0;
    int NoBoardProperties = 0;
    int NoBitmapProperties = 0;
    int NoClipProperties = 0;
    int NoDimensionProperties = 0;
    int NoPerspectiveProperties = 0;
    int NoDoubleLineProperties = 0;
    int AttachConstructionPoint = 0;
    int ClipOptions = 0;
    int GroupSwitch = 0;
    int DrawingRecordSwitch = 0;
    int LayerScheme = 0;   // 0 none, 1 ordinary layers, 2 board layers, 3 print-and-cut
    int OutputPassMode = 0;
    int ProtectCurrentLayer = 0;   // the current layer can be neither hidden nor locked
    int DocumentSwitchA = 0;   // 0: after Print Setup the drawing's layout is not compared with the page
    int AttachPads = 0;
    int ShapeListSwitch = 0;
    int AppSettingInit = 0;   // initial make-layer setting of the application
    int BoundaryFillDlgKind = 0;
    int CopyExtraFormat = 0;
    int PasteMetafile = 0;
    int DrawVarSwitch = 0;
    int TextDlgDefault = 0;
    double ZoomMarginFactor = 0.0;
    int LineDialogOptions = 0;
    int FrameDefaultA = 0;
    int FrameDefaultB = 0;
    int FrameDefaultC = 0;
    int FrameDefaultD = 0;
    int FrameDefaultE = 0;

    // Drawing settings.
    int KeepDrawingScale = 0;
    int KeepGridOrigin = 0;
    int AllowAttach = 0;
    int AllowRadialLock = 0;
    int RadialLockOn = 0;
    double RadialLockStep = 0.0;
    int RadialLockLinesOnly = 0;
    int ShowGridOrigin = 0;
    int AttachTargetPercent = 0;
    int AttachCentres = 0;
    int SecondaryGridOn = 0;
    int GridStyle = 0;
    COLORREF GridColour = 0;

    // Display settings.
    int ClipMethod = 0;
    int BoundaryFillRoutine = 0;
    int ForceGridStepLock = 0;
    int NoDesignGuide = 0;
    int HideDesignGuide = 0;
    int MetafileArcs = 0;
    int MetafileWidePathsFilled = 0;
    int CursorColourMode = 0;
    COLORREF CursorColour = 0;

    // Top information area.
    int ChangeButtonArrangement = 0;
    int NoContextAttributes = 0;
    int GreyOutChangeButtons = 0;
    int InfoCurrentLayer = 0;
    int InfoLineStyle = 0;
    int InfoFillStyle = 0;
    int InfoLockFill = 0;
    int InfoTrackWidth = 0;
    int InfoPadSize = 0;
    int InfoChangeLayer = 0;
    int InfoChangeLine = 0;
    int InfoChangeFill = 0;
    int InfoChangeDrawing = 0;
    int InfoChangeTracks = 0;
    int InfoChangePads = 0;
    int InfoChangeText = 0;
    int InfoChangeDimensioning = 0;
    int InfoAdvancedChange = 0;
    int EntryAbsolute = 0;
    int EntryRelative = 0;
    int EntryPolar = 0;
    int TopAreaTextHeight = 0;
    int CoordinateTextHeight = 0;

    // Bottom area and help bar.
    int CoordDisplayAbsolute = 0;
    int CoordDisplayRelative = 0;
    int CoordDisplayDistance = 0;
    int CoordDisplayAngle = 0;
    int BottomAreaTextHeight = 0;
    int HelpBarTextHeight = 0;

    // Tool boxes.
    int ToolboxFixedIcons = 0;
    int ToolboxKeepIconFlag = 0;
    int ToolboxPickMode = 0;
    int ToolboxSizeStyle = 0;
    int ToolboxColumns = 0;
    int ToolboxHelp = 0;
    int ToolboxToolCursors = 0;

    // Default sheet (ANSI forms with PaperSizes 1); lengths in millimetres.
    int SheetKind = 0;
    CString SheetName;
    double SheetWidth = 0.0;
    double SheetHeight = 0.0;
    double MediaWidth = 0.0;
    double MediaHeight = 0.0;
    double MediaOffsetX = 0.0;
    double MediaOffsetY = 0.0;
    int SheetPortrait = 0;
    int SheetFlagB = 0;
    int DocumentDeviceSwitch = 0;
    int BuildPresetList = 0;
    int PresetA4 = 0;
    int SheetFlagC = 0;
    int BoardSettings = 0;

    // Units of new drawings (inch forms with NewDrawingUnits 1).
    int LengthUnitSet = 0;
    int DefaultLengthUnit = 0;
    int DefaultLengthPrecision = 0;
    int AngleUnitSet = 0;
    int DefaultAngleUnit = 0;
    int DefaultOrientation = 0;
    int DefaultAnglePrecision = 0;
    int DefaultFeedUnit = 0;
    int DefaultFeedPrecision = 0;
    int DefaultAreaUnit = 0;
    int DefaultAreaPrecision = 0;
    int DefaultNumberPrecision = 0;
    char DecimalPoint = '.';

    // Default lengths in millimetres (inch forms with NewDrawingUnits 1, except the board set).
    double LengthDefault01 = 0.0;
    double LengthDefault02 = 0.0;
    double LengthDefault03 = 0.0;
    double LengthDefault04 = 0.0;
    double LengthDefault05 = 0.0;
    double LengthDefault06 = 0.0;
    double LengthDefault07 = 0.0;
    double LengthDefault08 = 0.0;
    double LengthDefault09 = 0.0;
    double LengthDefault10 = 0.0;
    double LengthDefault11 = 0.0;
    double LengthDefault12 = 0.0;
    double LengthDefault13 = 0.0;
    double LengthDefault14 = 0.0;
    double LengthDefault15 = 0.0;
    int LengthDefaultUnit = 0;
    int LengthDefaultPrecision = 0;
    double LengthDefault16 = 0.0;
    double LengthDefault17 = 0.0;
    double LengthDefault18 = 0.0;
    double LengthDefault19 = 0.0;
    double LengthDefault20 = 0.0;
    double LengthDefault21 = 0.0;
    double LengthDefault22 = 0.0;
    double LengthDefault23 = 0.0;
    double LengthDefault24 = 0.0;
    double LengthDefault25 = 0.0;
    double LengthDefault26 = 0.0;
    double LengthDefault27 = 0.0;
    double LengthDefault28 = 0.0;
    double LengthDefault29 = 0.0;
    double LengthDefault30 = 0.0;
    double LengthDefault31 = 0.0;
    double LengthDefault32 = 0.0;

    // Miscellaneous switches.
    int BoardSwitchA = 0;
    int BoardSwitchB = 0;
    int SetupSaveSwitch = 0;
    int DeviceResetSwitch = 0;

    // State kept beside the edition values (not touched by the selection).
    int ProfileRevision = kProfileRevision;
    CString ProgramFolder;      // without a trailing separator
    CString StartInFolder;      // the current folder when the main frame was built
    CString FontsCommonFolder;
    CString FontsUserFolder;
    CString PartnerPathCutter;
    CString PartnerPathVPanel;
    CString PartnerPathMdx40;
    CString PartnerPathMdx40A;
    CString PartnerPathMdx540;
    int FontFirstChar = 0;
    int FontLastChar = 0;
    double ViewAspect = 0.0;    // usable width over height of the first view
    int FirstViewKnown = 0;
    RECT FirstViewRect{};
    int Country = 0;
    int Language = 0;           // 0 UK English, 1 US English
    int NewDrawingUnits = 0;    // 1 inches, else millimetres
    int HideUnitsChoice = 0;
    int ShowPaperChoice = 0;
    int PaperSizes = 0;         // 1 ANSI, else ISO

    // Where the Linux program finds what the Windows one asked the system for: its own file
    // (the ini file lies beside it) and the folders behind the folder keywords. Both are
    // filled at construction and may be replaced (tests point them at their own folders).
    std::string ProgramFile;
    CSystemFolders SystemFolders;

    // Called after every selection with the language in force, so that the owner can switch
    // the spelling of resource texts; empty for a profile that nobody shows texts for.
    std::function<void(int language)> LanguageChanged;
};
