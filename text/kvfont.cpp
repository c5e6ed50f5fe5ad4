/*
 * Builds, copies, saves and loads vector fonts, each a code range with design metrics and one list
 * of glyphs. SerializeEx handles the font file: loading fills a temporary font through
 * LoadFontRecord, and TakeFontRecord then moves its settings and glyphs into the real one.
 * SerializeDesign handles the smaller record in a drawing, which passes through CDesignFontRecord
 * and keeps advances but no glyph shapes. Both formats have no field names, so reading must follow
 * the order of writing exactly. An abort flag is handed down through the nested calls and checked
 * on the way back.
 */
#include "text/kvfont.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/finitecheck.h"
#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/core/shapekinds.h"
#include "shapes/curves/polycurve.h"
#include "text/textenvironment.h"
#include "text/textstringids.h"

IMPLEMENT_SERIAL(CKVFontChar, CShape, 1)
IMPLEMENT_SERIAL(CKVFont, CShape, 1)

namespace {

// These versions are written on saving and passed to ReadSchema on loading, so a change to a
// record's layout has to go together with a change here.
constexpr WORD kFontFileVersion = 1;
constexpr WORD kGlyphVersion = 1;
// LoadFontRecord compares this text exactly; changing it makes every font file saved so far
// unreadable.
constexpr const char* kFontSignature = "oskvfont";
constexpr int kGlyphShapeBlock = 100;

// The two sets of defaults the edition profiles give.
struct FontDefaults {
    double frameWidth, defaultAdvance, margin, frameHeight, baseLine, topLine;
    CDSize subscriptOffset, subscriptSize, superscriptOffset, superscriptSize;
};
// The values are positional and must follow the member order of FontDefaults: width, advance,
// margin, height, base line, top line, then the subscript and superscript pairs.
const FontDefaults kInchDefaults{127.0, 88.9, 12.7, 127.0, 25.4, 12.7,
                                 {0, 25.4}, {50.8, 50.8}, {0, 76.2}, {50.8, 50.8}};
// The metric set is the one a drawing without a design font stores.
const CDesignFontRecord kMetricRecord{};
// Reads kMetricRecord during static initialisation, which runs in order of definition within one
// source file, so that record has to stay above this line.
const FontDefaults kMetricDefaults{kMetricRecord.m_frameWidth,      kMetricRecord.m_defaultAdvance,
                                   kMetricRecord.m_margin,          kMetricRecord.m_frameHeight,
                                   kMetricRecord.m_baseLine,        kMetricRecord.m_topLine,
                                   kMetricRecord.m_subscriptOffset, kMetricRecord.m_subscriptSize,
                                   kMetricRecord.m_superscriptOffset, kMetricRecord.m_superscriptSize};
// The code range is the same for inch and metric fonts; only the measurements differ.
const UINT kDefaultFirstCode = kMetricRecord.m_firstCode;
const UINT kDefaultLastCode = kMetricRecord.m_lastCode;

// Keeps a flag that is already set only when abortMode is on; otherwise the flag is cleared, so an
// old value cannot stop a new run. The flag is dereferenced unchecked, which is why callers first
// replace a null pointer with a local.
bool AbortedAtEntry(int abortMode, int* abortFlag)
{
    if (abortMode && *abortFlag)
        return true;
    *abortFlag = 0;
    return false;
}

} // namespace

// ---- glyph ------------------------------------------------------------------------------------

CKVFontChar::~CKVFontChar() { DeleteShapes(); }

// Creates the list on first need, so a glyph without shapes carries only a null pointer. Returns
// FALSE when memory runs out, and callers must check that before using m_shapes.
BOOL CKVFontChar::EnsureShapeList()
{
    if (m_shapes)
        return TRUE;
    m_shapes = new (std::nothrow) CShapeListD(kGlyphShapeBlock);
    return m_shapes != nullptr;
}

void CKVFontChar::DeleteShapes()
{
    delete m_shapes;
    // The null lets HasShapes answer correctly and EnsureShapeList make a new list later.
    m_shapes = nullptr;
}

// Takes code, advance and selection, and drops the shapes this glyph held before, so the result
// has none whatever either side had.
void CKVFontChar::CopyWithoutShapes(const CKVFontChar& source)
{
    m_code = source.m_code;
    m_advance = source.m_advance;
    m_selected = source.m_selected;
    DeleteShapes();
}

