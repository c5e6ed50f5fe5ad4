// Paste, Paste here, Add and Load Component, and the insertion routine they end in.
#include "document/tools/inserttools.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "document/core/insertplacement.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawset.h"
#include "document/settings/drawvar.h"
#include "shapes/bitmaps/dibtobitmap.h"
#include "document/tools/insertids.h"
#include "document/tools/pastemetafile.h"
#include "formats/pcbwiz/kvpcbwiz.h"
#include "foundation/appsettings.h"
#include "foundation/kvxform.h"
#include "foundation/stringids.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/ui/clipboard.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/group.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/transformparams.h"
#include "shell/kvappbase.h"

namespace {
// Text of the outside board program is read at full scale.
constexpr double kBoardProgramScale = 100.0;

// The application's load level and too-new message for the reads of one paste: records of the
// current list form are read, and a record of a later release is refused without a word.
class CPasteReadScope {
public:
    // The initialisers run in the order the members are declared, so m_settings is bound before
    // the two values are read through it. Moving that member below the others would read through
    // an unbound reference.
    CPasteReadScope()
        : m_settings(AppSettings()), m_load(m_settings.m_loadFormatLevel), m_message(m_settings.m_tooNewMessage)
    {
        m_settings.m_loadFormatLevel = 2;
        m_settings.m_tooNewMessage = FALSE;
    }
    ~CPasteReadScope()
    {
        m_settings.m_loadFormatLevel = 2;
        m_settings.m_tooNewMessage = m_message;
        static_cast<void>(m_load);
    }
    // A copy would put the settings back a second time, possibly while the first scope is still
    // reading.
    CPasteReadScope(const CPasteReadScope&) = delete;
    CPasteReadScope& operator=(const CPasteReadScope&) = delete;

private:
    CKVAppSettings& m_settings;
    WORD m_load;
    BOOL m_message;
};

// One drawing record of an own format into the merge drawing; false when the format is absent
// or its record was refused (the merge drawing is then empty).
bool ReadOwnFormat(UINT format, CDrawing& merge)
{
    // RegisterClipboardFormat gives 0 when it fails, so a format that could not be registered is
    // treated as absent.
    if (format == 0)
        return false;
    std::vector<BYTE> data = ::GetClipboardData(format);
    if (data.empty())
        return false;
    // An earlier format may have left something in the merge drawing, so it is emptied before the
    // next record is read into it.
    merge.DeleteContents();
    try {
        CMemFile file(data.data(), data.size());
        CArchive ar(&file, CArchive::load);
        int aborted = 0;
        merge.Serialize(ar, kAbortNever, &aborted);
        ar.Close();
    } catch (const CException&) {
        // The exception can come halfway through a record; the shapes read up to then are
        // discarded so that the caller can try the next format on an empty drawing.
        merge.DeleteContents();
        return false;
    }
    return true;
}

// Registering a name that is already known returns the existing number, so asking for the same
// format again is harmless and programs that use the same name agree on it.
UINT FormatId(const char* name) { return ::RegisterClipboardFormat(name); }

// Both the foreign-only choice and the never choice start ungrouped here. Paste turns grouping on
// later for the foreign-only choice, once it knows that none of the program's own formats and no
// board text was taken.
int GroupingOf(int choice)
{
    switch (choice) {
    case kGroupIfForeign:
    case kGroupNever:
        return 0;
    default:
        return 1;
    }
}
}  // namespace

