// The application's answers to the file operations.
#include "document/core/orladoc_file.h"

#include "foundation/bitmapstorage.h"
#include "platform/base/stringtable.h"
#include "shell/kvappbase.h"

namespace docfile {

// A profile entry of 0 counts as unset, so the board edition's string id is used even while an
// application runs.
int DocFilterId()
{
    const CKVAppBase* app = CKVAppBase::Current();
    return app && app->Profile.DocFilterId ? app->Profile.DocFilterId : kStrDocFilterBoard;
}

int DocExtensionId()
{
    const CKVAppBase* app = CKVAppBase::Current();
    return app && app->Profile.DocExtensionId ? app->Profile.DocExtensionId : kStrDocExtensionBoard;
}

// Unlike the other ids this one has no fallback: 0 makes ExportWithDialog skip its check for the
// reserved setup name.
int SetupExtensionId()
{
    const CKVAppBase* app = CKVAppBase::Current();
    return app ? app->Profile.SetupExtensionId : 0;
}

int ExportExtensionId()
{
    const CKVAppBase* app = CKVAppBase::Current();
    return app && app->Profile.ExportExtensionId ? app->Profile.ExportExtensionId : kStrExportExtensionBoard;
}

int ExportFilterId()
{
    const CKVAppBase* app = CKVAppBase::Current();
    return app && app->Profile.ExportFilterId ? app->Profile.ExportFilterId : kStrExportFilterBoard;
}

// OnExportFile asks for this only while its remembered index is 0 or less; after that the user's
// last choice stands.
int ExportFilterIndex()
{
    const CKVAppBase* app = CKVAppBase::Current();
    return app ? app->Profile.ExportFilterIndex : 1;
}

// The order is fixed: ExportWithDialog uses the position of the matching entry as the index into
// kExportForms. If the chosen filter equals the third entry, for example, position 2 gives save
// level 0, which writes version 4, with partial 0.
std::array<int, 6> ExportOldFormIndexes()
{
    const CKVAppBase* app = CKVAppBase::Current();
    if (!app)
        return {-1, -1, -1, -1, -1, -1};
    const CKVProgInfo& p = app->Profile;
    return {p.ExportOldFormIndex1, p.ExportOldFormIndex2, p.ExportOldFormIndex3,
            p.ExportOldFormIndex4, p.ExportOldFormIndex5, p.ExportOldFormIndex6};
}

bool MergesCustomColours()
{
    const CKVAppBase* app = CKVAppBase::Current();
    return !app || app->Profile.Edition != kEditionTornela;
}

void SetBitmapStorage(int mode)
{
    // Without an application only the setting below is written; with one, both copies must get the
    // same mode.
    if (CKVAppBase* app = CKVAppBase::Current())
        app->BitmapStorage = mode;
    // The pictures of the drawing read the choice from the settings below the shell.
    SetBitmapStorageSetting(mode);
}

CString LoadText(int id)
{
    CString text;
    if (const CKVAppBase* app = CKVAppBase::Current())
        app->LoadLocalisedString(static_cast<UINT>(id), text);
    else
        LoadResourceString(static_cast<UINT>(id), text);
    return text;
}

} // namespace docfile
