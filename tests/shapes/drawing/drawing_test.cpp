#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/compound/group.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/singlepoint.h"
#include "testdraw.h"
#include "tests/support/mutation.h"
#include "tests/support/recordfixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path Fixture(const std::string& name)
{
    return std::filesystem::path(OSTRELA_TEST_DATA) / "shapes" / "drawing" / name;
}

Bytes ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A drawing with a user layer, an added line type, a background and two points.
void Fill(CDrawing& d, int fontFlag = 0)
{
    d.m_layers.ResetToDefaults();
    d.m_lineTypes.ResetToDefaults();
    d.m_layers.AddLayer(CLayerList::NewLayer("Parts", "Parts layer"));
    auto* type = CLineTypeList::NewLineType();
    type->m_count = 2;
    type->m_lengths[0] = 100;
    type->m_lengths[1] = 28;
    d.m_lineTypes.Add(type);
    d.m_background = 1;
    d.m_backgroundFill.SetSolidColour(0x00FF00);
    d.m_fontFlag = fontFlag;
    d.AddShape(new CSinglePoint(CDPoint(1.5, 2.5), 1, kPointMarked));
    d.AddShape(new CSinglePoint(CDPoint(-4, 8), 1, kPointGeometric));
    d.m_shapes.AddTail(static_cast<CObject*>(nullptr));  // an undo placeholder never reaches the file
}

Bytes Store(CDrawing& d, WORD level) { return recordfixture::StoreDrawing(d, level); }

void Load(CDrawing& d, const Bytes& bytes) { recordfixture::LoadDrawing(d, bytes); }

// A board drawing painted into a logging device; the tests place their shapes at x = 1, 2, ...
// and read back the order of the x at which lines start.
struct LoggedBoardDrawing {
    LoggedBoardDrawing()
    {
        d.m_layers.ResetToDefaults();
        d.m_layers.EnsureBoardLayers(FALSE);
    }
    // Paints and answers the x of each line start, each x once unless every start is asked for.
    std::string Paint(CDrawParams& ctx, bool everyStart = true)
    {
        log.clear();
        ctx.m_pDC = dc.get();
        ctx.m_tolerances.m_layers = &d.m_layers;
        ctx.m_updateRect = CDRect(-100, 100, 100, -100);
        EXPECT_FALSE(d.Draw(&ctx));
        std::string xs;
        for (const std::string& line : log) {
            if (line.rfind("MoveTo", 0) != 0)
                continue;
            const char x = line[line.find('(') + 1];
            if (everyStart || xs.find(x) == std::string::npos)
                xs += x;
        }
        return xs;
    }
    std::vector<std::string> log;
    std::unique_ptr<CDC> dc = CreateLoggingDC(&log);
    CDrawing d;
};

}  // namespace

TEST(DrawingRecord, SaveLevelsWriteTheirSchemasByteForByte)
{
    struct Case {
        WORD level;
        WORD schema;
        const char* fixture;
    };
    for (const Case c : {Case{0, 3, "drawing_schema3.bin"}, Case{1, 4, "drawing_schema4.bin"},
                         Case{2, 6, "drawing_schema6.bin"}}) {
        CDrawing d;
        Fill(d);
        const Bytes bytes = Store(d, c.level);
        ASSERT_GE(bytes.size(), 34u);
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), c.schema);
        // The extent is the union of the points (left, bottom, right, top), not the field.
        double left = 0;
        std::memcpy(&left, bytes.data() + 2, 8);
        EXPECT_EQ(left, -4.0);
        if (std::getenv("OSTRELA_UPDATE_REFERENCE")) {
            std::ofstream(Fixture(c.fixture), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            continue;
        }
        EXPECT_EQ(bytes, ReadFile(Fixture(c.fixture))) << c.fixture;
    }
}

TEST(DrawingRecord, OlderSchemasClearTheFontFlagWhenStoring)
{
    for (WORD level : {0, 1, 2}) {
        CDrawing d;
        Fill(d, 1);
        Store(d, level);
        EXPECT_EQ(d.m_fontFlag, level == 2 ? 1 : 0);
    }
}