// The sources are tried in a fixed order: own formats, the outside board program's text, a
// metafile, then a bitmap. The first that succeeds sets pasted and the later ones are skipped.
// Whatever was read lies in the merge drawing, which InsertMergedShapes then empties into the
// drawing. The clipboard is closed before any message box appears, and an error number is kept in
// message until then.
void CInsertTools::Paste(CToolContext& ctx, bool here)
{
    if (ctx.DrawingIsFull())
        return;
    ctx.EndTool();
    ctx.EndOperation(true);
    ctx.BeginWait(kPromptPastingWait);
    const CInsertPlacement placement = ctx.InsertPlacement();
    CDrawing& merge = ctx.MergeDrawing();
    CInsertOptions options;
    options.group = GroupingOf(placement.pasteGrouping) != 0;
    options.place = here ? kPlaceAtRightClick : kPlaceViewCentre;
    int message = 0;
    bool pasted = false;
    if (!::OpenClipboard(nullptr)) {
        message = kMsgClipboardBusy;
    } else {
        try {
            // The scope lives inside the try block, so its destructor has run before the handler
            // below shows its error box, and the too-new message setting is already back.
            CPasteReadScope scope;
            // The program's own formats: the current one first, then the others newest first.
            const CKVAppBase* app = CKVAppBase::Current();
            const UINT active = app ? app->ClipboardFormats.ActiveOwn : FormatId(kClipboardFormatSecondGeneration);
            // The active format goes first and is left out of the loop that follows, so no format
            // is read twice.
            std::vector<UINT> own = {active};
            for (const char* name : {kClipboardFormatSecondGeneration, kClipboardFormatBoard, kClipboardFormatFamily})
                if (const UINT id = FormatId(name); id != active)
                    own.push_back(id);
            for (const UINT format : own)
                if (!pasted)
                    pasted = ReadOwnFormat(format, merge);
            // The outside board program's text counts as pasted whatever it held.
            const UINT boardProgram = FormatId(kClipboardFormatBoardProgram);
            if (!pasted && ::IsClipboardFormatAvailable(boardProgram)) {
                std::vector<BYTE> text = ::GetClipboardData(boardProgram);
                merge.DeleteContents();
                CMemFile file(text.data(), text.size());
                CArchive ar(&file, CArchive::load);
                CKVPCBWiz reader;
                message = reader.Read(ar, text.size(), 0, 0, kBoardProgramScale, &merge, placement.foreignLayer,
                                      ctx.Variables().m_pen, ctx.Variables().m_brush, placement.sheetHeight, 0);
                pasted = true;
            }
            // Pictures of other programs are grouped under the first Group on Pasting choice.
            if (!pasted) {
                // Only this branch changes the grouping: under the foreign-only choice the
                // metafile's shapes are joined, while under the never choice they stay separate.
                if (placement.pasteGrouping == kGroupIfForeign)
                    options.group = true;
                merge.DeleteContents();
                // The metafile is converted into a merge drawing that carries the target drawing's
                // own layers and line types, copied in after the old contents are cleared.
                merge.m_layers.CopyFrom(ctx.Layers());
                merge.m_lineTypes.CopyFrom(ctx.LineTypes());
                const CMetafilePaste metafile = PasteClipboardMetafile(merge, placement.foreignLayer,
                                                                       ctx.Variables().m_pen, ctx.Variables().m_brush);
                pasted = metafile.pasted;
                if (metafile.message)
                    message = metafile.message;
            }
            // A message from the metafile also stops the bitmap attempt, so the user hears of that
            // failure instead of getting a picture in its place.
            if (!pasted && !message && ::IsClipboardFormatAvailable(CF_DIB)) {
                if (COSBitmap* bitmap = DibToBitmap(::GetClipboardData(CF_DIB), placement.foreignLayer)) {
                    merge.DeleteContents();
                    merge.AddShape(bitmap);
                    pasted = true;
                }
            }
            ::CloseClipboard();
        } catch (const std::bad_alloc&) {
            // A paste that runs out of memory places nothing of what it read.
            ::CloseClipboard();
            merge.DeleteContents();
            ctx.EndWait();
            ctx.EndTool();
            ctx.ErrorBox(IDS_CANNOT_CREATE_OBJECT);
            ctx.FinishInsertion();
            return;
        }
    }
    ctx.EndWait();
    // A source can count as pasted and still hold no shapes, as the board text does when nothing
    // in it was usable; that case goes on to the message below. InsertMergedShapes finishes the
    // insertion itself, so this branch returns without calling FinishInsertion again.
    if (pasted && merge.m_shapes.HasShapes()) {
        InsertMergedShapes(ctx, options);
        if (message)
            ctx.ErrorBox(message);
        return;
    }
    merge.DeleteContents();
    ctx.EndTool();
    ctx.ErrorBox(message ? message : kMsgNothingToPaste);
    ctx.FinishInsertion();
}

// The merge drawing is emptied first, so a load that brings in nothing leaves it without shapes,
// and InsertMergedShapes then just finishes the insertion.
void CInsertTools::LoadAndInsert(CToolContext& ctx, int titleId, int extensionId, int filterId,
                                 const CInsertOptions& options)
{
    if (ctx.DrawingIsFull())
        return;
    ctx.EndTool();
    ctx.EndOperation(true);
    ctx.MergeDrawing().DeleteContents();
    ctx.LoadMergeFile(titleId, extensionId, filterId);
    InsertMergedShapes(ctx, options);
}

void CInsertTools::OnFileAdd(CToolContext& ctx)
{
    CInsertOptions options;
    options.place = kPlaceKeepCoordinates;
    LoadAndInsert(ctx, kStrAddFileTitle, kStrAddFileExtension, kStrAddFileFilter, options);
}

void CInsertTools::OnLoadComponent(CToolContext& ctx)
{
    CInsertOptions options;
    options.group = true;
    options.place = kPlaceViewCentre;
    options.componentSnap = true;
    LoadAndInsert(ctx, kStrLoadComponentTitle, kStrLoadComponentExtension, kStrLoadComponentFilter, options);
}

