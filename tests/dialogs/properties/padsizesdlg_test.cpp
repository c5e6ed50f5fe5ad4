// Pre-Defined Pads and New Pad Size as a user meets them: adding, editing and deleting a size of
// his own in the working list, the refusals of New Pad Size, and the kind change that falls
// back to a size the new kind has.
#include <QApplication>

#include <functional>

#include "board/pad.h"
#include "dialogs/properties/newpaddlg.h"
#include "dialogs/properties/padpropsids.h"
#include "dialogs/properties/padsizesdlg.h"
#include "dialogtestenv.h"
#include "foundation/stringids.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/core/shapelist.h"

namespace {

// Positions in the kind list again, not pad kinds; the list has the same order as in the pad
// properties dialog.
constexpr int kSelectionCircular = 0, kSelectionRoundRect = 3, kSelectionEllipse = 4;

// The dialog works directly on sizes, so a test runs it and then looks in that list for the
// outcome. Run sends both the outer and the nested dialog through one hook and keeps shown
// pointing at whichever is being driven; Names depends on that and can only be used inside a
// script.
class PadSizesTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        // Circular Small 2, Medium 3, Large 4, Extra Large 5.
        const UINT circular[] = {18416u, 18417u, 18418u, 18423u};
        for (int i = 0; i < 4; ++i)
            sizes.AddShape(new CPad(kPadCircular, circular[i], 2.0 + i, 2.0 + i, 0.8));
        // The ids run on from 18416, so the widths come out as 3, 4 and 5, all with a height of
        // 1.5. Together with four circular sizes and one ellipse that makes the 8 entries the
        // count checks expect.
        for (UINT name : {18416u, 18417u, 18418u})
            sizes.AddShape(new CPad(kPadRoundRect, name, 3.0 + name - 18416, 1.5, 0.8));
        // The ellipse has only Medium, so a user size added to it lands at list position 1.
        sizes.AddShape(new CPad(kPadEllipse, 18417, 3.81, 1.905, 0.8));
    }

    // Runs Pre-Defined Pads; New Pad Size, when it opens, is driven by the second script.
    int Run(const std::function<int(CDialogDriver&)>& outer,
            const std::function<int(CDialogDriver&)>& inner = nullptr)
    {
        CPadSizesDlg dlg;
        dlg.m_pDefinitions = &sizes;
        dlg.Units = &units;
        // One hook serves both dialogs. Clicking Add New or Edit in the outer script opens New Pad
        // Size, which calls this lambda again before the outer call has finished.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            // The outer dialog is remembered here and put back after the script, so that once New
            // Pad Size closes, Names reads the outer dialog's list again.
            CDialog* before = shown;
            shown = &d;
            int answer = IDCANCEL;
            if (d.GetTemplateId() == kTemplateNewPad) {
                // The caption is copied while the dialog exists, because the tests compare it
                // after Run has returned.
                caption = d.GetWindowText();
                // With no inner script, New Pad Size is cancelled.
                answer = inner ? inner(drive) : IDCANCEL;
            } else {
                answer = outer(drive);
            }
            shown = before;
            return answer;
        });
        return dlg.DoModal();
    }
    // The names the size list shows.
    std::vector<CString> Names() const
    {
        std::vector<CString> names;
        auto* list = dynamic_cast<CListBox*>(shown->GetDlgItem(kCtlPadSizeList));
        // A dialog without the size list leaves list null; the loop then does not run and the
        // result is empty.
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            names.push_back(text);
        }
        return names;
    }
    // Matches kind and exact spelling, so "MINE" does not find "Mine". The pad returned still
    // belongs to the list; null means no such size.
    const CPad* Find(int kind, const char* name) const
    {
        for (POSITION pos = sizes.GetHeadPosition(); pos;) {
            // GetNextShape also moves pos on, so it is called once per pass. An entry that is not
            // a pad casts to null and is skipped.
            const auto* d = dynamic_cast<const CPad*>(sizes.GetNextShape(pos));
            if (d && d->m_kind == kind && d->m_sizeName == name)
                return d;
        }
        return nullptr;
    }

    CShapeListD sizes{10};
    CString caption;
    CDialog* shown = nullptr;   // the dialog the running script drives
};

} // namespace

