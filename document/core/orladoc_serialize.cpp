// The drawing file: the document's own archive, written and read whole, and the merge loader
// that reads the same layout into the second drawing without touching the document.
#include <algorithm>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/settingsenv.h"
#include "document/settings/sheetdevicepage.h"
#include "foundation/appsettings.h"
#include "output/odevices.h"
#include "output/odevicesetup.h"
#include "platform/base/exceptions.h"
#include "platform/ui/commondialogs.h"
#include "shapes/core/coordinaterange.h"
#include "shell/commandids.h"
#include "shell/kvproginfo.h"

namespace {

// The bitmap shape's storage modes (the application's values).
constexpr int kStorePlain = 0;
constexpr int kStoreCompressed = 2;

// Every pass over a drawing file ends with the loading flag clear, the typed object lists and
// the bitmap storage mode of the display, also when a read throws half-way: a failed open
// must not leave the next load reading lists in the old form.
class CFilePassGuard {
public:
    explicit CFilePassGuard(COrlaDoc& doc) : m_doc(doc) {}
    ~CFilePassGuard()
    {
        AppSettings().m_loading = 0;
        AppSettings().m_loadFormatLevel = 2;
        m_doc.ApplyLoadOption();
    }
    CFilePassGuard(const CFilePassGuard&) = delete;
    CFilePassGuard& operator=(const CFilePassGuard&) = delete;

private:
    COrlaDoc& m_doc;
};

SHORT VersionForSaveLevel()
{
    const WORD level = std::min<WORD>(AppSettings().m_saveAsVersion, kDrawingVersionBySaveLevel.size() - 1);
    return kDrawingVersionBySaveLevel[level];
}

// A device record follows the settings from version 5 on, and in version 4 files only for a
// sheet that is named after a device.
bool HasDeviceRecord(SHORT version, const CDrawSet& settings)
{
    if (version >= kDrawingVersionPartial)
        return true;
    return version == kDrawingVersionBorder && settings.m_sheet.m_kind == kSheetDevice;
}

bool EndsWith(const CString& text, const char* suffix)
{
    const CString tail(suffix);
    return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()) == tail;
}

// Old releases listed one miller twice, as a single and a multi device.
void StripOldMillerSuffixes(CString& name)
{
    if (EndsWith(name, kDeviceSuffixSingle))
        name = name.Left(name.GetLength() - CString(kDeviceSuffixSingle).GetLength());
    if (EndsWith(name, kDeviceSuffixMulti))
        name = name.Left(name.GetLength() - CString(kDeviceSuffixMulti).GetLength());
}

const char* RenamedDevice(const CString& name)
{
    for (const auto& pair : kRenamedDevices)
        if (name == pair[0])
            return pair[1];
    return nullptr;
}

CODevice* FindDevice(const CString& name, const int* kind)
{
    for (CODevice* device : GetDeviceList().Devices())
        if (device->m_strName == name && (!kind || device->m_nKind == *kind))
            return device;
    return nullptr;
}

// The listed device a drawing's device record stands for: same name and kind, and a device the
// edition offers. A drawing from another edition must not hand its set-ups to a listed device
// of a model this edition does not sell.
CODevice* FindOfferedDevice(const CODevice& stored)
{
    CODevice* match = FindDevice(stored.m_strName, &stored.m_nKind);
    return match && !stored.IsNotOffered(GetDeviceList()) ? match : nullptr;
}

// Editions that lay every drawing out on the machine's bed fit the sheet to the current device.
void FitSheetToEditionDevice(CShPreset& sheet)
{
    if (EditionProfile().DocumentDeviceSwitch)
        FitSheetToDevice(GetDeviceList(), sheet);
}

void ReadSignature(CArchive& ar, CString& signature)
{
    ar >> signature;
}

} // namespace

