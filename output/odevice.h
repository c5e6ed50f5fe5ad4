#pragma once
// One machine a drawing can be sent to: pen plotter, cutter, engraver/mill/router or a data
// link to a partner program, with its media, limits, capabilities, route, registration-mark
// reader, machine language and two owned output setups.
//
// Naming: the old-record conversions speak of a "model flag", "first/second origin point",
// "both Z limits" and "the step's depth value"; in this class they are the setup's Z datum
// mode (1), park point, datum point, park Z and tool-change Z, and datum Z. Turning a sheet to
// fit the media limits is ChoosePageOrientation; the document knows it as FitSheetOrientation.
#include <array>
#include <memory>

#include "foundation/kvobject.h"
#include "output/deviceprofile.h"
#include "output/plotterlanguagesetup.h"
#include "platform/base/cstring.h"

class CODeviceSetup;
class CODevices;
class CDevicePage;
class CDPoint;

CODevices& GetDeviceList();

enum ODeviceKind : int {
    kDevicePenPlotter = 0,
    kDeviceCutter = 1,
    kDeviceSingleMiller = 2,   // only in old records; read as kind 3
    kDeviceMiller = 3,
    kDeviceLink = 4,
};

enum OutputRoute : int {
    kRoutePrinterDriver = 0,
    kRoutePort = 1,
    kRouteSpooler = 2,
    kRouteFile = 3,
    kRouteMachineControl = 4,
    kRoutePartner = 5,
};

enum ToolChangeMode : int {
    kToolChangeProgrammablePen = 4,
};

inline constexpr int kMaxMedia = 4;
inline constexpr int kMaxMediaMap = 10;

struct COMedium {
    BOOL m_bRotated = FALSE;
    double m_dLeft = 0, m_dRight = 0, m_dBottom = 0, m_dTop = 0;
    double m_dWorkWidth = 420, m_dWorkHeight = 297;
    double m_dTileWidth = 420, m_dTileHeight = 297;

    bool operator==(const COMedium&) const = default;
};

struct CMediaMapPair {
    int m_nMarkType = 0;
    int m_nMedia = 0;

    bool operator==(const CMediaMapPair&) const = default;
};

struct CMarkLimits {
    double m_dXOffsetMin = 0, m_dXOffsetMax = 50;
    double m_dYOffsetMin = 0, m_dYOffsetMax = 50;
    double m_dXDistanceMin = 50, m_dXDistanceMax = 99999;
    double m_dYDistanceMin = 50, m_dYDistanceMax = 99999;
    double m_dLengthMin = 5, m_dLengthMax = 20;
    double m_dWidthMin = 0.3, m_dWidthMax = 1.0;

    bool operator==(const CMarkLimits&) const = default;
};

// The plain values of a device, copied and compared as one: everything but the language
// set-up and the drawing and board set-ups, which are objects of their own.
struct CODeviceValues {
    CString m_strName;
    int m_nKind = kDevicePenPlotter;
    BOOL m_bUserDevice = FALSE;
    int m_nUnits = 1;
    double m_dMinMaterialWidth = 10, m_dMaxMaterialWidth = 432;
    double m_dMinMaterialHeight = 10, m_dMaxMaterialHeight = 297;
    double m_dDefMaterialWidth = 420, m_dDefMaterialHeight = 297;
    int m_nOriginKind = 0;
    int m_nDefXYPark = 0, m_nDefZPark = 0, m_nDefZChange = 0;
    int m_nZDatumMode = 0;
    int m_nZDatumDialog = 0;
    double m_dZOriginOffset = 0;
    int m_nMediaCount = 1;
    int m_nDefaultMedia = 0;
    int m_nCurrentMedia = 0;
    std::array<COMedium, kMaxMedia> m_media{};
    BOOL m_bCropMarks = TRUE, m_bBorder = TRUE, m_bTiling = TRUE, m_bFit = TRUE;
    int m_nToolChangeMode = 0;
    BOOL m_bPens = TRUE;
    int m_nLowestPen = 1, m_nHighestPen = 8;
    double m_dMaxSpeed = 640;
    BOOL m_bUpSpeed = FALSE;
    BOOL m_bCardCutting = FALSE;
    BOOL m_bCreasingTool = FALSE;
    BOOL m_bProgCutterOffset = FALSE;
    int m_nProgCutterType = 0;
    int m_nProgPenSpeed = 0;
    double m_dMaxCutterOffset = 0.35;
    BOOL m_bCutFilledAreas = FALSE;
    int m_nLowestTool = 1, m_nHighestTool = 10;
    double m_dMaxZTravel = 10;
    double m_dMaxHorizSpeed = 30, m_dMaxVertSpeed = 10;
    int m_nCoolantControl = 0;
    int m_nSpindleControl = 0;
    double m_dMaxSpindleSpeed = 12000, m_dMinSpindleSpeed = 0;
    double m_dPassDepthMargin = 0.25;
    int m_nPressureControl = 0;
    int m_nPressureLevels = 0;
    double m_dMinPressure = 30, m_dMaxPressure = 200;
    int m_nPageFeedMode = 0;
    BOOL m_bPageFeedOption = FALSE;
    int m_nPreFeedMode = 0;
    BOOL m_bPreFeedDefault = FALSE;
    int m_nRoute = kRouteSpooler;
    int m_nSubRoute = 0;
    CString m_strPort = "LPT1";
    CString m_strPrinterName;
    int m_nOperationPanel = 0;
    CString m_strPanelArgument;
    BOOL m_bPanelByDefault = FALSE;
    int m_nMediaMapCount = 0;
    int m_nMarkControl = 0;
    std::array<CMediaMapPair, kMaxMediaMap> m_mediaMap{};
    int m_nMarkType = 0;
    int m_nMarkDesignGuide = 0;
    double m_dMarkXOffset = 10, m_dMarkYOffset = 10;
    double m_dMarkFarXMargin = 10, m_dMarkFarYMargin = 10;
    double m_dMarkLength = 10, m_dMarkLineWidth = 0.5;
    CMarkLimits m_markLimits;

