// Transformed texts: the outlines of a transformed text are the source outlines put through
// the same map, within the tolerance of the flattened curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/kvxform.h"
#include "shapes/core/persptarget.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "tests/text/textfixture.h"
#include "text/text.h"

namespace {

// The list position is advanced inside the push_back argument, so each pass yields one entry per
// character in list order. A character whose outline is missing or is no poly-curve gives an empty
// entry and keeps its place, so index i means the same character in two texts being compared.
std::vector<std::vector<textfixture::GlyphNode>> Outlines(const CText& t)
{
    std::vector<std::vector<textfixture::GlyphNode>> out;
    for (POSITION pos = t.Characters().GetHeadPosition(); pos;)
        out.push_back(textfixture::GlyphNodes(static_cast<CChar*>(t.Characters().GetNextShape(pos))->GetOutline()));
    return out;
}

// Builds a text of two lines, "Tp" and "Z", parted by CR LF. The slope goes into both the text's
// own field and its character style, so the two agree from the start. Recalc comes last because
// the characters are laid out from the fields set before it.
std::unique_ptr<CText> Sample(double slope = 0.0)
{
    auto t = std::make_unique<CText>();
    t->m_string = "Tp\r\nZ";
    t->m_style.EditStyle().m_height = 10.0;
    t->m_insertion = CDPoint(20, 30);
    t->m_slope = slope;
    t->m_style.EditStyle().m_slant = slope;
    t->Recalc();
    return t;
}

// Every node of the transformed text lies where the map puts the source's node.
void ExpectMapped(const CText& source, const CShape* result, const CKVXForm& map, const char* name)
{
    // A null result and a shape of another kind both give null here, so one assertion covers a
    // transform that made nothing and one that made the wrong thing.
    const auto* text = dynamic_cast<const CText*>(result);
    ASSERT_NE(text, nullptr) << name;
    const auto a = Outlines(source);
    const auto b = Outlines(*text);
    ASSERT_EQ(a.size(), b.size()) << name;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // An empty outline would let the node loop below pass without comparing anything, so it
        // counts as a failure.
        ASSERT_FALSE(a[i].empty() || b[i].empty()) << name;
        ASSERT_EQ(a[i].size(), b[i].size()) << name;
        // Only the largest distance of a character is judged, so a bad map gives one failure per
        // character and not one per node.
        double worst = 0.0;
        for (std::size_t n = 0; n < a[i].size(); ++n) {
            const CDPoint want = map.TransformPoint(a[i][n].point);
            const CDPoint& got = b[i][n].point;
            worst = std::max(worst, std::hypot(want.x - got.x, want.y - got.y));
        }
        EXPECT_LT(worst, 1e-6) << name << " character " << i;
    }
}

} // namespace

