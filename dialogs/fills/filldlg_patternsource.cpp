// Load Pattern: a drawing, metafile or picture file read into the sample drawing, whose shapes
// become the motif.
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "dialogs/fills/filldlg.h"
#include "fills/tilefillvar.h"
#include "formats/acorn/kvacorndraw.h"
#include "formats/comms/kvformaxav3.h"
#include "formats/dxf/kvdxf.h"
#include "formats/hpgl/kvhpgl.h"
#include "formats/wmf/kvwmf.h"
#include "platform/metafile/metafilereader.h"
#include "foundation/appsettings.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/group.h"
#include "shapes/core/shape.h"
#include "shell/kvdialog.h"
#include "shell/picturefiledialog.h"

namespace {

// The endings (last three characters, lower case) of the program's own drawing files.
constexpr std::array<std::string_view, 3> kDrawingEndings = {"osd", "osl", "osb"};
// Object lists older than this file version are in the framework's old form.
constexpr WORD kOldListLevel = 1;
// ReadDrawingFile puts this level back on each way out after changing it, so the level of one old
// file does not carry over into the next load.
constexpr WORD kTypedListLevel = 2;
// A picture becomes a motif at its size at this resolution.
constexpr int kPatternPictureDpi = 72;
constexpr int kFitByResolution = 3;
// A metafile bigger than this is not read into memory.
constexpr std::uintmax_t kMaxMetafileBytes = 256u << 20;
// Other programs' drawings are read at their own size.
constexpr double kFullSizePercent = 100.0;
// Told when a file offered by the dialog gives no shapes for the motif: the readers' own "empty"
// message.
constexpr int kStrFileGivesNothing = CMetafileReader::kEmpty;

// A path shorter than count comes back whole, in lower case. LoadPatternSource asks for four
// characters, so "A.DXF" gives ".dxf", while ReadPatternSource asks for three and gets "dxf".
CString LowerTail(const CString& path, int count)
{
    CString tail = path.GetLength() >= count ? path.Right(count) : path;
    tail.MakeLower();
    return tail;
}

// The whole tail is compared, not its end, so a list must hold lower case endings exactly as long
// as the count given to LowerTail. A tail of ".osd" matches nothing in kDrawingEndings, "osd"
// does.
template <std::size_t N>
bool EndsOneOf(const CString& tail, const std::array<std::string_view, N>& endings)
{
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return tail == CString(e); });
}

}  // namespace

// Returns 1 only when the motif has reached WorkingBrush. The three routes share SampleDrawing,
// PatternSourceRead and PatternReadMessage, so these are cleared first; otherwise shapes or a
// message from an earlier load would mix with this one.
int CFillDlg::LoadPatternSource(const CString& path)
{
    SampleDrawing.Reset();
    PatternSourceRead = 0;
    PatternReadMessage = 0;
    const CString ending = LowerTail(path, 4);
    int loaded = 0;
    if (EndsOneOf(ending, kRasterEndings)) {
        loaded = LoadPicturePattern(path);
    } else if (EndsOneOf(ending, kMetafileEndings)) {
        loaded = LoadMetafilePattern(path);
    } else {
        int aborted = 0;
        // The result of LoadPresetFile is not enough, so PatternSourceRead, which
        // ReadPatternSource sets, is tested too. TakeSampleAsMotif comes last in the chain because
        // it replaces the motif, and must not run after an abort or a failed read.
        loaded = LoadPresetFile(path, kAbortNever, &aborted) && !aborted && PatternSourceRead && TakeSampleAsMotif()
                     ? 1
                     : 0;
        // An aborted load leaves before the message below, since it is not a file without shapes.
        if (aborted)
            return 0;
    }
    // A file that gives no motif is said so; the pattern stays as it was.
    if (!loaded)
        KVMessageBoxId(PatternReadMessage ? PatternReadMessage : kStrFileGivesNothing, 0, MB_OK | MB_ICONEXCLAMATION);
    return loaded;
}

