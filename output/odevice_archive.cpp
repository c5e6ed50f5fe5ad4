// The stored form of an output device, schema versions 4 to 18, with the conversions of the
// older records.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/recordschema.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/outputids.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "output/plottersetup.h"
#include "platform/base/exceptions.h"

namespace {

// Saves and loads one output device as a versioned binary record with no field tags or lengths.
// SerializeEx polls for an abort and hands over to WriteRecord or ReadRecord, which must agree
// byte for byte on the order, width and version test of each field. The record holds the plain
// values, then the language set-up, then, for devices other than links, the drawing setup and from
// version 7 the board setup. The writer converts newer values into what an older version can hold.
// The reader starts from defaults, reads what the version has and then applies the rules for old
// records.
constexpr WORD kVersionMax = 18;
// Versions 1 to 3 embed a sheet preset of the page set-up, which this layer does not read.
constexpr WORD kVersionMinReadable = 4;
// Both suffixes are added only when writing below version 7, where the device name tells a
// single-tool miller from a multi-tool one.
constexpr const char* kSingleSuffix = " (single)";
constexpr const char* kMultiSuffix = " (multi)";

// Maps the user's save-as setting to a record version: 0 gives 6, 1 gives 10 and other values give
// 18. A new format needs this default and kVersionMax raised together, or the reader's upper bound
// will not cover what is written.
WORD VersionForSaveSetting()
{
    switch (AppSettings().m_saveAsVersion) {
    case 0: return 6;
    case 1: return 10;
    default: return 18;
    }
}

// Old names are matched by prefix so that endings such as " (single)" or " (multi)" do not matter.
// The comparison is case-sensitive.
bool StartsWith(const CString& s, const char* prefix) { return s.str().starts_with(prefix); }

bool StartsWithAny(const CString& s, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes) {
        if (StartsWith(s, p))
            return true;
    }
    return false;
}

// Old kinds that named a combination of kind and route.
struct OldKind {
    int kind, route, subRoute;
};
// The position in the table is the stored kind minus kFirstOldKind, so the order of the rows is
// part of the file format. Kind 6 gives index 2: a miller on a port with sub-route 2. WriteRecord
// picks these same numbers for versions below 16.
constexpr std::array<OldKind, 5> kOldKinds = {{
    {kDeviceLink, kRoutePartner, 3},          // 4
    {kDeviceLink, kRoutePartner, 4},          // 5
    {kDeviceMiller, kRoutePort, 2},           // 6
    {kDeviceMiller, kRouteMachineControl, 1}, // 7
    {kDeviceMiller, kRouteFile, 0},           // 8
}};
constexpr int kFirstOldKind = 4;

// Both version bounds are inclusive, and the whole name must match. "Roland Stika Plus, STX-8" is
// renamed in a version 10 record but left alone in version 11.
struct Rename {
    int fromVersion, toVersion;
    const char* from;
    const char* to;
};
constexpr std::array<Rename, 5> kRenames = {{
    {4, 9, "Conect mill CMC M-10", "Conect mill CNC M-10"},
    {4, 9, "Conect mill CMC M-20", "Conect mill CNC M-20"},
    {4, 10, "Roland Stika Plus, STX-8", "Roland Stika, STX-8"},
    {4, 6, "Roland Modela (single)", "Roland Modela MDX-3 (single)"},
    {4, 6, "Roland Modela (multi)", "Roland Modela MDX-3 (multi)"},
}};

// The device keeps flags in BOOL and numbers in int, while the record stores them as one byte or
// two. Reading through ReadByte and ReadWord fixes the stored width whatever the type of the
// member.
BYTE ReadByte(CArchive& ar)
{
    BYTE b = 0;
    ar >> b;
    return b;
}

WORD ReadWord(CArchive& ar)
{
    WORD w = 0;
    ar >> w;
    return w;
}

// The sizes of the medium are left out because old versions store them further on, apart from the
// margins. The order of left, right, bottom and top must stay the same as in WriteMargins.
void ReadMargins(CArchive& ar, COMedium& m)
{
    m.m_bRotated = ReadByte(ar);
    ar >> m.m_dLeft >> m.m_dRight >> m.m_dBottom >> m.m_dTop;
}

