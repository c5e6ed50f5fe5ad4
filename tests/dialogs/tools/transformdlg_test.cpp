// The modeless transform, array and 3D settings dialogs hold the main frame from the user's
// first change until OK; the controls that change nothing the command waits for do not.
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>

#include "dialogs/tools/arraydlg.h"
#include "dialogs/tools/perspsettingsdlg.h"
#include "dialogs/tools/transformdlg.h"
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "shell/kvpopupstate.h"

namespace {

// Opens each dialog once for every control listed in its case, types into or clicks that control,
// and reads the frame's record of enable calls. A control that holds the frame must leave a
// disable as the last call, and OK must then add an enable; a quiet control must leave no call at
// all. Each check builds its own dialog, so one control's change cannot hide another's.
class TransformDlgTest : public UnitsDialogTest {};

struct PendingCase {
    const char* name;
    // A factory and not an object, since a dialog that has already been changed or closed with OK
    // could not serve the next control.
    std::function<CToolDlg*()> make;
    std::vector<UINT> edits;     // typing into these holds the frame
    std::vector<UINT> buttons;   // so does clicking these
    std::vector<UINT> quiet;     // clicking these does not
};

std::vector<PendingCase> PendingCases()
{
    // The same control can belong to different lists: repeat and replace hold the frame for move
    // and mirror but are quiet for mould, and retain holds it for 3D and revolve but is quiet for
    // extrude. A change to shared handling must keep these differences.
    return {
        {"move", [] { return new CMoveDlg; }, {kCtlTransformRepeats}, {kCtlTransformRepeat, kCtlTransformReplace}, {}},
        {"mirror", [] { return new CMirrorDlg; }, {}, {kCtlTransformRepeat, kCtlTransformReplace}, {}},
        {"mould", [] { return new CMouldDlg; }, {}, {}, {kCtlTransformRepeat, kCtlTransformReplace}},
        {"rotate", [] { return new CRotateDlg; }, {kCtlRotateAngle, kCtlTransformRepeats}, {kCtlTransformRepeat}, {}},
        {"stretch", [] { return new CStretchDlg; }, {kCtlStretchFactor, kCtlStretchRepeats}, {}, {}},
        {"shear", [] { return new CShearDlg; }, {kCtlShearAngle}, {}, {}},
        {"size", [] { return new CSizeDlg(kTemplateSizeSettings); }, {kCtlSizeX, kCtlSizeY}, {}, {}},
        {"circular array", [] { return new CCircArrayDlg; }, {kCtlCircArrayAngle, kCtlCircArrayCount},
         {kCtlCircArrayReplace}, {}},
        {"3D", [] { return new CThreeDDlg; }, {kCtl3DStartDepth, kCtl3DFinishDepth, kCtl3DArcAngle},
         {kCtl3DJoin, kCtl3DRightHand, kCtl3DRetain}, {}},
        {"extrude", [] { return new CExtrudeDlg; }, {kCtl3DArcAngle}, {kCtl3DJoin}, {kCtl3DRetain}},
        {"revolve", [] { return new CRevolveDlg; }, {kCtl3DStepAngle, kCtl3DArcAngle},
         {kCtl3DJoin, kCtl3DEllipses, kCtl3DRetain}, {}},
    };
}

TEST_F(TransformDlgTest, EveryChangeHoldsTheFrameUntilApplied)
{
    for (const PendingCase& c : PendingCases()) {
        auto check = [&](UINT id, bool typed, bool holds) {
            // The dialog is given the address of this local, which lasts until the lambda ends,
            // after DestroyWindow.
            CKVPopUpState place;
            CToolDlg* dlg = c.make();
            dlg->Units = &units;
            dlg->Position = &place;
            // Repeat, so that the repeats edit takes typing.
            if (auto* transform = dynamic_cast<CTransformDlg*>(dlg))
                transform->m_mode = CTransformDlg::kRepeat;
            // A failed assertion leaves only this lambda, so the loops go on with the next
            // control.
            ASSERT_TRUE(dlg->Create()) << c.name;
            QApplication::processEvents();
            // Calls recorded while the dialog opened are dropped, so that what follows comes from
            // the edit alone.
            frame->enables.clear();
            CDialogDriver drive(*dlg);
            if (typed)
                drive.SetText(id, "4");
            else
                drive.Click(id);
            if (holds) {
                // The record must hold something before back() may be called, hence the fatal
                // check.
                ASSERT_FALSE(frame->enables.empty()) << c.name << " " << id;
                EXPECT_FALSE(frame->enables.back()) << c.name << " " << id;
                drive.PressOK();
                EXPECT_TRUE(frame->enables.back()) << c.name << " " << id;
            } else {
                EXPECT_TRUE(frame->enables.empty()) << c.name << " " << id;
            }
            dlg->DestroyWindow();
        };
        for (UINT id : c.edits)
            check(id, true, true);
        for (UINT id : c.buttons)
            check(id, false, true);
        for (UINT id : c.quiet)
            check(id, false, false);
    }
}

} // namespace
