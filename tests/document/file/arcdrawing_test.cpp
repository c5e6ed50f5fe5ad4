// A drawing with one arc, held as a fixture: the real program opens it in its text tools run
// and fits a text along the arc.
#include <gtest/gtest.h>

#include <filesystem>

#include "shapes/arcs/arc.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/storedfixture.h"

TEST(DrawingFile, ArcDrawingForTheTextToolsIsStoredAndReadBack)
{
    REQUIRE_FULL_FILES();
    const std::filesystem::path path =
        std::filesystem::path(OSTRELA_TEST_DATA) / "document" / "file" / "arc_for_text.osd";
    CTestDoc t;
    constexpr int kDrawingLayer = 32519;
    t.doc.m_drawing.m_layers.m_currentId = kDrawingLayer;
    t.doc.RememberModeLayer();
    // The upper half of a circle of one inch round (2.5 in, 1 in), anticlockwise.
    constexpr double kInch = 25.4;
    t.doc.m_drawing.AddShape(new CArc(CDPoint(2.5 * kInch, kInch), TRUE, kInch, 0.0, 180.0, 0, &t.doc.m_drawVar.m_pen,
                                      &t.doc.m_noBrush, 0, t.doc.CurrentLayer()));
    const Bytes written = SaveBytes(t.doc, 2);
    const auto stored = StoredFixture(path, written);
    ASSERT_TRUE(stored) << path;
    CTestDoc back;
    LoadBytes(back.doc, *stored);
    ASSERT_EQ(back.doc.m_drawing.m_shapes.GetCount(), 1);
    POSITION pos = back.doc.m_drawing.m_shapes.GetHeadPosition();
    const auto* arc = dynamic_cast<const CArc*>(back.doc.m_drawing.m_shapes.GetNextShape(pos));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetLength(), 3.1415926535 * kInch, 1e-6);
}
