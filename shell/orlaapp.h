#pragma once
// The program's application object: its start-up (template, clipboard formats, main frame,
// command line, first show), its shut-down, and the application commands File Open, Print
// Setup and About.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/unitsettings.h"
#include "platform/base/registrystore.h"
#include "shapes/drawing/layerprofile.h"
#include "shell/kvwinapp.h"

class CCmdUI;
class CKVMDIFrame;

// Resource ids of the application's template, its main frame and the shell registration's
// temporary templates.
enum KVTemplateId : UINT {
    kMainFrameResource = 2,
    kDrawingTemplate = 3,
    kBoardTemplate = 6,
    kBoardLibraryTemplate = 7,
    kOldBoardTemplate = 10,
    kOldBoardLibraryTemplate = 11,
};

// The maker's key of the settings store.
inline constexpr const char* kCompanyKey = "Korvane";
inline constexpr int kRecentFileCount = 4;

class COrlaApp : public CKVWinApp {
public:
    COrlaApp();
    ~COrlaApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    void OnFileOpen() override;
    void OnFilePrintSetup();
    void OnAppAbout();
    void OnUpdateAppAbout(CCmdUI* ui);
    // Registers the board document types with the desktop for the current user.
    void RegisterOtherFileTypes(BOOL compatibility);

    // The unit choices of the edition, installed for the unit set at start-up.
    void InstallEditionUnits();
    // The edition's layer scheme, which new drawings, the layer lists and the Layers dialog
    // follow.
    void InstallEditionLayers();

    // The recent-file list of the settings store.
    void AddToRecentFileList(const CString& path) override;
    void RemoveFromRecentFileList(const CString& path) override;
    const std::vector<CString>& RecentFiles() const { return m_recentFiles; }
    std::vector<CString> RecentFileList() const override { return m_recentFiles; }
    CRegistryStore* Registry() const { return m_registry.get(); }

    // What start-up builds: the document and view classes of the template and the main frame.
    const CRuntimeClass* DocumentClass;
    const CRuntimeClass* ViewClass;
    std::function<CKVMDIFrame*()> MainFrameFactory;
    // Where the settings store lives; empty: the user's configuration folder.
    std::string RegistryPath;
    // The data folder the desktop registration writes to; empty: the user's data folder.
    std::string DesktopDataHome;

    CKVUnitSettings EditionUnits;
    CLayerProfile EditionLayers;

private:
    void LoadStdProfileSettings(int recentCount);
    void SaveRecentFiles();

    std::unique_ptr<CRegistryStore> m_registry;
    std::vector<CString> m_recentFiles;
    int m_recentCount = 0;
};