TEST(TextTransform, MovedTurnedMirroredAndScaledTextsMatchTheirSources)
{
    // Each transform is tried on an upright text and on one slanted by 20 degrees, since a slant
    // has to be worked into the new placement too.
    for (double slope : {0.0, 20.0}) {
        auto source = Sample(slope);
        ShapeResult code = kResultDone;

        std::unique_ptr<CShape> moved(source->MoveCopy(CDSize(5, -7), nullptr, kLayerAny, &code, nullptr));
        EXPECT_EQ(code, kResultDone);
        ExpectMapped(*source, moved.get(), CKVXForm(1, 0, 0, 1, 5, -7), "moved");

        const double a = 30.0 * 3.1415926535 / 180.0;
        std::unique_ptr<CShape> turned(source->Rotate(CDPoint(0, 0), 30.0, nullptr, kLayerAny, &code, nullptr));
        EXPECT_EQ(code, kResultDone);
        // The first four numbers are the images of the x and y unit vectors, the last two the
        // offset. Turned by 30 degrees, (10, 0) is expected at about (8.66, 5).
        ExpectMapped(*source, turned.get(), CKVXForm(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0),
                     "turned");

        std::unique_ptr<CShape> scaled(
            source->AlterSize(CDPoint(10, 10), 2.0, 2.0, nullptr, nullptr, kLayerAny, &code, nullptr));
        EXPECT_EQ(code, kResultDone);
        // Doubling about (10, 10) is 10 + 2(x - 10) = 2x - 10 for both coordinates, so the
        // insertion point (20, 30) is expected at (30, 50).
        ExpectMapped(*source, scaled.get(), CKVXForm(2, 0, 0, 2, -10, -10), "scaled");

        std::unique_ptr<CShape> wide(
            source->AlterSize(CDPoint(0, 0), 2.0, 1.0, nullptr, nullptr, kLayerAny, &code, nullptr));
        EXPECT_EQ(code, kResultDone);
        // With unequal factors the letters change their proportions: x doubles while y stays,
        // which a change of text height alone could not give.
        ExpectMapped(*source, wide.get(), CKVXForm(2, 0, 0, 1, 0, 0), "stretched wide");

        // This upright line through the origin serves twice: as the mirror, where x changes sign,
        // and further down as the line the stretch is measured from.
        CLine axis(CDPoint(0, 0), CDPoint(0, 10), nullptr, nullptr, 1);
        axis.Recalc();
        std::unique_ptr<CShape> mirrored(source->Mirror(&axis, nullptr, kLayerAny, &code, nullptr));
        EXPECT_EQ(code, kResultDone);
        ExpectMapped(*source, mirrored.get(), CKVXForm(-1, 0, 0, 1, 0, 0), "mirrored");

        // Shear along the x axis: the up direction leans by the angle; stretch from the y axis.
        // A block leans about its last line while it starts at its first, so one line is
        // sheared here: for more the fresh layout and the sheared outlines part.
        auto line = Sample(slope);
        line->m_string = "Tp";
        line->Recalc();
        CLine xAxis(CDPoint(0, 0), CDPoint(10, 0), nullptr, nullptr, 1);
        xAxis.Recalc();
        CDPoint leaned;
        // The image of (0, 1) gives the sideways shift for one unit of height, which is the map's
        // third number. Taking it from ShearPoint ties the text to the same direction of lean as
        // single points.
        ASSERT_TRUE(ShearPoint(CDPoint(0, 1), &xAxis, 15.0, &leaned));
        // Checks the size of the lean on its own, about 0.268 for 15 degrees, and leaves its sign
        // to ShearPoint.
        ASSERT_NEAR(std::fabs(leaned.x), std::tan(15.0 * 3.1415926535 / 180.0), 1e-9);
        std::unique_ptr<CShape> sheared(line->Shear(&xAxis, 15.0, nullptr, kLayerAny, &code, nullptr));
        EXPECT_EQ(code, kResultDone);
        ExpectMapped(*line, sheared.get(), CKVXForm(1, 0, leaned.x, 1, 0, 0), "sheared");
        std::unique_ptr<CShape> stretched(source->Stretch(&axis, 1.5, nullptr, kLayerAny, &code, nullptr));
        EXPECT_EQ(code, kResultDone);
        ExpectMapped(*source, stretched.get(), CKVXForm(1.5, 0, 0, 1, 0, 0), "stretched");
    }
}

TEST(TextTransform, PlacementFollowsTheDirectionVectors)
{
    CText t;
    // The base line points straight up, hence 90 degrees, and the up vector (-1, 0) is a quarter
    // turn counter-clockwise from it, hence no slope.
    t.SetPlacementFromVectors(CDPoint(0, 1), CDPoint(-1, 0));
    EXPECT_NEAR(t.m_orientation, 90.0, 1e-6);
    EXPECT_NEAR(t.m_slope, 0.0, 1e-6);
    // An up vector on the right of the base line mirrors the text.
    t.SetPlacementFromVectors(CDPoint(1, 0), CDPoint(0, -1));
    // The base line is reversed to 180 degrees; seen from there (0, -1) is again square to it on
    // the usual side, so no slope is left over.
    EXPECT_NEAR(t.m_orientation, 180.0, 1e-6);
    EXPECT_NEAR(t.m_slope, 0.0, 1e-6);
    // Slopes beyond 85 degrees are held there.
    t.SetPlacementFromVectors(CDPoint(1, 0), CDPoint(100, 1));
    // The up vector (100, 1) leans about 89.4 degrees from upright, so the limit applies.
    EXPECT_NEAR(t.m_slope, 85.0, 1e-6);
}

