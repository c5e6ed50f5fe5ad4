// What an insertion does to the document beyond placing the shapes: the colours the drawing now
// uses fill the free custom colours, merged pads take their size names from the drawing's pad
// definitions, and texts naming fonts this system lacks bring the missing-fonts warning.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/pad.h"
#include "board/padconst.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/insertids.h"
#include "document/tools/inserttools.h"
#include "kinds/registerkinds.h"
#include "platform/ui/commondialogs.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/drawing/layer.h"
#include "shapes/lines/line.h"
#include "tests/document/file/filefixture.h"
#include "text/text.h"

namespace {
class InsertMerge : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShapeKinds(); }

    void AddLine(COLORREF colour)
    {
        CShapePen pen;
        pen.SetDefault();
        pen.m_colour = colour;
        CShapeBrush none;
        none.SetNone();
        t.doc.Insertion().drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 10), &pen, &none, t.doc.CurrentLayer()));
    }
    void Insert()
    {
        CInsertOptions options;
        options.place = kPlaceKeepCoordinates;
        CInsertTools::InsertMergedShapes(ContextOf(t.doc), options);
    }

    CTestDoc t;
};
}  // namespace

TEST_F(InsertMerge, TheDrawingsColoursFillOnlyTheFreeCustomColours)
{
    auto& colours = t.doc.m_drawSet.m_customColours;
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = i < 14 ? RGB(10, 10, static_cast<int>(i)) : kFreeCustomColour;
    const COLORREF kept = colours[3];
    AddLine(RGB(200, 0, 0));
    AddLine(kept);   // there already: takes no slot
    AddLine(RGB(0, 200, 0));
    AddLine(RGB(0, 0, 200));   // no slot left for it
    Insert();
    EXPECT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), 4);
    std::vector<COLORREF> added = {colours[14], colours[15]};
    std::sort(added.begin(), added.end());
    const std::vector<COLORREF> some = {RGB(0, 0, 200), RGB(0, 200, 0), RGB(200, 0, 0)};
    EXPECT_EQ(std::count(colours.begin(), colours.end(), kept), 1);
    for (COLORREF c : added)
        EXPECT_NE(std::find(some.begin(), some.end(), c), some.end()) << std::hex << c;
    EXPECT_NE(added[0], added[1]);
    EXPECT_TRUE(std::equal(colours.begin(), colours.end(), CColorDialog::GetSavedCustomColors()));

    // With every slot taken nothing changes, the colour dialog's colours neither.
    const auto full = colours;
    std::fill_n(CColorDialog::GetSavedCustomColors(), colours.size(), RGB(1, 2, 3));
    AddLine(RGB(7, 7, 7));
    Insert();
    EXPECT_EQ(colours, full);
    EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], RGB(1, 2, 3));
}

TEST_F(InsertMerge, MergedPadsTakeTheirSizeNamesFromTheDrawingsDefinitions)
{
    const CShapeList& definitions = t.doc.m_drawing.m_padDefinitions;
    const CPad* named = nullptr;
    for (POSITION pos = definitions.GetHeadPosition(); pos && !named;)
        if (auto* d = dynamic_cast<const CPad*>(definitions.GetNextShape(pos)); d && d->HasNamedSize())
            named = d;
    ASSERT_NE(named, nullptr) << "a new drawing has the standard pad definitions";
    // One pad of a definition's sizes under another name, one of sizes no definition has.
    auto* matching = new CPad(named->m_kind, IDS_PAD_SIZE_USER, named->m_sizeX, named->m_sizeY, named->m_holeDiameter);
    matching->SetSizeName(IDS_PAD_SIZE_USER, CString("Odd"));
    auto* odd = new CPad(named->m_kind, named->m_sizeNameId, named->m_sizeX * 3.7, named->m_sizeY * 3.7, 0.0);
    for (CPad* pad : {matching, odd}) {
        pad->SetLayer(t.doc.CurrentLayer(), nullptr);
        pad->Recalc();
        t.doc.Insertion().drawing.AddShape(pad);
    }
    Insert();
    std::vector<const CPad*> pads;
    for (POSITION pos = t.doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
        if (auto* p = dynamic_cast<const CPad*>(t.doc.m_drawing.m_shapes.GetNextShape(pos)))
            pads.push_back(p);
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_EQ(pads[0]->m_sizeNameId, named->m_sizeNameId);
    EXPECT_EQ(pads[1]->m_sizeNameId, static_cast<UINT>(IDS_PAD_SIZE_CUSTOM));
}

TEST_F(InsertMerge, TextsOfMissingFontsBringTheWarningOnce)
{
    auto* text = new CText;
    text->m_string = "a";
    text->m_style.EditStyle().m_logFont.SetFaceName("No Such Face Q7");
    text->SetLayer(t.doc.CurrentLayer(), nullptr);
    text->Recalc();
    t.doc.Insertion().drawing.AddShape(text);
    Insert();
    ASSERT_EQ(t.frame.m_missingShown.size(), 1u);
    EXPECT_EQ(t.frame.m_missingShown[0].first, std::vector<CString>{"No Such Face Q7"});

    AddLine(RGB(1, 1, 1));
    Insert();
    EXPECT_EQ(t.frame.m_missingShown.size(), 1u) << "shapes without text bring no warning";
}

// An insertion that would put shapes beyond the coordinate range (a paste at a point near its
// edge, or a file added where its coordinates say) places nothing, and the drawing, its layers
// and colours and Undo stay as they were.
TEST_F(InsertMerge, AnInsertionBeyondTheCoordinateRangePlacesNothing)
{
    MakeSmallDrawing(t.doc);
    const Bytes before = SaveBytes(t.doc, kEditionSaveLevel);
    CShapePen pen;
    pen.SetDefault();
    pen.m_colour = RGB(1, 2, 3);
    t.doc.Insertion().drawing.m_layers.AddLayer(new CLayer("Arrived", ""));
    t.doc.Insertion().drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(kCoordinateRange * 1.5, 0), &pen, nullptr,
                                                 t.doc.CurrentLayer()));
    Insert();
    EXPECT_EQ(t.frame.m_boxes, std::vector<int>{IDS_INSERT_OUT_OF_RANGE});
    EXPECT_EQ(SaveBytes(t.doc, kEditionSaveLevel), before);
    EXPECT_FALSE(t.doc.CanUndo());
    EXPECT_FALSE(t.doc.Insertion().drawing.m_shapes.HasShapes());

    // Just inside, the same line is placed (measured from the drawing's origin, 5.5 mm along).
    t.frame.m_boxes.clear();
    t.doc.Insertion().drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(kCoordinateRange - 6.0, 0), &pen, nullptr,
                                                 t.doc.CurrentLayer()));
    Insert();
    EXPECT_TRUE(t.frame.m_boxes.empty());
    EXPECT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), 3);
}