void CInsertTools::OnImportBitmap(CToolContext& ctx)
{
    if (ctx.DrawingIsFull())
        return;
    ctx.EndTool();
    ctx.EndOperation(true);
    ctx.MergeDrawing().DeleteContents();
    if (!ctx.LoadPictureFile(kStrImportBitmapTitle, kStrImportBitmapExtension, kStrImportBitmapFilter)) {
        ctx.FinishInsertion();
        return;
    }
    CInsertOptions options;
    options.group = true;
    options.place = kPlaceViewCentre;
    InsertMergedShapes(ctx, options);
}

// The offset goes to the nearest multiple of the spacing, then is checked against the view. With
// spacing 10, offset 4 and an extent from 0 to 2, the rounded offset is 0. In a view from 3 to 12
// that ends short at 2, so the next multiple, 10, is taken. In a view from 3 to 7 the multiple 10
// overshoots as well, and the plain offset 4 is returned.
double CInsertTools::RoundOffset(double offset, double spacing, double lo, double hi, double viewLo, double viewHi)
{
    // Written as a negated comparison so that a spacing that is not a number is caught together
    // with zero and negative ones, before the division.
    if (!(spacing > 0.0))
        return offset;
    const double r = spacing * std::round(offset / spacing);
    // Rounding must not carry the shapes out of the view.
    if (r + hi < viewLo)
        return r + spacing + lo > viewHi ? offset : r + spacing;
    if (r + lo > viewHi)
        return r - spacing + hi < viewLo ? offset : r - spacing;
    return r;
}

// Gives the shift for each place: the difference of the two origins, the extent's left and top
// brought to the right-click point, or the two centres brought together. With the extent's left
// and top at (10, 50) and a right click at (100, 80), the shift is (90, 30).
CDPoint CInsertTools::PlacementOffset(const CInsertPlacement& p, const CInsertOptions& options, const CDRect& e)
{
    if (options.fit)
        return CDPoint();
    switch (options.place) {
    case kPlaceKeepCoordinates:
        return CDPoint(p.origin.x - p.insertOrigin.x, p.origin.y - p.insertOrigin.y);
    case kPlaceAtRightClick:
        return CDPoint(p.auxPoint.x - e.left, p.auxPoint.y - e.top);
    case kPlaceViewCentre: {
        if (!p.hasVisible)
            return CDPoint();
        CDRect v = p.visible;
        CDRect ext = e;
        CDPoint d((v.left + v.right) / 2.0 - (e.left + e.right) / 2.0, (v.top + v.bottom) / 2.0 - (e.top + e.bottom) / 2.0);
        // On skewed grid axes the rounding is done along the axes.
        if (p.skewedAxes) {
            // The offset, the view and the extent must all be converted together; RoundOffset
            // compares them with each other, so mixing the two systems would give a wrong answer.
            // The result is converted back once the rounding is done.
            CDPoint axial;
            p.skewedAxes->ToSkewedAxes(d, axial, 0);
            d = axial;
            p.skewedAxes->RectToSkewedAxes(p.visible, v, 0);
            p.skewedAxes->RectToSkewedAxes(e, ext, 0);
        }
        // The edges are sorted because top may be the larger or the smaller value, and RoundOffset
        // expects the lower edge first.
        const double vBottom = std::min(v.top, v.bottom), vTop = std::max(v.top, v.bottom);
        const double eBottom = std::min(ext.top, ext.bottom), eTop = std::max(ext.top, ext.bottom);
        const double vLeft = std::min(v.left, v.right), vRight = std::max(v.left, v.right);
        const double eLeft = std::min(ext.left, ext.right), eRight = std::max(ext.left, ext.right);
        // With both locks on, the grid rounding runs first and the step rounding then works on its
        // result, so the step has the last word. A component skips the grid and uses the step even
        // when the step lock is off.
        if (p.gridLock && !options.componentSnap) {
            d.x = RoundOffset(d.x, p.gridX, eLeft, eRight, vLeft, vRight);
            d.y = RoundOffset(d.y, p.gridY, eBottom, eTop, vBottom, vTop);
        }
        if (p.stepLock || options.componentSnap) {
            d.x = RoundOffset(d.x, p.stepX, eLeft, eRight, vLeft, vRight);
            d.y = RoundOffset(d.y, p.stepY, eBottom, eTop, vBottom, vTop);
        }
        if (p.skewedAxes) {
            CDPoint back;
            p.skewedAxes->FromSkewedAxes(d, back);
            d = back;
        }
        return d;
    }
    default:
        return CDPoint();
    }
}