TEST(DrawingRecord, LoadsEverySchemaItWrites)
{
    for (WORD level : {0, 1, 2}) {
        CDrawing source;
        Fill(source);
        CDrawing d;
        d.m_background = 7;
        Load(d, Store(source, level));
        EXPECT_EQ(d.m_shapes.CountShapes(), 2);
        EXPECT_EQ(d.m_extent.left, -4.0);
        EXPECT_NE(d.m_layers.FindByName("Parts"), nullptr);
        EXPECT_NE(d.m_lineTypes.FindById(256), nullptr);
        EXPECT_EQ(d.m_background, level == 2 ? 1 : 0);
        EXPECT_EQ(d.m_backgroundFill.GetKind(), level == 2 ? kFillSolid : kFillNone);
        // The font flag is cleared after a load unless the edition keeps it.
        EXPECT_EQ(d.m_fontFlag, 0);
        const auto* first = dynamic_cast<const CSinglePoint*>(d.m_shapes.GetFirstShape());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Style(), kPointMarked);
    }
}

TEST(DrawingRecord, OlderSchemasOneAndTwoLoad)
{
    CDrawing source;
    Fill(source);
    Bytes bytes = Store(source, 0);
    for (WORD schema : {1, 2}) {
        bytes[0] = static_cast<std::uint8_t>(schema);
        CDrawing d;
        Load(d, bytes);
        EXPECT_EQ(d.m_shapes.CountShapes(), 2);
    }
}

TEST(DrawingRecord, RefusesUnknownSchemasAndDamagedData)
{
    CDrawing source;
    Fill(source);
    Bytes bytes = Store(source, 2);
    for (WORD schema : {0, 7, 0xFFFF}) {
        Bytes b = bytes;
        b[0] = static_cast<std::uint8_t>(schema & 0xFF);
        b[1] = static_cast<std::uint8_t>(schema >> 8);
        CKVAppSettings quiet;
        quiet.m_tooNewMessage = FALSE;
        InstallAppSettings(&quiet);
        CDrawing d;
        EXPECT_THROW(Load(d, b), CUserException) << schema;
        InstallAppSettings(nullptr);
    }
    CKVAppSettings quiet;
    quiet.m_tooNewMessage = FALSE;
    InstallAppSettings(&quiet);
    testsupport::ForEachMutation(bytes, 400, [](const testsupport::Bytes& b) {
        CDrawing d;
        try {
            Load(d, b);
        } catch (const CException&) {
            // refused with the program's own exception: fine
        }
    });
    InstallAppSettings(nullptr);
}

TEST(DrawingRecord, BoardPassesDrawComponentSideFirstAndPictureLast)
{
    LoggedBoardDrawing board;
    CDrawing& d = board.d;
    d.m_layers.SetVisibleById(kLayerPicture, 1);
    // x marks the layer in the log: picture 1, solder 2, component 3, other 4, both sides 5.
    d.AddShape(new CTestSegment(CDPoint(1, 0), CDPoint(1, 1), kLayerPicture));
    d.AddShape(new CTestSegment(CDPoint(2, 0), CDPoint(2, 1), kLayerSolderSide));
    d.AddShape(new CTestSegment(CDPoint(3, 0), CDPoint(3, 1), kLayerComponentSide));
    d.AddShape(new CTestSegment(CDPoint(4, 0), CDPoint(4, 1), 1));
    d.AddShape(new CTestSegment(CDPoint(5, 0), CDPoint(5, 1), kLayerBothSides));
    auto order = [&](int passMode) {
        CDrawParams ctx;
        ctx.m_passMode = passMode;
        ctx.m_layerFilter = 1234;
        const std::string xs = board.Paint(ctx);
        EXPECT_EQ(ctx.m_layerFilter, 1234);
        return xs;
    };
    EXPECT_EQ(order(kPassComponentFirst), "32541");
    EXPECT_EQ(order(kPassSolderFirst), "23541");
    EXPECT_EQ(order(kPassAllAtOnce), "12345");  // one pass ignores the filter
    EXPECT_EQ(order(7), "");
}

