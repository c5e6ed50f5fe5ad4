/*
 * Caps the save level at 2, so that it can index the three-entry version tables, and turns
 * out-of-range stored values into archive exceptions.
 */
#include "document/settings/settingsenv.h"

#include <algorithm>

#include "foundation/appsettings.h"
#include "platform/base/exceptions.h"
#include "shell/kvappbase.h"

int CurrentSaveLevel()
{
    return std::min<int>(AppSettings().m_saveAsVersion, kSaveLevelCurrent);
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