void ReadDrawingSettingsRecords(CArchive& ar, SHORT version, CDrawSet* settings, int abortMode, int* aborted)
{
    CDrawSet local;
    CDrawSet& read = settings ? *settings : local;
    CODevice device;
    CDrawVar variables;
    CDRect rect;
    read.SerializeEx(ar, abortMode, aborted, 0);
    if (version >= kDrawingVersionBorder && HasDeviceRecord(version, read))
        device.SerializeEx(ar, abortMode, aborted);
    variables.SerializeEx(ar, abortMode, aborted);
    WORD marker = 0;
    WORD index = 0;
    ar >> marker >> index;
    for (int i = 0; i < kZoomRingSize; ++i)
        rect.SerializeEx(ar, abortMode, aborted);
}

void COrlaDoc::ApplyLoadOption()
{
    int mode = kStorePlain;
    switch (Display()->m_loadOption) {
    case kLoadOptionFromDrawing:
        mode = m_drawVar.m_saveOption;
        break;
    case kLoadOptionCompressed:
        mode = kStoreCompressed;
        break;
    default:
        mode = kStorePlain;
        break;
    }
    docfile::SetBitmapStorage(mode);
}

void COrlaDoc::Serialize(CArchive& ar)
{
    CFilePassGuard guard(*this);
    if (ar.IsStoring())
        StoreDrawing(ar);
    else
        LoadDrawing(ar);
}

void COrlaDoc::SerializeZoomRing(CArchive& ar, int abortMode, int* aborted)
{
    int local = 0;
    if (!aborted)
        aborted = &local;
    if (AbortPending(abortMode, aborted))
        return;
    if (ar.IsStoring()) {
        ar << kZoomRingMarker << static_cast<WORD>(m_zoomIndex);
    } else {
        WORD marker = 0;
        SHORT index = 0;
        ar >> marker >> index;
        m_zoomIndex = index;
    }
    for (CDRect& rect : m_zoomRing)
        rect.SerializeEx(ar, abortMode, aborted);
}

void COrlaDoc::StoreDrawing(CArchive& ar)
{
    AppSettings().m_loadFormatLevel = 2;
    ApplyLoadOption();
    const SHORT version = VersionForSaveLevel();
    BeginWait(TRUE, IDS_SAVING_WAIT, 0);
    ar << CString(kDrawingSignature) << version;
    // A version 4 file has no partial flag, so it can only be read back as a full file.
    const bool partial = m_fileState.partialSave != 0 && version >= kDrawingVersionPartial;
    if (version >= kDrawingVersionPartial)
        ar << static_cast<BYTE>(partial ? 1 : 0);
    ApplyLoadOption();
    int aborted = 0;
    if (partial) {
        m_drawSet.m_origin.SerializeEx(ar, kAbortNever, &aborted);
    } else {
        m_drawSet.SerializeEx(ar, kAbortNever, &aborted, 1);
        if (HasDeviceRecord(version, m_drawSet)) {
            // Without a current device the drawing's own record goes in its place, so that the
            // reader always finds the record it expects.
            CODevice* current = GetDeviceList().GetCurrentDevice();
            (current ? current : &m_output.device)->SerializeEx(ar, kAbortNever, &aborted);
        }
        FitSheetToEditionDevice(m_drawSet.m_sheet);
        m_drawVar.SerializeEx(ar, kAbortNever, &aborted);
        SerializeZoomRing(ar, kAbortNever, &aborted);
    }
    m_fontDesign.Font().ToDesignRecord(&m_drawing.m_designFont);
    m_drawing.Serialize(ar, kAbortNever, &aborted, m_insertion.selectedOnly, &Selection());
    // A save level without the record clears the flag, and the design font follows it.
    m_fontDesign.Font().m_showFrames = m_drawing.m_fontFlag;
    if (!partial)
        SerializeOutputOptions(ar, version);
    BeginWait(FALSE, 0, 0);
}