// A paint of many shapes answers its layer questions from a table it builds for itself; a layer
// shown, hidden, deleted or added between two paints must count in the second.
TEST(DrawingRecord, LayerEditsBetweenPaintsCountInTheNextPaint)
{
    LoggedBoardDrawing board;
    CDrawing& d = board.d;
    // x names the layer: 1 the drawing layer, 2 solder, 3 component, 4 both sides, 5 a layer
    // the list does not hold yet. Enough shapes that the paint builds its table.
    const int layerOf[] = {1, kLayerSolderSide, kLayerComponentSide, kLayerBothSides, 77};
    for (int copy = 0; copy < 10; ++copy)
        for (int x = 1; x <= 5; ++x)
            d.AddShape(new CTestSegment(CDPoint(x, 0), CDPoint(x, 1), layerOf[x - 1]));
    auto shown = [&]() {
        CDrawParams ctx;
        return board.Paint(ctx, false);
    };
    ASSERT_TRUE(d.m_layers.SetVisibleById(1, 1));
    // With its own layer hidden, a shape on both sides shows while either side does.
    ASSERT_NE(d.m_layers.FindById(kLayerBothSides), nullptr);
    d.m_layers.FindById(kLayerBothSides)->m_visible = 0;
    EXPECT_EQ(shown(), "12345");
    d.m_layers.SetVisibleById(kLayerSolderSide, 0);
    EXPECT_EQ(shown(), "1345");
    d.m_layers.FindById(kLayerComponentSide)->m_visible = 0;
    EXPECT_EQ(shown(), "15");
    CLayer* added = CLayerList::NewLayer("added", "added");
    added->m_id = 77;
    added->m_visible = 0;
    d.m_layers.AddTailSafe(added);
    EXPECT_EQ(shown(), "1");
    d.m_layers.SetVisibleById(kLayerSolderSide, 1);
    ASSERT_TRUE(d.m_layers.DeleteById(77));
    EXPECT_EQ(shown(), "1245");
}

TEST(DrawingRecord, PlainModeDrawsInListOrderAndStopsOnAbort)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawing d;
    d.m_layers.ResetToDefaults();
    for (int x : {3, 1, 2})
        d.AddShape(new CTestSegment(CDPoint(x, 0), CDPoint(x, 1), 1));
    CDrawParams ctx;
    ctx.m_pDC = dc.get();
    ctx.m_updateRect = CDRect(-100, 100, 100, -100);
    ctx.m_tolerances.m_layers = &d.m_layers;
    d.Draw(&ctx);
    std::string xs;
    for (const std::string& line : log)
        if (line.rfind("MoveTo", 0) == 0)
            xs += line.substr(line.find('(') + 1, 1);
    EXPECT_EQ(xs, "312");
    // Culling: a view that misses every shape draws nothing.
    log.clear();
    ctx.m_updateRect = CDRect(50, 60, 60, 50);
    d.Draw(&ctx);
    EXPECT_TRUE(log.empty());
    log.clear();
    ctx.m_updateRect = CDRect(-100, 100, 100, -100);
    ctx.m_abortFlag = 1;
    EXPECT_TRUE(d.Draw(&ctx));
    EXPECT_TRUE(log.empty());
}

