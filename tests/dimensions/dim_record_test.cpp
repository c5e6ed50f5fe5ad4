// The dimension's stored form against hand-laid records at every schema it reads and writes,
// and the refusals of damaged records.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "dimensions/dim.h"
#include "foundation/unitids.h"
#include "shapes/arcs/circle.h"
#include "shapes/lines/line.h"
#include "shapes/drawing/drawing.h"
#include "tests/text/textfixture.h"

using namespace textfixture;

namespace {

// Lays out expected records field by field and compares them with what Store writes, then feeds
// good, old and altered bytes back through Load. MakeParallel supplies the source dimension and
// ParallelRecord repeats its values as literals, so a change to one needs the same change in the
// other. Recalc runs before such a dimension is stored, because the text it generates is part of
// the record. Parting turns a mismatch into readable bytes, and the last tests use the same byte
// comparison on duplicates and on a whole list of shapes.
const CShapePen kPen(kPenStylePlain, 0.25, kDefaultPenPitch, RGB(0, 0, 255), 0);

// A parallel dimension with values that differ from every default.
std::unique_ptr<CDim> MakeParallel()
{
    // Layer 3 here must agree with the 3 that ParallelRecord and the refusal test pass to
    // ShapePart.
    auto made = std::make_unique<CDim>(kDimParallel, CDPoint(1, 2), CDPoint(11, 2), CDPoint(6, 9), kPen, CShapeBrush(), 3);
    CDim& d = *made;
    d.m_arrowType = kDimArrowOpen;
    d.m_arrowLength = 3.5;
    d.m_arrowAngle = 30.0;
    d.m_projectionGap = 1.5;
    d.m_fixedProjection = 1;
    d.m_projectionLength = 7.0;
    d.m_textOffset = CDSize(0.5, -0.25);
    d.m_autoMeasure = 1;
    d.m_dimScale = 2.0;
    d.m_worldScale = 1.0;
    d.m_diameterSymbol = "dia";
    d.m_unitId = IDU_CENTIMETRES;
    d.m_precisionId = IDP_DECIMALS_1;
    return made;
}

// The fields of the dimension's own part, laid out from its record table; the common shape
// part before them and the number display and text after them are their own classes' records.
Bytes ParallelRecord(const CDim& d, int level, unsigned schema)
{
    // Only the pen, brush, number display and text are taken from d; the other fields are
    // literals, so the result fits a dimension from MakeParallel and no other.
    CDim copy;
    Rec r;
    r.Raw(ShapePart(d.GetPen(), d.GetBrush(), 3, level));
    // The 3 is the point count, and the three coordinate pairs of the next line must match it.
    r.W(schema).W(kDimParallel).B(0).W(kDimArrowOpen).W(3);
    r.D(1).D(2).D(11).D(2).D(6).D(9);
    r.D(3.5).D(30.0).D(1.5).B(1).D(7.0).D(0.5).D(-0.25);
    r.B(1).B(0).D(2.0).D(1.0).B(1);
    // Schema 4 has no place for the symbols, so the unit id follows directly. "R" is the radius
    // symbol that MakeParallel leaves untouched.
    if (schema == 5)
        r.S("dia").S("R");
    r.W(IDU_CENTIMETRES).W(IDP_DECIMALS_1);
    CNumberDisplay display(d.m_numberDisplay);
    r.Raw(Store(display, level));
    CText text;
    text.CopyFrom(d.GetText());
    r.Raw(Store(text, level));
    return r;
}

// Where two records part, for the failure message.
std::string Parting(const Bytes& a, const Bytes& b)
{
    // If one record is the start of the other, i stops at the shorter size and no byte differs;
    // the two sizes in the message then tell them apart.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string around;
    // Shows up to eight byte pairs before the difference and eight from it on: a difference at 10
    // prints bytes 2 to 17. Below 8 the window starts at 0, since i - 8 would wrap round in an
    // unsigned type.
    for (std::size_t j = i >= 8 ? i - 8 : 0; j < i + 8 && j < a.size() && j < b.size(); ++j)
        around += " " + std::to_string(a[j]) + "/" + std::to_string(b[j]);
    return around + " sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(i);
}

} // namespace

