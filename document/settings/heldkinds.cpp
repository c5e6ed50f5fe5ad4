#include "document/settings/heldkinds.h"

#include "document/settings/settingsenv.h"
#include "platform/base/carchive.h"

#if OSTRELA_HELD_ATTACH
#include "platform/ui/cwnd.h"

IMPLEMENT_SERIAL(CAttachSettings, CKVObject, 1)

namespace {
// Stored versions: 4 at save level 0, 5 later; older ones are read.
constexpr WORD kAttachVersionFirst = 1;
constexpr WORD kAttachVersionText = 2;       // option 13 from here on
constexpr WORD kAttachVersionNodes = 3;      // the nodes option from here on
constexpr WORD kAttachVersionOnOff = 4;      // the on/off byte from here on
constexpr WORD kAttachVersionPads = 5;       // the pads byte from here on
constexpr WORD kAttachVersionNewest = 5;
constexpr int kTargetSizeNoApp = 2;
constexpr int kTargetSizeApp = 2;
constexpr int kTargetDivisor = 200;   // per cent of the height, halved
}

void CAttachSettings::SetDefaults(int fromApp)
{
    m_attachOn = 0;
    m_endPoints = 1;
    m_midPoints = 0;
    m_nodes = 1;
    m_centres = fromApp ? 1 : 0;
    m_nearest = 0;
    m_perpendicular = 0;
    m_tangent = 0;
    m_intersection = 0;
    m_constructionPoints = 1;
    m_pads = 1;
    m_includeText = 1;
    m_option13 = 1;
    m_option14 = 1;
    SetTargetSize(fromApp ? kTargetSizeApp : kTargetSizeNoApp);
}

void CAttachSettings::SetTargetSize(int size)
{
    m_targetSize = size;
    m_targetPixels = GetSystemMetrics(SM_CYSCREEN) * size / kTargetDivisor;
}

void CAttachSettings::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        const WORD version = CurrentSaveLevel() == kSaveLevelOldest ? kAttachVersionOnOff : kAttachVersionPads;
        ar << version << static_cast<BYTE>(m_attachOn) << static_cast<BYTE>(m_endPoints)
           << static_cast<BYTE>(m_midPoints) << static_cast<BYTE>(m_nodes) << static_cast<BYTE>(m_centres)
           << static_cast<BYTE>(m_nearest) << static_cast<BYTE>(m_perpendicular) << static_cast<BYTE>(m_tangent)
           << static_cast<BYTE>(m_intersection) << static_cast<BYTE>(m_constructionPoints);
        if (version >= kAttachVersionPads)
            ar << static_cast<BYTE>(m_pads);
        ar << static_cast<BYTE>(m_includeText) << static_cast<BYTE>(m_option13) << static_cast<BYTE>(m_option14)
           << static_cast<WORD>(m_targetSize);
        return;
    }
    WORD version = 0;
    ar >> version;
    if (version < kAttachVersionFirst || version > kAttachVersionNewest)
        ThrowTooNewVersion(this);
    BYTE b = 0;
    auto flag = [&](int& field) { ar >> b; field = b; };
    if (version >= kAttachVersionOnOff)
        flag(m_attachOn);
    flag(m_endPoints);
    flag(m_midPoints);
    if (version >= kAttachVersionNodes)
        flag(m_nodes);
    else
        m_nodes = m_endPoints;
    flag(m_centres);
    flag(m_nearest);
    flag(m_perpendicular);
    flag(m_tangent);
    flag(m_intersection);
    flag(m_constructionPoints);
    if (version < kAttachVersionNodes)
        m_constructionPoints = 1;
    if (version >= kAttachVersionPads)
        flag(m_pads);
    else
        m_pads = 0;
    flag(m_includeText);
    if (version >= kAttachVersionText)
        flag(m_option13);
    flag(m_option14);
    WORD size = 0;
    ar >> size;
    SetTargetSize(size);
}
#endif

#if OSTRELA_HELD_TOOL_KINDS
void CHeldRecord::SerializeEx(CArchive&, int, int*)
{
    // The owning subsystem gives this record its stored form; until then nothing is written
    // or read in a layout that could differ from it.
    RefuseMalformedRecord();
}
#endif
