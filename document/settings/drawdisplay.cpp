/*
 * Holds the display settings of the program, gives them their defaults and moves them to and from
 * an archive. SerializeEx hands Store and Load to ArchiveRecord. Store writes a single layout led
 * by a version word, while Load starts from SetDefaults and then reads what the stored version
 * contains, turning older encodings into the present fields. The archive has no field names or
 * lengths, so both methods must go through the bytes in exactly the same order. Cursor extents and
 * redraw steps are not stored but derived again from the cursor type and the curve speed.
 */
#include "document/settings/drawdisplay.h"

#include "document/settings/drawvar_io.h"
#include "document/settings/settingsconst.h"
#include "document/settings/settingsenv.h"
#include "foundation/recordschema.h"
#include "platform/ui/cwnd.h"
#include "shell/kvproginfo.h"

// The 1 is the schema number of the class macro. The layout of the record is versioned separately,
// by the word that Store writes first.
IMPLEMENT_SERIAL(CDrawDisplay, CKVObject, 1)

namespace {

// The desk behind the paper: a blue gradient running down the view.
void MakeDefaultBackdrop(CShapeBrush& brush) { brush.SetGraduatedPreset(); }

// A COLORREF has red in its lowest byte, so 0x0000FF is red and 0x80FFFF a light yellow. The order
// of the entries is also their order in the archive.
constexpr COLORREF kMarkerColourDefaults[kMarkerColourCount] = {0x00FF00, 0x0000FF, 0x80FFFF, 0x0080FF,
                                                               0x80FFFF, 0x000000, 0x0000FF};
constexpr int kBitmapPixelLimit = 163374;
constexpr int kBitmapLimit3 = 16;

// Single-point modes of versions 2 to 7.
enum OldSinglePointMode : int {
    kOldPointsPlain = 0,       // no circles, construction points shown
    kOldPointsEncircled = 1,   // circles, construction points shown
    kOldPointsHidden = 2,      // no circles, construction points not shown
};

// Reads a plain 32-bit value, which is why Load can use it for the bitmap limits as well as for
// colours.
COLORREF ReadColour(CArchive& ar)
{
    DWORD d = 0;
    ar >> d;
    return d;
}

// Only the low 16 bits reach the archive, so a value must lie between 0 and 65535 to be kept.
// WriteByte below keeps 8 bits: 300 would be stored as 44.
void WriteWord(CArchive& ar, int v) { ar << static_cast<WORD>(v); }
void WriteByte(CArchive& ar, int v) { ar << static_cast<BYTE>(v); }

}  // namespace

// Changes the type together with the extents that depend on it, so the type should not be assigned
// alone. Cross hairs take the size of the primary screen at the time of the call. A type without a
// case of its own leaves the earlier extents in place.
void CDrawDisplay::SetCursorType(int type)
{
    m_cursorType = type;
    switch (type) {
    case kCursorSmallCross:
        m_cursorWidth = m_cursorHeight = kCursorSmallExtent;
        break;
    case kCursorLargeCross:
        m_cursorWidth = m_cursorHeight = kCursorLargeExtent;
        break;
    case kCursorCrossHairs:
        m_cursorWidth = GetSystemMetrics(SM_CXSCREEN);
        m_cursorHeight = GetSystemMetrics(SM_CYSCREEN);
        break;
    default:
        break;
    }
}

// Derives the two steps from the curve speed: speed 0 gives 2 and 4, speed 1 gives 1 and 1. Any
// other speed leaves the steps as they were. It has to be called again whenever the speed changes.
void CDrawDisplay::UpdateRedrawSteps()
{
    if (m_curveRedrawSpeed == 0) {
        m_redrawStep1 = 2;
        m_redrawStep2 = 4;
    } else if (m_curveRedrawSpeed == 1) {
        m_redrawStep1 = 1;
        m_redrawStep2 = 1;
    }
}