CKVFontChar* CKVFontChar::CloneWithoutShapes() const
{
    auto* copy = new (std::nothrow) CKVFontChar;
    if (copy)
        copy->CopyWithoutShapes(*this);
    return copy;
}

CKVObject* CKVFontChar::Duplicate() const
{
    CKVFontChar* copy = CloneWithoutShapes();
    // A source without a list gives a copy without one; an empty list is still duplicated as a
    // list.
    if (copy && m_shapes && copy->EnsureShapeList()) {
        int failed = 0;
        copy->m_shapes->Copy(m_shapes, TRUE, &failed);
    }
    return copy;
}

// Uses m_advance as the width, so the advance must be set first. With advance 88.9 and height
// 101.6 the strokes run from (0, 0) to (88.9, 101.6) and from (0, 101.6) to (88.9, 0).
void CKVFontChar::MakeCrossGlyph(double height)
{
    if (!EnsureShapeList())
        return;
    m_shapes->DeleteAll();
    // One poly-curve holding both strokes, so the glyph explodes and edits as one shape.
    auto cross = std::make_unique<CPolyCurve>(CShapePen(), CShapeBrush(), m_layer);
    cross->InsertNodes(CDPoint(0, 0), kNodeMoveTo);
    cross->InsertNodes(CDPoint(m_advance, height), kNodeLineTo);
    // A move, not a line, starts the second stroke; otherwise the two strokes would be joined
    // along the right-hand side.
    cross->InsertNodes(CDPoint(0, height), kNodeMoveTo);
    cross->InsertNodes(CDPoint(m_advance, 0), kNodeLineTo);
    cross->Recalc();
    // The pointer is released only after the list has taken the curve, so an exception from
    // AddShape still frees it.
    m_shapes->AddShape(cross.get());
    cross.release();
}

void CKVFontChar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortedAtEntry(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kGlyphVersion << static_cast<WORD>(m_code) << m_advance;
        // An empty list is stored like a missing one: the byte is 0 and no list follows.
        const BYTE hasShapes = HasShapes() ? 1 : 0;
        ar << hasShapes;
        if (hasShapes)
            m_shapes->SerializeEx(ar, abortMode, abortFlag);
    } else {
        // Clears first, because a stored glyph without shapes never reaches the list code and
        // would otherwise keep the old ones.
        DeleteShapes();
        ReadSchema(ar, kGlyphVersion, this);
        // The archive holds the code in 16 bits, while m_code is wider. Reading straight into
        // m_code would take too many bytes and shift everything after it.
        WORD code = 0;
        BYTE hasShapes = 0;
        ar >> code >> m_advance >> hasShapes;
        RequireFinite({m_advance});
        m_code = code;
        if (hasShapes) {
            if (!EnsureShapeList()) {
                // The message comes first because an MFC user exception means the user has already
                // been told.
                AfxMessageBox(IDS_CANNOT_CREATE_OBJECT);
                AfxThrowUserException();
            }
            m_shapes->SerializeEx(ar, abortMode, abortFlag);
        }
    }
    PollAbort(abortMode, abortFlag);
}

// ---- font -------------------------------------------------------------------------------------

CKVFont::CKVFont() { ResetToDefaults(); }

CKVFont::~CKVFont()
{
    m_frameGroups.DeleteAll();
    m_glyphs.DeleteAll();
}

// Resets the range and the metrics but leaves the glyphs, frames per row and rows alone. The
// constructor relies on it, so each new font starts with the measurements chosen in
// TextEnvironment at that moment.
void CKVFont::ResetToDefaults()
{
    const FontDefaults& d = TextEnvironment().inchVectorFonts ? kInchDefaults : kMetricDefaults;
    m_firstCode = kDefaultFirstCode;
    m_lastCode = kDefaultLastCode;
    m_frameWidth = d.frameWidth;
    m_defaultAdvance = d.defaultAdvance;
    m_margin = d.margin;
    m_frameHeight = d.frameHeight;
    m_baseLine = d.baseLine;
    m_topLine = d.topLine;
    m_subscriptOffset = d.subscriptOffset;
    m_subscriptSize = d.subscriptSize;
    m_superscriptOffset = d.superscriptOffset;
    m_superscriptSize = d.superscriptSize;
    m_showFrames = 0;
    m_cellXOffset = 0.0;
    // Both heights are derived and need the three values set above. The inch set gives 127 - 25.4
    // = 101.6 above the base line and 101.6 - 12.7 = 88.9 for the capitals.
    m_heightAboveBase = m_frameHeight - m_baseLine;
    m_capHeight = m_heightAboveBase - m_topLine;
}