void COrlaDoc::LoadDrawing(CArchive& ar)
{
    AppSettings().m_loadFormatLevel = 2;
    ApplyLoadOption();
    CString signature;
    ReadSignature(ar, signature);
    if (signature != kDrawingSignature) {
        // Failing the open keeps the document from taking the path of a foreign file, which a
        // later Save would overwrite; the user exception is not reported a second time.
        ErrorBox(kStrNotADrawing);
        throw CUserException();
    }
    m_toolState.curTool = ID_FILE_OPEN;
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    SHORT version = 0;
    ar >> version;
    if (version > kDrawingVersionNewest)
        ThrowTooNewVersion();
    AppSettings().m_loading = 1;
    int partial = 0;
    if (version >= kDrawingVersionPartial) {
        BYTE flag = 0;
        ar >> flag;
        partial = flag != 0;
    }
    if (partial) {
        // Only the origin and the shapes come from the file; the rest starts from the defaults.
        m_drawing.Reset();
        m_drawSet.ResetToApplicationDefaults();
        // The user's own defaults stand in for the settings not stored, as for a new drawing:
        // only when new drawings take them, and the first one since the start takes them whole.
        ReadDefaultSetup(FALSE);
        ClearUndoFlags();
        m_toolState.pathState = 0;
        m_drawVar.m_sheetFlag = m_drawSet.m_deviceSheet.m_rotated;
        UpdateSheetGeometry(TRUE);
    }
    AppSettings().m_loadFormatLevel = version < kDrawingVersionTypedLists ? 1 : 2;
    int aborted = 0;
    if (partial) {
        m_drawSet.m_origin.SerializeEx(ar, kAbortNever, &aborted);
    } else {
        m_drawSet.SerializeEx(ar, kAbortNever, &aborted, 1);
        // The drawing's own sheets are checked, once they are read: the ones held before belong
        // to the drawing this file replaces.
        const bool deviceSheet = m_drawSet.m_sheet.m_kind == kSheetDevice;
        if (version >= kDrawingVersionBorder && HasDeviceRecord(version, m_drawSet))
            ReadDeviceRecord(ar, version);
        FitSheetToEditionDevice(m_drawSet.m_sheet);
        m_drawVar.SerializeEx(ar, kAbortNever, &aborted);
        // After the tool variables, whose copy of the orientation flag would otherwise still be
        // that of a device sheet whose device has gone.
        if (deviceSheet && DemoteSheetWithoutDevice(GetDeviceList(), m_drawSet.m_deviceSheet))
            m_drawVar.m_sheetFlag = m_drawSet.m_deviceSheet.m_rotated;
        if (CDocFrameLink* f = Frame()) {
            if (!f->OffersCommand(kCmdAttach))
                m_drawSet.m_attach.m_attachOn = 0;
            if (!f->OffersCommand(kCmdRadialLock))
                m_drawSet.m_radialLock = 0;
        }
        SerializeZoomRing(ar, kAbortNever, &aborted);
    }
    m_drawing.Serialize(ar, kAbortNever, &aborted);
    TakeDesignFontFromDrawing();
    if (!partial) {
        SerializeOutputOptions(ar, version);
        UpdateSheetGeometry(FALSE);
        m_toolState.curTool = kCmdSelectATool;
        m_zoomRingValid = 1;
    }
    if (version < kDrawingVersionPartial) {
        m_drawing.MoveOffCopperLayers();
        // Older tool variables keep no layer of their own: the drawing's current layer is it.
        RememberModeLayer();
    }
    const CDrawDisplay* display = Display();
    if (m_drawing.m_layers.SetBoardLayerColours(display->m_solderColour, display->m_componentColour,
                                                display->m_bothSidesColour))
        m_drawing.m_shapes.ApplyLayerStyle(&m_drawing.m_layers);
    SetAttribMode(m_toolState.attribMode);
    CheckMissingFonts();
    BeginWait(FALSE, 0, 0);
    if (m_drawing.m_shapesLeftOut != 0)
        ErrorBox(IDS_OPEN_LEFT_OUT_OF_RANGE);
    if (m_drawing.m_shapesDamaged != 0)
        ErrorBox(IDS_OPEN_LEFT_OUT_DAMAGED);
}