TEST(DimRecord, WritesSchemaFiveFromSaveLevelTwoAndFourBelowIt)
{
    const auto made = MakeParallel();
    CDim& d = *made;
    d.Recalc();
    for (int level : {0, 1, 2, 3}) {
        // Levels 0 and 1 expect schema 4, levels 2 and 3 expect schema 5.
        const unsigned schema = level < 2 ? 4 : 5;
        const Bytes stored = Store(d, level), expected = ParallelRecord(d, level, schema);
        EXPECT_TRUE(stored == expected) << "save level " << level << ": " << Parting(stored, expected);
    }
}

TEST(DimRecord, ReopensByteForByteAndRegenerates)
{
    const auto made = MakeParallel();
    CDim& d = *made;
    d.Recalc();
    const Bytes bytes = Store(d, 2);
    CDim back;
    EXPECT_EQ(Load(back, bytes), 0u);
    const Bytes again = Store(back, 2);
    EXPECT_TRUE(again == bytes) << Parting(again, bytes);
    // The record carries no geometry and the test does not call Recalc on back, so loading itself
    // has to rebuild the drawing.
    ASSERT_NE(back.GetGeometry(), nullptr);
    EXPECT_STREQ(back.GetText().m_string, d.GetText().m_string);
}

TEST(DimRecord, SchemaFourLosesTheSymbols)
{
    const auto made = MakeParallel();
    CDim& d = *made;
    // Differs from the default "R", so the check below can tell a lost symbol from a kept one.
    d.m_radiusSymbol = "rad";
    d.Recalc();
    CDim back;
    // Save level 1 writes schema 4, which leaves both symbols out; the loaded dimension keeps its
    // defaults "D" and "R".
    Load(back, Store(d, 1));
    EXPECT_STREQ(back.m_diameterSymbol, "D");
    EXPECT_STREQ(back.m_radiusSymbol, "R");
    EXPECT_EQ(back.m_matchColours, d.m_matchColours);
}

TEST(DimRecord, SchemaOneTakesDefaultsAndTheLegacyScale)
{
    CDim d;
    CNumberDisplay display;
    CText text;
    text.ResetWithStyle(TRUE);
    Rec r;
    r.Raw(ShapePart(d.GetPen(), d.GetBrush(), 1, 2));
    // Schema 1 goes straight from the kind to the arrow type, without the byte that schemas 4 and
    // 5 put between them; the arc direction is therefore expected to be 0.
    r.W(1).W(kDimAngular).W(kDimArrowFilled).W(6);
    for (int i = 0; i < 6; ++i)
        r.D(i).D(-i);
    r.D(4.0).D(20.0).D(2.0);
    // Fixed projection, projection length, text offset and the symbols are absent from this
    // layout, so the checks below expect their defaults.
    r.B(0).B(0).D(1.0).D(1.0);
    r.D(2.5);   // the legacy scale
    r.W(IDU_BEARING).W(IDP_DECIMALS_0);
    r.Raw(Store(display, 2)).Raw(Store(text, 2));
    CDim back;
    EXPECT_EQ(Load(back, r), 0u);
    EXPECT_EQ(back.m_kind, kDimAngular);
    EXPECT_EQ(back.m_arcDirection, 0);
    EXPECT_EQ(back.m_fixedProjection, 0);
    EXPECT_DOUBLE_EQ(back.m_projectionLength, kDimDefaultProjectionLength);
    EXPECT_DOUBLE_EQ(back.m_textOffset.cx, 0.0);
    EXPECT_EQ(back.m_matchColours, 0);
    EXPECT_STREQ(back.m_diameterSymbol, "D");
    // The legacy scale is multiplied into the stored sizes: 4.0 * 2.5 gives the arrow length 10,
    // and 2.0 * 2.5 gives the projection gap 5.
    EXPECT_DOUBLE_EQ(back.m_arrowLength, 10.0);
    EXPECT_DOUBLE_EQ(back.m_projectionGap, 5.0);
    // The unit is converted on loading: a stored IDU_BEARING comes back as IDU_DEG_MIN.
    EXPECT_EQ(back.m_unitId, static_cast<UINT>(IDU_DEG_MIN));
    EXPECT_EQ(back.PointCount(), 6);
    EXPECT_TRUE(back.PointAt(5).Equals(CDPoint(5, -5)));
}

