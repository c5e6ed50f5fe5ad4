// The output fill settings: what the caller's values show, what outline-only and the scope
// enable, the angle refused only where it counts, and what OK and Cancel give back.
#include "dialogs/output/ofilldlg.h"
#include "dialogs/output/outputdlg.h"
#include "dialogtestenv.h"
#include "foundation/stringids.h"
#include "platform/ui/dialogdriver.h"

namespace {

// Checks the output fill settings through the values structure: RunOutputFillDialog shows it in a
// dialog and writes the choices back on OK. The tests do not create that dialog themselves, so the
// script gets it as a plain CDialog next to the driver. The first test looks at which controls are
// enabled and cancels. The second reuses one structure over three runs, so each run starts from
// what the one before left.
class OutputFillTest : public UnitsDialogTest {
protected:
    int Run(COutputFillValues& values, const std::function<int(CDialogDriver&, CDialog&)>& script)
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            return script(drive, d);
        });
        return RunOutputFillDialog(values, &units, frame);
    }
};

TEST_F(OutputFillTest, OutlineOnlyAndTheScopeDecideWhatCanBeSet)
{
    struct Case {
        int fillMode, global;
        BOOL scopeEnabled, globalsEnabled;
    };
    // A fillMode of 2 is outline only and disables the scope choice whatever global says. With
    // fillMode 1 the scope is open, and global 1 also opens the angle and the options, so {1, 0}
    // expects TRUE, FALSE.
    const Case cases[] = {{2, 1, FALSE, FALSE}, {2, 0, FALSE, FALSE}, {1, 0, TRUE, FALSE}, {1, 1, TRUE, TRUE}};
    for (const Case& c : cases) {
        COutputFillValues values;
        values.fillMode = c.fillMode;
        values.global = c.global;
        Run(values, [&](CDialogDriver& drive, CDialog& d) {
            EXPECT_EQ(drive.IsChecked(kCtlFillOutlineOnly), c.fillMode == 2);
            EXPECT_EQ(drive.IsEnabled(kCtlFillGlobal), c.scopeEnabled) << c.fillMode << c.global;
            for (UINT id : {kCtlFillAngle, kCtlFillAlternate, kCtlFillOptimise, kCtlFillNoToolLift})
                EXPECT_EQ(drive.IsEnabled(id), c.globalsEnabled) << id << " " << c.fillMode << c.global;
            // The picture is taken in the one case where the scope, the angle and the options are
            // all enabled.
            if (c.fillMode == 1 && c.global == 1) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("output_fill_225.png").string().c_str()));
            }
            return IDCANCEL;
        });
    }
}

TEST_F(OutputFillTest, OKGivesTheValuesBackAndABadAngleOnlyMattersForAGlobalFill)
{
    COutputFillValues values;
    values.fillMode = 1;
    values.global = 1;
    values.angle = 10;
    values.toolLift = 1;
    // A bad angle with one global fill: refused, the focus on it.
    Run(values, [&](CDialogDriver& drive, CDialog& d) {
        drive.SetText(kCtlFillAngle, "steep");
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());
        // OK was refused, so the script has to end the run itself; values.angle must then still
        // hold 10.
        return IDCANCEL;
    });
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_ANGLE});
    EXPECT_DOUBLE_EQ(values.angle, 10);

    // The same text with each shape's own fill: taken, and the angle keeps its value.
    EXPECT_EQ(Run(values,
                  [&](CDialogDriver& drive, CDialog&) {
                      drive.SetText(kCtlFillAngle, "steep");
                      // Leaving the global fill after typing keeps the bad text in a box that no
                      // longer counts, so OK goes through.
                      drive.Click(kCtlFillIndividual);
                      return IDOK;
                  }),
              IDOK);
    EXPECT_EQ(values.global, 0);
    EXPECT_DOUBLE_EQ(values.angle, 10);

    // The run before left global at 0, which would disable the angle and the options used next.
    values.global = 1;
    EXPECT_EQ(Run(values,
                  [&](CDialogDriver& drive, CDialog&) {
                      drive.SetText(kCtlFillAngle, "45");
                      drive.Click(kCtlFillAlternate);
                      drive.Click(kCtlFillNoToolLift);
                      // Clicked last because outline only disables the controls used above it; the
                      // 45 already typed is still taken.
                      drive.Click(kCtlFillOutlineOnly);
                      return IDOK;
                  }),
              IDOK);
    EXPECT_EQ(values.fillMode, 2);
    EXPECT_DOUBLE_EQ(values.angle, 45);
    EXPECT_TRUE(values.alternate);
    // The box is the reverse of the field: ticking it takes toolLift from 1 to 0.
    EXPECT_EQ(values.toolLift, 0);
}

}  // namespace