void WriteMargins(CArchive& ar, const COMedium& m)
{
    ar << static_cast<BYTE>(m.m_bRotated) << m.m_dLeft << m.m_dRight << m.m_dBottom << m.m_dTop;
}

// A null flag means the caller cannot abort, so it counts as not set.
bool AbortSet(const int* abortFlag) { return abortFlag && *abortFlag; }

} // namespace

// An abort can stop between the parts of a record, which leaves the archive in the middle of it.
// The flag is tested again after the record so that the progress poll is skipped once an abort is
// set.
void CODevice::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring())
        WriteRecord(ar, abortMode, abortFlag);
    else
        ReadRecord(ar, abortMode, abortFlag);
    if (AbortSet(abortFlag))
        return;
    PollAbort(abortMode, abortFlag);
}

void CODevice::WriteRecord(CArchive& ar, int abortMode, int* abortFlag)
{
    const WORD v = VersionForSaveSetting();
    const int lang = GetLanguage();
    const CMillerMultiSetup* multi = MultiSetup();

    // Name, kind and route are converted in local variables, so saving in an old format leaves the
    // device itself unchanged.
    CString name = m_strName;
    int kind = m_nKind;
    bool writeSingleSetup = false;
    bool oldCombinedKind = false;
    // Before version 16 the kind also stood for the route. A miller with language 10 is written as
    // kind 7, language 11 as 8, and languages 9, 12 and 13 as 6. Links become 5 for sub-route 4
    // and otherwise 4. The reader turns these back through kOldKinds.
    if (v < 16) {
        if (m_nKind == kDeviceMiller) {
            if (lang == 10)
                kind = 7, oldCombinedKind = true;
            else if (lang == 11)
                kind = 8, oldCombinedKind = true;
            else if (lang == 9 || lang == 12 || lang == 13)
                kind = 6, oldCombinedKind = true;
        } else if (m_nKind == kDeviceLink) {
            kind = m_nSubRoute == 3 ? 4 : m_nSubRoute == 4 ? 5 : 4;
        }
    }
    // Below version 7 a miller has either a single or a multi-tool record. With m_bMultiTool off,
    // a device named "X" is saved as "X (single)" with kind 2 and a single setup. With it on, or
    // without a multi setup, it becomes "X (multi)" and stays kind 3. Kinds 6 to 8 skip this,
    // since they already replace the kind.
    if (v < 7 && !oldCombinedKind) {
        if (m_nKind == kDeviceSingleMiller) {
            name += kSingleSuffix;
        } else if (m_nKind == kDeviceMiller) {
            if (multi && !multi->m_bMultiTool) {
                name += kSingleSuffix;
                kind = kDeviceSingleMiller;
                writeSingleSetup = true;
            } else {
                name += kMultiSuffix;
            }
        }
    }
    int route = m_nRoute;
    // The reader changes the printer-driver route back to the spooler for versions up to 10, so a
    // spooler device survives the round trip.
    if (v < 11 && route == kRouteSpooler)
        route = kRoutePrinterDriver;
    // Versions below 16 know only routes 0 to 2. A file route, 3, is written as the spooler, and
    // for kinds 6 to 8 the reader takes the real route from kOldKinds instead.
    if (v < 16 && (route < 0 || route > kRouteSpooler))
        route = kRouteSpooler;

    ar << v << name << static_cast<WORD>(kind) << static_cast<BYTE>(m_bUserDevice);
    if (v >= 7)
        ar << static_cast<WORD>(m_nUnits);
    ar << m_dMinMaterialWidth << m_dMaxMaterialWidth << m_dMinMaterialHeight << m_dMaxMaterialHeight
       << m_dDefMaterialWidth << m_dDefMaterialHeight << static_cast<WORD>(m_nOriginKind);
    if (v >= 12)
        ar << static_cast<WORD>(m_nDefXYPark) << static_cast<WORD>(m_nDefZPark) << static_cast<WORD>(m_nDefZChange);
    if (v >= 8)
        ar << static_cast<WORD>(m_nZDatumMode);
    if (v >= 12)
        ar << static_cast<WORD>(m_nZDatumDialog);
    if (v >= 18)
        ar << m_dZOriginOffset;
    // Up to version 12 a record has room for one medium, so only the current one is saved. Its
    // margins, work size and tile size go to three separate places below.
    const COMedium& current = CurrentMedium();
    if (v >= 13) {
        // The reader refuses a count outside 1 to kMaxMedia, and the loop below indexes m_media
        // with it, so the count is clamped first.
        const int count = std::clamp(m_nMediaCount, 1, kMaxMedia);
        ar << static_cast<WORD>(count) << static_cast<WORD>(m_nDefaultMedia) << static_cast<WORD>(m_nCurrentMedia);
        for (int i = 0; i < count; ++i) {
            const COMedium& m = m_media[static_cast<std::size_t>(i)];
            WriteMargins(ar, m);
            ar << m.m_dWorkWidth << m.m_dWorkHeight << m.m_dTileWidth << m.m_dTileHeight;
        }
    } else {
        WriteMargins(ar, current);
    }
    ar << static_cast<BYTE>(m_bPens) << static_cast<WORD>(m_nLowestPen) << static_cast<WORD>(m_nHighestPen)
       << m_dMaxSpeed;
    if (v >= 14)
        ar << static_cast<BYTE>(m_bUpSpeed);
    ar << static_cast<BYTE>(m_bCardCutting);
    if (v >= 11)
        ar << static_cast<BYTE>(m_bCreasingTool);
    ar << static_cast<BYTE>(m_bProgCutterOffset);
    // Version 18 packs two values into the word that held only the cutter type in version 17. Type
    // 2 with pen speed 3 is stored as 0x0302. Each is cut to its low 8 bits, so neither may exceed
    // 255.
    if (v >= 18)
        ar << static_cast<WORD>((m_nProgCutterType & 0xFF) | ((m_nProgPenSpeed & 0xFF) << 8));
    else if (v == 17)
        ar << static_cast<WORD>(m_nProgCutterType);
    ar << m_dMaxCutterOffset;
    if (v >= 6)
        ar << static_cast<BYTE>(m_bCutFilledAreas);
    // Old records carry this extra byte before the tool change mode. It is derived from the mode,
    // and the reader skips it because the full mode follows.
    if (v <= 15)
        ar << static_cast<BYTE>(m_nToolChangeMode == kToolChangeProgrammablePen ? 0 : 1);
    ar << static_cast<WORD>(m_nToolChangeMode) << static_cast<WORD>(m_nPressureControl);
    if (v >= 17)
        ar << static_cast<WORD>(m_nPressureLevels);
    ar << m_dMinPressure << m_dMaxPressure;
    if (v >= 13)
        ar << static_cast<BYTE>(m_bPageFeedOption);
    ar << static_cast<WORD>(m_nPageFeedMode);
    if (v >= 13)
        ar << static_cast<BYTE>(m_bPreFeedDefault) << static_cast<WORD>(m_nPreFeedMode);
    if (v <= 12)
        ar << current.m_dWorkWidth << current.m_dWorkHeight;
    ar << static_cast<BYTE>(m_bCropMarks) << static_cast<BYTE>(m_bBorder) << static_cast<BYTE>(m_bTiling)
       << static_cast<BYTE>(m_bFit);
    if (v <= 12)
        ar << current.m_dTileWidth << current.m_dTileHeight;
    ar << static_cast<WORD>(m_nLowestTool) << static_cast<WORD>(m_nHighestTool) << m_dMaxZTravel << m_dMaxHorizSpeed
       << m_dMaxVertSpeed;
    // From version 9 the low byte holds the spindle control and the high byte the coolant control.
    // The older pair of bytes has no place for coolant, and a spindle control above 2 comes back
    // as 2.
    if (v >= 9) {
        ar << static_cast<WORD>((m_nSpindleControl & 0xFF) | ((m_nCoolantControl & 0xFF) << 8));
    } else {
        // The old pair: the first byte says on and off, the second speed as well.
        ar << static_cast<BYTE>(m_nSpindleControl >= 1 ? 1 : 0) << static_cast<BYTE>(m_nSpindleControl >= 2 ? 1 : 0);
    }
    ar << m_dMaxSpindleSpeed;
    if (v >= 10)
        ar << m_dMinSpindleSpeed;
    ar << m_dPassDepthMargin << static_cast<WORD>(route);
    if (v >= 16)
        ar << static_cast<WORD>(m_nSubRoute);
    ar << m_strPort;
    if (v >= 11)
        ar << m_strPrinterName;
    if (v >= 13) {
        ar << static_cast<WORD>(m_nOperationPanel);
        if (v >= 15) {
            if (v >= 16)
                ar << m_strPanelArgument;
            ar << static_cast<BYTE>(m_bPanelByDefault);
            if (v == 15)
                ar << static_cast<BYTE>(0);
        }
        // The registration-mark settings are stored only along with a media map. When the map is
        // empty they are left out, and a loaded device keeps the values from SetDefaults.
        const int mapCount = std::clamp(m_nMediaMapCount, 0, kMaxMediaMap);
        ar << static_cast<WORD>(mapCount);
        if (mapCount > 0) {
            if (v >= 14)
                ar << static_cast<WORD>(m_nMarkControl);
            for (int i = 0; i < mapCount; ++i)
                ar << static_cast<WORD>(m_mediaMap[i].m_nMarkType) << static_cast<WORD>(m_mediaMap[i].m_nMedia);
            ar << static_cast<WORD>(m_nMarkType);
            if (v >= 17)
                ar << static_cast<WORD>(m_nMarkDesignGuide);
            ar << m_dMarkXOffset << m_dMarkYOffset << m_dMarkFarXMargin << m_dMarkFarYMargin << m_dMarkLength
               << m_dMarkLineWidth;
            if (v >= 17) {
                const CMarkLimits& l = m_markLimits;
                ar << l.m_dXOffsetMin << l.m_dXOffsetMax << l.m_dYOffsetMin << l.m_dYOffsetMax << l.m_dXDistanceMin
                   << l.m_dXDistanceMax << l.m_dYDistanceMin << l.m_dYDistanceMax << l.m_dLengthMin
                   << l.m_dLengthMax << l.m_dWidthMin << l.m_dWidthMax;
            }
        }
    }
    // A link's record ends after the language set-up. The reader builds a link's setups itself and
    // reads none, so writing one here would shift everything after it.
    m_languageSetup.SerializeEx(ar, abortMode, abortFlag);
    if (AbortSet(abortFlag) || m_nKind == kDeviceLink)
        return;

    // The flag is set only after multi was found to be non-null, so it can be used here without
    // another test.
    if (writeSingleSetup) {
        CMillerSingleSetup single(this);
        single.m_step = multi->m_singleStep;
        single.m_tool = multi->m_singleTool;
        single.SerializeEx(ar, abortMode, abortFlag);
    } else if (m_pDrawingSetup) {
        m_pDrawingSetup->SerializeEx(ar, abortMode, abortFlag);
    } else {
        // A device of these kinds always writes a setup; make one from the device's defaults.
        std::unique_ptr<CODeviceSetup> stand;
        // The reader reads a setup for every kind but a link, and nothing in the record says
        // whether one is there. Leaving it out would make the reader take the following bytes for
        // a setup.
        if (m_nKind == kDevicePenPlotter || m_nKind == kDeviceCutter)
            stand = std::make_unique<CPlotterSetup>(*this);
        else
            stand = std::make_unique<CMillerMultiSetup>(this);
        stand->SerializeEx(ar, abortMode, abortFlag);
    }
    // Versions below 7 have no board setup, so saving as version 6 drops it. The reader stops at
    // the same point.
    if (AbortSet(abortFlag) || v < 7)
        return;
    if (m_pBoardSetup) {
        m_pBoardSetup->SerializeEx(ar, abortMode, abortFlag);
    } else {
        std::unique_ptr<CODeviceSetup> stand;
        if (m_nKind == kDevicePenPlotter || m_nKind == kDeviceCutter)
            stand = std::make_unique<CPCBPlotSetup>(this);
        else
            stand = std::make_unique<CPCBEngraveSetup>(this);
        stand->SerializeEx(ar, abortMode, abortFlag);
    }
}

