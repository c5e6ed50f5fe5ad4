#pragma once
// The application-wide state that every part reads through the one application object:
// the edition profile, the archive levels, the make-layer and bitmap-storage settings, the
// extent settings, the clipboard format ids, and the message display with its caption.
// The framework application class of the program derives from this class; everything here
// works without windows.
#include <vector>

#include "foundation/appsettings.h"
#include "platform/base/cstring.h"
#include "shell/kvproginfo.h"

class CDrawDisplay;
class CDrawSet;
class CDrawVar;
class CLayerList;

// Names of the clipboard formats the program registers.
inline constexpr const char* kClipboardFormatFamily = "Korvane Ostrela";
inline constexpr const char* kClipboardFormatBoard = "Korvane Ostrela PCB";
inline constexpr const char* kClipboardFormatSecondGeneration = "Korvane Ostrela V2";
inline constexpr const char* kClipboardFormatTransfer = "Ostrela Transfer";
inline constexpr const char* kClipboardFormatBoardProgram = "PCB Wizard.Data.CAD/CAM";

// Ids of the registered clipboard formats; 0 while a format is not registered.
struct CKVClipboardFormats {
    UINT ActiveOwn = 0;          // the one the document's copies use
    UINT Family = 0;
    UINT Board = 0;
    UINT SecondGeneration = 0;
    UINT Transfer = 0;           // registered on first use
    UINT BoardProgram = 0;       // the outside board-design program's text format

    // The active own format for the profile's clipboard kind: 0 family, 1 board, 2 and 3
    // second generation, any other kind none.
    void ChooseActiveOwn(int clipboardKind);
};

// How a bitmap shape stores its pixels.
enum KVBitmapStorage : int {
    kBitmapStorageRaw = 0,
    kBitmapStorageBmp = 1,
    kBitmapStorageJpeg = 2,
};

class CKVAppBase {
public:
    CKVAppBase();
    virtual ~CKVAppBase();
    CKVAppBase(const CKVAppBase&) = delete;
    CKVAppBase& operator=(const CKVAppBase&) = delete;

    // The application of the run: the first one constructed and still alive.
    static CKVAppBase* Current();

    // The display settings record of the main frame, its drawing settings; none without one.
    virtual CDrawDisplay* GetFrameRecord() { return nullptr; }
    virtual CDrawSet* GetDrawSet() { return nullptr; }
    // The frame record's three default colours and TRUE; without a frame red, green, blue
    // and FALSE.
    virtual BOOL GetDefaultColours(COLORREF& first, COLORREF& second, COLORREF& third);

    // Message boxes: the text of a string id (or a text), with the caption of the prompt id,
    // the application name when the prompt is kNoPrompt. Returns the answer.
    // The windowed application sends them through its main frame.
    virtual int MessageBoxId(int messageId, int promptId, UINT type, UINT helpContext);
    virtual int MessageBoxText(const CString& text, int promptId, UINT type, UINT helpContext);
    // Shows a box with the current caption (the application name when it is empty) and an
    // icon when the type asks for none.
    virtual int DoMessageBox(const CString& text, UINT type, UINT promptId, UINT helpContext = 0);
    // Reports a failed system call with its system text.
    void ReportSystemError(const char* callName, BOOL useLastError, DWORD errorCode);

    // US spelling of a text when the profile's language is US English; TRUE when it changed.
    BOOL LocaliseSpelling(CString& text) const;
    // A resource text as the user sees it; FALSE (empty text) when the id has none.
    BOOL LoadLocalisedString(UINT id, CString& text) const;

    // The program's own vector fonts of the user folder, then of the shared folder (the shared
    // pass only when the folders differ): a shared font whose name the user folder also has is
    // skipped, or listed with the shared ending when markShared is set. The missing fonts of
    // the document follow with the missing ending.
    std::vector<CString> OwnFontNames(BOOL markShared, const std::vector<CString>& missingFonts) const;
    BOOL FontFoldersSame() const;
    // Takes the shared ending off a name unless both folders hold the font; TRUE when it did.
    BOOL ResolveSharedFontName(CString& name) const;
    BOOL IsOwnFontMissing(const CString& name) const;

    BOOL IsLaserDriver(const CString& deviceName);
    // Whether the printer named is a laser engraver's driver, without remembering the answer.
    static BOOL NamesLaserDriver(const CString& deviceName);
    // The platform offers what the program's modern drawing paths need.
    static BOOL IsWindowsNT();
    void DetectPlatform();
    // Drops pending keyboard input.
    static void FlushKeyboardMessages();

    static BOOL GetExtension(const CString& path, CString& extension);
    static int FilterIndexOfExtension(const CString& filter, const CString& extension);

    // The edition profile, built first and with edition 7 selected.
    CKVProgInfo Profile;
    // The archive levels and too-new switch, installed for the code below the shell.
    CKVAppSettings Settings;

    int FirstDocument = 1;                  // cleared after the first document opened
    WORD PlotterSetupFormatLevel = 1;
    int MakeLayer = 0;                      // 1: make layers are treated as drawing layers
    BOOL NtPlatform = FALSE;
    BOOL LaserDriver = FALSE;
    int FirstExtentSetting = 1;
    int SecondExtentSetting = 1;
    BOOL TransparentBlit = FALSE;
    BOOL SecondPlatformFlag = TRUE;
    BOOL MissingFontTolerance = TRUE;
    BOOL DefaultFontFallback = TRUE;
    BOOL PrinterChanged = TRUE;
    CString MessageBoxCaption;              // set around each box; empty: the application name
    int BitmapStorage = kBitmapStorageJpeg;
    CDrawVar* CurrentDrawVar = nullptr;     // set by the active document
    CLayerList* CurrentLayerList = nullptr;
    CKVClipboardFormats ClipboardFormats;

protected:
    // The one road of every box: stringId is the text's id, 0 for a composed text.
    int ShowBox(UINT stringId, const CString& text, UINT type, UINT helpContext);

private:
    CString FontFile(const CString& folder, const CString& base) const;
    CString SharedEnding() const;
    CString m_previousMessageCaption;
};

// The default inner radius ratio of an n-pointed star: 0.5 for 3 points up to 0.75 for 250.
double StarInnerRatio(int points);

// The edition profile of the running application; without an application (a tool or a test
// that built none) the profile of the edition the program runs as by default.
const CKVProgInfo& EditionProfile();