TEST(DimRecord, RefusesLaterSchemasAndImpossiblePointCounts)
{
    const auto made = MakeParallel();
    CDim& d = *made;
    d.Recalc();
    const Bytes good = Store(d, 2);
    const std::size_t schemaAt = ShapePart(d.GetPen(), d.GetBrush(), 3, 2).size();
    // Skips the schema (2 bytes), the kind (2), one single byte and the arrow type (2), so the
    // count lies 7 bytes after the schema. A change to the field order in ParallelRecord moves
    // this offset too.
    const std::size_t countAt = schemaAt + 2 + 2 + 1 + 2;

    Bytes tooNew = good;
    // Words are stored low byte first, so changing this one byte turns schema 5 into 6.
    tooNew[schemaAt] = 6;
    CDim a;
    EXPECT_TRUE(RefusedAsTooNew(a, tooNew));
    Bytes zero = good;
    // Schema 0 lies below the valid range but is expected to give the same refusal as one that is
    // too new.
    zero[schemaAt] = 0;
    CDim b;
    EXPECT_TRUE(RefusedAsTooNew(b, zero));

    // 7 is just over the limit, while 0xFFFF and 0x8000 would be negative if read as signed 16-bit
    // numbers and could slip past a check of the upper bound alone.
    for (unsigned count : {7u, 0xFFFFu, 0x8000u}) {
        Bytes bad = good;
        bad[countAt] = static_cast<std::uint8_t>(count & 0xFF);
        bad[countAt + 1] = static_cast<std::uint8_t>(count >> 8);
        CDim c;
        EXPECT_TRUE(RefusedAsDamaged(c, bad)) << count;
        // Even after a refusal the count must stay within the point array, because the object
        // lives on and may still be walked.
        EXPECT_LE(c.PointCount(), kDimMaxPoints);
    }

    // A point that is no number is damage, not a dimension to draw.
    Bytes nan = good;
    const double q = std::numeric_limits<double>::quiet_NaN();
    const auto* bits = reinterpret_cast<const std::uint8_t*>(&q);
    // The first point's x starts right after the two-byte count; its eight bytes are overwritten.
    std::copy(bits, bits + 8, nan.begin() + static_cast<std::ptrdiff_t>(countAt + 2));
    CDim e;
    EXPECT_TRUE(RefusedAsDamaged(e, nan));

    // Cut short anywhere: refused, never read past the end.
    for (std::size_t n = schemaAt; n < good.size(); n += 7) {
        CDim f;
        EXPECT_TRUE(RefusedAsDamaged(f, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)))) << n;
    }
}

TEST(DimRecord, CopiesTakePointsOnlyUpToTheCount)
{
    CDim d(kDimParallel, CDPoint(1, 1), CDPoint(5, 1), CDPoint(3, 4), kPen, CShapeBrush(), 0);
    d.m_points[4] = CDPoint(9, 9);   // beyond the count: not the dimension's
    std::unique_ptr<CShape> copy(d.CreateCopy(FALSE));
    auto* c = dynamic_cast<CDim*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->m_points[4].Equals(CDPoint(0, 0)));
    EXPECT_TRUE(c->PointAt(2).Equals(CDPoint(3, 4)));

    CDim leader(kDimLeader, kPen, CShapeBrush(), 0);
    // Each insertion returns 1 until the array is full; the next one must return 0 and leave the
    // count as it was.
    for (int i = 0; i < kDimMaxPoints; ++i)
        EXPECT_EQ(leader.InsertNodes(CDPoint(i, i), 1), 1);
    EXPECT_EQ(leader.InsertNodes(CDPoint(9, 9), 1), 0);
    EXPECT_EQ(leader.PointCount(), kDimMaxPoints);
}

