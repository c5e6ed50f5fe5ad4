/*
 * Reads and writes a setup file as a signature, a version word and a fixed sequence of records,
 * most of them reached through the parts interface. The header comes first because its version
 * selects the list levels and the optional records that follow. Once certain records are in,
 * notifications let the program apply them; the offsets come last. An abort ends a read early but
 * does not roll back the records already loaded.
 */
#include "document/settings/setupfile.h"

#include "document/settings/drawdisplay.h"
#include "document/settings/drawset.h"
#include "document/settings/factorydefaults.h"
#include "foundation/appsettings.h"
#include "foundation/kvobject.h"
#include "output/odevices.h"
#include "platform/base/carchive.h"
#include "shapes/core/shapelist.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"

namespace {

// Old setup files hold their lists, and the device setups inside them, in the old form.
void SetReadLevels(WORD version)
{
    // Version 1 gives level 1, any other version level 2. The level also goes to the application
    // object when there is one, and neither setting is put back after the read.
    const WORD level = version == kSetupVersionFirst ? kSetupListLevelOld : kSetupListLevelTyped;
    AppSettings().m_loadFormatLevel = level;
    if (CKVAppBase* app = CKVAppBase::Current())
        app->PlotterSetupFormatLevel = level;
}

BYTE ReadByte(CArchive& ar)
{
    BYTE b = 0;
    ar >> b;
    return b;
}

} // namespace

BOOL CSetupFile::HasSetupFiles() const
{
    return m_profile.SetupExtensionId != 0 ? TRUE : FALSE;
}

BOOL CSetupFile::IsShortForm() const
{
    return m_profile.Edition == kEditionTornela ? TRUE : FALSE;
}

int CSetupFile::WrongSignatureMessage(BOOL defaultFile) const
{
    return defaultFile ? m_profile.DefaultSetupWrongMsgId : m_profile.SetupWrongMsgId;
}

BOOL CSetupFile::ReadHeader(CArchive& ar, BOOL defaultFile)
{
    CString signature;
    ar >> signature;
    // A foreign file returns here with m_version and the read levels untouched.
    if (signature != m_profile.SetupSignature)
        return FALSE;
    ar >> m_version;
    // Version 0 was never written, so the full read treats it as foreign; the settings-only
    // read of a new drawing has always let it through and needs only the drawing settings.
    const bool tooOld = !defaultFile && m_version < kSetupVersionFirst;
    if (tooOld || m_version > kSetupVersionLast)
        ThrowTooNewVersion();
    // The levels must be set before the first record is read, since they decide the form in which
    // lists are expected.
    SetReadLevels(m_version);
    return TRUE;
}

int CSetupFile::Read(CArchive& ar, int abortMode, int* abortFlag)
{
    if (!HasSetupFiles())
        return kSetupNoSetupFiles;
    if (!ReadHeader(ar, FALSE))
        return kSetupWrongSignature;
    ReadFullForm(ar, abortMode, abortFlag);
    return AbortPending(abortMode, abortFlag) ? kSetupReadAborted : kSetupReadDone;
}

void CSetupFile::ReadFullForm(CArchive& ar, int abortMode, int* abortFlag)
{
    m_drawSet.SerializeEx(ar, abortMode, abortFlag, 1);
    if (IsShortForm()) {
        // A short file of version 1 or 2 holds only the drawing settings; the layer colours are
        // then applied from the display settings already in force.
        if (m_version >= kSetupVersionMillDisplay)
            m_parts.Display().SerializeEx(ar, abortMode, abortFlag);
        if (!AbortPending(abortMode, abortFlag))
            m_parts.BoardLayerColoursLoaded();
        return;
    }
    m_parts.SerializeFrameState(ar, abortMode, abortFlag);
    m_parts.SerializeMenuCustomisation(ar, abortMode, abortFlag);
    m_parts.Display().SerializeEx(ar, abortMode, abortFlag);
    // Nothing read after an abort is applied: the records stopped part-way.
    if (AbortPending(abortMode, abortFlag))
        return;
    // A version 3 file goes straight from the display settings to the devices, so the pad sizes in
    // memory stay and their notification is not sent.
    if (m_version >= kSetupVersionPadSizes) {
        m_parts.PadSizes().SerializeEx(ar, abortMode, abortFlag);
        if (AbortPending(abortMode, abortFlag))
            return;
        m_parts.PadSizesLoaded();
    }
    m_parts.BoardLayerColoursLoaded();
    m_parts.Devices().SerializeEx(ar, abortMode, abortFlag);
    if (AbortPending(abortMode, abortFlag))
        return;
    m_parts.DeviceOptionsLoaded();
    ReadOffsets(ar);
}

void CSetupFile::ReadOffsets(CArchive& ar)
{
    // Read into a copy so that a file cut short leaves the program's offsets as they were.
    CSetupOptions read = m_options;
    ar >> read.printOffsetX >> read.printOffsetY;
    // The two fine-line values lie between the offset pairs. A version 4 file lacks them, and the
    // copy then carries the current values through to the assignment below.
    if (m_version >= kSetupVersionFineLine) {
        read.fineLineMode = ReadByte(ar);
        ar >> read.fineLineWidth;
    }
    ar >> read.outputOffsetX >> read.outputOffsetY;
    m_options = read;
}

void CSetupFile::Write(CArchive& ar, int abortMode, int* abortFlag)
{
    if (!HasSetupFiles())
        return;
    // The version written is 5 whatever the save level, so the records below must keep the order
    // and content that the reader expects of version 5.
    ar << m_profile.SetupSignature << kSetupVersionWritten;
    m_drawSet.SerializeEx(ar, abortMode, abortFlag, 0);
    if (IsShortForm()) {
        m_parts.Display().SerializeEx(ar, abortMode, abortFlag);
        return;
    }
    m_parts.SerializeFrameState(ar, abortMode, abortFlag);
    m_parts.SerializeMenuCustomisation(ar, abortMode, abortFlag);
    m_parts.Display().SerializeEx(ar, abortMode, abortFlag);
    m_parts.PadSizes().SerializeEx(ar, abortMode, abortFlag);
    m_parts.Devices().SerializeEx(ar, abortMode, abortFlag);
    WriteOffsets(ar);
}

void CSetupFile::WriteOffsets(CArchive& ar) const
{
    ar << m_options.printOffsetX << m_options.printOffsetY;
    // The mode is stored in one byte, so only values from 0 to 255 survive a write and a read.
    ar << static_cast<BYTE>(m_options.fineLineMode) << m_options.fineLineWidth;
    ar << m_options.outputOffsetX << m_options.outputOffsetY;
}

int CSetupFile::ReadDefault(CArchive& ar, int abortMode, int* abortFlag)
{
    if (!HasSetupFiles())
        return kSetupNoSetupFiles;
    if (!ReadHeader(ar, TRUE))
        return kSetupWrongSignature;
    m_drawSet.SerializeEx(ar, abortMode, abortFlag, 1);
    return AbortPending(abortMode, abortFlag) ? kSetupReadAborted : kSetupReadDone;
}

void CSetupFile::WriteDefault(CArchive& ar, int abortMode, int* abortFlag)
{
    m_drawSet.SerializeEx(ar, abortMode, abortFlag, 0);
}
