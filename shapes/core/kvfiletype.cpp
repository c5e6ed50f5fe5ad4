/*
 * Drives an export from start to finish and supplies the byte-level tools that import and export
 * drivers build on. Export counts the shapes to set a byte budget, prepares a drawing context,
 * calls ExportDrawing, lets the shapes draw themselves through that context and ends with
 * FinishExport. Output goes straight to the archive through WriteRaw, or into memory blocks that
 * can be measured, patched and rewound before FlushBlocks writes them. Both routes charge the same
 * budget, and passing it sets m_nError, after which further writes are dropped. The readers share
 * a position, a limit and an error that stays set, so a driver must set the limit before it reads.
 */
#include "shapes/core/kvfiletype.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "shapes/core/drawingsource.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"

IMPLEMENT_DYNAMIC(CKVFileType, CObject)

namespace {

// Every shape the walk of an export reaches: those of the list and the members of its groups,
// at any depth. An imported drawing is often one group, so its top level says nothing of what
// an export of it writes.
std::uint64_t ShapesWritten(const CShapeList& shapes)
{
    std::uint64_t count = 0;
    // A stack of lists replaces recursion, so deeply nested groups cannot exhaust the call stack.
    // A group counts as well as its members: one group of three lines gives 4.
    std::vector<const CShapeList*> lists{&shapes};
    while (!lists.empty()) {
        const CShapeList* list = lists.back();
        lists.pop_back();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            // GetNextShape moves pos on, so skipping a null entry still advances the loop.
            CShape* shape = list->GetNextShape(pos);
            if (!shape)
                continue;
            ++count;
            if (const CShapeList* members = shape->GroupMembers())
                lists.push_back(members);
        }
    }
    return count;
}

} // namespace

