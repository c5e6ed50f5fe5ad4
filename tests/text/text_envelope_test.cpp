// Enveloped texts: an envelope bends the outlines of a plain layout from the reference frame
// into its shape, and transforms the text's values cannot express move the envelope instead.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/kvxform.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"
#include "tests/text/textfixture.h"
#include "text/char.h"
#include "text/text.h"

namespace {

using Nodes = std::vector<std::vector<textfixture::GlyphNode>>;
using PointMap = std::function<CDPoint(const CDPoint&)>;

// Returns one node list per character, in the order of the text's character list.
// ExpectEnvelopeMapped pairs source and result by these positions, so the order must stay the
// layout order.
Nodes EnvelopeOutlines(const CText& t)
{
    Nodes out;
    // GetNextShape hands out the current entry and moves pos on; the loop ends once pos becomes
    // null. The cast relies on the character list holding CChar objects.
    for (POSITION pos = t.Characters().GetHeadPosition(); pos;)
        out.push_back(textfixture::GlyphNodes(static_cast<CChar*>(t.Characters().GetNextShape(pos))->GetOutline()));
    return out;
}

// Every outline node of the result lies where the map puts the same node of the source.
void ExpectEnvelopeMapped(const Nodes& source, const CShape* result, const PointMap& map, double tolerance, const char* name)
{
    // A null result also casts to null, so the next check covers a failed transform as well as a
    // shape of another type. A failed ASSERT leaves this helper only; the calling test runs on.
    const auto* text = dynamic_cast<const CText*>(result);
    ASSERT_NE(text, nullptr) << name;
    const Nodes got = EnvelopeOutlines(*text);
    ASSERT_EQ(source.size(), got.size()) << name;
    for (std::size_t i = 0; i < source.size(); ++i) {
        // A character without nodes would leave worst at 0 and pass without anything being
        // compared, so texts used here need a visible outline for each character.
        ASSERT_FALSE(source[i].empty()) << name;
        ASSERT_EQ(source[i].size(), got[i].size()) << name;
        double worst = 0.0;
        // Only the largest distance is kept, so a bent character is reported once instead of once
        // per node.
        for (std::size_t n = 0; n < source[i].size(); ++n) {
            const CDPoint want = map(source[i][n].point);
            worst = std::max(worst, std::hypot(want.x - got[i][n].point.x, want.y - got[i][n].point.y));
        }
        EXPECT_LT(worst, tolerance) << name << " character " << i;
    }
}

// Builds a plain one-line text. Recalc comes last because the tests read its characters and stored
// extent straight away, and these have to reflect the string, height and insertion point set
// before.
std::unique_ptr<CText> Linear()
{
    auto t = std::make_unique<CText>();
    t->m_string = "Wave";
    t->m_style.EditStyle().m_height = 10.0;
    t->m_insertion = CDPoint(20, 30);
    t->Recalc();
    return t;
}

// Builds a text along a sloping line from (0, 0) to (60, 20); pathType selects how the glyphs
// stand on it. The path is recalculated before the text, whose layout depends on it.
std::unique_ptr<CText> OnPath(int pathType)
{
    auto t = std::make_unique<CText>();
    t->m_string = "Road";
    t->m_style.EditStyle().m_height = 6.0;
    t->m_kind = kTextOnPath;
    t->m_pathType = pathType;
    t->SetPath(new CLine(CDPoint(0, 0), CDPoint(60, 20), nullptr, nullptr, 1));
    t->GetPath()->Recalc();
    t->Recalc();
    return t;
}

// Corners run lower left, lower right, upper right, upper left. No two sides are parallel, so no
// mix of moving, turning, scaling and shearing could produce this shape from a rectangle.
const CDPoint kTrapezoid[4] = {CDPoint(10, 10), CDPoint(90, 0), CDPoint(80, 40), CDPoint(20, 30)};

// The text distorted from its own box into the trapezoid.
std::unique_ptr<CShape> Bent(CText& source)
{
    const CDRect frame = source.StoredExtent();
    // Starts as a failure value, so the check below passes only if Distort itself reports success.
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> bent(source.Distort(&frame, kTrapezoid, nullptr, kLayerAny, &code, nullptr));
    // EXPECT is used because ASSERT macros return without a value and cannot stand in a function
    // that returns a pointer.
    EXPECT_EQ(code, kResultDone);
    return bent;
}

} // namespace

