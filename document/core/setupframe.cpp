/*
 * Gives the setup commands access to the edition profile and the main frame through free
 * functions. Nothing is kept here: each call looks the frame or profile up again, so the answers
 * follow their present state. Without a frame, queries return an empty string or FALSE and actions
 * do nothing, while the two serializing functions throw.
 */
#include "document/core/setupframe.h"

#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/base/stringtable.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "document/settings/settingsenv.h"
#include "platform/ui/winapp.h"
#include "shell/commandids.h"
#include "shell/mainframe.h"

namespace {

// Null when there is no main window and also when the main window is of another type, so callers
// have to test it.
CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// For callers that cannot go on without a frame: the archive exception is thrown before anything
// is read from or written to the archive.
CMainFrame& RequireFrame()
{
    CMainFrame* frame = Frame();
    if (frame == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    return *frame;
}

} // namespace

namespace setupframe {

CSetupEdition Edition()
{
    const CKVProgInfo& profile = EditionProfile();
    CSetupEdition e;
    e.hasSetupFiles = profile.SetupExtensionId != 0 ? TRUE : FALSE;
    // A setup extension id of 0 marks an edition without setup files; the extension and filter
    // then stay empty and their strings are not looked up. The document extension is loaded either
    // way.
    if (e.hasSetupFiles) {
        e.extension = LoadStringOrMissing(static_cast<UINT>(profile.SetupExtensionId));
        e.filter = LoadStringOrMissing(static_cast<UINT>(profile.SetupFilterId));
    }
    e.setAsDefaultMode = profile.SaveDefaultConfirmKind;
    e.factoryWarningId = profile.FactoryResetWarningId;
    e.programFolder = profile.ProgramFolder;
    e.docExtension = LoadStringOrMissing(static_cast<UINT>(profile.DocExtensionId));
    return e;
}

// Works on the running application's profile, and does nothing while there is no current
// application.
void ResetEditionProfile()
{
    if (CKVAppBase* app = CKVAppBase::Current())
        app->Profile.Reselect();
}

BOOL HasFrame() { return Frame() != nullptr ? TRUE : FALSE; }

void SerializeFrameState(CArchive& ar, int abortMode, int* abortFlag)
{
    RequireFrame().SerializeFrameState(ar, abortMode, abortFlag);
}

void SerializeMenuCustomisation(CArchive& ar, int abortMode, int* abortFlag)
{
    RequireFrame().SerializeMenuCustomisation(ar, abortMode, abortFlag);
}

CString DefaultSetupFolder()
{
    const CMainFrame* frame = Frame();
    return frame ? frame->DefaultSetupFolder : CString();
}

CString LoadSetupFolder()
{
    const CMainFrame* frame = Frame();
    return frame ? frame->SecondLoadSetupsFolder : CString();
}

CString SaveSetupFolder()
{
    const CMainFrame* frame = Frame();
    return frame ? frame->SecondSaveSetupsFolder : CString();
}

BOOL NewDocumentsReadDefaultSetup()
{
    const CMainFrame* frame = Frame();
    return frame && frame->NewDocumentsLoadDefaultSetup ? TRUE : FALSE;
}

// Stays TRUE until the flag is cleared by a separate call; asking does not clear it.
BOOL FirstSetupPending()
{
    const CMainFrame* frame = Frame();
    return frame && frame->FirstNewDocumentPending ? TRUE : FALSE;
}

void ClearFirstSetupPending()
{
    if (CMainFrame* frame = Frame())
        frame->FirstNewDocumentPending = 0;
}

void SetExcludeOnSave(int command)
{
    if (CMainFrame* frame = Frame())
        frame->ExtraHiddenCommand = command;
}

// Needs the setup to be in the frame already, since it only brings the display into line: the
// areas are marked for repainting, then the bars are shown, then the menus are rebuilt.
void ApplyLoadedSetup()
{
    CMainFrame* frame = Frame();
    if (frame == nullptr)
        return;
    frame->TopArea().Invalidate();
    frame->BottomArea().Invalidate();
    frame->ShowBars();
    frame->ApplyMenuCustomisation(TRUE);
}

void RestoreFactoryState()
{
    if (CMainFrame* frame = Frame())
        frame->RestoreFactoryDefaults();
}

void RestoreMenuCustomisationCommand()
{
    if (CMainFrame* frame = Frame())
        frame->ShowCommand(kCmdCustomiseMenu);
}

} // namespace setupframe