// Stops at the first Escape and leaves later messages queued: with A, Escape, B waiting, A and
// Escape are removed and B stays. Presses of other keys made before the Escape are lost to the
// rest of the program.
BOOL PollEscapeKey()
{
    PumpCapturedInput();
    MSG msg;
    // Other keys pressed meanwhile mean nothing to the operation; left first in the queue they
    // would hide an Escape behind them for good.
    while (PeekMessage(&msg, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
        if (msg.wParam == VK_ESCAPE)
            return TRUE;
    }
    return FALSE;
}

CKVFileType::CKVFileType()
{
    m_currentPen.SetDefault();
    m_currentBrush.SetSolid();
    m_emptyBrush.SetNone();
    m_emptyPen.SetInvisible();
}

// The blocks are freed by their unique_ptr. The archive, device and drawing pointers are not
// deleted here; whoever supplied them keeps ownership.
CKVFileType::~CKVFileType() = default;

// ---- default slots ----

void CKVFileType::Serialize(CArchive&) {}
// Export turns this zero into IDS_EXPORT_NOT_IMPLEMENTED, so a driver that exports must override
// the slot and return nonzero.
int CKVFileType::ExportDrawing(CDrawParams*) { return 0; }
int CKVFileType::OutputArc(CArc*, CDrawParams*) { return 0; }
int CKVFileType::OutputCircle(CCircle*, CDrawParams*) { return 0; }
int CKVFileType::OutputSinglePoint(CSinglePoint*, CDrawParams*) { return 0; }
int CKVFileType::OutputBezier(CShape*, CDrawParams*) { return 0; }
int CKVFileType::OutputDimension(CShape*, CDrawParams*) { return 0; }
int CKVFileType::OutputDoubleLine(CShape*, CDrawParams*) { return 0; }
int CKVFileType::OutputLine(CLine*, CDrawParams*) { return 0; }
int CKVFileType::OutputPerspShape(CShape*, CDrawParams*) { return 0; }
int CKVFileType::OutputPolyline(CShape*, CDrawParams*) { return 0; }
int CKVFileType::SelectToolForShape(CShape*, CDrawParams*) { return 0; }
int CKVFileType::IsShapeIncluded(CShape*, CDrawParams*) { return 0; }
int CKVFileType::EndDimension(CShape*, CDrawParams*) { return 0; }
int CKVFileType::BeginDimension(CShape*, CDrawParams*) { return 0; }
int CKVFileType::EndGroup(CShape*, CDrawParams*) { return 0; }
int CKVFileType::BeginGroup(CShape*, CDrawParams*) { return 0; }
int CKVFileType::EndFill(CShape*, CDrawParams*) { return 0; }
int CKVFileType::BeginFill(CShape*, CDrawParams*) { return 0; }
int CKVFileType::OutputPoint(CSinglePoint*, CDrawParams*) { return 0; }
int CKVFileType::BeginPath(CShape*, CDrawParams*) { return 0; }
int CKVFileType::EndPath(CShape*, CDrawParams*) { return 0; }
int CKVFileType::FinishExport(CDrawParams*) { return 0; }
int CKVFileType::BeginText(CShape*, CDrawParams*) { return 0; }
int CKVFileType::EndText(CShape*, CDrawParams*) { return 0; }
int CKVFileType::OutputPad(CShape*, CDrawParams*) { return 0; }

int CKVFileType::Export(CArchive* archive, CDrawingSource* drawing, double scale, void* settingsA, void* settingsB,
                        const CDRect* limits, int flag)
{
    // The drivers read the working copy's line types and pad definitions while the shapes of
    // the given drawing pass through; neither copy nor context outlives the export.
    CDrawParams ctx;
    std::unique_ptr<CDrawingSource> working = drawing ? drawing->WorkingCopy() : nullptr;
    // Clears the pointers on every way out, exceptions included. It is declared after ctx and
    // working, so it is destroyed before them and the members are reset while their targets still
    // exist. The budget goes back to unlimited for block writes made outside an export.
    struct ExportScope {
        CKVFileType& fileType;
        ~ExportScope()
        {
            fileType.m_pExportDrawing = nullptr;
            fileType.m_pExportSource = nullptr;
            fileType.m_pExportContext = nullptr;
            fileType.m_exportByteBudget = UINT64_MAX;
        }
    } scope{*this};
    m_pExportSource = working.get();
    m_pExportDrawing = working ? working->SourceDrawing() : nullptr;
    // Counted on the given drawing, since that is the one drawn below. The extra 1 is the
    // allowance for head and tail, and it also keeps the divisor in the next step above zero.
    const std::uint64_t shapes = (drawing ? ShapesWritten(drawing->SourceShapes()) : 0) + 1;
    m_exportBytes = 0;
    // The division tests for overflow before multiplying; a product too large for 64 bits becomes
    // "unlimited". With the default of 64 MiB per shape, a group of three lines gives 4 + 1 = 5
    // shares, or 320 MiB.
    m_exportByteBudget = m_maxExportBytesPerShape > UINT64_MAX / shapes ? UINT64_MAX : m_maxExportBytesPerShape * shapes;
    m_pExportContext = &ctx;
    m_pArchive = archive;
    m_pExportSettingsA = settingsA;
    m_pExportSettingsB = settingsB;
    m_pExportLimits = limits;
    // m_pExportSource must be set by now, because the context takes its line types and pad
    // definitions from it.
    PrepareContext(&ctx, scale, flag);
    // Applied after PrepareContext so that a driver's own preparation cannot overwrite it. Scale
    // 40 with tightness 0.05 gives a tolerance of 2.0; a scale of zero or less counts as 1.
    if (m_useTightness && m_tightness > 0.0) {
        ctx.m_tolerances.m_absTolA = (scale > 0.0 ? scale : 1.0) * m_tightness;
        ctx.m_tolerances.m_relative = 0;
    }
    ctx.m_abortFlag = 0;
    ctx.m_continuation = 0;
    // An error left from an earlier export would make WriteRaw drop everything, so it is cleared
    // before the driver gets its first chance to write.
    m_nError = 0;
    if (ExportDrawing(&ctx) == 0)
        return IDS_EXPORT_NOT_IMPLEMENTED;
    if (drawing) {
        try {
            drawing->SourceShapes().Draw(&ctx);
        } catch (const CUserException&) {
            // A walk that polls for aborts leaves by the user exception once the output has
            // stopped it; the export then answers why it stopped. A user's abort goes on out.
            if (m_nError == 0)
                throw;
        }
    }
    // Reached with a null drawing too, and after a stopped walk whose exception was swallowed
    // above. A user's abort that is rethrown skips it, so a driver cannot rely on this call for
    // releasing resources.
    FinishExport(&ctx);
    // Whatever stopped the output stops the export: the caller keeps the file it would replace.
    return m_nError;
}

// Charges bytes before they are stored or written. The first comparison keeps the unsigned
// subtraction from wrapping, and subtracting rather than adding keeps a huge count from
// overflowing. With a budget of 100 and 90 used, 10 more are accepted and 11 are refused; a
// refused count is not added.
bool CKVFileType::TakeExportBytes(std::uint64_t count)
{
    if (m_exportBytes <= m_exportByteBudget && count <= m_exportByteBudget - m_exportBytes) {
        m_exportBytes += count;
        return true;
    }
    m_nError = kExportTooLarge;
    // Raising the abort flag lets a walk that polls the context stop early instead of drawing on
    // with its output dropped. Outside Export there is no context to flag.
    if (m_pExportContext)
        m_pExportContext->m_abortFlag = 1;
    return false;
}

int CKVFileType::AdjustPenAndBrush(const CDRect&, CDrawParams*, CShapePen&, CShapeBrush&) { return 0; }
int CKVFileType::AdjustBrush(CShapeBrush&) { return 0; }
void CKVFileType::PrepareContext(CDrawParams* ctx, double scale, int)
{
    if (!ctx)
        return;
    ctx->Reset(FALSE);
    // The whole plane: an export culls nothing.
    const double big = std::numeric_limits<double>::max();
    ctx->m_limitsRect = CDRect(-big, big, big, -big);
    ctx->m_updateRect = ctx->m_limitsRect;
    ctx->m_outputMode = kOutputFileType;
    ctx->m_scale = scale;
    ctx->m_pFileType = this;
    // These pointers borrow from the working copy, so the context must not be used after that copy
    // is gone. Without a copy they stay as Reset left them.
    if (m_pExportSource) {
        ctx->m_pLineTypes = &m_pExportSource->SourceLineTypes();
        ctx->m_pPadDefinitions = &m_pExportSource->SourcePadDefinitions();
    }
}
int CKVFileType::ImportWithOptions(CArchive*, CDrawing*, int, int, int, int, int) { return IDS_IMPORT_NOT_IMPLEMENTED; }
int CKVFileType::Import(CArchive*, CDrawing*) { return IDS_IMPORT_NOT_IMPLEMENTED; }
int CKVFileType::WantsArcsAsCurves() { return 0; }
int CKVFileType::SupportsFilledPaths() { return 0; }
int CKVFileType::WantsArcPoints() { return 0; }
int CKVFileType::SupportsBeziers() { return 0; }
int CKVFileType::ReservedQuery1() { return 0; }
int CKVFileType::ReservedQuery2(int) { return 0; }
int CKVFileType::ReservedQuery3() { return 0; }
int CKVFileType::ReservedQuery4() { return 0; }
int CKVFileType::ReservedQuery5(int) { return 0; }
int CKVFileType::CanOutputPen(const CShapePen&) { return 0; }
int CKVFileType::HasOutputFailed() { return m_nError != 0; }
// While an override answers nonzero, WriteRaw and WriteArchive discard their bytes without
// charging them. Bytes appended to the blocks are still stored and charged.
int CKVFileType::NeedsAnotherPass() { return 0; }
int CKVFileType::ReservedQuery6(int) { return 0; }
int CKVFileType::GetToolWidth(CDrawParams*, double&, double&) { return 0; }

// ---- bounded readers ----

BOOL CKVFileType::ReadBounded(CArchive& ar, void* out, std::uint64_t size)
{
    if (m_nReadError != 0)
        return FALSE;
    if (m_readPosition > m_readLimit || size > m_readLimit - m_readPosition) {
        m_nReadError = IDS_UNEXPECTED_END_OF_DATA;
        return FALSE;
    }
    if (out)
        ar.ReadExact(out, static_cast<std::size_t>(size));
    m_readPosition += size;
    return TRUE;
}

// On failure value keeps what it held, so the caller must preset it or check m_nReadError. The
// ReadInt32 overloads behave the same way.
void CKVFileType::ReadByte(CArchive& ar, BYTE& value)
{
    BYTE v = 0;
    if (ReadBounded(ar, &v, 1))
        value = v;
}

void CKVFileType::ReadInt32(CArchive& ar, std::int32_t& value)
{
    BYTE b[4] = {};
    // Little-endian: bytes 78 56 34 12 give 0x12345678. The shifts are done unsigned because a top
    // byte of 0x80 or more would not fit a signed int.
    if (ReadBounded(ar, b, 4))
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                          static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

void CKVFileType::ReadInt32(CArchive& ar, std::uint32_t& value)
{
    std::int32_t v = 0;
    const int errorBefore = m_nReadError;
    ReadInt32(ar, v);
    if (errorBefore == 0 && m_nReadError == 0)
        value = static_cast<std::uint32_t>(v);
}

// Reads and discards the bytes, so the archive moves on together with the counted position. The
// whole count is checked first, so a count that is too large consumes nothing; 1200 bytes go as
// 512, 512 and 176.
void CKVFileType::SkipBytes(CArchive& ar, std::uint64_t count)
{
    if (m_nReadError != 0)
        return;
    if (m_readPosition > m_readLimit || count > m_readLimit - m_readPosition) {
        m_nReadError = IDS_UNEXPECTED_END_OF_DATA;
        return;
    }
    BYTE scratch[512];
    std::uint64_t left = count;
    while (left > 0) {
        const std::size_t n = left > sizeof scratch ? sizeof scratch : static_cast<std::size_t>(left);
        ar.ReadExact(scratch, n);
        left -= n;
    }
    m_readPosition += count;
}

void CKVFileType::ReadString(CArchive& ar, std::uint64_t count, CString& text)
{
    // Emptied before any check, so after a failure the caller finds an empty string and not the
    // text of an earlier read.
    text.Empty();
    if (m_nReadError != 0)
        return;
    if (m_readPosition > m_readLimit || count > m_readLimit - m_readPosition) {
        m_nReadError = IDS_UNEXPECTED_END_OF_DATA;
        return;
    }
    // The limit was checked against the data given, so the count is as large as that at most.
    for (std::uint64_t i = 0; i < count; ++i) {
        char c = 0;
        ar.ReadExact(&c, 1);
        text += c;
    }
    m_readPosition += count;
}

// ---- block buffer ----

BOOL CKVFileType::NewBlock()
{
    try {
        auto block = std::make_unique<BYTE[]>(kBlockSize);  // value-initialised: zero-filled
        // The fill of the current block lives in m_nBlockUsed and its m_blockFilled entry is out
        // of date until the block is left. LengthBetween and FlushBlocks choose between the two
        // for that reason.
        if (m_nBlock >= 0)
            m_blockFilled[static_cast<std::size_t>(m_nBlock)] = m_nBlockUsed;
        // Growing the vector moves the owning pointers but not the arrays, so addresses inside
        // earlier blocks stay valid.
        m_blocks.push_back(std::move(block));
        m_blockFilled.push_back(0);
        m_pBlock = m_blocks.back().get();
        m_nBlockUsed = 0;
        ++m_nBlock;
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

// Takes 1 to kBlockSize bytes and refuses anything else whole. The charge is made here, which is
// why FlushBlocks writes without charging again.
BOOL CKVFileType::Append(const void* bytes, int size)
{
    if (size <= 0 || size > kBlockSize)
        return FALSE;
    if (!TakeExportBytes(static_cast<std::uint64_t>(size)))
        return FALSE;
    // A piece is not split across blocks. With 32765 of 32767 bytes used, a 4-byte value starts at
    // offset 0 of a new block and 2 bytes stay unused. A position noted just before an append can
    // therefore differ from where the bytes land.
    if (!m_pBlock || m_nBlockUsed + size > kBlockSize) {
        if (!NewBlock())
            return FALSE;
    }
    std::memcpy(m_pBlock + m_nBlockUsed, bytes, static_cast<std::size_t>(size));
    m_nBlockUsed += size;
    return TRUE;
}

// Returns the length stored; 0 means nothing was added, either because the text is empty or
// because it was refused.
int CKVFileType::AppendString(const CString& text)
{
    return Append(text.c_str(), text.GetLength()) ? text.GetLength() : 0;
}

void CKVFileType::AppendByte(BYTE value) { Append(&value, 1); }

void CKVFileType::AppendInt32(std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    const BYTE b[4] = {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16),
                       static_cast<BYTE>(u >> 24)};
    Append(b, 4);
}

void CKVFileType::AppendDevicePoint(const CDPoint& point, const CDrawParams& ctx)
{
    AppendDevicePointXY(point.x, point.y, ctx);
}

// With origin 10 and factor 40, x = 35 gives 1000, or 800 if deviceMax is 800. The coordinates are
// appended separately, so x can end one block and y begin the next.
void CKVFileType::AppendDevicePointXY(double x, double y, const CDrawParams& ctx)
{
    const CDeviceMapping& map = ctx.m_map;
    int dx = 0, dy = 0;
    CIV::RoundClamp((x - map.worldOriginX) * map.worldToDeviceX, dx, map.deviceMin, map.deviceMax);
    CIV::RoundClamp((y - map.worldOriginY) * map.worldToDeviceY, dy, map.deviceMin, map.deviceMax);
    AppendInt32(dx);
    AppendInt32(dy);
}

// Counts filled bytes and leaves out the unused ends of blocks; the start must not lie after the
// end. From block 0 offset 32000 to block 2 offset 100, with 32765 and 32767 bytes filled in
// blocks 0 and 1, it gives 765 + 32767 + 100 = 33632.
std::int64_t CKVFileType::LengthBetween(int startBlock, int startOffset, int endBlock, int endOffset) const
{
    if (startBlock == endBlock)
        return static_cast<std::int64_t>(endOffset) - startOffset;
    auto filled = [this](int block) -> std::int64_t {
        if (block < 0 || block >= static_cast<int>(m_blockFilled.size()))
            return 0;
        return block == m_nBlock ? m_nBlockUsed : m_blockFilled[static_cast<std::size_t>(block)];
    };
    std::int64_t length = filled(startBlock) - startOffset;
    for (int b = startBlock + 1; b < endBlock; ++b)
        length += filled(b);
    return length + endOffset;
}

// Overwrites four bytes already in the buffer, for example a length known only once its data is
// written. They must lie within one block, so the highest offset is 32763; other positions throw.
// The fill and the byte charge do not change.
void CKVFileType::PatchInt32(std::int32_t value, int block, int offset)
{
    if (block < 0 || block >= static_cast<int>(m_blocks.size()) || offset < 0 || offset > kBlockSize - 4)
        AfxThrowNotSupportedException();
    const auto u = static_cast<std::uint32_t>(value);
    BYTE* p = m_blocks[static_cast<std::size_t>(block)].get() + offset;
    p[0] = static_cast<BYTE>(u);
    p[1] = static_cast<BYTE>(u >> 8);
    p[2] = static_cast<BYTE>(u >> 16);
    p[3] = static_cast<BYTE>(u >> 24);
}

void CKVFileType::RewindTo(int block, int offset)
{
    if (block < 0 || block > m_nBlock || offset < 0 || offset > kBlockSize)
        AfxThrowNotSupportedException();
    // Later blocks are freed here, so m_pBlock has to be taken again from the block that is now
    // last. An empty buffer has no valid position, and the check above throws for it.
    m_blocks.resize(static_cast<std::size_t>(block) + 1);
    m_blockFilled.resize(static_cast<std::size_t>(block) + 1);
    m_nBlock = block;
    m_pBlock = m_blocks.back().get();
    m_nBlockUsed = offset;
}

// Writes the blocks in order but keeps them, so a second call would write the same bytes again;
// FreeBlocks is a separate step for the caller.
void CKVFileType::FlushBlocks()
{
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const int size = static_cast<int>(i) == m_nBlock ? m_nBlockUsed : m_blockFilled[i];
        WriteArchive(m_blocks[i].get(), static_cast<UINT>(size));   // counted when appended
    }
}

// Restores the starting state: with m_pBlock null and the index at -1, the next append creates
// block 0.
void CKVFileType::FreeBlocks()
{
    m_blocks.clear();
    m_blockFilled.clear();
    m_pBlock = nullptr;
    m_nBlockUsed = 0;
    m_nBlock = -1;
}

void CKVFileType::WriteString(const CString& text)
{
    WriteRaw(text.c_str(), static_cast<UINT>(text.GetLength()));
}

void CKVFileType::WriteRaw(const void* bytes, UINT length)
{
    // These tests come before the charge so that dropped bytes do not use up the budget.
    if (HasOutputFailed() || NeedsAnotherPass() || !m_pArchive || length == 0)
        return;
    if (TakeExportBytes(length))
        m_pArchive->Write(bytes, length);
}

// Has the same conditions as WriteRaw but no charge, for bytes that Append has already counted. If
// an append passed the budget, the error it set keeps the buffered blocks out of the archive.
void CKVFileType::WriteArchive(const void* bytes, UINT length)
{
    if (HasOutputFailed() || NeedsAnotherPass() || !m_pArchive || length == 0)
        return;
    m_pArchive->Write(bytes, length);
}

