// The path's record at every save level, the older schemas it reads, damaged records, the level-0
// recolouring by the stored drawing's layers, and a drawing of every built kind reopening byte for
// byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/appsettings.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/singlepoint.h"
#include "shapes/drawing/storelayers.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"
#include "tests/support/recordfixture.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;
using recordfixture::kBrushNew;
using recordfixture::kBrushOld;
using recordfixture::LoadDrawing;
using recordfixture::StoreDrawing;

const auto Refused = &recordfixture::Refused<CPath>;

// A plain pen 0.5 wide on layer 7: red, or blue once recoloured by the layer.
const std::string kShapePartRed = "0100 0700 0300 0100 000000000000E03F FF000000";
const std::string kShapePartBlue = "0100 0700 0300 0100 000000000000E03F 0000FF00";
// Lines (0,0)-(2,0) and (2,0)-(2,1) after their common part.
const std::string kLine1 = "0100 0000000000000000 0000000000000000 0000000000000040 0000000000000000";
const std::string kLine2 = "0100 0000000000000040 0000000000000000 0000000000000040 000000000000F03F";

// A list record: its schema, a count of two as four bytes with the low byte first, then both
// lines, each behind a kind word. The nested records below put 0A00 there for a path where a line
// has 0500.
std::string Segments(const std::string& listSchema, const std::string& shapePart, const std::string& brush)
{
    return listSchema + "02000000" + "0500" + shapePart + brush + kLine1 + "0500" + shapePart + brush + kLine2;
}

std::unique_ptr<CPath> TwoLines(int kind)
{
    const CShapePen red(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);
    auto path = std::make_unique<CPath>(&red, nullptr, 7, kind);
    // The lines are made on layer 3 while the path is on layer 7; the expected records carry the
    // path's layer in each segment too.
    path->AddSegment(new CLine(CDPoint(0, 0), CDPoint(2, 0), &red, nullptr, 3));
    path->AddSegment(new CLine(CDPoint(2, 0), CDPoint(2, 1), &red, nullptr, 3));
    path->Recalc();
    return path;
}

Bytes StoreWithLayers(CShape& shape, const CLayerList* layers)
{
    CKVAppSettings settings;
    settings.m_saveAsVersion = 0;
    // The installed settings are a local object, so they are taken out again before the function
    // returns.
    InstallAppSettings(&settings);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        {
            // The layers are tied to the archive only for the life of this object, so the shape is
            // stored inside its scope, and the scope ends before the archive closes.
            const CStoreLayers store(ar, layers);
            int flag = 0;
            shape.SerializeEx(ar, 0, &flag);
        }
        // Closing flushes the archive's buffer into the file; without it Data could miss the last
        // bytes.
        ar.Close();
    }
    InstallAppSettings(nullptr);
    return file.Data();
}

} // namespace

TEST(PathRecord, EverySaveLevelAgainstHandMadeBytes)
{
    RegisterShapeKinds();
    CPath& track = *TwoLines(kPathTrack).release();
    std::unique_ptr<CPath> owner(&track);
    struct Case {
        WORD level;
        std::string bytes;
    };
    // Level 0 writes path schema 2 with two single bytes, the later levels schema 4 with the kind
    // word, 0100 for a track. The list schema and the brush form change between levels 1 and 2,
    // and level 3 writes the same bytes as level 2.
    for (const Case& c :
         {Case{0, kShapePartRed + kBrushOld + "0200 01 01" + Segments("0100", kShapePartRed, kBrushOld)},
          Case{1, kShapePartRed + kBrushOld + "0400 0100" + Segments("0100", kShapePartRed, kBrushOld)},
          Case{2, kShapePartRed + kBrushNew + "0400 0100" + Segments("0200", kShapePartRed, kBrushNew)},
          Case{3, kShapePartRed + kBrushNew + "0400 0100" + Segments("0200", kShapePartRed, kBrushNew)}}) {
        const Bytes bytes = Store(track, c.level);
        EXPECT_EQ(bytes, Hex(c.bytes)) << c.level;
        CPath back;
        Load(back, bytes);
        // Level 0 has no kind word: a track comes back as a drawing path.
        EXPECT_EQ(back.GetKind(), c.level == 0 ? kPathDrawing : kPathTrack) << c.level;
        EXPECT_EQ(back.CountMembers(), 2);
        EXPECT_EQ(back.GetLayer(), 7);
        // The rectangle runs left, top, right, bottom with y upwards: the lines span x 0 to 2 and
        // y 0 to 1, without a margin for the 0.5 wide pen.
        EXPECT_TRUE(back.StoredExtent().Equals(CDRect(0, 1, 2, 0)));
        EXPECT_FALSE(back.IsClosed());
    }
}

