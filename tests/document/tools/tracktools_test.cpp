// The two track tools as a user drives them: the linear track chains its clicks into one track
// path, the compound track builds one from path segments, and the width set in the track width
// dialog is the width of the track, even when it changes while the track is being drawn.
#include <cstddef>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "dialogs/properties/padpropsids.h"
#include "dialogs/tools/toolids.h"
#include "foundation/stringids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"
#include "tooldialogfixture.h"

namespace {

class TrackToolTest : public ToolDialogTest {
protected:
    // The track width dialog, modal, answered with the width.
    void SetTrackWidth(const char* width)
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver(d).SetText(kCtlTrackWidth, width);
            return IDOK;
        });
        frame.SendCommand(kSettingsTrack);
        ASSERT_EQ(hook.Calls(), 1);
    }
    void ClickMoving(double x, double y)
    {
        CDPoint p(x, y);
        doc.OnMouseMoveSnap(p, m_view, nullptr, 1);
        Click(x, y);
    }
    std::vector<CPath*> Tracks() { return ShapesOf<CPath>(); }
    // The track's segments as lines, with the width each is drawn at.
    static std::vector<CLine*> LinesOf(CPath& track)
    {
        std::vector<CLine*> out;
        for (POSITION pos = track.Segments().GetHeadPosition(); pos;) {
            CShape* s = track.Segments().GetNextShape(pos);
            auto* line = dynamic_cast<CLine*>(s);
            EXPECT_NE(line, nullptr) << s->GetRuntimeClass()->m_lpszClassName;
            if (line)
                out.push_back(line);
        }
        return out;
    }
};

TEST_F(TrackToolTest, BothToolsDrawOneOpenTrackPathAtTheTrackWidth)
{
    struct Case {
        int tool;
        int finish;
    };
    for (const Case& c : {Case{kToolLinearTrack, kEventDoubleClick}, Case{kToolLinearTrack, kEventCancel},
                          Case{kToolCompoundTrack, kEventDoubleClick}}) {
        Select(c.tool, kSettingsTrack);
        SetTrackWidth("1.5");
        const size_t before = Tracks().size();
        ClickMoving(0, 0);
        ClickMoving(50, 0);
        ClickMoving(50, 30);
        Event(50, 30, c.finish);
        const auto tracks = Tracks();
        ASSERT_EQ(tracks.size(), before + 1) << c.tool;
        CPath& track = *tracks.back();
        EXPECT_TRUE(track.IsTrackPath()) << c.tool;
        EXPECT_FALSE(track.IsClosed()) << c.tool;
        EXPECT_DOUBLE_EQ(track.GetPen().m_width, 1.5) << c.tool;
        const auto lines = LinesOf(track);
        ASSERT_EQ(lines.size(), 2u) << c.tool;
        EXPECT_TRUE(lines[0]->Start().Equals(CDPoint(0, 0))) << c.tool;
        EXPECT_TRUE(lines[0]->End().Equals(CDPoint(50, 0))) << c.tool;
        EXPECT_TRUE(lines[1]->End().Equals(CDPoint(50, 30))) << c.tool;
        for (CLine* line : lines)
            EXPECT_DOUBLE_EQ(line->GetPen().m_width, 1.5) << c.tool;
        // Finished, the tool waits for the next track.
        EXPECT_EQ(doc.ToolState().curTool, c.tool);
        EXPECT_NE(doc.ToolState().step, kFinishedStep);
    }
    // Each track is one undo step.
    const size_t all = Tracks().size();
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_EQ(Tracks().size(), all - 1);
}

TEST_F(TrackToolTest, LinearTrackTakesANewWidthForTheWholeChainWhileItIsDrawn)
{
    Select(kToolLinearTrack, kSettingsTrack);
    SetTrackWidth("0.5");
    Click(0, 0);
    Click(20, 0);
    Click(20, 20);
    EXPECT_TRUE(Tracks().empty()) << "the chain is not in the drawing before it is finished";
    SetTrackWidth("2");
    Click(40, 20);
    Event(40, 20, kEventCancel);
    const auto tracks = Tracks();
    ASSERT_EQ(tracks.size(), 1u);
    const auto lines = LinesOf(*tracks[0]);
    ASSERT_EQ(lines.size(), 3u);
    for (CLine* line : lines)
        EXPECT_DOUBLE_EQ(line->GetPen().m_width, 2.0);
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_trackWidth, 2.0);
}

TEST_F(TrackToolTest, LinearTrackEndedBeforeItsFirstSegmentAddsNothing)
{
    Select(kToolLinearTrack, kSettingsTrack);
    Click(0, 0);
    Click(0, 0);   // no length: refused
    EXPECT_EQ(frame.m_beeps, 1);
    Event(0, 0, kEventCancel);
    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 0);
    EXPECT_EQ(doc.ToolState().previewCount, 0);
    // The tool is still there and the next track is whole.
    Click(0, 0);
    Click(10, 0);
    Event(10, 0, kEventDoubleClick);
    ASSERT_EQ(Tracks().size(), 1u);
    EXPECT_EQ(LinesOf(*Tracks()[0]).size(), 1u);
}

// The width is typed into the list's edit field: what is typed is the width, never a listed
// width that starts the same way, and Return adds nothing to the list.
TEST_F(TrackToolTest, ATypedWidthIsTakenAsTypedAndZeroIsRefused)
{
    Select(kToolLinearTrack, kSettingsTrack);
    struct Case {
        const char* typed;
        bool accepted;
    };
    for (const Case c : {Case{"0.7", true}, Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.typed);
        const std::size_t shownBefore = answers.ShownIds().size();
        const double before = doc.m_drawVar.m_trackWidth;
        CModalDialogHook hook([&](CDialog& d) {
            CWnd* item = d.GetDlgItem(kCtlTrackWidth);
            auto* combo = item ? qobject_cast<QComboBox*>(static_cast<QWidget*>(item->GetSafeHwnd())) : nullptr;
            EXPECT_NE(combo, nullptr);
            if (!combo || !combo->lineEdit())
                return IDCANCEL;
            const int listed = combo->count();
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), c.typed);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(combo->currentText().toStdString(), c.typed);
            EXPECT_EQ(combo->count(), listed);
            CDialogDriver drive(d);
            drive.PressOK();
            if (d.IsEnded())
                return IDOK;
            drive.PressCancel();
            return IDCANCEL;
        });
        frame.SendCommand(kSettingsTrack);
        ASSERT_EQ(hook.Calls(), 1);
        if (c.accepted) {
            EXPECT_EQ(answers.ShownIds().size(), shownBefore);
            EXPECT_DOUBLE_EQ(doc.m_drawVar.m_trackWidth, std::stod(c.typed));
        } else {
            const std::vector<UINT> shown = answers.ShownIds();
            EXPECT_EQ(std::vector<UINT>(shown.begin() + static_cast<std::ptrdiff_t>(shownBefore), shown.end()),
                      std::vector<UINT>{IDS_INVALID_POSITIVE_LENGTH});
            EXPECT_DOUBLE_EQ(doc.m_drawVar.m_trackWidth, before);
        }
    }
}

} // namespace
