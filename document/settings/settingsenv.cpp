#include "document/settings/settingsenv.h"

#include <algorithm>

#include "foundation/appsettings.h"
#include "platform/base/exceptions.h"
#include "shell/kvappbase.h"

int CurrentSaveLevel()
{
    return std::min<int>(AppSettings().m_saveAsVersion, kSaveLevelCurrent);
}

const CKVProgInfo& EditionProfile()
{
    if (const CKVAppBase* app = CKVAppBase::Current())
        return app->Profile;
    static const CKVProgInfo fallback;
    return fallback;
}

void RefuseMalformedRecord()
{
    AfxThrowArchiveException(CArchiveException::badIndex);
}

void CheckStoredIndex(long value, long low, long high)
{
    if (value < low || value > high)
        RefuseMalformedRecord();
}