// Besides giving a new object its values, this is the base Load builds on: a field that an old
// record lacks ends up with the value set here. Values taken from the edition profile can
// therefore differ between editions for the same old file.
void CDrawDisplay::SetDefaults()
{
    const CKVProgInfo& profile = EditionProfile();
    SetCursorType(kCursorSmallCross);
    m_cursorWithArrow = 0;
    m_jumpToAttach = 1;
    m_cursorColourMode = profile.CursorColourMode;
    m_cursorColour = profile.CursorColour;
    m_cursorFillColour = 0xC0C0C0;
    MakeDefaultBackdrop(m_backdrop);
    m_boardColour = 0xFFFFFF;
    m_boardBorderColour = 0;
    m_boardBorderStyle = 2;
    m_boardBorderWidth = 6.0;
    m_guideColour = 0xE8FFFF;
    m_guideBorderColour = 0xC0C0C0;
    m_guideBorderStyle = 1;
    m_guideBorderWidth = 1.0;
    m_hideGuide = profile.HideDesignGuide;
    m_showInvisible = 0;
    m_invisibleColour = 0x00FFFF;
    m_encircleSinglePoints = 0;
    m_singlePointColour = 0xC0C0C0;
    m_singlePointSize = 9;
    m_originHandleSize = 15;
    m_originColour = 0xC0C0C0;
    m_charFrameColour = 0xC0E0F0;
    m_charInnerBorderColour = 0xB0D0E0;
    m_charBorderColour = 0x808080;
    m_selObjectsColour = 0xFF00FF;
    m_selGroupsColour = 0xFF00FF;
    m_editObjectsColour = 0xC0C0C0;
    m_selEditObjectsColour = 0xFF00FF;
    m_boxOutlineColour = 0x808000;
    m_handleOutlineColour = 0;
    m_squareHandleColour = 0x80FFFF;
    m_roundHandleColour = 0x80FFFF;
    m_handleSize = 7;
    m_aspectButton = 0;
    m_rotateHandle = m_flipLRHandle = m_flipUDHandle = m_duplicateHandle = 1;
    m_paletteOption = 0;
    m_marqueeRightButton = 1;
    m_pasteGrouping = 0;
    for (int i = 0; i < kMarkerColourCount; ++i)
        m_markerColours[i] = kMarkerColourDefaults[i];
    // Depends on the handle size set above: 7 + 2 gives a margin of 9. Load uses the same sum for
    // older records.
    m_handleMargin = m_handleSize + 2;
    m_textRedrawSpeed = 0;
    m_curveRedrawSpeed = 1;
    // Must come after the speed is set, since it reads it; speed 1 makes both steps 1.
    UpdateRedrawSteps();
    m_rightButtonUse = 0;
    m_autoPopUp = 1;
    m_modalDialogs = 1;
    m_spareOption1 = 1;
    m_dragOperation = 0;
    m_forceLock = profile.ForceGridStepLock;
    m_boundaryFillRoutine = profile.BoundaryFillRoutine;
    m_spareOption2 = 1;
    m_thinGreyCursor = 0;
    m_clippingMethod = profile.ClipMethod;
    m_screenVector = 1;
    m_screenBitmap = 2;
    m_screenGraduated = 1;
    m_screenPattern = 0;
    m_screenClipVectors = 1;
    m_printVector = 1;
    m_printBitmap = 2;
    m_printGraduated = 1;
    m_printPattern = 0;
    m_printClipVectors = 1;
    m_printArcs = 0;
    m_printWidePaths = 0;
    m_printKeepText = 1;
    m_metaVector = 1;
    m_metaBitmap = 1;
    m_metaGraduated = 0;
    m_metaPattern = 1;
    m_metaClipVectors = 1;
    m_metaArcs = profile.MetafileArcs;
    m_metaWidePaths = profile.MetafileWidePathsFilled;
    m_metaEndPoints = 0;
    m_fillGraduatedMode = 0;
    m_fillPatternMode = 0;
    m_metaUseTightness = 1;
    m_metaTightness = 0.01;
    m_printUseTightness = 1;
    m_printTightness = 0.01;
    m_cncUseTightness = 1;
    m_cncTightness = 0.01;
    m_exportUseTightness = 1;
    m_exportTightness = 0.1;
    m_acornUseTightness = 1;
    m_acornTightness = 0.2;
    m_bitmapPixelLimit1 = kBitmapPixelLimit;
    m_bitmapPixelLimit2 = kBitmapPixelLimit;
    m_bitmapLimit3 = kBitmapLimit3;
    m_solderColour = 0x0000FF;
    m_componentColour = 0x00FF00;
    m_bothSidesColour = 0xFF0000;
    m_padHoleColour = 0xFFFFFF;
    m_xRayMode = 0;
    m_loadOption = 0;
    m_clipPathColour = 0xC0C0C0;
    m_clipPathDisplay = kMarkerOnTop;
    m_constructionColour = 0xC0C0C0;
    m_constructionDisplay = kMarkerOnTop;
    m_constructionSize = 9;
    m_clipOwnV1 = 0;
    m_clipBoardV1 = 0;
    m_clipEmf = 1;
    m_clipWmf = 0;
    m_spareWords.fill(0);
}