// A paint of a small part of a large drawing takes what is in view from the drawing's index;
// it must draw exactly what a walk over every shape draws, in the same order, also after edits
// that kept the index in step.
TEST(DrawingRecord, ZoomedPaintDrawsWhatTheWholeWalkDraws)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawing d;
    d.m_layers.ResetToDefaults();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(0.0, 1000.0), step(-8.0, 8.0);
    // Short segments over a square, some long ones across it, and a cluster far outside it.
    for (int i = 0; i < 4000; ++i) {
        CDPoint a(at(rng), at(rng));
        CDPoint b(a.x + step(rng), a.y + step(rng));
        if (i % 97 == 0)
            b = CDPoint(1000.0 - a.x, 1000.0 - a.y);
        if (i % 89 == 0) {
            a = CDPoint(1e5 + a.x / 10.0, a.y / 10.0);
            b = CDPoint(a.x + 3.0, a.y + 2.0);
        }
        d.AddShape(new CTestSegment(a, b, 1));
    }
    auto paint = [&](const CDRect& view, bool index) {
        d.EnableIndex(index);
        log.clear();
        CDrawParams ctx;
        ctx.m_pDC = dc.get();
        ctx.m_tolerances.m_layers = &d.m_layers;
        ctx.m_updateRect = view;
        d.Draw(&ctx);
        return log;
    };
    const CDRect views[] = {CDRect(100, 140, 140, 100), CDRect(480, 530, 520, 470), CDRect(1e5 - 5, 105, 1e5 + 105, -5)};
    auto compare = [&](const char* when) {
        for (const CDRect& view : views) {
            const std::vector<std::string> walked = paint(view, false);
            EXPECT_FALSE(walked.empty()) << when;
            EXPECT_EQ(paint(view, true), walked) << when;
        }
    };
    compare("after the build");
    EXPECT_EQ(d.IndexBuildCount(), 1);

    d.AddShape(new CTestSegment(CDPoint(120, 120), CDPoint(125, 130), 1));
    compare("after an addition");
    CShape* taken = nullptr;
    for (POSITION pos = d.m_shapes.GetHeadPosition(); pos && !taken;) {
        CShape* s = d.m_shapes.GetNextShape(pos);
        const CDRect e = s->DisplayExtent();
        if (e.left > 100 && e.right < 140 && e.bottom > 100 && e.top < 140)
            taken = s;
    }
    ASSERT_NE(taken, nullptr);
    d.NullOutEntry(taken);
    compare("after taking one out");
    CShapeList back;
    back.AddShape(taken);
    d.RestoreIntoPlaceholders(&back, nullptr);
    back.RemoveAll();
    compare("after putting it back");
    EXPECT_EQ(d.IndexBuildCount(), 1);
}

// A box toggles what it holds wholly: shapes already selected leave the selection, the others
// join it after those that stay, and shapes the box only crosses are left as they were.
TEST(DrawingRecord, ABoxTogglesTheShapesItHoldsAndKeepsTheRestInOrder)
{
    CDrawing d;
    d.m_layers.ResetToDefaults();
    std::vector<CShape*> s;
    for (int i = 0; i < 6; ++i) {
        s.push_back(new CTestSegment(CDPoint(10.0 * i, 0), CDPoint(10.0 * i + 5, 5), 1));
        d.AddShape(s.back());
    }
    CShape* across = new CTestSegment(CDPoint(0, 1), CDPoint(500, 1), 1);
    d.AddShape(across);
    CShapeList selection;
    for (CShape* kept : {s[5], s[1], across, s[3]})
        selection.AddShape(kept);
    // The box holds s[0] to s[3] wholly, crosses the long segment and misses s[4] and s[5].
    EXPECT_TRUE(d.SelectByBox(CDRect(-1, 10, 36, -1), &selection, TRUE));
    std::vector<CObject*> got;
    for (POSITION pos = selection.GetHeadPosition(); pos;)
        got.push_back(selection.GetNext(pos));
    EXPECT_EQ(got, (std::vector<CObject*>{s[5], across, s[0], s[2]}));
    EXPECT_FALSE(d.SelectByBox(CDRect(1000, 1010, 1010, 1000), &selection, TRUE));
    selection.RemoveAll();
}

TEST(DrawingRecord, MergingRemapsLayersByName)
{
    CDrawing target;
    target.m_layers.ResetToDefaults();
    CDrawing other;
    other.m_layers.ResetToDefaults();
    // "Wiring" is id 7 here and id 5 in the merged drawing; "Notes" exists only there.
    auto* wiring = CLayerList::NewLayer("Wiring", "");
    target.m_layers.m_nextId = 7;
    target.m_layers.AddLayer(wiring);
    ASSERT_EQ(wiring->m_id, 7);
    auto* theirs = CLayerList::NewLayer("Wiring", "");
    other.m_layers.m_nextId = 5;
    other.m_layers.AddLayer(theirs);
    auto* notes = CLayerList::NewLayer("Notes", "");
    other.m_layers.AddLayer(notes);
    ASSERT_EQ(theirs->m_id, 5);
    const int layersBefore = static_cast<int>(target.m_layers.GetCount());
    auto* onWiring = new CSinglePoint(CDPoint(0, 0), 5, kPointGeometric);
    auto* onNotes = new CSinglePoint(CDPoint(1, 0), notes->m_id, kPointGeometric);
    other.AddShape(onWiring);
    other.AddShape(onNotes);
    target.MergeLayersAndLineTypes(&other);
    EXPECT_EQ(onWiring->GetLayer(), 7);
    EXPECT_EQ(static_cast<int>(target.m_layers.GetCount()), layersBefore + 1);
    const int notesId = target.m_layers.FindIdByName("Notes");
    EXPECT_EQ(onNotes->GetLayer(), notesId);
    EXPECT_EQ(other.m_layers.GetCount(), 0);
}