TEST(TextEnvelope, DistortBendsTheOutlinesAndRemovingTheDistortionGivesThePlainTextBack)
{
    auto source = Linear();
    // Taken before distorting, as the reference for both the bent result and the text with its
    // envelope removed.
    const Nodes plain = EnvelopeOutlines(*source);
    const CDRect frame = source->StoredExtent();
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> bent(source->Distort(&frame, kTrapezoid, nullptr, kLayerAny, &code, nullptr));
    ASSERT_EQ(code, kResultDone);
    auto* text = dynamic_cast<CText*>(bent.get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsEnveloped());
    // Being enveloped is separate from the kind of text: the result is still linear, and its
    // envelope rectangle is the unbent frame, not the box around the trapezoid.
    EXPECT_EQ(text->m_kind, kTextLinear);
    EXPECT_TRUE(text->m_envelopeRect.Equals(frame));
    ExpectEnvelopeMapped(plain, bent.get(),
                 [&](const CDPoint& p) {
                     CDPoint out;
                     EXPECT_TRUE(DistortPoint(p, frame, kTrapezoid, &out));
                     return out;
                 },
                 1e-9, "distorted");

    // A second layout, as after loading, bends the same way.
    text->Recalc();
    ExpectEnvelopeMapped(EnvelopeOutlines(*text), bent.get(), [](const CDPoint& p) { return p; }, 1e-9, "laid out again");

    // The copy is compared with the nodes taken from the source at the start, so the text's own
    // values must have come through the distortion unchanged.
    std::unique_ptr<CText> plainAgain(text->CopyWithoutEnvelope());
    ASSERT_NE(plainAgain, nullptr);
    EXPECT_FALSE(plainAgain->IsEnveloped());
    ExpectEnvelopeMapped(plain, plainAgain.get(), [](const CDPoint& p) { return p; }, 1e-9, "distortion removed");
}

TEST(TextEnvelope, TransformsOfAnEnvelopedTextMoveItsEnvelope)
{
    auto source = Linear();
    const CDRect frame = source->StoredExtent();
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> bent = Bent(*source);
    auto* text = dynamic_cast<CText*>(bent.get());
    ASSERT_NE(text, nullptr);
    // Each transform below starts from this same bent text, not from the previous result, so one
    // set of nodes serves them all.
    const Nodes bentNodes = EnvelopeOutlines(*text);

    // Rotate takes degrees, while the matrix needs radians. The shortened pi shifts a point 90
    // units out by about 1.4e-9, which the 1e-6 tolerance below absorbs.
    const double a = 30.0 * 3.1415926535 / 180.0;
    // Counter-clockwise turn about the origin: (1, 0) goes to (cos a, sin a), about (0.866, 0.5).
    const CKVXForm turn(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
    std::unique_ptr<CShape> turned(text->Rotate(CDPoint(0, 0), 30.0, nullptr, kLayerAny, &code, nullptr));
    ASSERT_EQ(code, kResultDone);
    ASSERT_TRUE(dynamic_cast<CText*>(turned.get())->IsEnveloped());
    // The values of the text are untouched: only the envelope turned.
    EXPECT_DOUBLE_EQ(dynamic_cast<CText*>(turned.get())->m_orientation, 0.0);
    EXPECT_TRUE(dynamic_cast<CText*>(turned.get())->m_envelopeRect.Equals(frame));
    ExpectEnvelopeMapped(bentNodes, turned.get(), [&](const CDPoint& p) { return turn.TransformPoint(p); }, 1e-6, "turned");

    std::unique_ptr<CShape> moved(text->MoveCopy(CDSize(-5, 8), nullptr, kLayerAny, &code, nullptr));
    ASSERT_EQ(code, kResultDone);
    ExpectEnvelopeMapped(bentNodes, moved.get(), [](const CDPoint& p) { return CDPoint(p.x - 5, p.y + 8); }, 1e-6, "moved");

    // Distorting it again distorts the envelope, not a fresh box around the bent text.
    const CDRect box(0, 40, 100, 0);
    // Same corner order as kTrapezoid. The box of 100 by 40 becomes 200 by 40, so x doubles and y
    // stays: the corner (80, 40) of the bent shape lands on (160, 40).
    const CDPoint square[4] = {CDPoint(0, 0), CDPoint(200, 0), CDPoint(200, 40), CDPoint(0, 40)};
    std::unique_ptr<CShape> wider(text->Distort(&box, square, nullptr, kLayerAny, &code, nullptr));
    ASSERT_EQ(code, kResultDone);
    EXPECT_TRUE(dynamic_cast<CText*>(wider.get())->m_envelopeRect.Equals(frame));
    ExpectEnvelopeMapped(bentNodes, wider.get(), [](const CDPoint& p) { return CDPoint(2 * p.x, p.y); }, 1e-6, "widened");
}

TEST(TextEnvelope, MouldTakesTheMouldShapeAsEnvelope)
{
    auto source = Linear();
    // Radius 25 about the origin gives a box from -25 to 25 both ways, the limits checked below.
    CCircle ring(CDPoint(0, 0), 25.0, 0.0, 0, nullptr, nullptr, 1);
    ring.Recalc();
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> moulded(source->Mould(nullptr, &ring, nullptr, kLayerAny, &code, nullptr));
    ASSERT_EQ(code, kResultDone);
    auto* text = dynamic_cast<CText*>(moulded.get());
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->IsEnveloped());
    // The text must hold an envelope object of its own, since ring is a local that ends with this
    // test.
    EXPECT_NE(text->GetEnvelope(), &ring);
    EXPECT_TRUE(text->m_envelopeRect.Equals(source->StoredExtent()));
    // The characters now fill the circle's box instead of their own line.
    const CDRect e = text->StoredExtent();
    EXPECT_GT(e.left, -25.0 - 1e-6);
    EXPECT_LT(e.right, 25.0 + 1e-6);
    EXPECT_GT(e.bottom, -25.0 - 1e-6);
    EXPECT_LT(e.top, 25.0 + 1e-6);
    // The source letters were set at height 10, so more than 30 of the circle's 50 units shows
    // that they were really stretched to fill it.
    EXPECT_GT(e.Height(), 30.0);

    // Without a mould shape there is no result. The code still holds kResultDone from the call
    // above, so the next check proves that the refusal was written.
    EXPECT_EQ(source->Mould(nullptr, nullptr, nullptr, kLayerAny, &code, nullptr), nullptr);
    EXPECT_EQ(code, kResultCannotApply);
}