// A copy that forgot a value would store differently from its source.
TEST(DimRecord, ADuplicateStoresTheSameRecord)
{
    const auto made = MakeParallel();
    CDim& d = *made;
    d.m_radiusSymbol = "rad";
    d.m_matchColours = 0;
    d.m_numberDisplay.m_showUnit = TRUE;
    d.Recalc();
    std::unique_ptr<CKVObject> copy(d.Duplicate());
    auto* c = dynamic_cast<CDim*>(copy.get());
    ASSERT_NE(c, nullptr);
    // Save level 2 is needed here: a lower level drops the symbols, and a copy that lost "rad"
    // would still compare equal.
    const Bytes stored = Store(*c, 2), expected = Store(d, 2);
    EXPECT_TRUE(stored == expected) << Parting(stored, expected);
}

TEST(DimRecord, ADrawingOfEveryKindReopensByteForByte)
{
    CDrawing drawing;
    drawing.AddShape(new CDim(kDimParallel, CDPoint(0, 0), CDPoint(10, 5), CDPoint(2, 9), kPen, CShapeBrush(), 1));
    drawing.AddShape(new CDim(kDimVertical, CDPoint(0, 0), CDPoint(3, 10), CDPoint(-4, 5), kPen, CShapeBrush(), 1));
    drawing.AddShape(new CDim(kDimHorizontal, CDPoint(0, 0), CDPoint(10, 3), CDPoint(5, 8), kPen, CShapeBrush(), 1));
    // Relies on the radius and diameter kinds having consecutive values.
    for (int kind = kDimRadius1; kind <= kDimDiameter2; ++kind)
        drawing.AddShape(new CDim(kind, CCircle(CDPoint(0, 0), CDPoint(5, 0), 0, &kPen, nullptr, 1), CDPoint(9, 2),
                                  kPen, CShapeBrush(), 1));
    const CLine a(CDPoint(-10, 0), CDPoint(10, 0), &kPen, nullptr, 1), b(CDPoint(0, -10), CDPoint(0, 10), &kPen, nullptr, 1);
    drawing.AddShape(new CDim(kDimAngular, &a, &b, CDPoint(0, 0), CDPoint(5, 5), kPen, CShapeBrush(), 1));
    auto* leader = new CDim(kDimLeader, kPen, CShapeBrush(), 1);
    // A leader needs at least two points before it has geometry; three give it a bend.
    leader->InsertNodes(CDPoint(0, 0), 1);
    leader->InsertNodes(CDPoint(4, 4), 1);
    leader->InsertNodes(CDPoint(9, 4), 1);
    drawing.AddShape(leader);
    for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;) {
        // The static cast holds because only CDim objects were added to this drawing.
        auto* d = static_cast<CDim*>(drawing.m_shapes.GetNextShape(pos));
        d->m_autoMeasure = 1;
        d->Recalc();
    }
    for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;) {
        auto* d = static_cast<CDim*>(drawing.m_shapes.GetNextShape(pos));
        // Each dimension makes the round trip alone first, so that a failure names its kind; the
        // whole list follows.
        const Bytes one = Store(*d, 2);
        CDim again;
        Load(again, one);
        const Bytes twice = Store(again, 2);
        EXPECT_TRUE(twice == one) << "kind " << d->m_kind << ": " << Parting(twice, one);
    }
    const Bytes bytes = Store(drawing.m_shapes, 2);
    CShapeListD back;
    EXPECT_EQ(Load(back, bytes), 0u);
    EXPECT_EQ(back.GetCount(), drawing.m_shapes.GetCount());
    const Bytes again = Store(back, 2);
    EXPECT_TRUE(again == bytes) << Parting(again, bytes);
    // The shapes are released only after the last Store, which still reads them.
    back.DeleteAll();
    drawing.DeleteContents();
}
