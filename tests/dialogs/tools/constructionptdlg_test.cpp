// The construction point settings: only text that is not a number is refused, with the focus on
// it; any number passes to the tool; the paths choice comes back as the tool's flag, and every
// change holds the main frame until OK or Cancel.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>

#include "dialogs/tools/constructionptdlg.h"
#include "dialogs/tools/toolids.h"
#include "dialogtestenv.h"
#include "focusedcontrol.h"
#include "foundation/stringids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/uitypes.h"
#include "shell/kvpopupstate.h"

namespace {

// Tests three construction point dialogs by typing into them, pressing OK and looking at the
// result, the message and the focus. This zero means that no message appeared, which the table
// also reads as OK being accepted. Messages gather over a whole test, so a case notes their count
// beforehand and looks only at what was added. The last test works differently: it keeps one
// modeless dialog open and follows how the main frame is disabled and enabled.
constexpr UINT kNoPointsMessage = 0;

class ConstructionPtDlgTest : public UnitsDialogTest {
protected:
    using Typed = std::vector<std::pair<UINT, const char*>>;

    // The base class sets up first, then the formats are fixed so that typed numbers are read as
    // millimetres and degrees with a decimal point.
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
    }
    // Types the texts, presses OK and gives up with Cancel when OK was refused; the focused
    // control at that moment comes back in focus.
    int Run(CToolDlg& dlg, const Typed& typed, UINT& focus)
    {
        dlg.Units = &units;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            for (const auto& [id, text] : typed)
                drive.SetText(id, text);
            drive.PressOK();
            // Read before the hook returns, because a refused dialog is still open here and closes
            // with the IDCANCEL below. After an accepted OK the value has no use to the tests.
            focus = FocusedId(d);
            return IDCANCEL;
        });
        return dlg.DoModal();
    }
    // Compares the length with the one noted before the case; otherwise a message from an earlier
    // case would pass for a new one.
    UINT NewMessage(size_t before) const
    {
        const auto ids = answers.ShownIds();
        return ids.size() > before ? ids.back() : kNoPointsMessage;
    }
};

TEST_F(ConstructionPtDlgTest, OnlyTextThatIsNotANumberIsRefused)
{
    struct Case {
        const char* what;
        std::function<CToolDlg*()> make;
        Typed typed;
        UINT message;   // with the focus on the first typed control, or none and OK
    };
    // Only empty text or words are refused. A count of 0, a distance of -5 and 2.5 divisions all
    // pass, so these dialogs set no range. A bad angle has its own message, the other fields share
    // the one for invalid values.
    const Case cases[] = {
        {"angle: no count", [] { return new CDPAngDlg; }, {{kCtlPointsCount, ""}}, IDS_INVALID_VALUE},
        {"angle: bad angle", [] { return new CDPAngDlg; }, {{kCtlPointsAngle, "left"}}, kMsgInvalidAngle},
        {"angle: no points", [] { return new CDPAngDlg; }, {{kCtlPointsCount, "0"}}, kNoPointsMessage},
        {"distance: no count", [] { return new CDPDistDlg; }, {{kCtlPointsCount, ""}}, IDS_INVALID_VALUE},
        {"distance: bad distance", [] { return new CDPDistDlg; }, {{kCtlPointsDistance, "far"}}, IDS_INVALID_VALUE},
        {"distance: backwards", [] { return new CDPDistDlg; }, {{kCtlPointsDistance, "-5"}}, kNoPointsMessage},
        {"divisions: none", [] { return new CDPDivDlg; }, {{kCtlPointsDivisions, ""}}, IDS_INVALID_VALUE},
        {"divisions: a fraction", [] { return new CDPDivDlg; }, {{kCtlPointsDivisions, "2.5"}}, kNoPointsMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CToolDlg> dlg(c.make());
        const size_t before = answers.ShownIds().size();
        UINT focus = 0;
        EXPECT_EQ(Run(*dlg, c.typed, focus), c.message == kNoPointsMessage ? IDOK : IDCANCEL);
        EXPECT_EQ(NewMessage(before), c.message);
        if (c.message != kNoPointsMessage) {
            // Each refused case types into a single control, so the first entry is the one at
            // fault.
            EXPECT_EQ(focus, c.typed.front().first);
        }
    }

    // What passes reaches the tool variables as it was typed.
    CDPAngDlg around;
    UINT focus = 0;
    // Sign and zero survive: "-15" arrives as -15.0 and "0" as a count of 0, neither clamped nor
    // made positive.
    ASSERT_EQ(Run(around, {{kCtlPointsAngle, "-15"}, {kCtlPointsCount, "0"}}, focus), IDOK);
    EXPECT_DOUBLE_EQ(around.m_angle, -15.0);
    EXPECT_EQ(around.m_count, 0);
    CDPDistDlg along;
    ASSERT_EQ(Run(along, {{kCtlPointsDistance, "-5"}, {kCtlPointsCount, "3"}}, focus), IDOK);
    EXPECT_DOUBLE_EQ(along.m_distance, -5.0);
    EXPECT_EQ(along.m_count, 3);
    CDPDivDlg dividing;
    ASSERT_EQ(Run(dividing, {{kCtlPointsDivisions, "2.5"}}, focus), IDOK);
    // The divisions are kept as a floating-point number, so the fraction is not rounded off.
    EXPECT_DOUBLE_EQ(dividing.m_divisions, 2.5);
}

TEST_F(ConstructionPtDlgTest, PathsChoiceIsTheSingleLinesFlag)
{
    for (const auto& [button, flag] : {std::pair{kCtlPointsWholePaths, 0}, std::pair{kCtlPointsSingleLines, 1}}) {
        CDPDivDlg dlg;
        // Starts from the opposite flag, so that the click has to change it: for the whole paths
        // button it goes from 1 to 0.
        dlg.m_singleLines = 1 - flag;
        dlg.Units = &units;
        // The init-capture makes a plain copy, as C++17 does not let a lambda capture a structured
        // binding directly.
        CModalDialogHook hook([&, button = button](CDialog& d) {
            CDialogDriver drive(d);
            drive.Click(button);
            drive.PressOK();
            return IDCANCEL;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_singleLines, flag) << button;
    }
}

TEST_F(ConstructionPtDlgTest, EveryChangeHoldsTheFrameUntilApplied)
{
    CKVPopUpState place;
    auto* dlg = new CDPDistDlg;
    dlg->Units = &units;
    dlg->Position = &place;
    ASSERT_TRUE(dlg->Create());
    QApplication::processEvents();
    // Opening the dialog must not touch the frame; only a change by the user does.
    EXPECT_TRUE(frame->enables.empty());
    CDialogDriver drive(*dlg);
    // All rounds use the same open dialog, so OK has to leave it usable and each later change has
    // to hold the frame again.
    for (UINT id : {kCtlPointsDistance, kCtlPointsCount, kCtlPointsWholePaths, kCtlPointsSingleLines}) {
        if (id == kCtlPointsDistance || id == kCtlPointsCount)
            drive.SetText(id, "4");
        else
            drive.Click(id);
        ASSERT_FALSE(frame->enables.empty()) << id;
        // The newest entry tells the present state: false while a change is pending, true once OK
        // has applied it.
        EXPECT_FALSE(frame->enables.back()) << id;
        drive.PressOK();
        EXPECT_TRUE(frame->enables.back()) << id;
    }
    dlg->DestroyWindow();
}

} // namespace