TEST_F(PadSizesTest, AUserSizeIsAddedEditedAndDeletedInTheWorkingList)
{
    // Add: the larger size goes first whichever box it was typed in.
    Run([&](CDialogDriver& drive) -> int {
            drive.SelectItem(kCtlPadType, kSelectionEllipse);
            EXPECT_FALSE(drive.IsEnabled(kCtlPadEdit));   // Medium is built in
            // The click returns only after New Pad Size has closed, so the lines below already see
            // the added size.
            drive.Click(kCtlPadAddNew);
            // The new size is last in the list and is also selected: the X box shows its 2.00, and
            // Delete is enabled as it is for a user's own size.
            EXPECT_EQ(Names().back(), "Wide");
            EXPECT_EQ(drive.Text(kCtlPadSizeX), "2.00");
            EXPECT_TRUE(drive.IsEnabled(kCtlPadDelete));
            return IDOK;
        },
        [&](CDialogDriver& drive) -> int {
            drive.SetText(kCtlPadName, "Wide");
            // Typed as 1.2 by 2.0, the size is stored as X 2.0 and Y 1.2. The 0.6 hole fits within
            // the shorter side.
            drive.SetText(kCtlPadSizeX, "1.2");
            drive.SetText(kCtlPadSizeY, "2.0");
            drive.SetText(kCtlPadHole, "0.6");
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
    EXPECT_EQ(caption, "New Ellipse pad");
    const CPad* wide = Find(kPadEllipse, "Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_DOUBLE_EQ(wide->m_sizeX, 2.0);
    EXPECT_DOUBLE_EQ(wide->m_sizeY, 1.2);
    EXPECT_DOUBLE_EQ(wide->m_holeDiameter, 0.6);
    EXPECT_EQ(wide->m_sizeNameId, static_cast<UINT>(IDS_PAD_SIZE_USER));

    // Edit: the untouched boxes keep their values, the changed hole is taken.
    Run([&](CDialogDriver& drive) -> int {
            drive.SelectItem(kCtlPadType, kSelectionEllipse);
            // Position 0 is the built-in Medium and position 1 is Wide.
            drive.SelectItem(kCtlPadSizeList, 1);
            drive.Click(kCtlPadEdit);
            return IDOK;
        },
        [&](CDialogDriver& drive) -> int {
            EXPECT_EQ(drive.Text(kCtlPadName), "Wide");
            drive.SetText(kCtlPadHole, "0.9");
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
    EXPECT_EQ(caption, "Edit Ellipse pad");
    // The pad is looked up afresh instead of through wide, so the check does not depend on the
    // edit keeping the same object.
    EXPECT_DOUBLE_EQ(Find(kPadEllipse, "Wide")->m_sizeX, 2.0);
    EXPECT_DOUBLE_EQ(Find(kPadEllipse, "Wide")->m_holeDiameter, 0.9);

    // Delete, after the question; No keeps it.
    for (int answer : {IDNO, IDYES}) {
        // The answer is queued before Run, since the question comes up in the middle of the outer
        // script.
        answers.QueueAnswer(answer);
        Run([&](CDialogDriver& drive) -> int {
            drive.SelectItem(kCtlPadType, kSelectionEllipse);
            drive.SelectItem(kCtlPadSizeList, 1);
            drive.Click(kCtlPadDelete);
            return IDOK;
        });
        EXPECT_EQ(answers.ShownIds().back(), 1105u);
        EXPECT_EQ(Find(kPadEllipse, "Wide") != nullptr, answer == IDNO);
    }
    // With Wide gone, the count is back to the 4 + 3 + 1 sizes from SetUp.
    EXPECT_EQ(sizes.GetCount(), 8);
}

TEST_F(PadSizesTest, NewPadSizeRefusesWhatCannotBeAPadSize)
{
    // One row of input that must be refused; what labels the row in failure output, and message is
    // the id the last prompt must have.
    struct Case {
        const char* what;
        const char* name;
        const char* size;
        const char* hole;
        UINT message;
        UINT focus;
    };
    // Each row has one thing wrong and the rest acceptable, so the message can be traced to that
    // input. A hole equal to the size, 1.0 in 1.0, already counts as too big, and a name of blanks
    // counts as no name.
    const Case cases[] = {
        {"empty size", "Tiny", "", "0.5", IDS_INVALID_VALUE, kCtlPadSizeX},
        {"hole as wide as the pad", "Tiny", "1.0", "1.0", kMsgPadHoleTooBig, kCtlPadHole},
        {"unreadable hole", "Tiny", "1.0", "x", IDS_INVALID_VALUE, kCtlPadHole},
        {"no name", "  ", "1.0", "0.5", IDS_INVALID_VALUE, kCtlPadName},
    };
    for (const Case& c : cases) {
        // Earlier messages are dropped, so the last one shown belongs to this row.
        answers.Clear();
        Run([&](CDialogDriver& drive) -> int {
                drive.Click(kCtlPadAddNew);
                return IDOK;
            },
            [&](CDialogDriver& drive) -> int {
                drive.SetText(kCtlPadName, c.name);
                drive.SetText(kCtlPadSizeX, c.size);
                drive.SetText(kCtlPadHole, c.hole);
                // OK is pressed first and IsEnded is asked afterwards; a refusal must leave New
                // Pad Size open. Here shown is the inner dialog.
                EXPECT_FALSE(drive.PressOK() && shown->IsEnded()) << c.what;
                return IDCANCEL;
            });
        // This must stop the test when nothing was shown, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(answers.ShownIds().empty()) << c.what;
        EXPECT_EQ(answers.ShownIds().back(), c.message) << c.what;
    }
    EXPECT_EQ(sizes.GetCount(), 8);

    // A built-in name, in any case, is a fixed size; another user size of the name is
    // overwritten only after a Yes.
    answers.Clear();
    Run([&](CDialogDriver& drive) -> int {
            drive.Click(kCtlPadAddNew);
            return IDOK;
        },
        [&](CDialogDriver& drive) -> int {
            // The size and hole are acceptable on their own, so only the name can cause the
            // refusal. Lower case still matches, and the message uses the built-in spelling,
            // Medium.
            drive.SetText(kCtlPadName, "medium");
            drive.SetText(kCtlPadSizeX, "1.0");
            drive.SetText(kCtlPadHole, "0.5");
            drive.PressOK();
            EXPECT_FALSE(shown->IsEnded());
            return IDCANCEL;
        });
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text,
              "The pad size name Medium defines a fixed pad size.  It cannot be overwritten.");
    EXPECT_DOUBLE_EQ(Find(kPadCircular, "Medium")->m_sizeX, 3.0);
}

TEST_F(PadSizesTest, ASameNamedUserSizeIsOverwrittenOnlyAfterYes)
{
    sizes.AddShape(new CPad(kPadCircular, IDS_PAD_SIZE_USER, 1.0, 1.0, 0.4));
    // The pad just added is the tail. It is named by hand because its id only marks it as a user's
    // size; with it the list holds 9 entries.
    dynamic_cast<CPad*>(sizes.GetTail())->m_sizeName = "Mine";
    for (int answer : {IDNO, IDYES}) {
        answers.Clear();
        answers.QueueAnswer(answer);
        Run([&](CDialogDriver& drive) -> int {
                drive.Click(kCtlPadAddNew);
                return IDOK;
            },
            [&](CDialogDriver& drive) -> int {
                drive.SetText(kCtlPadName, "MINE");
                drive.SetText(kCtlPadSizeX, "1.5");
                drive.SetText(kCtlPadHole, "0.5");
                drive.PressOK();
                // OK is reported only if the dialog really closed; if it is still open, the script
                // cancels it so that Run can finish.
                return shown->IsEnded() ? IDOK : IDCANCEL;
            });
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, "The pad size name MINE already exists for a different size pad.\n\n"
                                           "Do you wish to overwrite this?");
    }
    // Finding the new spelling shows that the name was replaced along with the size, and the count
    // of 9 below shows that no second entry was added.
    const CPad* mine = Find(kPadCircular, "MINE");
    ASSERT_NE(mine, nullptr);
    EXPECT_DOUBLE_EQ(mine->m_sizeX, 1.5);
    EXPECT_EQ(sizes.GetCount(), 9);
}

TEST_F(PadSizesTest, ChangingTheKindFallsBackToASizeTheNewKindHas)
{
    Run([&](CDialogDriver& drive) -> int {
        // Circular: Small, Medium, Large, Extra Large.
        drive.SelectItem(kCtlPadSizeList, 3);
        EXPECT_EQ(drive.Text(kCtlPadSizeX), "5.00");
        EXPECT_FALSE(drive.IsVisible(kCtlPadSizeY));
        drive.SelectItem(kCtlPadType, kSelectionRoundRect);
        auto* list = dynamic_cast<CListBox*>(shown->GetDlgItem(kCtlPadSizeList));
        CString chosen;
        list->GetText(list->GetCurSel(), chosen);
        EXPECT_EQ(chosen, "Large");
        EXPECT_TRUE(drive.IsVisible(kCtlPadSizeY));
        // The large rounded rectangle is 5.00 wide, the same as the extra large circle, so it is
        // the name and the 1.50 height that prove the change of size.
        EXPECT_EQ(drive.Text(kCtlPadSizeX), "5.00");
        EXPECT_EQ(drive.Text(kCtlPadSizeY), "1.50");
        // Back to circular from Large keeps Large.
        drive.SelectItem(kCtlPadType, kSelectionCircular);
        // The circle comes back as Large, 4.00, not as the Extra Large 5.00 chosen at the start:
        // the fallback replaces the earlier choice.
        EXPECT_EQ(drive.Text(kCtlPadSizeX), "4.00");
        return IDOK;
    });
}
