// Explode of texts: characters become the shapes they are drawn with, track areas on the board
// sides, and a text whose pieces cannot all come apart stays whole.
#include <gtest/gtest.h>

#include <memory>

#include "fills/shapebrush.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "tests/text/textfixture.h"
#include "text/char.h"
#include "text/text.h"

namespace {

std::unique_ptr<CText> Text(int layer, int combined)
{
    auto t = std::make_unique<CText>();
    t->m_string = "To be";
    t->m_style.EditStyle().m_height = 10.0;
    t->m_combined = combined;
    t->SetLayer(layer, nullptr);
    t->Recalc();
    return t;
}

} // namespace

TEST(TextExplode, CharactersBecomeTheirOutlinesOrTrackAreasOnTheBoardSides)
{
    struct Case {
        const char* name;
        int layer;
        int combined;
        int kind;
        int count;         // shapes made
        bool trackAreas;   // each a track area path, else each a copy of a glyph outline
    };
    const Case cases[] = {
        {"one level", 1, 0, kExplodeOneLevel, 4, false},
        {"combined", 1, 1, kExplodeOneLevel, 1, false},
        {"solder side", kLayerSolderSide, 0, kExplodeOneLevel, 4, true},
        {"component side combined", kLayerComponentSide, 1, kExplodeOneLevel, 1, true},
    };
    for (const Case& c : cases) {
        auto t = Text(c.layer, c.combined);
        ASSERT_EQ(t->Characters().GetCount(), 4) << c.name;
        CExplodeSettings settings;
        settings.kind = c.kind;
        CShapeListD out;
        EXPECT_EQ(t->Explode(&out, &settings, nullptr), c.count) << c.name;
        ASSERT_EQ(out.CountShapes(), c.count) << c.name;
        for (POSITION pos = out.GetHeadPosition(); pos;) {
            CShape* s = out.GetNextShape(pos);
            EXPECT_EQ(dynamic_cast<CChar*>(s), nullptr) << c.name;
            if (c.trackAreas) {
                auto* area = dynamic_cast<CPath*>(s);
                ASSERT_NE(area, nullptr) << c.name;
                EXPECT_EQ(area->GetKind(), kPathTrackArea) << c.name;
                EXPECT_EQ(area->GetLayer(), c.layer) << c.name;
                EXPECT_GT(area->Segments().CountShapes(), 3) << c.name;
            } else {
                EXPECT_NE(dynamic_cast<CPolyCurve*>(s), nullptr) << c.name;
            }
        }
        // Together the pieces cover what the text covered.
        CDRect pieces;
        ASSERT_TRUE(out.GetExtent(&pieces)) << c.name;
        EXPECT_NEAR(pieces.left, t->StoredExtent().left, 1e-6) << c.name;
        EXPECT_NEAR(pieces.top, t->StoredExtent().top, 1e-6) << c.name;
    }

    // Fully exploded, unfilled glyphs come apart into their strokes.
    auto t = Text(1, 0);
    CShapeBrush none;
    none.SetNone();
    t->SetBrush(none);
    t->Recalc();
    CExplodeSettings fully;
    fully.kind = kExplodeFully;
    CShapeListD out;
    EXPECT_GT(t->Explode(&out, &fully, nullptr), 4);

    // A combined outline that was never built leaves nothing to explode.
    CText unbuilt;
    unbuilt.m_string = "x";
    unbuilt.m_combined = 1;
    EXPECT_EQ(unbuilt.Explode(&out, &fully, nullptr), 0);
}