void CDrawDisplay::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Both lambdas pass on the flag that ArchiveRecord gives them instead of abortFlag itself.
    // Store and Load read through that pointer without testing it, so it has to point to an int.
    ArchiveRecord(ar, abortMode, abortFlag, [&](int* flag) { Store(ar, abortMode, flag); },
                  [&](int* flag) { Load(ar, abortMode, flag); });
}

// The order of the writes is the file format. A field that is added, removed or widened here needs
// a new version number and a matching test in Load, or every value after it is read from the wrong
// place.
void CDrawDisplay::Store(CArchive& ar, int abortMode, int* abortFlag)
{
    // Setup files are written at the default save level only, so the record has one layout
    // (less the clipping method in the drawing edition).
    const WORD version = EditionProfile().Edition == kEditionPlenara ? kDisplayVersionNoClipMethod
                                                                      : kDisplayVersionNewest;
    // The version goes first because Load cannot interpret anything after it without knowing the
    // layout.
    ar << version;
    WriteWord(ar, m_cursorType);
    WriteByte(ar, m_cursorWithArrow);
    WriteByte(ar, m_jumpToAttach);
    WriteWord(ar, m_cursorColourMode);
    ar << static_cast<DWORD>(m_cursorColour) << static_cast<DWORD>(m_cursorFillColour);
    m_backdrop.SerializeEx(ar, abortMode, abortFlag);
    // The brush writes a record of its own and may be aborted. Returning here leaves this record
    // incomplete, so the caller has to look at the flag.
    if (*abortFlag)
        return;
    ar << static_cast<DWORD>(m_boardColour) << static_cast<DWORD>(m_boardBorderColour);
    WriteWord(ar, m_boardBorderStyle);
    ar << m_boardBorderWidth;
    ar << static_cast<DWORD>(m_guideColour) << static_cast<DWORD>(m_guideBorderColour);
    WriteWord(ar, m_guideBorderStyle);
    ar << m_guideBorderWidth;
    WriteByte(ar, m_hideGuide);
    WriteByte(ar, m_showInvisible);
    ar << static_cast<DWORD>(m_invisibleColour);
    WriteByte(ar, m_encircleSinglePoints);
    ar << static_cast<DWORD>(m_singlePointColour);
    WriteWord(ar, m_singlePointSize);
    // A filler byte without a field behind it. Load reads and drops a byte at the same place, so
    // it must stay for the following values to line up.
    WriteByte(ar, 0);
    WriteWord(ar, m_originHandleSize);
    ar << static_cast<DWORD>(m_originColour);
    ar << static_cast<DWORD>(m_charFrameColour) << static_cast<DWORD>(m_charInnerBorderColour)
       << static_cast<DWORD>(m_charBorderColour);
    ar << static_cast<DWORD>(m_selObjectsColour);
    ar << static_cast<DWORD>(m_selGroupsColour) << static_cast<DWORD>(m_editObjectsColour)
       << static_cast<DWORD>(m_selEditObjectsColour);
    ar << static_cast<DWORD>(m_boxOutlineColour) << static_cast<DWORD>(m_handleOutlineColour)
       << static_cast<DWORD>(m_squareHandleColour) << static_cast<DWORD>(m_roundHandleColour);
    WriteWord(ar, m_handleSize);
    WriteWord(ar, m_aspectButton);
    WriteByte(ar, m_rotateHandle);
    WriteByte(ar, m_flipLRHandle);
    WriteByte(ar, m_flipUDHandle);
    WriteByte(ar, m_duplicateHandle);
    WriteWord(ar, m_paletteOption);
    for (COLORREF c : m_markerColours)
        ar << static_cast<DWORD>(c);
    WriteWord(ar, m_handleMargin);
    WriteWord(ar, m_textRedrawSpeed);
    WriteWord(ar, m_curveRedrawSpeed);
    // Another filler, a whole word this time, which Load skips just after the curve redraw speed.
    WriteWord(ar, 0);
    WriteWord(ar, m_rightButtonUse);
    WriteByte(ar, m_autoPopUp);
    WriteWord(ar, m_boundaryFillRoutine);
    WriteByte(ar, m_forceLock);
    WriteByte(ar, m_modalDialogs);
    WriteWord(ar, m_spareOption1);
    WriteWord(ar, m_marqueeRightButton);
    WriteByte(ar, m_dragOperation);
    WriteWord(ar, m_pasteGrouping);
    WriteByte(ar, m_spareOption2);
    WriteByte(ar, m_thinGreyCursor);
    // The version written above says whether this word is present, and Load makes the same test. A
    // record without it leaves the clipping method at the profile's default when it is read back.
    if (version >= kDisplayVersionNewest)
        WriteWord(ar, m_clippingMethod);
    WriteWord(ar, m_screenVector);
    WriteWord(ar, m_screenBitmap);
    WriteWord(ar, m_screenGraduated);
    WriteWord(ar, m_screenPattern);
    WriteByte(ar, m_screenClipVectors);
    WriteWord(ar, m_printVector);
    WriteWord(ar, m_printBitmap);
    WriteWord(ar, m_printGraduated);
    WriteWord(ar, m_printPattern);
    WriteByte(ar, m_printClipVectors);
    WriteByte(ar, m_printArcs);
    // Two settings share this byte. The text flag is stored inverted, as a bit that is set when
    // text is not kept, so a byte holding only a wide path value reads back as text kept, which is
    // also the default.
    WriteByte(ar, (m_printWidePaths & kPrintWidePathsMask) | (m_printKeepText ? 0 : kPrintKeepTextOff));
    WriteWord(ar, m_metaVector);
    WriteWord(ar, m_metaBitmap);
    WriteWord(ar, m_metaGraduated);
    WriteWord(ar, m_metaPattern);
    WriteByte(ar, m_metaClipVectors);
    WriteByte(ar, m_metaArcs);
    WriteByte(ar, m_metaWidePaths);
    WriteByte(ar, m_metaEndPoints);
    WriteWord(ar, m_fillGraduatedMode);
    WriteWord(ar, m_fillPatternMode);
    WriteByte(ar, m_metaUseTightness);
    ar << m_metaTightness;
    WriteByte(ar, m_printUseTightness);
    ar << m_printTightness;
    WriteByte(ar, m_cncUseTightness);
    ar << m_cncTightness;
    WriteByte(ar, m_exportUseTightness);
    ar << m_exportTightness;
    WriteByte(ar, m_acornUseTightness);
    ar << m_acornTightness;
    ar << static_cast<DWORD>(m_bitmapPixelLimit1) << static_cast<DWORD>(m_bitmapPixelLimit2)
       << static_cast<DWORD>(m_bitmapLimit3);
    ar << static_cast<DWORD>(m_solderColour) << static_cast<DWORD>(m_componentColour)
       << static_cast<DWORD>(m_bothSidesColour) << static_cast<DWORD>(m_padHoleColour);
    WriteByte(ar, m_xRayMode);
    WriteWord(ar, m_loadOption);
    ar << static_cast<DWORD>(m_clipPathColour);
    WriteWord(ar, m_clipPathDisplay);
    ar << static_cast<DWORD>(m_constructionColour);
    WriteWord(ar, m_constructionDisplay);
    WriteWord(ar, m_constructionSize);
    WriteByte(ar, m_clipOwnV1);
    WriteByte(ar, m_clipBoardV1);
    WriteByte(ar, m_clipEmf);
    WriteByte(ar, m_clipWmf);
    // The spare words are written with whatever they hold, so values loaded from a file survive
    // being saved again.
    for (int w : m_spareWords)
        WriteWord(ar, w);
    // Apart from the brush, this is the only place where an abort is noticed, and by then the
    // whole record has been written.
    PollAbort(abortMode, abortFlag);
}