void CKVFont::ClearGlyphLists()
{
    m_glyphs.DeleteAll();
    m_frameGroups.DeleteAll();
}

// Replaces the glyphs by one empty glyph per code, each with the default advance. A glyph that
// cannot be made is left out and the loop goes on, so FALSE means an incomplete list, not an empty
// one. A first code above the last gives no glyphs and TRUE.
BOOL CKVFont::CreateEmptyGlyphs()
{
    m_glyphs.DeleteAll();
    BOOL all = TRUE;
    for (UINT code = m_firstCode; code <= m_lastCode && code >= m_firstCode; ++code) {
        auto* glyph = new (std::nothrow) CKVFontChar(code, m_defaultAdvance);
        if (!glyph || !m_glyphs.AddTailSafe(glyph)) {
            delete glyph;
            all = FALSE;
        }
        // At the highest UINT value the increment would wrap to 0, and a range starting at 0 would
        // then never end.
        if (code == 0xFFFFFFFFu)
            break;
    }
    return all;
}

// Only an empty list is filled; a list that lacks some codes counts as present.
BOOL CKVFont::EnsureGlyphs() { return m_glyphs.IsEmpty() ? CreateEmptyGlyphs() : TRUE; }

// Compares just the range, frame width and cell offset, so fonts with other heights or margins can
// still match. The tolerance absorbs rounding: widths 127.0 and 127.0000005 are equal, 127.0 and
// 127.001 are not.
BOOL CKVFont::SameFrameSettings(const CKVFont& other) const
{
    return m_firstCode == other.m_firstCode && m_lastCode == other.m_lastCode
        && std::fabs(m_frameWidth - other.m_frameWidth) < 1e-6 && std::fabs(m_cellXOffset - other.m_cellXOffset) < 1e-6;
}

// Copies the grid counts and extents along with the metrics, so nothing is recomputed here. Glyphs
// and frame groups stay as they are.
void CKVFont::CopyFrameSettings(const CKVFont& s)
{
    m_showFrames = s.m_showFrames;
    m_firstCode = s.m_firstCode;
    m_lastCode = s.m_lastCode;
    m_framesPerRow = s.m_framesPerRow;
    m_rows = s.m_rows;
    m_frameWidth = s.m_frameWidth;
    m_cellXOffset = s.m_cellXOffset;
    m_defaultAdvance = s.m_defaultAdvance;
    m_margin = s.m_margin;
    m_heightAboveBase = s.m_heightAboveBase;
    m_baseLine = s.m_baseLine;
    m_frameHeight = s.m_frameHeight;
    m_topLine = s.m_topLine;
    m_subscriptOffset = s.m_subscriptOffset;
    m_subscriptSize = s.m_subscriptSize;
    m_superscriptOffset = s.m_superscriptOffset;
    m_superscriptSize = s.m_superscriptSize;
    m_storedExtent = s.m_storedExtent;
    m_displayExtent = s.m_displayExtent;
}

void CKVFont::SerializeFrameSettings(CArchive& ar)
{
    // Codes, the eight frame doubles, then (for the file only) the cap height is written by
    // the caller; the four size pairs follow.
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_firstCode) << static_cast<WORD>(m_lastCode) << m_frameWidth << m_cellXOffset
           << m_defaultAdvance << m_margin << m_heightAboveBase << m_baseLine << m_frameHeight << m_topLine;
    } else {
        WORD first = 0, last = 0;
        ar >> first >> last >> m_frameWidth >> m_cellXOffset >> m_defaultAdvance >> m_margin >> m_heightAboveBase
            >> m_baseLine >> m_frameHeight >> m_topLine;
        // The check runs when the members already hold the values read, so a refused file leaves
        // them changed. LoadFontRecord is therefore run on a temporary font.
        RequireFinite({m_frameWidth, m_cellXOffset, m_defaultAdvance, m_margin, m_heightAboveBase, m_baseLine,
                       m_frameHeight, m_topLine});
        m_firstCode = first;
        m_lastCode = last;
    }
}

