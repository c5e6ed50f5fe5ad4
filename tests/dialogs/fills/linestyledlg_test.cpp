// The Line Style Settings dialog: fine and thick widths, the pitch, the line type list and
// "Set Defaults" in each mode; with a picture of the dialog.
#include <QApplication>
#include <QImage>

#include "dialogs/fills/linestylecontrols.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"

#include "dialogs/fills/linestyledlg.h"
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/uitypes.h"
#include "shapes/drawing/linetype.h"

namespace {

class LineStyleDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        lineTypes.ResetToDefaults();
    }
    // Runs the dialog modally on the pen, with the user's steps; OK, then Cancel when refused.
    int Run(const CShapePen& pen, int mode, const std::function<void(CDialogDriver&)>& steps,
            const char* picture = nullptr)
    {
        CLineStyleDlg dlg(frame);
        dlg.Units = &units;
        dlg.LineTypes = &lineTypes;
        dlg.Pen = pen;
        dlg.DefaultWidth = defaultWidth;
        dlg.Mode = mode;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            steps(drive);
            if (picture) {
                QApplication::processEvents();
                SaveWindowImage(d, PicturePath(picture).string().c_str());
            }
            drive.PressOK();
            return IDCANCEL;
        });
        const int result = dlg.DoModal();
        if (result == IDOK) {
            out = dlg.Pen;
            defaultWidth = dlg.DefaultWidth;
        }
        return result;
    }

    CLineTypeList lineTypes;
    CShapePen out;
    double defaultWidth = 2.0;
};

TEST_F(LineStyleDlgTest, FineAndThickWidths)
{
    // A fine pen shows the default width, disabled; "Thick" and OK give the pen that width.
    const CShapePen fine(3, 0.0, 12.0, RGB(10, 20, 30), 5);
    ASSERT_EQ(Run(fine, kLineStyleGeneral, [](CDialogDriver& d) {
                  EXPECT_EQ(d.Text(kCtlLineStyleWidth), "2.00");
                  EXPECT_FALSE(d.IsEnabled(kCtlLineStyleWidth));
                  EXPECT_TRUE(d.IsEnabled(kCtlLineStylePitch));   // a patterned type
                  EXPECT_FALSE(d.IsVisible(kCtlLineStyleDefaults));
                  d.Click(kCtlLineStyleThick);
                  EXPECT_TRUE(d.IsEnabled(kCtlLineStyleWidth));
                  d.SetText(kCtlLineStyleWidth, "0.5");
              }, "line_style_settings_18182.png"),
              IDOK);
    EXPECT_EQ(out.m_width, 0.5);
    EXPECT_EQ(defaultWidth, 0.5);
    EXPECT_EQ(out.m_colour, RGB(10, 20, 30));   // passes through
    EXPECT_EQ(out.m_phase, 5);                  // same type, the phase stays
    EXPECT_EQ(out.m_pitch, 12.0);

    // A width or pitch that is not above 0 is refused, and the dialog stays.
    for (UINT field : {kCtlLineStyleWidth, kCtlLineStylePitch}) {
        answers.Clear();
        EXPECT_EQ(Run(fine, kLineStyleGeneral, [field](CDialogDriver& d) {
                      d.Click(kCtlLineStyleThick);
                      d.SetText(field, field == kCtlLineStyleWidth ? "0" : "-1");
                  }),
                  IDCANCEL);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{static_cast<UINT>(kMsgLineStyleInvalidLength)});
    }
}

TEST_F(LineStyleDlgTest, LineTypeChangesResetThePhaseAndTheInvisibleTypeIsFine)
{
    const CShapePen thick(2, 1.5, 10.0, RGB(0, 0, 0), 9);
    ASSERT_EQ(Run(thick, kLineStyleGeneral, [](CDialogDriver& d) {
                  EXPECT_EQ(d.Text(kCtlLineStyleWidth), "1.50");
                  EXPECT_TRUE(d.IsChecked(kCtlLineStyleThick));
                  d.SelectItem(kCtlLineStyleList, 0);   // the invisible line
                  EXPECT_TRUE(d.IsChecked(kCtlLineStyleFine));
                  EXPECT_FALSE(d.IsEnabled(kCtlLineStyleWidth));
                  EXPECT_FALSE(d.IsEnabled(kCtlLineStylePitch));
              }),
              IDOK);
    EXPECT_EQ(out.m_style, 0);
    EXPECT_EQ(out.m_width, 0.0);
    EXPECT_EQ(out.m_phase, 0);
}

// The "Invisible" item of the line type list is written within its item, however little room
// the list gives it over the text's own height.
TEST_F(LineStyleDlgTest, TheInvisibleItemIsWrittenWithinItsItem)
{
    CLineStyleComboBox list;
    QImage probe(10, 10, QImage::Format_RGB32);
    const CSize text = CreateImageDC(&probe)->GetTextExtent(LoadStringOrMissing(18129).c_str());
    ASSERT_GT(text.cy, 4);
    for (const int height : {static_cast<int>(text.cy), static_cast<int>(text.cy) + 2}) {
        QImage image(120, 40, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        DRAWITEMSTRUCT item{};
        item.dc = dc.get();
        item.rcItem = RECT{0, 0, 120, height};
        item.itemData = 0;   // the invisible line type
        item.itemAction = ODA_DRAWENTIRE;
        list.DrawItem(&item);
        dc.reset();
        int inside = 0, below = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++(y < height ? inside : below);
        EXPECT_GT(inside, 0) << height;
        EXPECT_EQ(below, 0) << height;
    }
}

TEST_F(LineStyleDlgTest, SetDefaultsByMode)
{
    const CShapePen pen(3, 1.0, 25.0, RGB(0, 0, 0), 0);
    struct Case {
        int mode;
        int style;
    } cases[] = {{kLineStyleHatchPen, 1}, {kLineStyleBoundaryPen, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(Run(pen, c.mode, [](CDialogDriver& d) {
                      EXPECT_TRUE(d.IsVisible(kCtlLineStyleDefaults));
                      d.Click(kCtlLineStyleDefaults);
                      EXPECT_EQ(d.Text(kCtlLineStylePitch), "10.00");
                      EXPECT_EQ(d.Text(kCtlLineStyleWidth), "2.00");
                      EXPECT_TRUE(d.IsChecked(kCtlLineStyleFine));
                      EXPECT_FALSE(d.IsEnabled(kCtlLineStyleWidth));
                  }),
                  IDOK)
            << c.mode;
        EXPECT_EQ(out.m_style, c.style);
        EXPECT_EQ(out.m_width, 0.0);
        EXPECT_EQ(out.m_pitch, 10.0);
    }
}

}  // namespace
