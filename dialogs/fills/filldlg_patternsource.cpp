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
#include "formats/wmf/kvwmf.h"
#include "foundation/appsettings.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/group.h"
#include "shapes/core/shape.h"
#include "shell/picturefiledialog.h"

namespace {

// The endings (last three characters, lower case) of the program's own drawing files.
constexpr std::array<std::string_view, 3> kDrawingEndings = {"osd", "osl", "osb"};
// Object lists older than this file version are in the framework's old form.
constexpr WORD kOldListLevel = 1;
constexpr WORD kTypedListLevel = 2;
// A picture becomes a motif at its size at this resolution.
constexpr int kPatternPictureDpi = 72;
constexpr int kFitByResolution = 3;
// A metafile bigger than this is not read into memory.
constexpr std::uintmax_t kMaxMetafileBytes = 256u << 20;

CString LowerTail(const CString& path, int count)
{
    CString tail = path.GetLength() >= count ? path.Right(count) : path;
    tail.MakeLower();
    return tail;
}

template <std::size_t N>
bool EndsOneOf(const CString& tail, const std::array<std::string_view, N>& endings)
{
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return tail == CString(e); });
}

}  // namespace

int CFillDlg::LoadPatternSource(const CString& path)
{
    SampleDrawing.Reset();
    PatternSourceRead = 0;
    const CString ending = LowerTail(path, 4);
    if (EndsOneOf(ending, kRasterEndings))
        return LoadPicturePattern(path);
    if (EndsOneOf(ending, kMetafileEndings))
        return LoadMetafilePattern(path);
    int aborted = 0;
    if (!LoadPresetFile(path, kAbortNever, &aborted) || aborted || !PatternSourceRead)
        return 0;
    return TakeSampleAsMotif() ? 1 : 0;
}

int CFillDlg::LoadPicturePattern(const CString& path)
{
    auto picture = std::make_unique<COSBitmap>();
    picture->SetLayer(SampleDrawing.m_layers.m_currentId, nullptr);
    CShapePen pen;
    pen.SetDefault();
    picture->SetPenAndBrush(pen, CShapeBrush());
    // A picture that cannot be read leaves the pattern as it was.
    if (picture->LoadImageFile(path.c_str(), TRUE, kFitByResolution, CDSize(), kPatternPictureDpi) != 0)
        return 0;
    picture->Refresh();
    picture->Recalc();
    SampleDrawing.AddShape(picture.release());
    return TakeSampleAsMotif() ? 1 : 0;
}

int CFillDlg::LoadMetafilePattern(const CString& path)
{
    std::ifstream in(path.str(), std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxMetafileBytes)
        return 0;
    in.seekg(0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return 0;
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    if (ImportMetafileShapes(bytes.data(), bytes.size(), &SampleDrawing, SampleDrawing.m_layers.m_currentId, pen,
                             none) != 0 ||
        !SampleDrawing.m_shapes.HasShapes())
        return 0;
    CDRect extent;
    SampleDrawing.m_shapes.UnionDisplayRects(&extent);
    return TakeSampleAsMotif() ? 1 : 0;
}

void CFillDlg::ReadPatternSource(CArchive& ar, int abortMode, int* aborted)
{
    AppSettings().m_loadFormatLevel = kTypedListLevel;
    if (!EndsOneOf(LowerTail(LastFile, 3), kDrawingEndings))
        return;
    PatternSourceRead = ReadDrawingFile(ar, abortMode, aborted);
    if (PatternSourceRead && !(aborted && *aborted)) {
        SampleDrawing.ExtractOutlines(0, abortMode, aborted);
        SampleDrawing.MoveOffCopperLayers();
        SampleDrawing.m_shapes.ApplyLayerStyle(&SampleDrawing.m_layers);
        CDRect extent;
        SampleDrawing.m_shapes.UnionDisplayRects(&extent);
    }
    AppSettings().m_loadFormatLevel = kTypedListLevel;
}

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
    if (version >= kDrawingFlagFromVersion)
        ar >> startsWithOrigin;
    AppSettings().m_loadFormatLevel = version < kDrawingTypeCodedFromVersion ? kOldListLevel : kTypedListLevel;
    if (startsWithOrigin) {
        double x = 0.0, y = 0.0;
        ar >> x >> y;
    } else if (!SkipDrawingSettings || !SkipDrawingSettings(ar, version, abortMode, aborted)) {
        AppSettings().m_loadFormatLevel = kTypedListLevel;
        return 0;
    }
    SampleDrawing.Serialize(ar, abortMode, aborted);
    AppSettings().m_loadFormatLevel = kTypedListLevel;
    return 1;
}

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
        if (copy && !members->AddTailSafe(copy))
            delete copy;
    }
    group->Recalc();
    pattern->m_pattern.reset(group.release());
    return TRUE;
}
