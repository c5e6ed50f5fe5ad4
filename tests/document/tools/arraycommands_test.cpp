// Rectangular and Circular Array driven as the main frame drives them: the settings dialogs
// with their refusals, the copies each makes and where, Replace against Repeat, and one undo
// step for the lot.
#include <functional>
#include <vector>

#include "dialogs/tools/arraydlg.h"
#include "dialogs/tools/transformfailuredlg.h"
#include "document/core/opentooldialog.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "platform/base/stringtable.h"
#include "shapes/core/shapeids.h"
#include "shell/invnodlg.h"
#include "toolfixture.h"

namespace {

class ArrayCommandTest : public ToolDocTest {
protected:
    // Lengths in millimetres and angles in degrees, as the dialogs read them.
    ArrayCommandTest()
    {
        InstallUnitSettings(&unitSettings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        units.SelectAngleUnitByName("Degrees");
    }
    ~ArrayCommandTest() override { InstallUnitSettings(nullptr); }

    // A 2 mm line whose centre is the given point.
    CLine* AddLineAt(double x, double y)
    {
        auto* line = new CLine(CDPoint(x - 1, y), CDPoint(x + 1, y), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1);
        doc.m_drawing.AddShape(line);
        doc.Selection().AddShape(line);
        return line;
    }
    static CDPoint Centre(const CLine* line)
    {
        return CDPoint((line->Start().x + line->End().x) / 2, (line->Start().y + line->End().y) / 2);
    }
    std::vector<CDPoint> Centres()
    {
        std::vector<CDPoint> out;
        for (CLine* line : Lines())
            out.push_back(Centre(line));
        return out;
    }
    // Runs a command whose settings dialog the script fills before OK; the invalid-number
    // reports record their lower limits. A script that answers Cancel gives up.
    void RunWithDialog(int tool, int settingsId, const std::function<int(CDialogDriver&)>& script)
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            shown.push_back(d.GetTemplateId());
            if (d.GetTemplateId() == kInvNoTemplate) {
                limits.push_back(drive.Text(kInvNoLowerText));
                return IDOK;
            }
            const int answer = script(drive);
            drive.PressOK();
            return answer;
        });
        Select(tool, settingsId);
    }
    static bool Near(const CDPoint& a, const CDPoint& b) { return a.Distance(b) < 1e-6; }

    CKVUnitSettings unitSettings;
    std::vector<UINT> shown;
    std::vector<CString> limits;
};

TEST_F(ArrayCommandTest, RectangularArrayFillsRowsAndColumnsAsOneUndoStep)
{
    struct Case {
        const char* columns;
        const char* rows;
        const char* dx;
        const char* dy;
        std::vector<CDPoint> copies;
    };
    for (const Case& c : {Case{"3", "2", "10", "-5", {{10, 0}, {20, 0}, {0, -5}, {10, -5}, {20, -5}}},
                          Case{"1", "1", "10", "10", {}}}) {
        doc.DeleteContents();
        CLine* source = AddLineAt(0, 0);
        RunWithDialog(kToolRectArray, kSettingsRectArray, [&](CDialogDriver& drive) {
            drive.SetText(kCtlArrayColumns, c.columns);
            drive.SetText(kCtlArrayRows, c.rows);
            drive.SetText(kCtlArrayDX, c.dx);
            drive.SetText(kCtlArrayDY, c.dy);
            return IDOK;
        });
        std::vector<CDPoint> expected{{0, 0}};
        expected.insert(expected.end(), c.copies.begin(), c.copies.end());
        const std::vector<CDPoint> centres = Centres();
        ASSERT_EQ(centres.size(), expected.size()) << c.columns << "x" << c.rows;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(Near(centres[i], expected[i])) << i << ": " << centres[i].x << "," << centres[i].y;
        // The source shapes stay selected, and the copies go with one undo.
        EXPECT_EQ(doc.Selection().CountShapes(), 1);
        EXPECT_TRUE(doc.Selection().ContainsShape(source));
        EXPECT_GE(frame.m_endTool, 1);
        if (!c.copies.empty()) {
            doc.OnEditUndo();
            EXPECT_EQ(Lines().size(), 1u);
            doc.OnEditRedo();
            EXPECT_EQ(Lines().size(), expected.size());
        }
    }
    EXPECT_EQ(doc.m_drawVar.m_arrayColumns, 1);
}

