// The outside board program's clipboard text: lines and keys, the objects of every kind, the
// attributes that carry over, and what stops the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/pad.h"
#include "formats/pcbwiz/kvpcbwiz.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shapeconst.h"
#include "text/text.h"

namespace {
// The text measures y downwards and the drawing upwards, so this height enters the expected
// values: a pad centred 30 units down, at 0.0254 mm a unit, lies at 297 - 0.762 = 296.238.
constexpr double kSheetHeight = 297.0;
constexpr int kLayer = 32519;

// Returns the reader's own result code, 0 for success. Shapes made before a failure stay in the
// drawing, so callers can check both.
int Read(const std::string& text, CDrawing& drawing)
{
    std::string data = text;
    // The NUL is counted in the size given to the file and the reader. The last test goes round
    // this helper to leave it out.
    data.push_back('\0');
    CMemFile file(data.data(), data.size());
    CArchive ar(&file, CArchive::load);
    CKVPCBWiz reader;
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush brush;
    // No fill is passed in, so a solid brush on a shape must come from the text itself.
    brush.SetNone();
    return reader.Read(ar, data.size(), 0, 0, 100.0, &drawing, kLayer, pen, brush, kSheetHeight, 0);
}

// Lines joined with the CR LF the clipboard text uses.
std::string Text(std::initializer_list<const char*> lines)
{
    std::string out;
    for (const char* line : lines)
        out += std::string(line) + "\r\n";
    return out;
}

// The vector holds plain pointers into the list, so the drawing must outlive it. Null entries are
// skipped, which would make the count smaller.
std::vector<CShape*> Shapes(const CShapeList& list)
{
    std::vector<CShape*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (CShape* s = list.GetNextShape(pos))
            out.push_back(s);
    return out;
}

class PcbWizText : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite.
    static void SetUpTestSuite() { RegisterShapeKinds(); }
};
}  // namespace

TEST_F(PcbWizText, PadsTakeTheirBoxKindAndHole)
{
    CDrawing d;
    // Mixed case, spaces around the equals sign and a trailing remark after a semicolon must all
    // be accepted. The second and third pads differ only in the order of their type and hole
    // lines.
    ASSERT_EQ(Read(Text({"ObjectDocument", "ObjectPad", "  Left = 0 ; from the corner", "Top=0", "Width=100",
                         "Height=60", "end", "objectpad", "pad.type=4", "pad.hole=30", "width=50", "height=50", "end",
                         "objectpad", "pad.hole=30", "pad.type=4", "width=50", "height=50", "end",
                         "objectpad", "layer=2", "width=50", "height=50", "end", "end"}),
                   d),
              0);
    const auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 4u);
    auto* pad = dynamic_cast<CPad*>(shapes[0]);
    ASSERT_NE(pad, nullptr);
    // Left 0 plus half of 100 units is 50 units, or 1.27 mm.
    EXPECT_NEAR(pad->m_centre.x, 1.27, 1e-9);
    EXPECT_NEAR(pad->m_centre.y, 296.238, 1e-9);
    EXPECT_NEAR(pad->m_sizeX, 2.54, 1e-9);
    EXPECT_NEAR(pad->m_sizeY, 1.524, 1e-9);
    EXPECT_EQ(pad->m_drilled, 0);
    EXPECT_EQ(pad->m_sizeNameId, 18421u);
    EXPECT_STREQ(pad->m_sizeName.c_str(), "Custom");   // named as its size, not as the default pad
    // The later of "type 4" and "hole" decides whether the pad is drilled.
    EXPECT_EQ(dynamic_cast<CPad*>(shapes[1])->m_drilled, 1);
    EXPECT_EQ(dynamic_cast<CPad*>(shapes[2])->m_drilled, 0);
    EXPECT_EQ(dynamic_cast<CPad*>(shapes[2])->m_kind, kPadRect);
    // A pad on both sides stays one pad.
    EXPECT_EQ(shapes[3]->GetLayer(), kLayerBothSides);
}

