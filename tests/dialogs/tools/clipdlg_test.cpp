// The clip, clip path, enclosure and delete part settings come back as the user left them and
// Cancel leaves them alone; the radial lock settings refuse a bad start angle and a step of 10
// degrees or less with their messages; and a picture of each dialog.
#include <functional>
#include <memory>
#include <string>

#include <QApplication>

#include "dialogs/tools/clipdlg.h"
#include "dialogs/tools/radiallockdlg.h"
#include "dialogtestenv.h"
#include "foundation/stringids.h"
#include "foundation/units.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/iconresource.h"

namespace {

// Drives the settings dialogs modally through hooks that click or type and then either press OK or
// return the answer that closes the dialog. The two-way choices share one table-driven test, while
// lock fill, the radial lock and the side picture have their own. The fixture fixes the angle
// format, on which the texts compared and typed here depend, and reads back the last message
// shown. The final test opens the dialogs modeless and saves their images.
class ClipDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.01");
        // Without the unit sign an angle reads as a bare number, so 45 degrees at a precision of
        // 0.01 shows as "45.00".
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
    }
    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        // Zero stands for no message at all, since back() on an empty list is undefined.
        return ids.empty() ? 0 : ids.back();
    }
};

// One two-way choice of a dialog: the button of index 0 and of index 1, and the member.
struct Choice {
    const char* name;
    std::function<std::unique_ptr<CToolDlg>()> make;
    UINT first;
    UINT second;
    // Returns a reference, so the same function sets the member before the dialog opens and reads
    // it afterwards.
    std::function<int&(CToolDlg&)> value;
};

// The accessors downcast without a check, so each must name the class that the factory in its own
// row creates.
std::vector<Choice> Choices()
{
    return {
        {"clip kind", [] { return std::make_unique<CClipDlg>(); }, kCtlClipTrim, kCtlClipMask,
         [](CToolDlg& d) -> int& { return static_cast<CClipDlg&>(d).m_mask; }},
        {"clip side", [] { return std::make_unique<CClipDlg>(); }, kCtlClipOutside, kCtlClipInside,
         [](CToolDlg& d) -> int& { return static_cast<CClipDlg&>(d).m_inside; }},
        {"clip path", [] { return std::make_unique<CClipPathSelDlg>(); }, kCtlClipPathReplace, kCtlClipPathRetain,
         [](CToolDlg& d) -> int& { return static_cast<CClipPathSelDlg&>(d).m_retain; }},
        {"enclosure", [] { return std::make_unique<CEnclosureDlg>(kPromptDeleteEnclosure); }, kCtlEnclosureFully,
         kCtlEnclosureCrossing, [](CToolDlg& d) -> int& { return static_cast<CEnclosureDlg&>(d).m_crossing; }},
        {"delete part", [] { return std::make_unique<CDelPtDlg>(); }, kCtlDeletePartSingle, kCtlDeletePartWhole,
         [](CToolDlg& d) -> int& { return static_cast<CDelPtDlg&>(d).m_whole; }},
    };
}

TEST_F(ClipDlgTest, EachChoiceComesBackAsLeftAndCancelKeepsIt)
{
    for (const Choice& c : Choices()) {
        for (int answer : {IDOK, IDCANCEL}) {
            std::unique_ptr<CToolDlg> dlg = c.make();
            // Starts at index 0 so that the click on the second button is a real change: OK must
            // then give 1, while Cancel must leave 0.
            c.value(*dlg) = 0;
            CModalDialogHook hook([&](CDialog& d) {
                CDialogDriver drive(d);
                EXPECT_TRUE(drive.IsChecked(c.first)) << c.name;
                EXPECT_FALSE(drive.IsChecked(c.second)) << c.name;
                drive.Click(c.second);
                return answer;
            });
            EXPECT_EQ(dlg->DoModal(), answer) << c.name;
            EXPECT_EQ(c.value(*dlg), answer == IDOK ? 1 : 0) << c.name;
        }
    }
}