TEST_F(ArrayCommandTest, RectangularArrayRefusesCountsOutsideTheRangeAndKeepsTheDrawing)
{
    AddLineAt(0, 0);
    RunWithDialog(kToolRectArray, kSettingsRectArray, [&](CDialogDriver& drive) {
        // No columns, then too many rows: each is refused at OK, and the script gives up.
        drive.SetText(kCtlArrayColumns, "0");
        drive.PressOK();
        drive.SetText(kCtlArrayColumns, "3");
        drive.SetText(kCtlArrayRows, "10001");
        return IDCANCEL;
    });
    EXPECT_EQ(limits, (std::vector<CString>{"1", "1"}));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(doc.m_drawVar.m_arrayColumns, 3);
}

// Copies that would lie past the coordinate range are refused with the coordinate message; after
// Continue the copies inside it are made, after Abort none.
TEST_F(ArrayCommandTest, CopiesPastTheCoordinateRangeAreRefused)
{
    for (const int answer : {IDOK, IDCANCEL}) {
        doc.DeleteContents();
        AddLineAt(0, 0);
        std::vector<CString> reasons;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateTransformFailure) {
                reasons.push_back(drive.Text(kCtlTransformFailureReason));
                return answer;
            }
            // Columns 6e6 mm apart: the third lies past the range.
            drive.SetText(kCtlArrayColumns, "3");
            drive.SetText(kCtlArrayRows, "1");
            drive.SetText(kCtlArrayDX, "6000000");
            drive.SetText(kCtlArrayDY, "0");
            drive.PressOK();
            return IDOK;
        });
        Select(kToolRectArray, kSettingsRectArray);
        EXPECT_EQ(reasons, std::vector<CString>{LoadStringOrMissing(IDS_COORDINATES_OVER_LIMITS)}) << answer;
        const std::vector<CDPoint> centres = Centres();
        ASSERT_EQ(centres.size(), answer == IDOK ? 2u : 1u) << answer;
        if (answer == IDOK) {
            EXPECT_TRUE(Near(centres[1], CDPoint(6e6, 0)));
        }
    }
}