void CODevice::ReadRecord(CArchive& ar, int abortMode, int* abortFlag)
{
    const WORD v = ReadSchema(ar, kVersionMinReadable, kVersionMax, this);
    // Defaults come first because fields newer than the record's version are never read and must
    // still hold usable values. Later rules replace some of these defaults for old records.
    SetDefaults();
    DeleteSetups();

    // Name and its renames.
    ar >> m_strName;
    // Renaming must come before the prefix rules. "Roland Modela (single)" in a version 6 record
    // becomes "Roland Modela MDX-3 (single)", and only then does it match the rule that sets the Z
    // datum mode to 1.
    for (const Rename& r : kRenames) {
        if (v >= r.fromVersion && v <= r.toVersion && m_strName == r.from) {
            m_strName = r.to;
            break;
        }
    }
    // The stored number is kept apart from m_nKind because the old-kind table is looked up with it
    // once all the fields are read.
    int kindRead = ReadWord(ar);
    m_nKind = kindRead;
    // Version 4 has no such byte, and its devices count as user devices.
    m_bUserDevice = v >= 5 ? ReadByte(ar) : TRUE;
    if (v >= 7)
        m_nUnits = ReadWord(ar);
    ar >> m_dMinMaterialWidth >> m_dMaxMaterialWidth >> m_dMinMaterialHeight >> m_dMaxMaterialHeight >>
        m_dDefMaterialWidth >> m_dDefMaterialHeight;
    m_nOriginKind = ReadWord(ar);
    if (v >= 12) {
        m_nDefXYPark = ReadWord(ar);
        m_nDefZPark = ReadWord(ar);
        m_nDefZChange = ReadWord(ar);
    }
    if (v >= 8)
        m_nZDatumMode = ReadWord(ar);
    if (v >= 12)
        m_nZDatumDialog = ReadWord(ar);
    if (v >= 18)
        ar >> m_dZOriginOffset;

    // Media: counts and indexes from the file are checked before anything is indexed by them.
    if (v >= 13) {
        m_nMediaCount = ReadWord(ar);
        m_nDefaultMedia = ReadWord(ar);
        m_nCurrentMedia = ReadWord(ar);
        // ReadWord cannot return a negative number, so the two indexes need only an upper bound.
        // With a count of 2, the indexes 0 and 1 pass.
        if (m_nMediaCount < 1 || m_nMediaCount > kMaxMedia || m_nDefaultMedia >= m_nMediaCount ||
            m_nCurrentMedia >= m_nMediaCount)
            ThrowTooNewVersion(this);
        for (int i = 0; i < m_nMediaCount; ++i) {
            COMedium& m = m_media[static_cast<std::size_t>(i)];
            ReadMargins(ar, m);
            ar >> m.m_dWorkWidth >> m.m_dWorkHeight >> m.m_dTileWidth >> m.m_dTileHeight;
        }
    } else {
        // The single medium of an old record goes into slot 0. Its work and tile sizes are read
        // into the same slot further down, where the old layout has them.
        ReadMargins(ar, m_media[0]);
    }
    m_bPens = ReadByte(ar);
    m_nLowestPen = ReadWord(ar);
    m_nHighestPen = ReadWord(ar);
    ar >> m_dMaxSpeed;
    if (v >= 14)
        m_bUpSpeed = ReadByte(ar);
    m_bCardCutting = ReadByte(ar);
    if (v >= 11)
        m_bCreasingTool = ReadByte(ar);
    m_bProgCutterOffset = ReadByte(ar);
    if (v >= 17) {
        const WORD w = ReadWord(ar);
        if (v >= 18) {
            m_nProgCutterType = w & 0xFF;
            m_nProgPenSpeed = (w >> 8) & 0xFF;
        } else {
            m_nProgCutterType = w;
        }
    }
    ar >> m_dMaxCutterOffset;
    if (v >= 6)
        m_bCutFilledAreas = ReadByte(ar);
    // Skips the byte derived from the tool change mode; the mode itself follows as a word.
    if (v <= 15)
        ReadByte(ar);
    m_nToolChangeMode = ReadWord(ar);
    m_nPressureControl = ReadWord(ar);
    if (v >= 17)
        m_nPressureLevels = ReadWord(ar);
    ar >> m_dMinPressure >> m_dMaxPressure;
    if (v >= 13)
        m_bPageFeedOption = ReadByte(ar);
    m_nPageFeedMode = ReadWord(ar);
    if (v >= 13) {
        m_bPreFeedDefault = ReadByte(ar);
        m_nPreFeedMode = ReadWord(ar);
    }
    if (v <= 12)
        ar >> m_media[0].m_dWorkWidth >> m_media[0].m_dWorkHeight;
    m_bCropMarks = ReadByte(ar);
    m_bBorder = ReadByte(ar);
    m_bTiling = ReadByte(ar);
    m_bFit = ReadByte(ar);
    if (v <= 12)
        ar >> m_media[0].m_dTileWidth >> m_media[0].m_dTileHeight;
    m_nLowestTool = ReadWord(ar);
    m_nHighestTool = ReadWord(ar);
    ar >> m_dMaxZTravel >> m_dMaxHorizSpeed >> m_dMaxVertSpeed;
    if (v >= 9) {
        const WORD w = ReadWord(ar);
        m_nSpindleControl = w & 0xFF;
        m_nCoolantControl = (w >> 8) & 0xFF;
    } else {
        // The second byte wins: 1 and 1 give control 2, 1 and 0 give 1, and 0 and 0 give 0.
        // Coolant was not stored, so it is set to 0.
        const BYTE a = ReadByte(ar);
        const BYTE b = ReadByte(ar);
        m_nSpindleControl = b ? 2 : a ? 1 : 0;
        m_nCoolantControl = 0;
    }
    ar >> m_dMaxSpindleSpeed;
    if (v >= 10)
        ar >> m_dMinSpindleSpeed;
    ar >> m_dPassDepthMargin;
    m_nRoute = ReadWord(ar);
    if (v >= 16)
        m_nSubRoute = ReadWord(ar);
    ar >> m_strPort;
    if (v >= 11)
        ar >> m_strPrinterName;
    if (v >= 13) {
        m_nOperationPanel = ReadWord(ar);
        if (v >= 15) {
            if (v >= 16)
                ar >> m_strPanelArgument;
            m_bPanelByDefault = ReadByte(ar);
            if (v == 15)
                ReadByte(ar);
        }
        m_nMediaMapCount = ReadWord(ar);
        // The count is checked against the size of m_mediaMap before the loop writes to it. Each
        // entry must also name a medium that this record contains.
        if (m_nMediaMapCount > kMaxMediaMap)
            ThrowTooNewVersion(this);
        if (m_nMediaMapCount > 0) {
            if (v >= 14)
                m_nMarkControl = ReadWord(ar);
            for (int i = 0; i < m_nMediaMapCount; ++i) {
                m_mediaMap[i].m_nMarkType = ReadWord(ar);
                m_mediaMap[i].m_nMedia = ReadWord(ar);
                if (m_mediaMap[i].m_nMedia >= m_nMediaCount)
                    ThrowTooNewVersion(this);
            }
            m_nMarkType = ReadWord(ar);
            if (v >= 17)
                m_nMarkDesignGuide = ReadWord(ar);
            ar >> m_dMarkXOffset >> m_dMarkYOffset >> m_dMarkFarXMargin >> m_dMarkFarYMargin >> m_dMarkLength >>
                m_dMarkLineWidth;
            if (v >= 17) {
                CMarkLimits& l = m_markLimits;
                ar >> l.m_dXOffsetMin >> l.m_dXOffsetMax >> l.m_dYOffsetMin >> l.m_dYOffsetMax >> l.m_dXDistanceMin >>
                    l.m_dXDistanceMax >> l.m_dYDistanceMin >> l.m_dYDistanceMax >> l.m_dLengthMin >>
                    l.m_dLengthMax >> l.m_dWidthMin >> l.m_dWidthMax;
            }
        }
    }

    // Old kinds that stood for a kind and a route.
    if (v < 16 && kindRead >= kFirstOldKind && kindRead < kFirstOldKind + static_cast<int>(kOldKinds.size())) {
        // The table replaces the stored route and sets the sub-route, which these versions do not
        // store. Kind 7 gives index 3: a miller under machine control with sub-route 1. From
        // version 16 on, kind 4 is simply a link and keeps what was read.
        const OldKind& k = kOldKinds[static_cast<std::size_t>(kindRead - kFirstOldKind)];
        m_nKind = k.kind;
        m_nRoute = k.route;
        m_nSubRoute = k.subRoute;
    } else if (v >= 2 && v <= 10 && m_nRoute == kRoutePrinterDriver) {
        m_nRoute = kRouteSpooler;
    }
    // This test has to follow the table, as old kinds 5 to 8 are valid only until they are
    // converted.
    if (m_nKind < kDevicePenPlotter || m_nKind > kDeviceLink)
        ThrowTooNewVersion(this);

    // Prefix rules of old records.
    if (v <= 15) {
        // The rule runs up to version 15 although these fields are stored from version 12, so for
        // the named machines it overrides values that were read.
        if (StartsWithAny(m_strName, {"Roland Modela MDX-15", "Roland Modela MDX-20", "Velquor KV-30",
                                      "Roland MDX-40", "Velquor MDX-40"})) {
            m_nDefZPark = m_nDefZChange = 1;
        }
        if (StartsWith(m_strName, "Roland Engraver, EGX20"))
            m_nDefZPark = m_nDefZChange = 2;
    }
    if (v <= 6 && StartsWithAny(m_strName, {"Roland Modela MDX-3", "Roland Modela MDX-15", "Roland Modela MDX-20",
                                            "Velquor KV-30", "Roland MDX-40", "Velquor MDX-40"}))
        m_nZDatumMode = 1;
    // The dialog is derived from the Z datum mode, so this must come after the rule above that may
    // set the mode to 1.
    if (v <= 11) {
        if (m_nZDatumMode == 1)
            m_nZDatumDialog = StartsWithAny(m_strName, {"Velquor KV-30", "Roland MDX-40", "Velquor MDX-40"})
                                  ? kZDatumDialogToolSetPointParked
                                  : kZDatumDialogToolSetPoint;
        else if (m_nZDatumMode == 2)
            m_nZDatumDialog = kZDatumDialogMaterialDatum;
        else
            m_nZDatumDialog = kZDatumDialogNone;
    }

    // Value rules of old records.
    if (v <= 10)
        m_bCreasingTool = m_bCardCutting && m_bPens;
    if (v <= 5)
        m_bCutFilledAreas = FALSE;
    // These versions have no page-feed option and no media list. The option is taken as on when
    // the page feed mode is 3, and the one medium read into slot 0 becomes both default and
    // current.
    if (v <= 12) {
        m_bPageFeedOption = m_nPageFeedMode == 3;
        m_bPreFeedDefault = FALSE;
        m_nPreFeedMode = 0;
        m_nMediaCount = 1;
        m_nDefaultMedia = m_nCurrentMedia = 0;
    }
    if (v <= 9)
        m_dMinSpindleSpeed = 0;
    // Only the port "LPT1" is replaced; another port stored for these machines is kept.
    if (v <= 8 && (StartsWith(m_strName, "Roland Modela MDX-15") || StartsWith(m_strName, "Roland Modela MDX-20")) &&
        m_strPort == "LPT1")
        m_strPort = "COM1";

    // The remaining rules ask GetLanguage, whose value is read here, so they cannot be moved up to
    // the other rules for old records.
    m_languageSetup.SerializeEx(ar, abortMode, abortFlag);
    if (AbortSet(abortFlag))
        return;
    if (v <= 11 && GetLanguage() == 3 &&
        !StartsWithAny(m_strName, {"Roland Engraver, EGX20", "Roland Modela MDX"}))
        m_nDefXYPark = 1;
    // Languages 9, 12 and 13 end up with the same route as old kind 6, a port with sub-route 2,
    // and need a serial port name: "COM3" is kept, while "LPT1" becomes "COM1".
    if (v <= 8) {
        const int lang = GetLanguage();
        if (lang == 9 || lang == 12 || lang == 13) {
            m_nRoute = kRoutePort;
            m_nSubRoute = 2;
            if (!(m_strPort.Left(3) == "COM"))
                m_strPort = "COM1";
        }
        if ((lang == 3 || lang == 4) && m_nSpindleControl == 0)
            m_nSpindleControl = 1;
    }

    // Setups.
    if (m_nKind == kDeviceLink) {
        // The kind is switched for a moment so that CreateSetups builds the setups of the partner
        // machine: a miller for sub-route 3, a pen plotter for 4. With another sub-route the link
        // has no setups. Nothing is read from the archive, since links store no setups.
        const int saved = m_nKind;
        if (m_nSubRoute == 3)
            m_nKind = kDeviceMiller;
        else if (m_nSubRoute == 4)
            m_nKind = kDevicePenPlotter;
        if (m_nKind != saved)
            CreateSetups();
        m_nKind = saved;
        return;
    }
    if (m_nKind == kDeviceSingleMiller) {
        // The single setup is read into a temporary object because the device keeps millers only
        // as multi setups. The kind must be changed to kDeviceMiller before CreateSetups and
        // MultiSetup are called.
        CMillerSingleSetup single;
        single.SerializeEx(ar, abortMode, abortFlag);
        if (AbortSet(abortFlag))
            return;
        m_nKind = kDeviceMiller;
        if (!CreateSetups())
            AfxThrowMemoryException();
        auto* multi = MultiSetup();
        multi->m_strName = single.m_strName;
        multi->m_parkPoint = single.m_parkPoint;
        multi->m_singleStep = single.m_step;
        multi->m_singleTool = single.m_tool;
        // Keeps the device a single-tool one, so that saving it below version 7 writes a single
        // setup again.
        multi->m_bMultiTool = FALSE;
        const CString& n = single.m_strName;
        // For these machines the old park point was really the datum, and the step's start offset
        // its Z. With park point (20, 10) and offset 2, the datum becomes (20, 10) with datum Z 2,
        // the offset is cleared so that it does not count twice, and the given park point takes
        // over.
        auto moveDatum = [&](double parkX, double parkY) {
            multi->m_nZDatumMode = 1;
            multi->m_datumPoint = single.m_parkPoint;
            multi->m_dDatumZ = single.m_step.m_dStartOffset;
            multi->m_singleStep.m_dStartOffset = 0;
            multi->m_parkPoint = CDPoint(parkX, parkY);
        };
        // This tests the name stored in the setup, not the device name that was renamed above. The
        // match is exact, and the old park point is kept.
        if (n == "Roland Modela") {
            multi->m_nZDatumMode = 1;
            multi->m_strName = "Roland Modela MDX-3 (single)";
        } else if (StartsWithAny(n, {"Roland Modela MDX-3", "Roland Modela MDX-15"})) {
            moveDatum(150, 100);
        } else if (StartsWith(n, "Roland Modela MDX-20")) {
            moveDatum(200, 150);
        } else if (StartsWithAny(n, {"Velquor KV-30", "Roland MDX-40", "Velquor MDX-40"})) {
            // These machines also get a fixed height, used for both parking and tool change.
            moveDatum(0, 305);
            multi->m_dParkZ = 105;
            multi->m_changePosition.z = 105;
        } else if (StartsWith(n, "Roland Engraver, EGX20")) {
            // The datum is left alone here; only the park point and the two heights are replaced.
            multi->m_parkPoint = CDPoint(203.2, 152.4);
            multi->m_dParkZ = 31.8;
            multi->m_changePosition.z = 31.8;
        }
        return;
    }
    // Setup records carry no length: a setup that cannot be made ends the load.
    if (!CreateSetups())
        AfxThrowMemoryException();
    // The drawing setup is read before the board setup, in the order WriteRecord uses. Below
    // version 7 the board setup stays as CreateSetups made it.
    m_pDrawingSetup->SerializeEx(ar, abortMode, abortFlag);
    if (AbortSet(abortFlag) || v < 7)
        return;
    m_pBoardSetup->SerializeEx(ar, abortMode, abortFlag);
}