void CDrawDisplay::Load(CArchive& ar, int abortMode, int* abortFlag)
{
    // Has to come before any read: the version tests below skip fields that an old record lacks,
    // and these then keep their defaults.
    SetDefaults();
    const WORD version = ReadSchema(ar, kDisplayVersionFirst, kDisplayVersionNewest, this);
    const int cursorType = ReadWord(ar);
    // The type is checked before it is used, because SetCursorType itself accepts any number.
    CheckStoredIndex(cursorType, kCursorNone, kCursorCrossHairs);
    // Goes through the setter because the record holds no extents. Cross hairs thus get the size
    // of the screen the file is opened on, not of the one it was saved on.
    SetCursorType(cursorType);
    m_cursorWithArrow = ReadByte(ar);
    m_jumpToAttach = ReadByte(ar);
    m_cursorColourMode = ReadWord(ar);
    m_cursorColour = ReadColour(ar);
    if (version >= kDisplayVersionClipFormats)
        m_cursorFillColour = ReadColour(ar);
    if (version >= kDisplayVersionBackdropBrush) {
        m_backdrop.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
    } else {
        // Older records hold one colour instead of a brush. The old default colour is replaced by
        // the present gradient, while any other colour is kept as a solid fill.
        const COLORREF backdrop = ReadColour(ar);
        if (backdrop == kOldBackdropDefault) {
            MakeDefaultBackdrop(m_backdrop);
        } else {
            m_backdrop.SetSolid();
            m_backdrop.SetFillColour(backdrop);
        }
    }
    m_boardColour = ReadColour(ar);
    m_boardBorderColour = ReadColour(ar);
    m_boardBorderStyle = ReadWord(ar);
    ar >> m_boardBorderWidth;
    m_guideColour = ReadColour(ar);
    m_guideBorderColour = ReadColour(ar);
    m_guideBorderStyle = ReadWord(ar);
    ar >> m_guideBorderWidth;
    m_hideGuide = ReadByte(ar);
    // The byte is read in every edition to keep the position in the archive. Where the profile
    // does not hide the guide by default, the stored value is then overruled and the guide stays
    // shown.
    if (!EditionProfile().HideDesignGuide)
        m_hideGuide = 0;
    m_showInvisible = ReadByte(ar);
    m_invisibleColour = ReadColour(ar);

    // Before version 14 the construction points had no settings of their own.
    bool constructionShown = true;
    // There are three encodings. Later records have a byte for the circles, preceded by a byte for
    // the construction points until these got settings of their own. Earlier ones have one word:
    // mode 1 means circles with points shown, mode 2 no circles and points hidden. The first
    // version has neither, so the defaults stand.
    if (version >= kDisplayVersionTightness) {
        if (version < kDisplayVersionMarkers)
            constructionShown = ReadByte(ar) != 0;
        m_encircleSinglePoints = ReadByte(ar);
    } else if (version >= kDisplayVersionSecond) {
        const int mode = ReadWord(ar);
        m_encircleSinglePoints = mode == kOldPointsEncircled ? 1 : 0;
        constructionShown = mode != kOldPointsHidden;
    }
    if (version >= kDisplayVersionSecond) {
        // The colour is present from the second version on but is used only from a later one. It
        // must be read either way, because the size follows it.
        const COLORREF colour = ReadColour(ar);
        if (version >= kDisplayVersionSinglePointColour)
            m_singlePointColour = colour;
        m_singlePointSize = ReadWord(ar);
    }
    if (version >= kDisplayVersionOriginHandle) {
        ReadByte(ar);
        m_originHandleSize = ReadWord(ar);
        m_originColour = ReadColour(ar);
    }
    if (version >= kDisplayVersionBackdropBrush) {
        m_charFrameColour = ReadColour(ar);
        m_charInnerBorderColour = ReadColour(ar);
        m_charBorderColour = ReadColour(ar);
    }
    m_selObjectsColour = ReadColour(ar);
    if (version >= kDisplayVersionSecond) {
        m_selGroupsColour = ReadColour(ar);
        m_editObjectsColour = ReadColour(ar);
        m_selEditObjectsColour = ReadColour(ar);
    }
    m_boxOutlineColour = ReadColour(ar);
    m_handleOutlineColour = ReadColour(ar);
    m_squareHandleColour = ReadColour(ar);
    m_roundHandleColour = ReadColour(ar);
    m_handleSize = ReadWord(ar);
    // Only this one version holds two more colours here; they are read and dropped, hence the test
    // for equality.
    if (version == kDisplayVersionSecond) {
        ReadColour(ar);
        ReadColour(ar);
    }
    m_aspectButton = ReadWord(ar);
    if (version >= kDisplayVersionSecond) {
        m_rotateHandle = ReadByte(ar);
        m_flipLRHandle = ReadByte(ar);
        m_flipUDHandle = ReadByte(ar);
        m_duplicateHandle = ReadByte(ar);
        m_paletteOption = ReadWord(ar);
        for (COLORREF& c : m_markerColours)
            c = ReadColour(ar);
        m_handleMargin = ReadWord(ar);
        // The stored margin of these versions is read but replaced by one derived from the handle
        // size, which has been loaded by now: a size of 10 gives 12.
        if (version < kDisplayVersionTightness)
            m_handleMargin = m_handleSize + 2;
        m_textRedrawSpeed = ReadWord(ar);
        m_curveRedrawSpeed = ReadWord(ar);
        if (version >= kDisplayVersionBackdropBrush)
            ReadWord(ar);
        // Needed here because SetDefaults computed the steps for its own speed, not for the one
        // just read.
        UpdateRedrawSteps();
    }
    m_rightButtonUse = ReadWord(ar);
    m_autoPopUp = ReadByte(ar);
    if (version >= kDisplayVersionOriginHandle) {
        m_boundaryFillRoutine = ReadWord(ar);
        m_forceLock = ReadByte(ar);
    }
    m_modalDialogs = ReadByte(ar);
    if (version >= kDisplayVersionSecond) {
        // The word is read in all versions that have it, but those before the spare option came
        // into use leave the default of 1.
        const int spare = ReadWord(ar);
        if (version >= kDisplayVersionSpare1)
            m_spareOption1 = spare;
        m_marqueeRightButton = ReadWord(ar);
        m_dragOperation = ReadByte(ar);
    }
    if (version >= kDisplayVersionPasteGrouping)
        m_pasteGrouping = ReadWord(ar);
    if (version >= kDisplayVersionThinGrey) {
        m_spareOption2 = ReadByte(ar);
        m_thinGreyCursor = ReadByte(ar);
    }
    if (version >= kDisplayVersionNewest)
        m_clippingMethod = ReadWord(ar);
    if (version >= kDisplayVersionOutputModes) {
        m_screenVector = ReadWord(ar);
        m_screenBitmap = ReadWord(ar);
        m_screenGraduated = ReadWord(ar);
        m_screenPattern = ReadWord(ar);
        m_screenClipVectors = ReadByte(ar);
        m_printVector = ReadWord(ar);
        m_printBitmap = ReadWord(ar);
        m_printGraduated = ReadWord(ar);
        m_printPattern = ReadWord(ar);
        m_printClipVectors = ReadByte(ar);
        m_printArcs = ReadByte(ar);
        const int packed = ReadByte(ar);
        m_printWidePaths = packed & kPrintWidePathsMask;
        // Any bit in the upper half of the byte turns text keeping off: 0x01 gives 1, 0x10 gives
        // 0. The flag that Store sets must therefore lie in that half, and the wide path mask must
        // stay clear of it.
        m_printKeepText = (packed & 0xF0) == 0 ? 1 : 0;
        m_metaVector = ReadWord(ar);
        m_metaBitmap = ReadWord(ar);
        m_metaGraduated = ReadWord(ar);
        m_metaPattern = ReadWord(ar);
        m_metaClipVectors = ReadByte(ar);
        m_metaArcs = ReadByte(ar);
        m_metaWidePaths = ReadByte(ar);
        m_metaEndPoints = ReadByte(ar);
        m_fillGraduatedMode = ReadWord(ar);
        m_fillPatternMode = ReadWord(ar);
    } else if (version >= kDisplayVersionTightness) {
        // These versions describe output by single switches instead of mode words. Records older
        // still have neither, and keep the default modes.
        LoadOldOutputModes(ar, version);
    }
    if (version >= kDisplayVersionTightness) {
        m_metaUseTightness = ReadByte(ar);
        ar >> m_metaTightness;
        m_printUseTightness = ReadByte(ar);
        ar >> m_printTightness;
        m_cncUseTightness = ReadByte(ar);
        ar >> m_cncTightness;
        m_exportUseTightness = ReadByte(ar);
        ar >> m_exportTightness;
        m_acornUseTightness = ReadByte(ar);
        ar >> m_acornTightness;
        // The three values were read only to move past them and now give way to a fixed tightness.
        // The export and Acorn values are kept as stored.
        if (version < kDisplayVersionOutputModes) {
            m_metaUseTightness = m_printUseTightness = m_cncUseTightness = 1;
            m_metaTightness = m_printTightness = m_cncTightness = kOldTightness;
        }
    }
    if (version >= kDisplayVersionLoadOption) {
        const int limit1 = static_cast<int>(ReadColour(ar));
        const int limit2 = static_cast<int>(ReadColour(ar));
        const int limit3 = static_cast<int>(ReadColour(ar));
        // The limits are in the record before this version too, but there they are read and
        // ignored, which leaves 163374 for the first two and 16 for the third.
        if (version >= kDisplayVersionBitmapLimits) {
            m_bitmapPixelLimit1 = limit1;
            m_bitmapPixelLimit2 = limit2;
            m_bitmapLimit3 = limit3;
        }
    }
    if (version >= kDisplayVersionBoardColours) {
        m_solderColour = ReadColour(ar);
        m_componentColour = ReadColour(ar);
        m_bothSidesColour = ReadColour(ar);
        m_padHoleColour = ReadColour(ar);
        m_xRayMode = ReadByte(ar);
    }
    if (version >= kDisplayVersionLoadOption)
        m_loadOption = ReadWord(ar);
    if (version >= kDisplayVersionMarkers) {
        m_clipPathColour = ReadColour(ar);
        m_clipPathDisplay = ReadWord(ar);
        m_constructionColour = ReadColour(ar);
        m_constructionDisplay = ReadWord(ar);
        m_constructionSize = ReadWord(ar);
    } else {
        // Older construction points shared the look of the single points, so they take over the
        // colour and size loaded above. This has to stay after those reads. Their display becomes
        // shown or hidden, not the default of on top.
        m_constructionColour = m_singlePointColour;
        m_constructionDisplay = constructionShown ? kMarkerShown : kMarkerHidden;
        m_constructionSize = m_singlePointSize;
    }
    if (version >= kDisplayVersionClipFormats) {
        m_clipOwnV1 = ReadByte(ar);
        m_clipBoardV1 = ReadByte(ar);
        m_clipEmf = ReadByte(ar);
        m_clipWmf = ReadByte(ar);
    }
    if (version >= kDisplayVersionSpareWords)
        for (int& w : m_spareWords)
            w = ReadWord(ar);
    PollAbort(abortMode, abortFlag);
}

