/*
 * Fills the language parameters from the traits table, copies them, and stores or reads them as a
 * versioned record. SetLanguage replaces the numbers and texts with the table row's values, while
 * reading a record restores each of them individually, so a stored record can differ from its
 * language's row. The record's layout depends on the save setting when written and on its own
 * version number when read.
 */
#include "output/plotterlanguagesetup.h"

#include "foundation/appsettings.h"
#include "foundation/recordschema.h"
#include "output/languagetraits.h"

IMPLEMENT_SERIAL(CPlotterLanguageSetup, CKVObject, 1)

namespace {

// Record versions.
constexpr WORD kVersionOld = 3;      // save settings 0 and 1
constexpr WORD kVersionCurrent = 5;  // save settings 2 and 3
constexpr WORD kVersionMax = 5;
// Languages 14 and above are newer than the old record; it names them as language 2.
constexpr int kFirstLanguageNewerThanOldRecord = 14;
constexpr int kOldRecordStandIn = 2;

} // namespace

CPlotterLanguageSetup::CPlotterLanguageSetup()
{
    SetLanguage(0, -1);
}

BOOL CPlotterLanguageSetup::SetLanguage(int language, int deviceKind)
{
    if (language < kFirstLanguage || language > kLastLanguage)
        return FALSE;
    m_nLanguage = language;
    // Kinds other than 0, 1 and 3 leave the flag as it was; the constructor passes -1, so the
    // member's initial FALSE stays.
    if (deviceKind == 0 || deviceKind == 1)
        m_bFastInitialZFeed = FALSE;
    else if (deviceKind == 3)
        m_bFastInitialZFeed = TRUE;
    const LanguageTraits& row = TraitsOf(language);
    m_dUnitsPerMm = row.unitsPerMm;
    m_dMinCoord = row.minCoord;
    m_dMaxCoord = row.maxCoord;
    m_strFirstCommand = row.firstCommand;
    m_strLastCommand.Empty();
    m_bUseArcCommand = row.arcsByDefault;
    m_bRealCoords = row.realCoords;
    return TRUE;
}

void CPlotterLanguageSetup::CopyFrom(const CPlotterLanguageSetup& other)
{
    static_cast<CPlotterLanguageSetupValues&>(*this) = other;
}

int CPlotterLanguageSetup::GetToolOffsetMode() const
{
    return (m_nLanguage == 3 || m_nLanguage == 4) ? 2 : 0;
}

void CPlotterLanguageSetup::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        const WORD version = AppSettings().m_saveAsVersion >= 2 ? kVersionCurrent : kVersionOld;
        int language = m_nLanguage;
        // Only the number is replaced: language 20 goes out as 2, but the units, limits and
        // command texts that follow are still its own.
        if (version < 4 && language >= kFirstLanguageNewerThanOldRecord)
            language = kOldRecordStandIn;
        ar << version << static_cast<WORD>(language) << m_dUnitsPerMm;
        if (version >= 4)
            ar << static_cast<BYTE>(m_bRealCoords);
        ar << m_dMinCoord << m_dMaxCoord << m_strFirstCommand << m_strLastCommand
           << static_cast<BYTE>(m_bUseArcCommand);
        // Up to version 4 the layout has one more byte here. The reader skips it under the same
        // condition, so both tests must change together.
        if (version <= 4)
            ar << static_cast<BYTE>(0);
        ar << static_cast<BYTE>(m_bFastInitialZFeed);
    } else {
        const WORD version = ReadSchema(ar, 1, kVersionMax, this);
        WORD language = 0;
        ar >> language;
        // A language this release does not know comes from a later one.
        if (language > kLastLanguage)
            ThrowTooNewVersion(this);
        m_nLanguage = language;
        ar >> m_dUnitsPerMm;
        BYTE b = 0;
        // Records before version 4 do not hold this flag, so they read as whole coordinates.
        m_bRealCoords = FALSE;
        if (version >= 4) {
            ar >> b;
            m_bRealCoords = b;
        }
        if (version <= 2) {
            double obsolete = 0;
            ar >> obsolete;
        }
        ar >> m_dMinCoord >> m_dMaxCoord >> m_strFirstCommand >> m_strLastCommand;
        ar >> b;
        m_bUseArcCommand = b;
        if (version <= 4)
            ar >> b;
        ar >> b;
        m_bFastInitialZFeed = b;
    }
    PollAbort(abortMode, abortFlag);
}