TEST(TextEnvelope, PathTextsTakeAnEnvelopeOnlyWhereThePathCannotCarryThem)
{
    CLine level(CDPoint(-1000, 0), CDPoint(1000, 0), nullptr, nullptr, 1);
    level.Recalc();
    CLine oblique(CDPoint(-1000, -1000), CDPoint(1000, 1000), nullptr, nullptr, 1);
    oblique.Recalc();
    CDPoint leaned;
    // Shearing the point one unit above the axis gives the sideways shift per unit of height. As
    // the axis is horizontal and runs through the origin, that shift is the only matrix entry
    // needed: (60, 20) goes to (60 + 20 * leaned.x, 20).
    ASSERT_TRUE(ShearPoint(CDPoint(0, 1), &level, 20.0, &leaned));
    const CKVXForm shear(1, 0, leaned.x, 1, 0, 0);
    ShapeResult code = kResultNotSupported;

    auto source = OnPath(kPathTypeOrientate);
    const Nodes along = EnvelopeOutlines(*source);
    struct Case {
        const char* name;
        std::function<CShape*(CText&)> run;
        bool enveloped;
    };
    // The first three change lengths unequally by direction or slant the glyphs, which a new path
    // and text values cannot express. The last three keep the glyphs' proportions, so the path and
    // values carry them without an envelope.
    const Case cases[] = {
        {"sheared", [&](CText& t) { return t.Shear(&level, 20.0, nullptr, kLayerAny, &code, nullptr); }, true},
        {"stretched", [&](CText& t) { return t.Stretch(&level, 2.0, nullptr, kLayerAny, &code, nullptr); }, true},
        {"squeezed", [&](CText& t) { return t.AlterSize(CDPoint(), 2, 1, nullptr, nullptr, kLayerAny, &code, nullptr); },
         true},
        {"scaled evenly",
         [&](CText& t) { return t.AlterSize(CDPoint(), 2, 2, nullptr, nullptr, kLayerAny, &code, nullptr); }, false},
        {"turned", [&](CText& t) { return t.Rotate(CDPoint(), 40, nullptr, kLayerAny, &code, nullptr); }, false},
        {"mirrored level", [&](CText& t) { return t.Mirror(&level, nullptr, kLayerAny, &code, nullptr); }, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CShape> result(c.run(*source));
        ASSERT_EQ(code, kResultDone) << c.name;
        auto* text = dynamic_cast<CText*>(result.get());
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(bool(text->IsEnveloped()), c.enveloped) << c.name;
        // Holds for the enveloped results too: the text stays on its path and the envelope bends
        // that layout.
        EXPECT_EQ(text->m_kind, kTextOnPath) << c.name;
        ASSERT_NE(text->GetPath(), nullptr) << c.name;
    }

    // The sheared text is the source's outlines sheared: its envelope is its sheared box.
    std::unique_ptr<CShape> sheared(source->Shear(&level, 20.0, nullptr, kLayerAny, &code, nullptr));
    ExpectEnvelopeMapped(along, sheared.get(), [&](const CDPoint& p) { return shear.TransformPoint(p); }, 1e-6, "sheared");

    // Mirrored in a level axis the glyphs hang upside down from the mirrored path.
    std::unique_ptr<CShape> mirrored(source->Mirror(&level, nullptr, kLayerAny, &code, nullptr));
    auto* flipped = dynamic_cast<CText*>(mirrored.get());
    ASSERT_NE(flipped, nullptr);
    // The flip is stored as a negative height, so no envelope is needed.
    EXPECT_LT(flipped->m_style.Style().m_height, 0.0);
    CDPoint end;
    ASSERT_TRUE(flipped->GetPath()->GetEndPoint(&end));
    // Mirroring in y = 0 negates y only, taking the path's end from (60, 20) to (60, -20).
    EXPECT_TRUE(end.Equals(CDPoint(60, -20)));
    EXPECT_LT(flipped->StoredExtent().top, 1e-6);

    // Glyphs held upright cannot turn with their path, nor lie across an oblique mirror.
    auto upright = OnPath(kPathTypeNoOrientation);
    // The same turn by 40 left the orientated text above without an envelope; here the path type
    // alone makes the difference.
    std::unique_ptr<CShape> turned(upright->Rotate(CDPoint(), 40, nullptr, kLayerAny, &code, nullptr));
    ASSERT_EQ(code, kResultDone);
    EXPECT_TRUE(dynamic_cast<CText*>(turned.get())->IsEnveloped());
    // The axis y = x swaps x and y, which would lay the upright letters on their sides.
    std::unique_ptr<CShape> across(upright->Mirror(&oblique, nullptr, kLayerAny, &code, nullptr));
    ASSERT_EQ(code, kResultDone);
    EXPECT_TRUE(dynamic_cast<CText*>(across.get())->IsEnveloped());
    // In an upright axis they only turn their width over.
    CLine upAxis(CDPoint(0, -1000), CDPoint(0, 1000), nullptr, nullptr, 1);
    upAxis.Recalc();
    std::unique_ptr<CShape> sideways(upright->Mirror(&upAxis, nullptr, kLayerAny, &code, nullptr));
    auto* side = dynamic_cast<CText*>(sideways.get());
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE(side->IsEnveloped());
    EXPECT_GT(side->m_style.Style().m_height, 0.0);
    // Counterpart of the level mirror: a vertical axis negates x, so the sign goes to the width
    // factor and the height stays positive.
    EXPECT_LT(side->m_style.Style().m_widthFactor, 0.0);
}

TEST(TextEnvelope, AnEnvelopedTextSavesAndReopensBent)
{
    auto source = Linear();
    std::unique_ptr<CShape> bent = Bent(*source);
    auto* text = dynamic_cast<CText*>(bent.get());
    ASSERT_NE(text, nullptr);
    const archivebytes::Bytes stored = archivebytes::Store(*text, 3);
    CText back;
    EXPECT_EQ(archivebytes::Load(back, stored), 0u);
    ASSERT_TRUE(back.IsEnveloped());
    // No Recalc is called on the loaded text, so loading itself must leave its characters laid out
    // and bent.
    ExpectEnvelopeMapped(EnvelopeOutlines(*text), &back, [](const CDPoint& p) { return p; }, 1e-9, "reopened");
    // Storing the copy again must give identical bytes, which also catches lost values that do not
    // show in the outlines.
    EXPECT_EQ(archivebytes::Store(back, 3), stored);
}