// The Clip Settings' Lock Fill box shows the flag and gives back what the user left.
TEST_F(ClipDlgTest, ClipSettingsCarryLockFill)
{
    // The flag starts at 1 and the click clears it, so OK gives 0 and Cancel keeps 1.
    for (int answer : {IDOK, IDCANCEL}) {
        CClipDlg dlg;
        dlg.m_mask = 0;
        dlg.m_inside = 0;
        dlg.m_lockFill = 1;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_TRUE(drive.IsChecked(kCtlClipLockFill));
            drive.Click(kCtlClipLockFill);
            return answer;
        });
        EXPECT_EQ(dlg.DoModal(), answer);
        EXPECT_EQ(dlg.m_lockFill, answer == IDOK ? 0 : 1);
    }
}

// The step is judged by its size without the sign: -15 passes, -10 and 10 are both refused because
// the limit itself is not allowed. Text that is no number gets the message of the field it stands
// in, the general angle message for the start and the step message for the step.
TEST_F(ClipDlgTest, RadialLockRefusesABadStartAndASmallStep)
{
    struct Case {
        const char* start;
        const char* step;
        UINT message;   // 0: accepted
    } cases[] = {
        {"30", "-15", 0},
        {"x", "15", IDS_INVALID_ANGLE},
        {"30", "10", kMsgInvalidStepAngle},
        {"30", "-10", kMsgInvalidStepAngle},
        {"30", "5", kMsgInvalidStepAngle},
        {"30", "abc", kMsgInvalidStepAngle},
    };
    for (const Case& c : cases) {
        CRadialLockDlg dlg(frame);
        dlg.Units = &units;
        // These values differ from everything typed below, so a member that was taken or left
        // alone can be told apart.
        dlg.m_start = 0.0;
        dlg.m_step = 45.0;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlRadialStep), "45.00");
            drive.SetText(kCtlRadialStart, c.start);
            drive.SetText(kCtlRadialStep, c.step);
            drive.Click(kCtlRadialOn);
            drive.PressOK();
            // Reached with the dialog still open only when OK was refused, which makes DoModal
            // return IDCANCEL.
            return IDCANCEL;
        });
        const int result = dlg.DoModal();
        if (c.message == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_DOUBLE_EQ(dlg.m_start, 30.0);
            EXPECT_DOUBLE_EQ(dlg.m_step, -15.0);
            EXPECT_EQ(dlg.m_on, 1);
        } else {
            EXPECT_EQ(result, IDCANCEL) << c.start << " " << c.step;
            EXPECT_EQ(LastMessage(), c.message) << c.start << " " << c.step;
            // A refusal keeps the old step, even where the step itself was good and only the start
            // was bad, as with "x" and "15".
            EXPECT_DOUBLE_EQ(dlg.m_step, 45.0);
        }
    }
}

TEST_F(ClipDlgTest, ClipSettingsShowThePictureOfTheSides)
{
    ASSERT_TRUE(HasNamedIconResource("MASKOUTSIDEINSIDEU"));
    CClipDlg dlg;
    dlg.m_mask = dlg.m_inside = 0;
    // Set only inside the hook, while the dialog is on screen, so it stays false if the dialog
    // never comes up.
    bool shown = false;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        shown = drive.IsVisible(kCtlClipPicture);
        // The picture is only a picture: clicking it chooses nothing.
        drive.Click(kCtlClipPicture);
        drive.Click(kCtlClipInside);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dlg.m_inside, 1);
    // The click on the side must not spill over into the clip kind, which is a separate choice.
    EXPECT_EQ(dlg.m_mask, 0);
}

TEST_F(ClipDlgTest, PicturesOfTheDialogs)
{
    std::vector<std::pair<CToolDlg*, const char*>> dialogs = {
        {new CClipDlg, "clip_settings_20237.png"},
        {new CClipPathSelDlg, "clip_path_selection_settings_20235.png"},
        {new CEnclosureDlg(kPromptSelectEnclosure), "enclosure_settings_20238.png"},
        {new CDelPtDlg, "delete_part_settings_275.png"},
        {new CRadialLockDlg, "radial_lock_settings_18258.png"},
    };
    for (auto& [dlg, file] : dialogs) {
        dlg->Units = &units;
        // Marks the dialog as modeless before Create; no hook answers it, and DestroyWindow ends
        // it.
        dlg->IsModal = 0;
        ASSERT_TRUE(dlg->Create()) << file;
        QApplication::processEvents();
        EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath(file).string().c_str())) << file;
        dlg->DestroyWindow();
    }
}

}  // namespace
