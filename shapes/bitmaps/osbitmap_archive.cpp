// The picture's record: version 5 written, versions 1 to 5 read. The pixels travel as an
// encoded picture file (the image block) or as raw 24-bit pixels.
#include <cmath>

#include "foundation/bitmapstorage.h"
#include "foundation/finitecheck.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/core/transformparams.h"

namespace {

// Saves and restores a picture through one archive, with SerializeEx picking the direction and
// SerializeStore and SerializeLoad walking the same fields in the same order. The order and width
// of the fields are the format, so a change on one side needs its twin on the other. The loader
// uses the version number to skip what only old records hold and to fill in what they lack. Both
// sides look at the abort flag after the larger nested blocks and leave early, so an aborted load
// leaves the members partly replaced. A load that runs through ends by rebuilding the state
// derived from the picture.
constexpr int kRawBytesPerPixel = 3;

// Looks at the flag without polling for a new abort; with abortMode 0 a set flag is ignored.
bool Aborted(int abortMode, const int* abortFlag) { return abortMode != 0 && abortFlag && *abortFlag; }

[[noreturn]] void RefuseCorrupt() { AfxThrowArchiveException(CArchiveException::badIndex); }

WORD ReadWord(CArchive& ar)
{
    WORD v = 0;
    ar >> v;
    return v;
}
BYTE ReadByte(CArchive& ar)
{
    BYTE v = 0;
    ar >> v;
    return v;
}
// A colour travels as a signed 32-bit LONG, and the cast gives back the same bits.
COLORREF ReadColour(CArchive& ar)
{
    LONG v = 0;
    ar >> v;
    return static_cast<COLORREF>(v);
}
void WriteColour(CArchive& ar, COLORREF c) { ar << static_cast<LONG>(c); }

// The picture's placement: its scales and its position stay inside the coordinate range, where
// the corners it gives stay finite.
void RequireFiniteForm(CKVXForm& x) { RequireWithinRange({x.m11, x.m12, x.m21, x.m22, x.dx, x.dy}); }

// Writes the pixel count, the width and the height, then three bytes a pixel with no padding
// between rows: a 2 by 2 picture gives 4, 2, 2 and 12 bytes. LoadRaw takes three zeros for the
// empty picture.
void StoreRaw(CArchive& ar, const CKVImage& image)
{
    std::vector<COLORREF> pixels;
    if (!image.ReadPixels(&pixels)) AfxThrowMemoryException();
    const SIZE size = CKVImage::GetImageSize(&image);
    ar << static_cast<LONG>(pixels.size()) << static_cast<LONG>(size.cx) << static_cast<LONG>(size.cy);
    std::vector<BYTE> bytes(pixels.size() * kRawBytesPerPixel);
    BYTE* out = bytes.data();
    for (COLORREF c : pixels) {
        *out++ = GetBValue(c);
        *out++ = GetGValue(c);
        *out++ = GetRValue(c);
    }
    if (!bytes.empty()) ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Checks the header before it allocates and builds the picture in a local image. A refusal or a
// failed read therefore throws while the caller's image still holds its old content.
void LoadRaw(CArchive& ar, CKVImage& image)
{
    LONG count = 0, width = 0, height = 0;
    ar >> count >> width >> height;
    if (count == 0 && width == 0 && height == 0) {
        image.Destroy();
        return;
    }
    // A count that the size does not explain would leave pixels unread or read past the picture.
    if (!CKVImage::SizeAcceptable(width, height) || static_cast<long long>(count) != static_cast<long long>(width) * height)
        RefuseCorrupt();
    // Widened before multiplying: a count of 800,000,000 needs 2,400,000,000 bytes, more than a
    // LONG can hold.
    const auto byteCount = static_cast<ULONGLONG>(count) * kRawBytesPerPixel;
    // Tested before the buffers are made, so a short record cannot ask for a large allocation.
    if (byteCount > ar.GetBytesRemaining()) RefuseCorrupt();
    std::vector<BYTE> bytes(static_cast<std::size_t>(byteCount));
    ar.ReadExact(bytes.data(), bytes.size());
    std::vector<COLORREF> pixels(static_cast<std::size_t>(count));
    const BYTE* in = bytes.data();
    for (COLORREF& p : pixels) {
        // The bytes come blue, green, red, while a COLORREF keeps red lowest. Bytes 10, 20, 30
        // give 0x0A141E, which is red 30, green 20, blue 10.
        p = (static_cast<COLORREF>(in[0]) << 16) | (static_cast<COLORREF>(in[1]) << 8) | in[2];
        in += kRawBytesPerPixel;
    }
    CKVImage loaded;
    if (!loaded.Create(width, height, 24) || !loaded.WritePixels(pixels)) AfxThrowMemoryException();
    image.TakeOver(loaded);
}

}  // namespace

// Tells beforehand whether the loader would accept this picture's transform, colour mode and size.
// Keep these tests in step with the refusals in SerializeLoad and LoadRaw. An empty picture passes
// the size test because it is stored without pixels.
bool COSBitmap::ReadsBack() const
{
    const CKVXForm& x = m_xform;
    for (double v : {x.m11, x.m12, x.m21, x.m22, x.dx, x.dy})
        if (!WithinCoordinateRange(v))
            return false;
    if (m_colourMode < kBitmapFullColour || m_colourMode > kBitmapGreyscale)
        return false;
    return m_image.IsNull() || CKVImage::SizeAcceptable(m_image.GetWidth(), m_image.GetHeight());
}

void COSBitmap::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Stands in when the caller gives no flag, so the polls further down have somewhere to record
    // an abort.
    int local = 0;
    if (!abortFlag) abortFlag = &local;
    if (AbortPending(abortMode, abortFlag)) return;
    if (ar.IsStoring())
        SerializeStore(ar, abortMode, abortFlag);
    else
        SerializeLoad(ar, abortMode, abortFlag);
}