// A layer hidden here that arrives visible is shown again when shapes of the other drawing lie
// on it, also when they lie there only as members of a group on another layer.
TEST(DrawingRecord, MergeShowsAHiddenLayerThatGroupMembersUse)
{
    for (const bool inGroup : {false, true}) {
        CDrawing target;
        target.m_layers.ResetToDefaults();
        auto* mine = CLayerList::NewLayer("Wiring", "");
        target.m_layers.AddLayer(mine);
        mine->m_visible = 0;
        CDrawing other;
        other.m_layers.ResetToDefaults();
        auto* theirs = CLayerList::NewLayer("Wiring", "");
        other.m_layers.AddLayer(theirs);
        auto* point = new CSinglePoint(CDPoint(0, 0), theirs->m_id, kPointGeometric);
        if (inGroup) {
            auto* group = new CGroup;
            group->AddMember(point);
            other.AddShape(group);
        } else {
            other.AddShape(point);
        }
        EXPECT_TRUE(target.MergeLayersAndLineTypes(&other)) << inGroup;
        EXPECT_EQ(mine->m_visible, 1) << inGroup;
    }
}

// A shape of an older file on copper it may not use goes to the Drawing layer, which the drawing
// then has, with the two copper sides; a drawing with nothing to move gains no layers.
TEST(DrawingRecord, ShapesMovedOffCopperFindTheirLayers)
{
    CDrawing drawing;
    auto* point = new CSinglePoint(CDPoint(0, 0), kLayerBothSides, kPointGeometric);
    drawing.AddShape(point);
    EXPECT_TRUE(drawing.MoveOffCopperLayers());
    EXPECT_EQ(point->GetLayer(), kLayerDrawing);
    for (const int id : {kLayerSolderSide, kLayerComponentSide, kLayerDrawing})
        EXPECT_NE(drawing.m_layers.FindById(id), nullptr) << id;
    CDrawing settled;
    settled.AddShape(new CSinglePoint(CDPoint(0, 0), kLayerDrawing, kPointGeometric));
    EXPECT_FALSE(settled.MoveOffCopperLayers());
    EXPECT_EQ(settled.m_layers.GetCount(), 0);
}

TEST(DrawingRecord, DefaultPadSizesAreThousandthsOfAnInch)
{
    EXPECT_EQ(ThouToMm(75), 1.9049999999999998);
    int perKind[6] = {};
    for (const CPadDefault& p : kDefaultPads)
        ++perKind[p.kind];
    EXPECT_EQ(perKind[0], 5);
    EXPECT_EQ(perKind[2], 5);
    EXPECT_EQ(perKind[5], 3);
}

// ---- the design-font record -----------------------------------------------------------------

namespace {

// Four codes, two advances: the rest of the glyphs take the default advance when a font is
// made from it.
CDesignFontRecord SmallDesignRecord()
{
    CDesignFontRecord r;
    r.m_showFrames = 1;
    r.m_firstCode = 'A';
    r.m_lastCode = 'D';
    r.m_frameWidth = 120.0;
    r.m_cellXOffset = -3.5;
    r.m_defaultAdvance = 66.0;
    r.m_topLine = 12.25;
    r.m_superscriptSize = CDSize(40, 45);
    r.m_framesPerRow = 3;
    r.m_rows = 2;
    r.m_advances = {40.0, 55.5};
    return r;
}

Bytes StoreRecord(CDesignFontRecord& r)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        r.Serialize(ar, 0, nullptr);
        ar.Close();
    }
    return file.Data();
}

void LoadRecord(CDesignFontRecord& r, const Bytes& bytes)
{
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    r.Serialize(ar, 0, nullptr);
}

