// The 3D effects shape's record at every save level against hand-made bytes, the rebuild after
// loading, and damaged or hostile records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kinds/registerkinds.h"
#include "platform/base/exceptions.h"
#include "shapes/compound/persp.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;

// A plain red pen 0.5 wide on layer 7, and the empty brush of the older and newer levels.
const std::string kShapePart = "0100 0700 0300 0100 000000000000E03F FF000000";
const std::string kBrushOld = "0300 0000", kBrushNew = "0500 0000";
// The line (0,0)-(2,0) after its common part.
const std::string kLine = "0100 0000000000000000 0000000000000000 0000000000000040 0000000000000000";

// The source carries the same pen, layer and brush bytes as the effect around it, which holds only
// while both are built with the same pen and layer.
std::string Sources(const std::string& listSchema, const std::string& brush)
{
    return listSchema + "01000000" + "0500" + kShapePart + brush + kLine;
}

// Extrude by (3, 4): schema, type 4, two points, start 0, finish 50, both flags, arc angle 30.
const std::string kExtrudeFields = "0100 0400 0200"
                                   "0000000000000000 0000000000000000 0000000000000840 0000000000001040"
                                   "0000000000000000 0000000000004940 01 01 0000000000003E40";

// Must agree with the bytes in kShapePart: width 0.5, pure red. The layer, 7, is passed separately
// to each shape.
const CShapePen kRed(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);

// The live counterpart of kExtrudeFields. The depths, flags and arc angle come from the default
// settings, so a changed default shows up as a byte mismatch at every save level.
std::unique_ptr<CPersp> Extrusion()
{
    CShapeListD selection;
    selection.AddShape(new CLine(CDPoint(0, 0), CDPoint(2, 0), &kRed, nullptr, 7));
    const CDPoint points[] = {CDPoint(0, 0), CDPoint(3, 4)};
    auto persp = std::make_unique<CPersp>(kPerspExtrude, points, &selection, CPerspSettings{}, kRed, 7);
    persp->Recalc();
    return persp;
}

// Each record is loaded into a fresh effect, so nothing carries over between cases. Only a
// CException counts as a refusal; any other exception escapes and fails the test.
bool Refused(const Bytes& bytes)
{
    CPersp back;
    try {
        Load(back, bytes);
    } catch (const CException&) {
        return true;
    }
    return false;
}

} // namespace

TEST(PerspRecord, EverySaveLevelAgainstHandMadeBytes)
{
    RegisterShapeKinds();
    const std::unique_ptr<CPersp> persp = Extrusion();
    struct Case {
        WORD level;
        std::string bytes;
    };
    // The format changes once, between levels 1 and 2, and it does so in two places: the brush,
    // both of the effect and of its source, and the schema of the source list.
    for (const Case& c : {Case{0, kShapePart + kBrushOld + kExtrudeFields + Sources("0100", kBrushOld)},
                          Case{1, kShapePart + kBrushOld + kExtrudeFields + Sources("0100", kBrushOld)},
                          Case{2, kShapePart + kBrushNew + kExtrudeFields + Sources("0200", kBrushNew)},
                          Case{3, kShapePart + kBrushNew + kExtrudeFields + Sources("0200", kBrushNew)}}) {
        const Bytes bytes = Store(*persp, c.level);
        EXPECT_EQ(bytes, Hex(c.bytes)) << c.level;
        CPersp back;
        Load(back, bytes);
        EXPECT_TRUE(back.IsSameAs(persp.get(), FALSE)) << c.level;
        EXPECT_EQ(back.GetLayer(), 7);
        // The images are not stored: loading rebuilds them (front line, two joins, back line).
        EXPECT_EQ(back.Images(kPerspFrontOutlines).CountShapes(), 1) << c.level;
        EXPECT_EQ(back.Images(kPerspFrontFaces).CountShapes(), 2) << c.level;
        EXPECT_EQ(back.Images(kPerspBackOutlines).CountShapes(), 1) << c.level;
        // The line spans x from 0 to 2 at y = 0; its back image is moved by (3, 4), so together
        // they reach x = 5 and y = 4.
        EXPECT_TRUE(back.StoredExtent().Equals(CDRect(0, 4, 5, 0))) << c.level;
    }
}

TEST(PerspRecord, OnlyThePointsInUseAreReadAndAnObliqueEffectKeepsNone)
{
    RegisterShapeKinds();
    const std::string head = kShapePart + kBrushNew;
    const std::string params = "0000000000000000 0000000000004940 01 01 0000000000003E40" + Sources("0200", kBrushNew);
    CPersp oblique;
    // The record holds one point, (3, 4). Its 16 bytes have to be read even though an oblique
    // effect keeps no points, or the depths behind it would be read from the wrong place.
    Load(oblique, Hex(head + "0100 0100 0100 0000000000000840 0000000000001040" + params));
    EXPECT_EQ(oblique.GetType(), kPerspOblique);
    EXPECT_EQ(oblique.GetPointCount(), 0);
    // The back outlines show that the rebuild after loading works without any reference point.
    EXPECT_TRUE(oblique.Images(kPerspBackOutlines).HasShapes());
}

TEST(PerspRecord, RefusesDamagedAndHostileRecords)
{
    RegisterShapeKinds();
    const std::string head = kShapePart + kBrushNew;
    const std::string points = "0000000000000000 0000000000000000 0000000000000840 0000000000001040";
    const std::string params = "0000000000000000 0000000000004940 01 01 0000000000003E40";
    const std::string list = Sources("0200", kBrushNew);
    const std::string good = head + "0100 0400 0200" + points + params + list;
    // The unchanged record has to load first. Otherwise the refusals below could come from a
    // mistake in the shared parts and not from the one part each case alters.
    ASSERT_FALSE(Refused(Hex(good)));
    const std::string revolveStep = "0000000000000000";     // a step angle of 0
    const std::string negativeStep = "000000000000F0BF";    // -1
    const std::string nan = "000000000000F87F";
    // A cut at 16 hex digits drops one eight-byte number, so the replacement keeps the record's
    // length: params loses its start value to the step angle, and points its first coordinate to
    // the NaN. The count FFFF is -1 as a signed word.
    for (const std::string& bad : {
             head + "0200 0400 0200" + points + params + list,              // a newer schema
             head + "0100 0400 0400" + points + points + params + list,     // four points
             head + "0100 0400 FFFF" + params + list,                       // a negative count
             head + "0100 0500 0200" + points + revolveStep + params.substr(16) + list,
             head + "0100 0500 0200" + points + negativeStep + params.substr(16) + list,
             head + "0100 0400 0200" + nan + points.substr(16) + params + list,
         })
        EXPECT_TRUE(Refused(Hex(bad))) << bad;
    // Cuts the good record short all along its text. The stride of 14 characters is less than the
    // 16 digits of a double, so every double is broken off inside at least once.
    for (std::size_t cut = 2; cut < good.size(); cut += 14)
        EXPECT_TRUE(Refused(Hex(good.substr(0, cut)))) << cut;
}