void COSBitmap::SerializeStore(CArchive& ar, int abortMode, int* abortFlag)
{
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortMode, abortFlag)) return;
    // An empty picture has no encoded file: only the raw form (no pixels) expresses it.
    const int storage = m_image.IsNull() ? kStorageRaw : BitmapStorageSetting();
    // The record has room for 16 bits only. A setting such as 0x10000 would leave zero here, which
    // the next test replaces.
    WORD storageWord = static_cast<WORD>(storage & 0xFFFF);
    // The reader takes a zero word for raw pixels: an encoded block must never follow one.
    if (storage != kStorageRaw && storageWord == 0) storageWord = kStorageWordEncoded;
    ar << kBitmapRecordVersion << storageWord;
    if (storage == kStorageRaw)
        StoreRaw(ar, m_image);
    else
        m_image.ArchiveStream(ar, storage);
    m_xform.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortMode, abortFlag)) return;
    ar << static_cast<WORD>(m_colourMode) << static_cast<BYTE>(m_transparent);
    WriteColour(ar, m_keyColourFull);
    // Tolerances and thresholds travel in 16 bits, so only values from 0 to 65535 come back
    // unchanged.
    ar << static_cast<WORD>(m_keyToleranceFull);
    WriteColour(ar, m_bwDarkColour);
    ar << static_cast<WORD>(m_bwThreshold);
    WriteColour(ar, m_bwLightColour);
    ar << static_cast<BYTE>(m_inverted);
    WriteColour(ar, m_keyColourGrey);
    ar << static_cast<WORD>(m_keyToleranceGrey) << static_cast<LONG>(m_colourCount);
    const CBitmapVecSel& v = m_vecSel;
    // The three flags are always written, the block after them only when one is set. The loader
    // repeats the same test on the flags it has read, so the two conditions must stay alike.
    ar << static_cast<BYTE>(v.hasFullSel) << static_cast<BYTE>(v.hasBwSel) << static_cast<BYTE>(v.hasGreySel);
    if (v.hasFullSel || v.hasBwSel || v.hasGreySel) {
        ar << static_cast<WORD>(v.mode) << static_cast<WORD>(v.fullTolerance);
        // The number of groups is not stored: changing kColourGroups changes the length of the
        // record and needs a new version.
        for (int i = 0; i < kColourGroups; ++i) {
            ar << static_cast<BYTE>(v.fullInclude[static_cast<std::size_t>(i)]);
            WriteColour(ar, v.fullColour[static_cast<std::size_t>(i)]);
        }
        ar << static_cast<BYTE>(v.bwTransparent);
        WriteColour(ar, v.bwDark);
        ar << static_cast<WORD>(v.bwThreshold);
        WriteColour(ar, v.bwLight);
        ar << static_cast<BYTE>(v.inverted) << static_cast<WORD>(v.greyTolerance);
        for (int i = 0; i < kColourGroups; ++i) {
            ar << static_cast<BYTE>(v.greyInclude[static_cast<std::size_t>(i)]);
            WriteColour(ar, v.greyColour[static_cast<std::size_t>(i)]);
        }
    }
    m_vectSettings.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortMode, abortFlag)) return;
    ar << static_cast<WORD>(m_vecResolution);
    PollAbort(abortMode, abortFlag);
}