TEST(TextNormalise, ShiftsPathAndEnvelopeComeOffOnlyWhenThere)
{
    auto t = Sample();
    EXPECT_FALSE(t->HasCharacterShifts());
    // Null tells the caller that there was nothing to take off, so no needless copy is made.
    EXPECT_EQ(t->CopyWithoutShifts(), nullptr);
    EXPECT_EQ(t->CopyWithoutEnvelope(), nullptr);
    EXPECT_EQ(t->CopyDetachedFromPath(), nullptr);

    // Held by value, as the place to compare with after the layout has been done again.
    const CDRect home = t->GetCharacterAt(1)->StoredExtent();
    t->GetCharacterAt(1)->EditStyle().m_shift = CDSize(3, 1);
    t->Recalc();
    ASSERT_TRUE(t->HasCharacterShifts());
    EXPECT_NEAR(t->GetCharacterAt(1)->StoredExtent().left - home.left, 3.0, 1e-6);
    std::unique_ptr<CText> back(t->CopyWithoutShifts());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->HasCharacterShifts());
    EXPECT_NEAR(back->GetCharacterAt(1)->StoredExtent().left, home.left, 1e-6);
    // The shift was (3, 1), so the bottom edge is checked as well to see that its upward part is
    // gone too.
    EXPECT_NEAR(back->GetCharacterAt(1)->StoredExtent().bottom, home.bottom, 1e-6);

    CText onPath;
    onPath.m_string = "Along";
    onPath.m_style.EditStyle().m_height = 6.0;
    onPath.m_kind = kTextOnPath;
    onPath.SetPath(new CLine(CDPoint(4, -56), CDPoint(48, -38), nullptr, nullptr, 1));
    // The path is worked out before the text, whose layout follows it.
    onPath.GetPath()->Recalc();
    onPath.Recalc();
    std::unique_ptr<CText> detached(onPath.CopyDetachedFromPath());
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->m_kind, kTextLinear);
    // The straight text starts where the path started.
    EXPECT_TRUE(detached->m_insertion.Equals(CDPoint(4, -56)));
    EXPECT_EQ(detached->Characters().GetCount(), 5);
}

TEST(TextTransform, ExtrudeAndRevolveTakeEachCharactersOutline)
{
    CText t;
    t.m_string = "L I";
    t.m_style.EditStyle().m_height = 10.0;
    t.Recalc();
    CPerspTarget extruded;
    extruded.SetType(kPerspExtrude);
    extruded.SetPoint(1, CDPoint(5, 5));
    // Starts as a failure, so the check below passes only if Extrude itself reports success.
    ShapeResult code = kResultNotSupported;
    t.Extrude(&extruded, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    // The text has three characters but the space has no outline, so two shapes are expected.
    EXPECT_EQ(extruded.Images(kPerspFrontOutlines).CountShapes(), 2);
    EXPECT_EQ(extruded.Images(kPerspBackOutlines).CountShapes(), 2);
    // The six corners of "L" and the four of "I" are joined front to back.
    EXPECT_EQ(extruded.Images(kPerspFrontFaces).CountShapes() + extruded.Images(kPerspBackFaces).CountShapes(), 10);

    CPerspTarget turned;
    turned.SetType(kPerspRevolve);
    // The angle is a quarter turn, in radians.
    t.Revolve(1.57079632675, 5.0, &turned, nullptr, nullptr, -1, &code, nullptr);
    ASSERT_EQ(code, kResultDone);
    EXPECT_EQ(turned.Images(kPerspBackOutlines).CountShapes(), 2);
}