namespace {

// The order of the four arguments is the order in the file, so the saving and loading calls must
// pass them alike.
void SerializeSizes(CArchive& ar, CDSize& a, CDSize& b, CDSize& c, CDSize& d)
{
    if (ar.IsStoring()) {
        ar << a.cx << a.cy << b.cx << b.cy << c.cx << c.cy << d.cx << d.cy;
    } else {
        ar >> a.cx >> a.cy >> b.cx >> b.cy >> c.cx >> c.cy >> d.cx >> d.cy;
        RequireFinite({a.cx, a.cy, b.cx, b.cy, c.cx, c.cy, d.cx, d.cy});
    }
}

} // namespace

void CKVFont::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortedAtEntry(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar.WriteString8(CString(kFontSignature));
        ar << kFontFileVersion;
        SerializeFrameSettings(ar);
        ar << m_capHeight;
        SerializeSizes(ar, m_subscriptOffset, m_subscriptSize, m_superscriptOffset, m_superscriptSize);
        m_glyphs.SerializeEx(ar, abortMode, abortFlag);
    } else {
        // The file is read aside: a refused or abandoned read leaves this font as it was.
        CKVFont read;
        // An exception here passes through with this font untouched, and the destructor of the
        // temporary deletes the glyphs read so far.
        read.LoadFontRecord(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        TakeFontRecord(read);
    }
    PollAbort(abortMode, abortFlag);
}

void CKVFont::LoadFontRecord(CArchive& ar, int abortMode, int* abortFlag)
{
    CString signature;
    ar >> signature;
    // Tested before anything else is read, so a foreign file is refused before its bytes are taken
    // for metrics.
    if (signature != CString(kFontSignature)) {
        AfxMessageBox(IDS_NOT_A_VECTOR_FONT_FILE, MB_ICONEXCLAMATION);
        AfxThrowUserException();
    }
    ReadSchema(ar, kFontFileVersion, this);
    SerializeFrameSettings(ar);
    ar >> m_capHeight;
    RequireFinite({m_capHeight});
    SerializeSizes(ar, m_subscriptOffset, m_subscriptSize, m_superscriptOffset, m_superscriptSize);
    m_glyphs.DeleteAll();
    // The type check that follows is what lets ToDesignRecord use a static_cast on each element of
    // a loaded font.
    m_glyphs.SerializeEx(ar, abortMode, abortFlag);
    // Only glyphs belong in a font's glyph list.
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;)
        if (!dynamic_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos)))
            AfxThrowArchiveException(CArchiveException::badClass);
}

void CKVFont::TakeFontRecord(CKVFont& read)
{
    m_firstCode = read.m_firstCode;
    m_lastCode = read.m_lastCode;
    m_frameWidth = read.m_frameWidth;
    m_cellXOffset = read.m_cellXOffset;
    m_defaultAdvance = read.m_defaultAdvance;
    m_margin = read.m_margin;
    m_heightAboveBase = read.m_heightAboveBase;
    m_baseLine = read.m_baseLine;
    m_frameHeight = read.m_frameHeight;
    m_topLine = read.m_topLine;
    m_capHeight = read.m_capHeight;
    m_subscriptOffset = read.m_subscriptOffset;
    m_subscriptSize = read.m_subscriptSize;
    m_superscriptOffset = read.m_superscriptOffset;
    m_superscriptSize = read.m_superscriptSize;
    m_glyphs.DeleteAll();
    // The glyphs change owner without being copied. Should linking them run out of memory, the
    // read font keeps (and deletes) every one of them.
    if (!m_glyphs.AddTailList(&read.m_glyphs)) {
        // RemoveAll unlinks without deleting. DeleteAll would free glyphs that the temporary font
        // still owns and deletes itself.
        m_glyphs.RemoveAll();
        AfxThrowMemoryException();
    }
    // Both lists now point at the same glyphs; without this the destructor of the temporary font
    // would delete those just taken over.
    read.m_glyphs.RemoveAll();
    // The font file holds no frames per row or rows, so the grid is worked out again once the new
    // range and sizes are in place.
    ComputeFrameGrid();
}