// Turns the switches of older records into the present modes, starting from the values SetDefaults
// has set. Each ReadByte moves the archive on, even where its result is ignored, so neither the
// order of the reads nor their version tests can be changed.
void CDrawDisplay::LoadOldOutputModes(CArchive& ar, WORD version)
{
    const auto carries = [version](WORD first) { return version >= first; };
    if (carries(kDisplayVersionBasicModes)) {
        // A set switch turns vector mode off; a clear one leaves the default of 1.
        if (ReadByte(ar))
            m_screenVector = 0;
        if (ReadByte(ar))
            m_printVector = 0;
    }
    if (carries(kDisplayVersionBothModes)) {
        m_screenBitmap = ReadByte(ar) ? 2 : 1;
        // This second switch overrides the ones before it. With the vector switch set and the
        // bitmap switch clear, the modes are 0 and 1 at this point, and both become 2.
        if (ReadByte(ar))
            m_screenVector = m_screenBitmap = 2;
    }
    if (carries(kDisplayVersionMarkers)) {
        // The stored switch is dropped, and clipping of vectors is on whatever it said.
        ReadByte(ar);
        m_screenClipVectors = 1;
    }
    // This byte is dropped as well, and arcs in print are always off for these records. The wide
    // path byte after it is used whole, since it has no text flag packed into it.
    ReadByte(ar);
    m_printArcs = 0;
    m_printWidePaths = ReadByte(ar);
    if (carries(kDisplayVersionBitmapModes)) {
        ReadByte(ar);
        m_printBitmap = 2;
    }
    // The version test must stand first: it keeps ReadByte from running on a record without this
    // switch, where it would take the byte of the next field.
    if (carries(kDisplayVersionBothModes) && ReadByte(ar))
        m_printVector = m_printBitmap = 2;
    if (carries(kDisplayVersionMarkers)) {
        ReadByte(ar);
        m_printClipVectors = 1;
    }
    m_metaArcs = ReadByte(ar);
    if (carries(kDisplayVersionMetaWidePaths))
        m_metaWidePaths = ReadByte(ar);
    m_metaEndPoints = ReadByte(ar);
    if (carries(kDisplayVersionBitmapModes))
        m_metaBitmap = ReadByte(ar) ? 2 : 1;
    // Comes after the bitmap switch because it overrides it: when set, both metafile modes become
    // 2. The tightness values follow directly in the record, so Load relies on this method
    // stopping exactly here.
    if (carries(kDisplayVersionBothModes) && ReadByte(ar))
        m_metaVector = m_metaBitmap = 2;
}