TEST_F(PcbWizText, TracksAreaAndTextWithTheAttributesThatCarryOver)
{
    CDrawing d;
    // The first "end" after the nodes closes the node list, the second the track. The pad inside
    // the unknown object is skipped along with it, which leaves its group with nothing to hold.
    ASSERT_EQ(Read(Text({"objectdocument", "origin=(0,0)", "objecttrack", "layer=2", "track.width=20", "objectnodes",
                         "count=3", "node=(0,0)", "node=(1000,0)", "node=(1000,-1000)", "end", "end",
                         "objectrectangle", "layer=1", "shape.fill=1", "left=0", "top=0", "width=100", "height=100",
                         "end", "objecttext", "font.name='Liberation Sans'", "font.size=10", "font.style=3",
                         "text='Hi there'", "left=0", "top=500", "width=100", "height=100", "end",
                         "objectgroup", "objectfrobnicate", "objectpad", "end", "end", "end",
                         "// a whole-line comment", "end"}),
                   d),
              0);
    const auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 4u);   // two tracks, the rectangle and the text; the group is empty
    // Layer 2 means both sides, and a track, unlike a pad, is then made twice: the same three
    // nodes once for each side. Hence both copies must have the same width and extent.
    for (int i : {0, 1}) {
        auto* track = dynamic_cast<CPath*>(shapes[static_cast<std::size_t>(i)]);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->GetKind(), kPathTrack);
        EXPECT_NEAR(track->GetPen().m_width, 0.508, 1e-9);
        CDRect extent;
        track->GetExtent(&extent);
        EXPECT_NEAR(extent.right, 25.4 + 0.254, 1e-6);   // half the track width beyond the node
        // With the origin given as (0,0), the sheet height is not added: node y -1000 becomes 25.4
        // mm, not 322.4.
        EXPECT_NEAR(extent.top, 25.4 + 0.254, 1e-6);   // y grows downwards in the text
    }
    EXPECT_EQ(shapes[0]->GetLayer(), kLayerSolderSide);
    EXPECT_EQ(shapes[1]->GetLayer(), kLayerComponentSide);
    auto* area = dynamic_cast<CPath*>(shapes[2]);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetKind(), kPathTrackArea);
    EXPECT_EQ(area->GetLayer(), kLayerComponentSide);
    EXPECT_TRUE(area->GetBrush().IsSolid());
    auto* text = dynamic_cast<CText*>(shapes[3]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_string, CString("Hi there"));
    EXPECT_EQ(text->m_style.Style().m_logFont.GetFaceName(), CString("Liberation Sans"));
    // Font style 3 sets bold and italic together.
    EXPECT_EQ(text->m_style.Style().m_logFont.lfWeight, 700);
    EXPECT_EQ(text->m_style.Style().m_logFont.lfItalic, 1);
    // The size is in points, 72 to the inch, so 10 becomes about 3.53 mm.
    EXPECT_NEAR(text->m_style.Style().m_height, 10 * 25.4 / 72, 1e-9);
    EXPECT_EQ(text->GetLayer(), kLayerComponentSide);   // the layer line of an earlier object holds
}

TEST_F(PcbWizText, UnreadableValuesAndDeepNestingStopTheReader)
{
    CDrawing d;
    EXPECT_EQ(Read(Text({"objectdocument", "objectpad", "width=50", "height=50", "end", "objectpad", "width=1/0",
                         "end", "objectpad", "end", "end"}),
                   d),
              kPcbWizInvalidValue);
    // The first pad is kept, the one with the unreadable width is not added, and the third is
    // never reached.
    EXPECT_EQ(d.m_shapes.CountShapes(), 1);

    std::string deep = "objectdocument\r\n";
    // The bound is inclusive, so this opens one group more than kMaxDepth inside the document. The
    // missing "end" lines are not what fails here, since the cut text below also leaves its
    // objects open and reads with 0.
    for (int i = 0; i <= CKVPCBWiz::kMaxDepth; ++i)
        deep += "objectgroup\r\n";
    CDrawing nested;
    EXPECT_EQ(Read(deep, nested), kPcbWizInvalidValue);
    EXPECT_FALSE(nested.m_shapes.HasShapes());

    // Text without its terminating NUL ends where its size says; a point without its comma is
    // refused.
    CDrawing cut;
    const std::string text = Text({"objectdocument", "objectpad", "width=50"});
    // The size leaves out the string's own terminator, so the reader must stop by the count alone.
    // The pad still open at that point is nevertheless made.
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CKVPCBWiz reader;
    EXPECT_EQ(reader.Read(ar, text.size(), 0, 0, 100.0, &cut, kLayer, CShapePen(), CShapeBrush(), kSheetHeight, 0), 0);
    EXPECT_EQ(cut.m_shapes.CountShapes(), 1);
    CDrawing bad;
    EXPECT_EQ(Read(Text({"objectdocument", "origin=(12)", "end"}), bad), kPcbWizInvalidValue);
}