int CFillDlg::LoadPicturePattern(const CString& path)
{
    auto picture = std::make_unique<COSBitmap>();
    picture->SetLayer(SampleDrawing.m_layers.m_currentId, nullptr);
    CShapePen pen;
    pen.SetDefault();
    picture->SetPenAndBrush(pen, CShapeBrush());
    // A picture that cannot be read leaves the pattern as it was.
    if (const UINT refusal = picture->LoadImageFile(path.c_str(), TRUE, kFitByResolution, CDSize(), kPatternPictureDpi);
        refusal != 0) {
        // The refusal code is kept as a string id, which LoadPatternSource shows in place of its
        // general message.
        PatternReadMessage = static_cast<int>(refusal);
        return 0;
    }
    picture->Refresh();
    picture->Recalc();
    // Until here the unique_ptr frees the picture on an early return; release gives it up to the
    // sample drawing.
    SampleDrawing.AddShape(picture.release());
    return TakeSampleAsMotif() ? 1 : 0;
}

int CFillDlg::LoadMetafilePattern(const CString& path)
{
    // Opening at the end makes tellg give the file size. A file that cannot be opened gets -1 and
    // is turned away by the same test as an empty one.
    std::ifstream in(path.str(), std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxMetafileBytes)
        return 0;
    in.seekg(0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    // A short read counts as failure. PatternReadMessage is still 0 on this return, so the general
    // message appears.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return 0;
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    PatternReadMessage =
        ImportMetafileShapes(bytes.data(), bytes.size(), &SampleDrawing, SampleDrawing.m_layers.m_currentId, pen, none);
    // A reader may report no error and still add nothing, so the shape list is checked as well as
    // the code.
    if (PatternReadMessage != 0 || !SampleDrawing.m_shapes.HasShapes())
        return 0;
    CDRect extent;
    SampleDrawing.m_shapes.UnionDisplayRects(&extent);
    return TakeSampleAsMotif() ? 1 : 0;
}

// Chooses the reader by the three-character lower case ending and adds the shapes to the current
// layer of the sample drawing. An ending without a reader returns 0 and leaves PatternReadMessage
// alone.
int CFillDlg::ImportPatternDrawing(CArchive& ar, const CString& ending, int abortMode)
{
    const std::uint64_t length = ar.GetFile() ? ar.GetFile()->GetLength() : 0;
    const int layer = SampleDrawing.m_layers.m_currentId;
    CShapePen pen;
    pen.SetDefault();
    const CShapeBrush none;
    int code = 0;
    if (ending == "dxf") {
        CKVDXF dxf;
        dxf.m_abortMode = abortMode;
        code = dxf.Import(ar, length, kFullSizePercent, &SampleDrawing, layer, pen, none);
    } else if (ending == "aff" || ending == "osq" || ending == "ftx") {
        CKVAcornDraw draw;
        // The three endings share one reader; only "ftx" switches this flag on.
        draw.m_boardTransfer = ending == "ftx" ? TRUE : FALSE;
        draw.m_abortMode = abortMode;
        code = draw.Import(ar, length, kFullSizePercent, &SampleDrawing, layer);
    } else if (ending == "fx3") {
        CKVFormaxaV3 comms;
        comms.m_abortMode = abortMode;
        code = comms.Import(ar, length, kFullSizePercent, &SampleDrawing, layer, pen, none);
    } else if (ending == "plt") {
        CKVHPGL hpgl;
        hpgl.m_abortMode = abortMode;
        code = hpgl.Import(ar, length, kFullSizePercent, &SampleDrawing, layer, pen, none, FALSE);
    } else {
        return 0;
    }
    PatternReadMessage = code;
    // Code 0 with no shapes is a failure too, and since the message is then 0, LoadPatternSource
    // falls back on its general one.
    return code == 0 && SampleDrawing.m_shapes.HasShapes() ? 1 : 0;
}

// The result goes into PatternSourceRead, not to the caller. The ending is taken from LastFile, so
// LastFile must already name the file behind the archive; LoadFillSource sees to that.
void CFillDlg::ReadPatternSource(CArchive& ar, int abortMode, int* aborted)
{
    AppSettings().m_loadFormatLevel = kTypedListLevel;
    const CString ending = LowerTail(LastFile, 3);
    if (EndsOneOf(ending, kDrawingEndings))
        PatternSourceRead = ReadDrawingFile(ar, abortMode, aborted);
    else
        PatternSourceRead = ImportPatternDrawing(ar, ending, abortMode);
    // The aborted pointer may be null, hence the test before it is read. A partly read drawing is
    // not processed further.
    if (PatternSourceRead && !(aborted && *aborted)) {
        SampleDrawing.ExtractOutlines(0, abortMode, aborted);
        SampleDrawing.MoveOffCopperLayers();
        SampleDrawing.m_shapes.ApplyLayerStyle(&SampleDrawing.m_layers);
        CDRect extent;
        SampleDrawing.m_shapes.UnionDisplayRects(&extent);
    }
    AppSettings().m_loadFormatLevel = kTypedListLevel;
}

// The archive is read in sequence: signature, version, the origin byte if the version has one,
// then an origin or the settings, and last the drawing. A field read out of turn would shift all
// that follow. The result is 1 even if Serialize was aborted, so callers must also look at
// aborted.
int CFillDlg::ReadDrawingFile(CArchive& ar, int abortMode, int* aborted)
{
    AppSettings().m_loadFormatLevel = kTypedListLevel;
    CString signature;
    ar >> signature;
    if (signature != CString(kPreviewDrawingSignature))
        return 0;
    WORD version = 0;
    ar >> version;
    if (version > kDrawingNewestVersion)
        return 0;
    BYTE startsWithOrigin = 0;
    // Older files have no such byte; the flag then stays 0 and the settings branch is taken.
    if (version >= kDrawingFlagFromVersion)
        ar >> startsWithOrigin;
    // This must be set before Serialize, which reads the object list in the form the file's
    // version calls for.
    AppSettings().m_loadFormatLevel = version < kDrawingTypeCodedFromVersion ? kOldListLevel : kTypedListLevel;
    if (startsWithOrigin) {
        double x = 0.0, y = 0.0;
        // The two values are not used; reading them moves the archive on to the drawing.
        ar >> x >> y;
    } else if (!SkipDrawingSettings || !SkipDrawingSettings(ar, version, abortMode, aborted)) {
        AppSettings().m_loadFormatLevel = kTypedListLevel;
        return 0;
    }
    SampleDrawing.Serialize(ar, abortMode, aborted);
    AppSettings().m_loadFormatLevel = kTypedListLevel;
    return 1;
}

// Works on WorkingBrush, not on the page's own brush; OnLoadPattern copies it over afterwards. The
// shapes are duplicated, so the motif does not depend on SampleDrawing, which the next load
// resets. No shape gives an empty motif, one shape is used as it is, and two or more are put in a
// group.
BOOL CFillDlg::TakeSampleAsMotif()
{
    auto* pattern = dynamic_cast<CPatternFillVar*>(WorkingBrush.EditFill());
    if (!WorkingBrush.IsPattern() || !pattern)
        return FALSE;
    pattern->m_pattern.reset();
    CShapeList& shapes = SampleDrawing.m_shapes;
    if (shapes.CountShapes() < 2) {
        if (const CShape* only = shapes.GetFirstShape())
            pattern->m_pattern.reset(only->Duplicate());
        return TRUE;
    }
    std::unique_ptr<CGroup> group(new (std::nothrow) CGroup(kGroupPlain, nullptr));
    if (!group)
        return FALSE;
    CShapeList* members = &group->GetMembers();
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        const CShape* shape = shapes.GetNextShape(pos);
        auto* copy = shape ? static_cast<CShape*>(shape->Duplicate()) : nullptr;
        // A copy that the list does not take still belongs to this loop and must be deleted here.
        if (copy && !members->AddTailSafe(copy))
            delete copy;
    }
    // Done once, after the last member is in.
    group->Recalc();
    pattern->m_pattern.reset(group.release());
    return TRUE;
}