void ExpectSameRecord(const CDesignFontRecord& a, const CDesignFontRecord& b)
{
    EXPECT_EQ(a.m_showFrames, b.m_showFrames);
    EXPECT_EQ(a.m_firstCode, b.m_firstCode);
    EXPECT_EQ(a.m_lastCode, b.m_lastCode);
    EXPECT_EQ(a.m_frameWidth, b.m_frameWidth);
    EXPECT_EQ(a.m_cellXOffset, b.m_cellXOffset);
    EXPECT_EQ(a.m_defaultAdvance, b.m_defaultAdvance);
    EXPECT_EQ(a.m_topLine, b.m_topLine);
    EXPECT_EQ(a.m_superscriptSize.cy, b.m_superscriptSize.cy);
    EXPECT_EQ(a.m_framesPerRow, b.m_framesPerRow);
    EXPECT_EQ(a.m_rows, b.m_rows);
    EXPECT_EQ(a.m_advances, b.m_advances);
}

// Where the glyph count sits: version, flag, two codes, eight frame doubles, four size pairs,
// frames per row and rows.
constexpr std::size_t kGlyphCountAt = 2 + 1 + 2 + 2 + 8 * 8 + 8 * 8 + 2 + 2;

}  // namespace

TEST(DrawingRecord, DesignFontRecordIsStoredWholeAndReadBack)
{
    CDesignFontRecord record = SmallDesignRecord();
    const Bytes alone = StoreRecord(record);
    ASSERT_EQ(alone.size(), kGlyphCountAt + 2 + 2 * 8);
    EXPECT_EQ(alone[kGlyphCountAt], 2);

    CDrawing source;
    Fill(source);
    source.m_designFont = record;
    const Bytes bytes = Store(source, 2);
    // The whole record sits between the background and the shapes.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), alone.begin(), alone.end()), bytes.end());

    CDrawing d;
    d.m_keepFontOnLoad = TRUE;
    Load(d, bytes);
    EXPECT_TRUE(d.m_designFontLoaded);
    EXPECT_EQ(d.m_shapes.CountShapes(), 2);
    ExpectSameRecord(d.m_designFont, record);
    EXPECT_EQ(Store(d, 2), bytes);

    // Without the edition's say-so the flag is dropped after the load, the rest is kept.
    CDrawing cleared;
    Load(cleared, bytes);
    EXPECT_EQ(cleared.m_fontFlag, 0);
    EXPECT_EQ(cleared.m_designFont.m_advances, record.m_advances);

    // An older schema has no record to read.
    CDrawing old;
    old.m_designFont = record;
    Load(old, Store(source, 1));
    EXPECT_FALSE(old.m_designFontLoaded);
    EXPECT_EQ(old.m_fontFlag, 0);
}

TEST(DrawingRecord, DesignFontRecordRefusesCountsTheArchiveCannotHold)
{
    CDesignFontRecord record = SmallDesignRecord();
    const Bytes good = StoreRecord(record);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes hugeCount = good;
    hugeCount[kGlyphCountAt] = 0xFF;
    hugeCount[kGlyphCountAt + 1] = 0xFF;
    Bytes oneTooMany = good;
    oneTooMany[kGlyphCountAt] = 3;
    Bytes notANumber = good;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(notANumber.data() + kGlyphCountAt + 2, &nan, 8);
    const std::vector<Case> cases = {
        {"count of 65535", hugeCount},
        {"one advance short", oneTooMany},
        {"cut in an advance", Bytes(good.begin(), good.end() - 4)},
        {"cut before the count", Bytes(good.begin(), good.begin() + kGlyphCountAt)},
        {"advance not a number", notANumber},
    };
    for (const Case& c : cases) {
        CDesignFontRecord r;
        EXPECT_THROW(LoadRecord(r, c.bytes), CArchiveException) << c.what;
    }
    // The hostile count is refused before the advances are made room for.
    CDesignFontRecord r;
    r.m_advances = {1.0};
    EXPECT_THROW(LoadRecord(r, hugeCount), CArchiveException);
    EXPECT_EQ(r.m_advances, std::vector<double>{1.0});
}