void COrlaDoc::TakeDesignFontFromDrawing()
{
    const CDesignFontRecord& record = m_drawing.m_designFont;
    CKVFont& font = m_fontDesign.Font();
    if (!m_drawing.m_designFontLoaded) {
        // A drawing from before the record has no design font.
        font.ClearGlyphLists();
        font.m_showFrames = 0;
    } else if (record.m_advances.empty()) {
        // A font being designed always has its glyphs, so a record without advances is the
        // empty font of a drawing that had none: giving it a glyph per code would make the
        // next save of an untouched drawing differ from the file it was opened from.
        font.ClearGlyphLists();
        font.TakeDesignSettings(record);
    } else {
        font.FromDesignRecord(record);
    }
    m_fontDesign.FollowFont();
}

void COrlaDoc::SerializeOutputOptions(CArchive& ar, SHORT version)
{
    CDocOutputOptions& o = m_output.options;
    if (ar.IsStoring()) {
        ar << static_cast<SHORT>(o.m_printFit) << static_cast<BYTE>(o.m_printCropMarks)
           << static_cast<SHORT>(o.m_printRange) << static_cast<SHORT>(o.m_printFirstTile)
           << static_cast<SHORT>(o.m_printLastTile) << static_cast<SHORT>(o.m_printCopies)
           << static_cast<SHORT>(o.m_outputFit) << static_cast<BYTE>(o.m_outputCropMarks)
           << static_cast<BYTE>(o.m_outputBorder) << static_cast<SHORT>(o.m_outputRange)
           << static_cast<SHORT>(o.m_outputFirstTile) << static_cast<SHORT>(o.m_outputLastTile)
           << static_cast<SHORT>(o.m_outputCopies) << static_cast<BYTE>(o.m_pageFeed) << o.m_pageFeedGap;
        if (version >= kDrawingVersionPreFeed)
            ar << static_cast<BYTE>(o.m_preFeed);
        return;
    }
    o = CDocOutputOptions{};
    if (version < kDrawingVersionFirstOptions)
        return;
    SHORT w = 0;
    BYTE b = 0;
    ar >> w; o.m_printFit = w;
    ar >> b; o.m_printCropMarks = b;
    ar >> w; o.m_printRange = w;
    ar >> w; o.m_printFirstTile = w;
    ar >> w; o.m_printLastTile = w;
    ar >> w; o.m_printCopies = w;
    ar >> w; o.m_outputFit = w;
    ar >> b; o.m_outputCropMarks = b;
    if (version >= kDrawingVersionBorder) {
        ar >> b;
        o.m_outputBorder = b;
    }
    ar >> w; o.m_outputRange = w;
    ar >> w; o.m_outputFirstTile = w;
    ar >> w; o.m_outputLastTile = w;
    ar >> w; o.m_outputCopies = w;
    ar >> b; o.m_pageFeed = b;
    ar >> o.m_pageFeedGap;
    if (version >= kDrawingVersionPreFeed) {
        ar >> b;
        o.m_preFeed = b;
    }
}