// Works in two halves. Up to the coordinate range check only the merge drawing changes, so a
// refusal needs no more than emptying it. After that the styles are merged, the shapes are moved
// one by one into a new list, grouped if asked, and handed to the context in one call.
void CInsertTools::InsertMergedShapes(CToolContext& ctx, const CInsertOptions& options)
{
    CDrawing& merge = ctx.MergeDrawing();
    if (!merge.m_shapes.HasShapes()) {
        ctx.FinishInsertion();
        return;
    }
    merge.DeleteEmptyLayers();
    // Asked now, while the shapes are still in the merge drawing, and reported after the
    // insertion, when that list is empty.
    const bool fontMissing = merge.m_shapes.IsFontMissing() != FALSE;
    CDRect e;
    merge.m_shapes.UnionStoredRects(&e);
    const CInsertPlacement placement = ctx.InsertPlacement();

    // A fit scales and moves the shapes in one transform; otherwise they are moved.
    CKVXForm fitting;
    CDSize offset;
    const double width = e.Width(), height = std::fabs(e.Height());
    // An extent with no width or no height cannot be scaled to fit, as the scale would divide by
    // zero, so a lone horizontal line takes the plain offset path instead.
    const bool fit = options.fit && width > 0.0 && height > 0.0;
    if (fit) {
        const CDRect& t = placement.fitTarget;
        // The smaller of the two ratios keeps the proportions and lets the whole extent fit. An
        // extent of 50 by 20 in a target of 100 by 100 gives the ratios 2 and 5, so the scale is
        // 2, and the translation then carries the extent's centre onto the target's.
        const double s = std::min(t.Width() / width, std::fabs(t.Height()) / height);
        const CDPoint ce((e.left + e.right) / 2.0, (e.top + e.bottom) / 2.0);
        const CDPoint ct((t.left + t.right) / 2.0, (t.top + t.bottom) / 2.0);
        fitting = CKVXForm(s, 0.0, 0.0, s, ct.x - s * ce.x, ct.y - s * ce.y);
    } else {
        const CDPoint d = PlacementOffset(placement, options, e);
        offset = CDSize(d.x, d.y);
    }
    // Refused before anything changes: the drawing, its layers and Undo stay as they were.
    const CKVXForm place = fit ? fitting : CKVXForm(1.0, 0.0, 0.0, 1.0, offset.cx, offset.cy);
    MakeShapesStorable(merge.m_shapes, place);
    // What the drawing's reader would not take back is left out, as for an import.
    if (LeaveOutUnreadable(merge.m_shapes) != 0) {
        ctx.ErrorBox(IDS_IMPORT_LEFT_OUT_DAMAGED);
        if (!merge.m_shapes.HasShapes()) {
            merge.DeleteContents();
            ctx.EndTool();
            ctx.FinishInsertion();
            return;
        }
    }
    merge.InvalidateIndex();
    if (!PlacementWithinCoordinateRange(merge.m_shapes, place)) {
        merge.DeleteContents();
        ctx.EndTool();
        ctx.ErrorBox(IDS_INSERT_OUT_OF_RANGE);
        ctx.FinishInsertion();
        return;
    }
    ctx.BeginWait(kPromptInsertLoading);
    merge.MoveOffCopperLayers();
    const bool madeVisible = ctx.MergeInsertedStyles();
    const bool moves = fit ? !fitting.IsIdentity() : (offset.cx != 0.0 || offset.cy != 0.0);
    CShapeList placed;
    for (POSITION pos = merge.m_shapes.GetHeadPosition(); pos;) {
        CShape* shape = merge.m_shapes.GetNextShape(pos);
        if (!shape)
            continue;
        if (!moves) {
            placed.AddShape(shape);
            continue;
        }
        CTransformParams params;
        ShapeResult code = kResultDone;
        // Ownership follows the result: a new shape replaces the old one, which is deleted, while
        // a null result keeps the original unmoved, so no shape is lost from the insertion.
        CShape* moved = fit ? shape->MatrixTransform(&fitting, &ctx.Intersections(), shape->GetLayer(), &code, &params)
                            : shape->MoveCopy(offset, &ctx.Intersections(), shape->GetLayer(), &code, &params);
        placed.AddShape(moved ? moved : shape);
        if (moved)
            delete shape;
    }
    // Every shape is by now either deleted or in the placed list, so the old list may only let go
    // of its pointers here.
    merge.m_shapes.RemoveAll();

    CShapeList added;
    // One shape on its own is not wrapped in a group, even when grouping is asked for.
    if (options.group && placed.CountShapes() > 1) {
        auto* group = new CGroup();
        for (POSITION pos = placed.GetHeadPosition(); pos;)
            group->GetMembers().AddShape(placed.GetNextShape(pos));
        placed.RemoveAll();
        group->Recalc();
        added.AddShape(group);
    } else {
        added.AddTailList(&placed);
        placed.RemoveAll();
    }
    ctx.InsertShapes(added, madeVisible);
    ctx.EndWait();
    if (fontMissing)
        ctx.CheckMissingFonts();
    ctx.FinishInsertion();
}
