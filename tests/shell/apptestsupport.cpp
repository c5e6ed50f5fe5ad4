/*
 * Carries settingsValue through the archive as one DWORD in either direction and notes the kind
 * asked for.
 */
#include "tests/shell/apptestsupport.h"

#include "platform/base/carchive.h"

void RecordingFrame::SerializeSettings(int kind, CArchive& ar)
{
    settingsKind = kind;
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(settingsValue);
    } else {
        DWORD value = 0;
        ar >> value;
        settingsValue = static_cast<int>(value);
    }
}