void COrlaDoc::ReadDeviceRecord(CArchive& ar, SHORT version)
{
    CODevice read;
    int aborted = 0;
    read.SerializeEx(ar, kAbortNever, &aborted);
    if (version < kDrawingVersionPartial && read.m_nKind == kDeviceMiller)
        StripOldMillerSuffixes(read.m_strName);
    CODevices& list = GetDeviceList();
    CODevice* match = FindOfferedDevice(read);
    if (!match)
        if (const char* renamed = RenamedDevice(read.m_strName)) {
            read.m_strName = renamed;
            match = FindOfferedDevice(read);
        }
    if (match) {
        // The listed device takes the set-ups the drawing was made with, within its own limits.
        std::unique_ptr<CODeviceSetup> drawing = match->TakeDrawingSetup();
        std::unique_ptr<CODeviceSetup> board = match->TakeBoardSetup();
        match->SetDrawingSetup(read.TakeDrawingSetup());
        match->SetBoardSetup(read.TakeBoardSetup());
        read.SetDrawingSetup(std::move(drawing));
        read.SetBoardSetup(std::move(board));
        if (CODeviceSetup* setup = match->GetDrawingSetup())
            setup->ClampToDevice(*match);
        if (CODeviceSetup* setup = match->GetBoardSetup())
            setup->ClampToDevice(*match);
        if (read.m_nCurrentMedia >= 0 && read.m_nCurrentMedia < match->m_nMediaCount)
            match->m_nCurrentMedia = read.m_nCurrentMedia;
        list.m_strCurrentName = match->m_strName;
    }
    CShPreset& sheet = m_drawSet.m_sheet;
    if (sheet.m_kind == kSheetDevice) {
        if (version < kDrawingVersionPartial)
            StripOldMillerSuffixes(sheet.m_name);
        const CODevice* device = list.FindByName(sheet.m_name);
        if (!device)
            if (const char* renamed = RenamedDevice(sheet.m_name))
                if ((device = list.FindByName(CString(renamed))))
                    sheet.m_name = renamed;
        if (device)
            FitSheetOrientation(*device, sheet);
        else
            sheet.SetCustom();
    }
    if (CODevice* current = list.GetCurrentDevice())
        m_output.device.CopyFrom(*current);
    else
        m_output.device.CopyFrom(read);   // no device list: the drawing keeps the device it was made with
}

void COrlaDoc::ReattachDevice()
{
    CODevices& list = GetDeviceList();
    if (CODevice* match = FindDevice(m_output.device.m_strName, &m_output.device.m_nKind)) {
        std::unique_ptr<CODeviceSetup> drawing = match->TakeDrawingSetup();
        std::unique_ptr<CODeviceSetup> board = match->TakeBoardSetup();
        match->SetDrawingSetup(m_output.device.TakeDrawingSetup());
        match->SetBoardSetup(m_output.device.TakeBoardSetup());
        m_output.device.SetDrawingSetup(std::move(drawing));
        m_output.device.SetBoardSetup(std::move(board));
        m_output.device.CopyFrom(*match);
        list.m_strCurrentName = match->m_strName;
    } else if (CODevice* current = list.GetCurrentDevice()) {
        m_output.device.CopyFrom(*current);
    }
}

void COrlaDoc::LoadMergeFile(CArchive& ar, int abortMode, int* aborted)
{
    int local = 0;
    if (!aborted)
        aborted = &local;
    CFilePassGuard guard(*this);
    CDrawSet settings;
    AppSettings().m_loadFormatLevel = 2;
    ApplyLoadOption();
    *aborted = 0;
    if (ar.IsStoring())
        return;
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    CString signature;
    ReadSignature(ar, signature);
    if (signature != kDrawingSignature) {
        ErrorBox(kStrNotADrawing);
        return;
    }
    SHORT version = 0;
    ar >> version;
    if (version > kDrawingVersionNewest)
        ThrowTooNewVersion();
    int partial = 0;
    if (version >= kDrawingVersionPartial) {
        BYTE flag = 0;
        ar >> flag;
        partial = flag != 0;
    }
    AppSettings().m_loadFormatLevel = version < kDrawingVersionTypedLists ? 1 : 2;
    if (partial) {
        settings.m_origin.SerializeEx(ar, abortMode, aborted);
    } else {
        ReadDrawingSettingsRecords(ar, version, &settings, abortMode, aborted);
        // The file's colours join the document's once, and the colour dialog shows the result.
        if (docfile::MergesCustomColours())
            m_drawSet.MergeCustomColours(settings);
        std::copy(m_drawSet.m_customColours.begin(), m_drawSet.m_customColours.end(),
                  CColorDialog::clrSavedCustom.begin());
    }
    m_insertion.origin = settings.m_origin;
    m_insertion.drawing.Serialize(ar, kAbortNever, aborted);
    BeginWait(FALSE, 0, 0);
    if (m_insertion.drawing.m_shapesLeftOut != 0)
        ErrorBox(IDS_OPEN_LEFT_OUT_OF_RANGE);
    if (m_insertion.drawing.m_shapesDamaged != 0)
        ErrorBox(IDS_OPEN_LEFT_OUT_DAMAGED);
}