TEST(PathRecord, ReadsTheOlderSchemasAndRefusesDamage)
{
    RegisterShapeKinds();
    const std::string head = kShapePartRed + kBrushNew;
    const std::string list = Segments("0200", kShapePartRed, kBrushNew);
    struct Old {
        std::string fields;
        int kind;
    };
    // Schema 1 carries three single bytes, schema 3 a kind word and two bytes.
    for (const Old& old : {Old{"0100 01 01 01", kPathDrawing}, Old{"0200 01 01", kPathDrawing},
                           Old{"0300 0200 01 01", kPathTrackArea}, Old{"0400 0300", kPathClip}}) {
        CPath back;
        Load(back, Hex(head + old.fields + list));
        EXPECT_EQ(back.GetKind(), old.kind) << old.fields;
        EXPECT_EQ(back.CountMembers(), 2) << old.fields;
    }
    // Schemas 0, 5 and FFFF lie outside the 1 to 4 read above and are refused. So are schema 4
    // records whose kind word is 4, one past the clip kind 3, or FFFF.
    for (const std::string& bad : {std::string("0000"), std::string("0500"), std::string("FFFF 0000"),
                                   std::string("0400 0400"), std::string("0400 FFFF")})
        EXPECT_TRUE(Refused(Hex(head + bad + list))) << bad;
    // A segment count the rest of the record cannot hold is refused before anything is made.
    EXPECT_TRUE(Refused(Hex(head + "0400 0000 0200 00001000" + "0500")));
    // Paths nested in paths beyond any sensible depth are refused rather than read until the
    // reader's stack runs out.
    std::string nested = Segments("0200", kShapePartRed, kBrushNew);
    // Each turn wraps the record so far in a list of one segment that is itself a path, so the
    // loop count is the added depth: 200 must be refused, while 3 below must still load.
    for (int depth = 0; depth < 200; ++depth)
        nested = "0200 01000000 0A00" + head + "0400 0000" + nested;
    EXPECT_TRUE(Refused(Hex(head + "0400 0000" + nested)));
    std::string shallow = list;
    for (int depth = 0; depth < 3; ++depth)
        shallow = "0200 01000000 0A00" + head + "0400 0000" + shallow;
    EXPECT_FALSE(Refused(Hex(head + "0400 0000" + shallow)));
    const std::string good = head + "0400 0000" + list;
    // The whole record has to load first, otherwise the refusals below would prove nothing about
    // the cuts. Cuts count characters of the hex text, ten at a time, not bytes.
    ASSERT_FALSE(Refused(Hex(good)));
    for (std::size_t cut = 2; cut < good.size(); cut += 10)
        EXPECT_TRUE(Refused(Hex(good.substr(0, cut)))) << cut;
}

TEST(PathRecord, LevelZeroTakesTheColourOfTheStoredDrawingsLayer)
{
    RegisterShapeKinds();
    std::unique_ptr<CPath> owner = TwoLines(kPathDrawing);
    CPath& path = *owner;
    CLayerListD layers;
    auto* own = new CLayer;
    // The id has to equal the path's layer for the colour to apply. own is still used after the
    // list has it, to switch the colour off later.
    own->m_id = 7;
    own->m_usesColour = 1;
    own->m_colour = RGB(0, 0, 255);
    layers.AddTailSafe(own);
    EXPECT_EQ(StoreWithLayers(path, &layers),
              Hex(kShapePartBlue + kBrushOld + "0200 01 01" + Segments("0100", kShapePartBlue, kBrushOld)));
    // Only the stored bytes turn blue: the path and its segments in memory must stay red after the
    // store.
    EXPECT_EQ(path.GetPen().m_colour, RGB(255, 0, 0));
    EXPECT_EQ(path.Segments().GetFirstShape()->GetPen().m_colour, RGB(255, 0, 0));
    // A layer with colours of its own shapes, or no layer list at all, keeps the path's colours.
    own->m_usesColour = 0;
    EXPECT_EQ(StoreWithLayers(path, &layers), Store(path, 0));
    EXPECT_EQ(StoreWithLayers(path, nullptr), Store(path, 0));
}