void COSBitmap::SerializeLoad(CArchive& ar, int abortMode, int* abortFlag)
{
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortMode, abortFlag)) return;
    const WORD version = ReadSchema(ar, kBitmapRecordOldest, kBitmapRecordVersion, this);
    CDRect oldRect;
    if (version == kBitmapRecordOldest) {
        // Only the oldest records hold this rectangle, ahead of the pixels. It is kept until the
        // picture's width is known, because the scale is worked out from both.
        oldRect.SerializeEx(ar, 0, nullptr);
    }
    // Records from before the storage word hold an encoded block, so the value for that is
    // supplied here.
    const WORD storage = version >= kBitmapRecordFirstStorageWord ? ReadWord(ar) : WORD(kStorageWordEncoded);
    if (storage == kStorageRaw)
        LoadRaw(ar, m_image);
    else
        m_image.ArchiveStream(ar, storage);
    m_xform.SerializeEx(ar, abortMode, abortFlag);
    RequireFiniteForm(m_xform);
    if (Aborted(abortMode, abortFlag)) return;
    m_colourMode = version >= kBitmapRecordFirstColourMode ? ReadWord(ar) : static_cast<int>(kBitmapFullColour);
    // The mode was read as an unsigned word or set to full colour, so only the upper bound needs a
    // test.
    if (m_colourMode > kBitmapGreyscale) RefuseCorrupt();
    if (version == kBitmapRecordOldest) {
        CKVXForm dropped;
        // A second transform in the oldest records, read only to move the archive past it.
        dropped.SerializeEx(ar, abortMode, abortFlag);
        if (Aborted(abortMode, abortFlag)) return;
        // The first records placed the picture by its rectangle: one scale from pixels to it.
        const int width = m_image.GetWidth();
        // An empty picture has width 0 and would divide by zero below.
        if (width > 0) {
            // A rectangle 100 wide around a picture of 50 pixels gives a scale of 2, used for both
            // axes.
            double s = (oldRect.right - oldRect.left) / width;
            RequireWithinRange({s});
            CKVXForm::Multiply(m_xform, CKVXForm(s, 0, 0, s, 0, 0), m_xform);
        }
    }
    m_transparent = ReadByte(ar);
    m_keyColourFull = ReadColour(ar);
    m_keyToleranceFull = version >= 2 ? ReadWord(ar) : 0;
    if (version == 2) {
        // Version 2 alone holds two more values here; they are read and dropped so that the
        // archive stands at the right place for what follows.
        LONG unused = 0;
        ar >> unused >> unused;
    }
    if (version >= kBitmapRecordFirstColourMode) {
        m_bwDarkColour = ReadColour(ar);
        m_bwThreshold = ReadWord(ar);
        m_bwLightColour = ReadColour(ar);
        // The inversion flag came with the storage word, later than the fields around it, hence
        // its own version test.
        m_inverted = version >= kBitmapRecordFirstStorageWord ? ReadByte(ar) : 0;
        m_keyColourGrey = ReadColour(ar);
        m_keyToleranceGrey = ReadWord(ar);
        LONG colours = 0;
        ar >> colours;
        m_colourCount = colours;
    } else {
        // Older records get defaults for these fields, so nothing remains from what the object
        // held before the load.
        m_bwDarkColour = kBitmapBlack;
        m_bwThreshold = kDefaultBwThreshold;
        m_bwLightColour = kBitmapWhite;
        m_inverted = 0;
        m_keyColourGrey = kBitmapWhite;
        m_keyToleranceGrey = 0;
        m_colourCount = 0;
    }
    // Reset before the version tests, so a record without these blocks does not keep the previous
    // selections, settings or resolution.
    m_vecSel.Reset();
    m_vectSettings = CVectConvVar();
    m_vecResolution = 0;
    if (version >= kBitmapRecordFirstStorageWord) {
        CBitmapVecSel& v = m_vecSel;
        v.hasFullSel = ReadByte(ar);
        v.hasBwSel = ReadByte(ar);
        v.hasGreySel = ReadByte(ar);
        if (v.hasFullSel || v.hasBwSel || v.hasGreySel) {
            v.mode = ReadWord(ar);
            v.fullTolerance = ReadWord(ar);
            for (int i = 0; i < kColourGroups; ++i) {
                v.fullInclude[static_cast<std::size_t>(i)] = ReadByte(ar);
                v.fullColour[static_cast<std::size_t>(i)] = ReadColour(ar);
            }
            v.bwTransparent = ReadByte(ar);
            v.bwDark = ReadColour(ar);
            v.bwThreshold = ReadWord(ar);
            v.bwLight = ReadColour(ar);
            v.inverted = ReadByte(ar);
            v.greyTolerance = ReadWord(ar);
            for (int i = 0; i < kColourGroups; ++i) {
                v.greyInclude[static_cast<std::size_t>(i)] = ReadByte(ar);
                v.greyColour[static_cast<std::size_t>(i)] = ReadColour(ar);
            }
            if (v.mode > kBitmapGreyscale) RefuseCorrupt();
        }
        m_vectSettings.SerializeEx(ar, abortMode, abortFlag);
        if (Aborted(abortMode, abortFlag)) return;
    }
    if (version == kBitmapRecordVersion) m_vecResolution = ReadWord(ar);
    // The cache may still hold pixels of the previous picture, so it goes first. The extents come
    // last, because they are computed from the new image size and transform.
    ClearPixelCache();
    Refresh();
    ApplyTransformParams(nullptr);
    PollAbort(abortMode, abortFlag);
}
