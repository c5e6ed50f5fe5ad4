// The pen list of the plotter set-up: which pens it lists and in what order, the pen of the
// selected line, and what a line paints.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/devices/penslistbox.h"
#include "dialogtestenv.h"
#include "output/devicelists.h"
#include "output/plotterpen.h"
#include "platform/gdi/loggingdc.h"
#include "platform/ui/dialog.h"

namespace {

// The id 510 must match the one that PensListDialog subclasses. The ownerdraw style leaves the
// painting of the lines to the list class.
constexpr const char* kListTemplate = R"(dialog 1 "Pens"
row
  list 510 "" ownerdraw
buttons
  push 1 "OK" default
end
)";

// Host for the list under test: the list box needs a real parent and control before it can be
// filled or selected in.
class PensListDialog : public CDialog {
public:
    PensListDialog() { InitModalIndirect(kListTemplate); }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The control has to exist before it can be attached to the member, so this comes after
        // the base class has initialised the dialog.
        list.SubclassDlgItem(510, this);
        return TRUE;
    }
    CPensListBox list;
};

// Holds four pens, numbered 0 to 3, and runs each script inside a modal dialog whose list is
// already attached to its control.
class PensListBoxTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SetDecimalChar('.');
        for (int number : {0, 1, 2, 3}) {
            auto* pen = new CPlotterPen;
            pen->SetDefaults(number, 200, 40);
            // Only number 0 is marked as the pen that stands for no pen; the painting test relies
            // on its swatch being crossed and that of pen 1 not.
            pen->m_bPenZero = number == 0;
            // The list takes the new pen; the fixture does not delete it.
            pens.AddTailSafe(pen);
        }
    }
    // Runs the list in a dialog; the script gets the list box.
    void Run(const std::function<void(CPensListBox&)>& script)
    {
        PensListDialog dlg;
        CModalDialogHook hook([&](CDialog&) {
            // The units are set before the script runs because the painted diameters and speeds
            // are formatted with them.
            dlg.list.m_pUnits = &units;
            script(dlg.list);
            return IDOK;
        });
        dlg.DoModal();
    }
    // The pen's number is kept as the item data of its line, so the order can be read without
    // looking at any text.
    static std::vector<int> Numbers(const CPensListBox& list)
    {
        std::vector<int> numbers;
        for (int i = 0; i < list.GetCount(); ++i)
            numbers.push_back(static_cast<int>(list.GetItemData(i)));
        return numbers;
    }
    // Calls DrawItem directly with a hand-made request and returns the drawing calls as text. The
    // pen is picked by the number in itemData, so no line has to be visible. The width of 320 is
    // what the column positions in the painting test are worked out from.
    std::vector<std::string> Paint(CPensListBox& list, int number, UINT state)
    {
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.dc = dc.get();
        item.rcItem = RECT{0, 0, 320, 16};
        item.itemData = static_cast<std::uintptr_t>(number);
        list.DrawItem(&item);
        return log;
    }
    // Looks for a part of a line, so a caller need not spell out the whole logged call.
    static bool Has(const std::vector<std::string>& log, const std::string& part)
    {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    CPlotterPenListD pens;
};

TEST_F(PensListBoxTest, FillListsThePensInTheAskedOrderLeavingOutTheExcludedNumbers)
{
    struct Case {
        int excludedA, excludedB, direction;
        std::vector<int> numbers;
    };
    // An excluded number of -1 matches no pen and leaves nothing out. The third row starts from 3,
    // 2, 1, 0 and drops 2, giving 3, 1, 0.
    const Case cases[] = {
        {-1, -1, kPensFirstToLast, {0, 1, 2, 3}},
        {-1, -1, kPensLastToFirst, {3, 2, 1, 0}},
        {2, -1, kPensLastToFirst, {3, 1, 0}},
        {1, 3, kPensFirstToLast, {0, 2}},
    };
    Run([&](CPensListBox& list) {
        for (const Case& c : cases) {
            // The same list is filled again for each row, so Fill must clear the old lines first;
            // otherwise the second row would show eight.
            list.Fill(&pens, c.excludedA, c.excludedB, c.direction);
            EXPECT_EQ(Numbers(list), c.numbers) << c.excludedA << " " << c.excludedB;
        }
    });
}

TEST_F(PensListBoxTest, TheSelectedLineGivesItsPen)
{
    Run([&](CPensListBox& list) {
        list.Fill(&pens, -1, -1, kPensLastToFirst);
        // Filling selects nothing, so there is no pen to return yet.
        EXPECT_EQ(list.GetSelectedEntry(), nullptr);
        list.SetCurSel(1);
        ASSERT_NE(list.GetSelectedEntry(), nullptr);
        EXPECT_EQ(list.GetSelectedEntry()->m_nNumber, 2);
        // A null pen list is allowed and simply empties the box, which also takes the selection
        // away.
        list.Fill(nullptr, -1, -1, kPensFirstToLast);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetSelectedEntry(), nullptr);
    });
}

TEST_F(PensListBoxTest, ALinePaintsItsColumnsGreysGlobalValuesAndCrossesTheNoPenSwatch)
{
    Run([&](CPensListBox& list) {
        list.Fill(&pens, -1, -1, kPensFirstToLast);
        // Without the force column the unit is 320/26 = 12: diameter at 144, speed at 240.
        auto plain = Paint(list, 1, 0);
        // The diameter starts 12 units in, 12 * 12 = 144.
        EXPECT_TRUE(Has(plain, "ExtTextOut(144, 0, 0, null, \"0.30mm\")")) << ::testing::PrintToString(plain);
        EXPECT_FALSE(Has(plain, "LineTo"));
        EXPECT_FALSE(Has(plain, "40.")) << "no force column";
        // With it the unit is 10: the force at 280; global speed and force in grey.
        list.m_nPressureMode = kPensListForcePressureMode;
        list.m_bGlobalSpeed = TRUE;
        list.m_bGlobalForce = TRUE;
        auto forced = Paint(list, 1, 0);
        // The force starts 28 units in, 28 * 10 = 280.
        EXPECT_TRUE(Has(forced, "ExtTextOut(280, 0, 0, null, \"40\")")) << ::testing::PrintToString(forced);
        EXPECT_TRUE(Has(forced, "SetTextColor(0x6D6D6D)")) << ::testing::PrintToString(forced);
        auto zero = Paint(list, 0, ODS_SELECTED);
        // Counts the calls that begin with LineTo: the cross is made of two strokes. The line is
        // painted as selected, so the cross has to be there in that state too.
        EXPECT_EQ(std::count_if(zero.begin(), zero.end(), [](const std::string& l) { return l.find("LineTo") == 0; }), 2)
            << ::testing::PrintToString(zero);
        // A line whose pen is gone paints nothing.
        EXPECT_TRUE(Paint(list, 77, 0).empty());
    });
}

}  // namespace