TEST(PathRecord, ADrawingOfEveryBuiltKindReopensByteForByte)
{
    RegisterShapeKinds();
    recordfixture::SampleDrawing sample;
    auto& [pen, dashed, solid, drawing] = sample;
    drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(20, 10), &pen, nullptr, 1));
    drawing.AddShape(new CCircle(CDPoint(4, 3), CDPoint(9, 3), 0, &pen, &solid, 1));
    drawing.AddShape(new CArc(CDPoint(-5, 5), CDPoint(-2, 5), CDPoint(-5, 8), kArcClockwise, &dashed, &solid,
                              kArcChord, 1));
    drawing.AddShape(new CSinglePoint(CDPoint(3, 4), pen, CShapeBrush(), 1, kPointGeometric));
    auto* path = new CPath(&dashed, &solid, 1, kPathDrawing);
    path->SetToRectangle(CDRect(0, 5, 10, 0));
    path->AddSegment(new CCircle(CDPoint(5, 2.5), CDPoint(6, 2.5), 1, &pen, nullptr, 1));
    path->Recalc();
    drawing.AddShape(path);
    auto* track = new CPath(&pen, nullptr, kLayerSolderSide, kPathTrack);
    track->AddSegment(new CLine(CDPoint(0, 0), CDPoint(0, 5), &pen, nullptr, 1));
    track->AddSegment(new CArc(CDPoint(1, 5), CDPoint(0, 5), CDPoint(2, 5), kArcClockwise, &pen, nullptr, kArcOpen, 1));
    track->Recalc();
    drawing.AddShape(track);
    sample.ExpectReopensByteForByte({0, 1, 2, 3}, [](const CDrawing& back, WORD level) {
        // Line, circle, arc, point and two paths make six. The track was added last, so it is the
        // one fetched here, with its line and arc as the two members.
        ASSERT_EQ(back.m_shapes.GetCount(), 6) << level;
        const auto* loaded = AsPath(back.m_shapes.GetLastShape());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->CountMembers(), 2);
    });
}

TEST(PathRecord, ADrawingStoredAtLevelZeroHandsItsOwnLayersToItsPaths)
{
    RegisterShapeKinds();
    CDrawing drawing;
    drawing.m_layers.ResetToDefaults();
    drawing.m_lineTypes.ResetToDefaults();
    auto* own = new CLayer;
    own->m_id = 7;
    own->m_usesColour = 1;
    own->m_colour = RGB(0, 0, 255);
    drawing.m_layers.AddTailSafe(own);
    // The drawing takes over the path released here. The path is on layer 7, the one just added,
    // so the test passes no layer list by hand.
    drawing.AddShape(TwoLines(kPathDrawing).release());
    CDrawing back;
    LoadDrawing(back, StoreDrawing(drawing, 0));
    ASSERT_EQ(back.m_shapes.GetCount(), 1);
    EXPECT_EQ(back.m_shapes.GetFirstShape()->GetPen().m_colour, RGB(0, 0, 255));
    EXPECT_EQ(drawing.m_shapes.GetFirstShape()->GetPen().m_colour, RGB(255, 0, 0));
}

TEST(PathRecord, DamagedBytesAreReadOrRefusedNeverMisread)
{
    RegisterShapeKinds();
    CShapeBrush hatch;
    hatch.SetHatch();
    auto path = TwoLines(kPathTrackArea);
    path->AddSegment(new CArc(CDPoint(2, 2), CDPoint(2, 1), CDPoint(1, 2), kArcAnticlockwise, nullptr, nullptr,
                              kArcOpen, 7));
    // Brings the path back to (0,0), so the undamaged record is a closed area of four segments.
    path->AddSegment(new CLine(CDPoint(1, 2), CDPoint(0, 0), nullptr, nullptr, 7));
    path->SetBrushRecalc(hatch);
    const Bytes good = Store(*path, 2);
    // Every byte in turn takes a few telling values; each record either loads into a path that
    // answers its queries, or is refused with the archive's exception.
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            // Each try starts from the undamaged bytes, so one byte at most differs. A value equal
            // to the original leaves a good record, which simply loads.
            Bytes damaged = good;
            damaged[at] = value;
            CPath back;
            try {
                Load(back, damaged);
            } catch (const CException&) {
                // Only a CException counts as a refusal; an exception of another type escapes the
                // loop and fails the test.
                continue;
            }
            CDRect extent;
            back.GetExtent(&extent);
            double sweep = 0.0;
            back.GetSignedSweep(&sweep);
            // A changed count may give fewer segments, but the record holds four, so more must
            // never appear.
            EXPECT_LE(back.CountMembers(), 4) << at;
        }
    }
}
