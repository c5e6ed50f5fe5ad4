// The bitmap display commands on the selection: one undoable step when a picture changes,
// nothing at all when none does.
#include "shapes/bitmaps/osbitmap.h"
#include "tests/document/tools/toolfixture.h"

namespace {

class BitmapCommandTest : public ToolDocTest {
protected:
    COSBitmap* AddPicture()
    {
        auto* bmp = new COSBitmap();
        bmp->m_image.Create(2, 1, 24);
        bmp->m_image.WritePixels({RGB(255, 255, 255), RGB(40, 40, 40)});
        bmp->SetLayer(1, nullptr);
        bmp->Refresh();
        bmp->Recalc();
        doc.m_drawing.AddShape(bmp);
        doc.m_selection.AddShape(bmp);
        return bmp;
    }
};

TEST_F(BitmapCommandTest, MonochromeReplacesThePictureAsOneUndoStep)
{
    COSBitmap* original = AddPicture();
    doc.SetModifiedFlag(FALSE);
    frame.SendCommand(33469);
    const auto pictures = ShapesOf<COSBitmap>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NE(pictures[0], original);
    EXPECT_EQ(pictures[0]->m_colourMode, kBitmapBlackWhite);
    EXPECT_EQ(original->m_colourMode, kBitmapFullColour);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    ASSERT_EQ(ShapesOf<COSBitmap>().size(), 1u);
    EXPECT_EQ(ShapesOf<COSBitmap>()[0], original);
}

TEST_F(BitmapCommandTest, CommandThatChangesNothingLeavesNoUndo)
{
    AddPicture();
    frame.SendCommand(33611);   // not inverted already
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());
    // A line alone is left as it was.
    doc.m_selection.RemoveAll();
    auto* line = new CLine(CDPoint(0, 0), CDPoint(1, 1), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1);
    doc.m_drawing.AddShape(line);
    doc.m_selection.AddShape(line);
    frame.SendCommand(33482);
    EXPECT_TRUE(doc.m_selection.ContainsShape(line));
    EXPECT_FALSE(doc.CanUndo());
}

}  // namespace