    bool operator==(const CODeviceValues&) const = default;
};

class CODevice : public CKVObject, public CODeviceValues {
    DECLARE_SERIAL(CODevice)
public:
    CODevice();
    explicit CODevice(const CDeviceProfile& profile);
    ~CODevice() override;
    CODevice(const CODevice&) = delete;
    CODevice& operator=(const CODevice&) = delete;

    void SetDefaults(const CDeviceProfile& profile = {});
    void ResetOperationPanel();
    void ResetMarkSettings();
    void SetMarkPreset1();
    void SetMarkPreset2();
    void SetMarkPreset3();

    BOOL CreateSetups();
    void DeleteSetups();
    void RefreshSetups();
    void CopyFrom(const CODevice& source);
    CKVObject* Duplicate() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    CODeviceSetup* GetDrawingSetup() const { return m_pDrawingSetup.get(); }
    CODeviceSetup* GetBoardSetup() const { return m_pBoardSetup.get(); }
    // Replaces a setup; the device owns what it is given.
    void SetDrawingSetup(std::unique_ptr<CODeviceSetup> setup);
    void SetBoardSetup(std::unique_ptr<CODeviceSetup> setup);
    std::unique_ptr<CODeviceSetup> TakeDrawingSetup();
    std::unique_ptr<CODeviceSetup> TakeBoardSetup();

    // Size queries of the current medium.
    const COMedium& CurrentMedium() const;
    COMedium& CurrentMedium();
    double GetSheetWidth() const { return CurrentMedium().m_dWorkWidth; }
    double GetSheetHeight() const { return CurrentMedium().m_dWorkHeight; }
    double GetPlotWidth() const { return CurrentMedium().m_dTileWidth; }
    double GetPlotHeight() const { return CurrentMedium().m_dTileHeight; }
    BOOL HasOutputOriginChoice() const;
    int GetLanguage() const { return m_languageSetup.m_nLanguage; }

    // Queries of the machine-language writer.
    int SelectPen(double width, int colour, int& colourUsed);
    BOOL GetPenSize(double width, int colour, double& size, double& workingWidth);
    void GetCurrentPenSize(double& a, double& b) const;
    int GetCurrentPenNumber() const;
    double GetCurrentSpeed() const;
    double GetCurrentForce() const;
    double GetCurrentToolValue() const;
    void SelectStepTool(int order, int& colour);
    BOOL GetStepColour(int order, int& colour) const;
    int GetNextStepOrder(int after) const;
    void GetStepDepths(int order, double& a, double& b, double& c, double& passDepth, double& margin,
                       double& toolValue, double& stepValue) const;
    const CDPoint* GetDatumPoint() const;
    const CDPoint* GetSetupOrigin() const;
    double GetMillerValue() const;
    CKVObject* GetCurrentPenOrTool() const { return m_pCurrentPenOrTool; }
    void ClearCurrentPenOrTool() { m_pCurrentPenOrTool = nullptr; }

    // Page geometry.
    void SelectMedia(BOOL useMap, int markType);
    void GetPageInfo(CDevicePage& page, const CDeviceProfile& profile = {});
    void FitPageToDevice(CDevicePage& page, BOOL layoutMarks, const CDeviceProfile& profile = {});
    void ComputeMarkLayout(CDevicePage& page, const CDeviceProfile& profile = {}) const;
    BOOL SnapMarkLayout(CDevicePage& page, const CDeviceProfile& profile = {}) const;
    void ChoosePageOrientation(CDevicePage& page) const;
    void FitSheetOrientation(CDevicePage& page) const { ChoosePageOrientation(page); }
    // TRUE when the edition the list is built for does not offer this device.
    BOOL IsNotOffered(const CODevices& edition = GetDeviceList()) const;
    void GetOriginOffset(double& dx, double& dy, double width, double height, BOOL rotated);
    void GetOutputOffset(double& dx, double& dy, const CDevicePage& page, BOOL rotated,
                         const CDeviceProfile& profile = {});

    // Catalogue presets.
    void SetGeneralHPGLPlotter(const CDeviceProfile& profile = {});
    void SetBoxfordLink(const CDeviceProfile& profile = {});
    void SetEmbroideryLink(const CDeviceProfile& profile = {});
    void SetQenCutter(const CDeviceProfile& profile = {});
    void SetStikaSV8(const CDeviceProfile& profile = {});
    void ClearSetups(const CDeviceProfile& profile = {});
    void UserDeviceName();

    CODeviceValues& Values() { return *this; }
    const CODeviceValues& Values() const { return *this; }

    CPlotterLanguageSetup m_languageSetup;

private:
    void ReadRecord(CArchive& ar, int abortMode, int* abortFlag);
    void WriteRecord(CArchive& ar, int abortMode, int* abortFlag);
    class CPlotterSetup* PlotterSetup() const;
    class CMillerMultiSetup* MultiSetup() const;
    BOOL InCutterMode() const;

    std::unique_ptr<CODeviceSetup> m_pDrawingSetup;
    std::unique_ptr<CODeviceSetup> m_pBoardSetup;
    CKVObject* m_pCurrentPenOrTool = nullptr;
};