// Codes and grid counts are narrowed to the record's field sizes. Advances go out in list order
// without their codes, so they return to the right characters only if the list runs in code order
// without gaps: with first code 32, the third advance comes back as code 34.
void CKVFont::ToDesignRecord(CDesignFontRecord* record) const
{
    record->m_showFrames = static_cast<BYTE>(m_showFrames);
    record->m_firstCode = static_cast<WORD>(m_firstCode);
    record->m_lastCode = static_cast<WORD>(m_lastCode);
    record->m_frameWidth = m_frameWidth;
    record->m_cellXOffset = m_cellXOffset;
    record->m_defaultAdvance = m_defaultAdvance;
    record->m_margin = m_margin;
    record->m_heightAboveBase = m_heightAboveBase;
    record->m_baseLine = m_baseLine;
    record->m_frameHeight = m_frameHeight;
    record->m_topLine = m_topLine;
    record->m_subscriptOffset = m_subscriptOffset;
    record->m_subscriptSize = m_subscriptSize;
    record->m_superscriptOffset = m_superscriptOffset;
    record->m_superscriptSize = m_superscriptSize;
    record->m_framesPerRow = static_cast<short>(m_framesPerRow);
    record->m_rows = static_cast<short>(m_rows);
    record->m_advances.clear();
    record->m_advances.reserve(m_glyphs.GetCount());
    for (POSITION pos = m_glyphs.GetHeadPosition(); pos;)
        record->m_advances.push_back(static_cast<CKVFontChar*>(m_glyphs.GetNextShape(pos))->m_advance);
}

void CKVFont::TakeDesignSettings(const CDesignFontRecord& record)
{
    m_showFrames = record.m_showFrames;
    m_firstCode = record.m_firstCode;
    m_lastCode = record.m_lastCode;
    m_frameWidth = record.m_frameWidth;
    m_cellXOffset = record.m_cellXOffset;
    m_defaultAdvance = record.m_defaultAdvance;
    m_margin = record.m_margin;
    m_heightAboveBase = record.m_heightAboveBase;
    m_baseLine = record.m_baseLine;
    m_frameHeight = record.m_frameHeight;
    m_topLine = record.m_topLine;
    m_subscriptOffset = record.m_subscriptOffset;
    m_subscriptSize = record.m_subscriptSize;
    m_superscriptOffset = record.m_superscriptOffset;
    m_superscriptSize = record.m_superscriptSize;
    m_framesPerRow = record.m_framesPerRow;
    m_rows = record.m_rows;
}

void CKVFont::FromDesignRecord(const CDesignFontRecord& record)
{
    ClearGlyphLists();
    TakeDesignSettings(record);
    // One glyph per code: the stored advances in order, the default advance once they run out;
    // stored advances beyond the range have no glyph to go to.
    std::size_t next = 0;
    // With codes 65 to 68, stored advances 10 and 12 and a default of 88.9, the glyphs get 10, 12,
    // 88.9 and 88.9. The index moves on even when a glyph cannot be made, so later codes still get
    // their own advance.
    for (UINT code = m_firstCode; code <= m_lastCode; ++code) {
        const double advance = next < record.m_advances.size() ? record.m_advances[next++] : m_defaultAdvance;
        auto* glyph = new (std::nothrow) CKVFontChar(code, advance);
        if (glyph && !m_glyphs.AddTailSafe(glyph))
            delete glyph;
    }
    // Comes last because the groups are built for the new glyphs and settings.
    RebuildFrameGroups();
}

void CKVFont::SerializeDesign(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortedAtEntry(abortMode, abortFlag))
        return;
    CDesignFontRecord record;
    if (ar.IsStoring()) {
        ToDesignRecord(&record);
        record.Serialize(ar, abortMode, abortFlag);
        return;
    }
    // Unlike the font file, this record is read into the live font: the old glyphs are gone before
    // reading starts, and an abort does not bring them back.
    ClearGlyphLists();
    // An abort after the settings leaves frames per row and rows as they were.
    record.m_framesPerRow = static_cast<short>(m_framesPerRow);
    record.m_rows = static_cast<short>(m_rows);
    record.Serialize(ar, abortMode, abortFlag);
    // After an abort the list of advances may be incomplete, so only the settings are taken and
    // the font stays without glyphs.
    if (*abortFlag)
        TakeDesignSettings(record);
    else
        FromDesignRecord(record);
}