TEST_F(ArrayCommandTest, CircularArrayReplacesAtTheAngleOrRepeatsRoundTheCentre)
{
    struct Case {
        CDPoint source;
        int repeat;
        int count;
        std::vector<CDPoint> expected;   // in drawing order
    };
    for (const Case& c : {Case{{10, 0}, 0, 1, {{0, 10}}}, Case{{0, 10}, 0, 1, {{0, 10}}},
                          Case{{10, 0}, 1, 4, {{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {10, 0}}}}) {
        doc.DeleteContents();
        doc.m_drawVar.m_circArrayAngle = 90.0;
        doc.m_drawVar.m_circArrayRepeat = c.repeat;
        doc.m_drawVar.m_circArrayCount = c.count;
        AddLineAt(c.source.x, c.source.y);
        Select(kToolCircArray, kSettingsCircArray);
        EXPECT_EQ(frame.m_prompt, kPromptLocateRotationCentre);
        Click(0, 0);
        const std::vector<CDPoint> centres = Centres();
        ASSERT_EQ(centres.size(), c.expected.size());
        for (size_t i = 0; i < centres.size(); ++i)
            EXPECT_TRUE(Near(centres[i], c.expected[i])) << i << ": " << centres[i].x << "," << centres[i].y;
        // Copies are moved, never turned.
        for (CLine* line : Lines())
            EXPECT_NEAR(line->Start().y, line->End().y, 1e-9);
        // The tool asks for the next centre on the new selection.
        EXPECT_EQ(frame.m_prompt, kPromptLocateRotationCentre);
    }
}

// The array's copies, and the single copy that takes the source's place, stay on the source's
// layer when another layer is current.
TEST_F(ArrayCommandTest, CopiesKeepTheirSourcesLayer)
{
    for (const int repeat : {0, 1}) {
        SCOPED_TRACE(repeat);
        doc.DeleteContents();
        doc.m_drawVar.m_circArrayAngle = 90.0;
        doc.m_drawVar.m_circArrayRepeat = repeat;
        doc.m_drawVar.m_circArrayCount = 3;
        auto* copper = new CLayer("Copper", "");
        doc.m_drawing.m_layers.AddLayer(copper);
        AddLineAt(10, 0)->SetLayer(copper->m_id, nullptr);
        Select(kToolCircArray, kSettingsCircArray);
        ASSERT_NE(doc.CurrentLayer(), copper->m_id);
        Click(0, 0);
        RunWithDialog(kToolRectArray, kSettingsRectArray, [&](CDialogDriver& drive) {
            drive.SetText(kCtlArrayColumns, "2");
            drive.SetText(kCtlArrayRows, "1");
            return IDOK;
        });
        const std::vector<CLine*> lines = Lines();
        ASSERT_EQ(lines.size(), repeat ? 5u : 2u);
        for (const CLine* line : lines)
            EXPECT_EQ(line->GetLayer(), copper->m_id);
    }
}

TEST_F(ArrayCommandTest, CircularArrayBeepsOnTheSelectionsCentreAndRightClickEndsIt)
{
    AddLineAt(5, 5);
    Select(kToolCircArray, kSettingsCircArray);
    Click(5, 5);
    EXPECT_EQ(frame.m_beeps, 1);
    EXPECT_EQ(Lines().size(), 1u);
    const int ended = frame.m_endTool;
    Event(0, 0, kEventCancel);
    EXPECT_EQ(frame.m_endTool, ended + 1);
}

TEST_F(ArrayCommandTest, CircularArrayDialogOpensOnRepeatAndReplaceLeavesTheCountAlone)
{
    AddLineAt(10, 0);
    bool countEnabledFirst = false;
    bool countEnabledAfterReplace = true;
    CString countText;
    frame.m_display.m_autoPopUp = 1;
    RunWithDialog(kToolCircArray, kSettingsCircArray, [&](CDialogDriver& drive) {
        countEnabledFirst = drive.IsEnabled(kCtlCircArrayCount);
        countText = drive.Text(kCtlCircArrayCount);
        EXPECT_TRUE(drive.IsChecked(kCtlCircArrayRepeat));
        drive.Click(kCtlCircArrayReplace);
        countEnabledAfterReplace = drive.IsEnabled(kCtlCircArrayCount);
        // Not read with Replace: a count that would be refused passes.
        drive.SetText(kCtlCircArrayCount, "0");
        drive.SetText(kCtlCircArrayAngle, "45");
        return IDOK;
    });
    EXPECT_TRUE(countEnabledFirst);
    EXPECT_EQ(countText, "11");
    EXPECT_FALSE(countEnabledAfterReplace);
    EXPECT_EQ(doc.m_drawVar.m_circArrayRepeat, 0);
    EXPECT_EQ(doc.m_drawVar.m_circArrayAngle, 45.0);
    EXPECT_EQ(doc.m_drawVar.m_circArrayCount, 11);
}

TEST_F(ArrayCommandTest, NothingSelectedEndsEitherArrayWithTheTransformMessage)
{
    for (int tool : {kToolRectArray, kToolCircArray}) {
        frame.m_messages.clear();
        Select(tool, tool == kToolRectArray ? kSettingsRectArray : kSettingsCircArray);
        EXPECT_EQ(frame.m_messages, std::vector<int>{kMsgNothingToTransform}) << tool;
    }
}

} // namespace
