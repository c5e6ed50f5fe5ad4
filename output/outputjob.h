#pragma once
// The output job: sends the drawing of a view to the current output device tile by tile and,
// within a tile, pass by pass (one pass per pen or tool group), through one connection per
// pass, with the operator's tile, pen and tool changes in between, and hands the result to
// partner software at the end.
//
// The job reaches the view, the document, the frame and the dialogs only through the two
// interfaces below, so that it can run against a real view or a test's fakes.
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CException;
class CODevice;
class CPlotterLanguage;
struct CChangeRequest;

// The document's output options as the output dialog leaves them, and what the job fills in.
struct COutputOptions {
    BOOL rotated = FALSE;
    BOOL tile = FALSE;
    BOOL fit = FALSE;
    BOOL outputToFile = FALSE;
    BOOL useOperationPanelZ0 = FALSE;
    int copies = 1;
    BOOL pageFeedAtEnd = FALSE;
    double gapAfterPageFeed = 0;
    BOOL preFeed = FALSE;
    int originMode = 0;          // 0 media corner, 1 coordinate origin
    BOOL selectionOnly = FALSE;
    int firstTile = 1;
    int lastTile = 1;
    // The port, file or link file of the current pass; failure reports and partners read it.
    CString outputFilePath;
};

enum class OutputAnswer { Continue, Skip, Abort };

// The folders machining files start in, with the once-per-run creation of the folders
// that partner software watches. Kept by the main frame for the run.
struct COutputFolders {
    CString drawingsSave;
    CString denfordFnc;
    CString fanuc;
    CString roradeData;
    CString dazedoData;
    BOOL createDenfordFnc = TRUE;
    BOOL createFanuc = TRUE;
    BOOL createRoradeData = TRUE;
    BOOL createDazedoData = TRUE;
};

// What the Save dialog of a machining file is given; the chosen path comes back in path.
struct COutputFileRequest {
    UINT titleId = 0;
    CString defaultExtension;
    CString defaultName;
    CString filter;
    CString initialFolder;
    CString path;
};

// The operator's side of a job: modal prompts, each preceded by the exclamation beep.
class COutputPrompts {
public:
    virtual ~COutputPrompts() = default;
    virtual OutputAnswer AskTileChange(int tile) = 0;
    // The pen, pressure or tool prompt for the writer's next group (see changeprompts.h).
    virtual OutputAnswer AskChange(const CChangeRequest& request) = 0;
    // The Save dialog of a machining file; FALSE when cancelled.
    virtual BOOL AskOutputFile(COutputFileRequest& request) = 0;
};

// The view's, document's and frame's side of a job.
class COutputJobSite {
public:
    virtual ~COutputJobSite() = default;
    virtual CODevice* Device() = 0;
    virtual CPlotterLanguage& Writer() = 0;
    virtual COutputOptions& Options() = 0;
    virtual COutputFolders& Folders() = 0;
    virtual CString DocumentTitle() = 0;

    // Prepares the output mapping; FALSE when the tile or fit options were cancelled.
    virtual BOOL SetDeviceMapping(BOOL fixedFill, BOOL keepDatumMode) = 0;
    virtual BOOL IsTiledMapping() = 0;
    virtual void SetOutputTile(int tile) = 0;
    // One pass of the drawing into the writer (the view's print routine without a DC).
    virtual void RenderPass() = 0;
    // The framework's print command through the printer driver.
    virtual void RunPrintCommand() = 0;
    // TRUE when the exception was the user's abort and has been dealt with.
    virtual BOOL HandleOutputAbort(const CException& e) = 0;
    // The document's report of a failed save.
    virtual void ReportSaveFailure(const CString& path, const CException& e, UINT defaultPrompt) = 0;
    virtual void ReportSystemError(const char* callName, DWORD error) = 0;
    virtual void BeginWait(UINT promptId) = 0;
    virtual void EndWait() = 0;
    virtual void ShowHelpMessage(int commandId) = 0;
    virtual void ShowPrompt(UINT promptId) = 0;
    virtual void SetOutputRunning(BOOL running) = 0;

    // Data-link devices hand the drawing over instead of running tiles.
    virtual int SendToMill(BOOL selectionOnly) = 0;
    virtual int SendToEmbroidery(BOOL selectionOnly) = 0;
    // The partner program of the device's language, after the last tile.
    virtual void StartPartnerProgram(int language) = 0;
    // Hands text to the clipboard; 0, or the message that says why it could not.
    virtual UINT PutTextOnClipboard(const std::vector<BYTE>& text) = 0;
    // Prepares the link file path of the device's language (route 4); FALSE for a language
    // without a partner.
    virtual BOOL PrepareLink(int language) = 0;
};

class COutputJob {
public:
    COutputJob(COutputJobSite& site, COutputPrompts& prompts) : m_site(site), m_prompts(prompts) {}

    // 1 when the tile loop ran to its end, the hand-off's result for a data-link device, 0
    // when nothing was output or a pass failed.
    int Run(BOOL fixedFill, BOOL keepDatumMode);

    // The message of a writer status after the tile loop; 0 for none.
    static UINT StatusMessage(int status);

private:
    enum class PassEnd { NextPass, EndTile, Failed };
    // Runs the passes of one tile; FALSE when a pass failed and the job ends.
    BOOL RunTile();
    PassEnd RunPass();
    void Finish(int route, int language);

    COutputJobSite& m_site;
    COutputPrompts& m_prompts;
    // Every file the job wrote, in order, for the closing message.
    std::vector<CString> m_writtenFiles;
    // Passes this run has sent so far, over every tile.
    int m_nPassesRun = 0;
};
