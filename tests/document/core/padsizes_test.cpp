// PCB/User-defined Pads... as the document runs it: the dialogs work on a copy of the drawing's
// pad sizes, OK hands the new values to the placed pads and the pad tool, Cancel drops them.
#include <gtest/gtest.h>

#include "board/pad.h"
#include "dialogs/properties/newpaddlg.h"
#include "dialogs/properties/padpropsids.h"
#include "document/core/orladoc.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/core/shapelist.h"
#include "tests/document/core/docfixture.h"

namespace {

class DefinePads : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetFrameLink(&frame);
        InstallUnitSettings(&settings);
        // Millimetres make the typed "3" come out as a stored 3.0, the value the test compares
        // with.
        doc.m_drawSet.m_units.Rebuild(FALSE);
        doc.m_drawSet.m_units.SelectLengthUnitByName("Millimetres");
        auto* mine = new CPad(kPadCircular, IDS_PAD_SIZE_USER, 2.0, 2.0, 0.5);
        mine->m_sizeName = "Mine";
        // DefinedSize reads the tail of this list, so "Mine" has to be the last definition added.
        doc.m_drawing.m_padDefinitions.AddShape(mine);
        placed = new CPad;
        placed->CopyValuesFrom(*mine);
        placed->Recalc();
        doc.m_drawing.AddShape(placed);
    }
    void TearDown() override
    {
        doc.DeleteContents();
        // The settings object is a member of this fixture, so the installed pointer to it is
        // cleared before it is destroyed.
        InstallUnitSettings(nullptr);
    }

    // Edits "Mine" to a 3 mm pad and leaves Pre-Defined Pads with the answer given.
    void EditMine(int answer)
    {
        // The hook answers two nested dialogs: clicking Edit in the list dialog opens the new-pad
        // dialog while the first call is still running, so the lambda is entered again and the
        // template id tells the two apart.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateNewPad) {
                drive.SetText(kCtlPadSizeX, "3");
                return drive.PressOK() ? IDOK : IDCANCEL;
            }
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlPadSizeList));
            drive.SelectItem(kCtlPadSizeList, list ? list->FindStringExact(-1, "Mine") : -1);
            drive.Click(kCtlPadEdit);
            return answer;
        });
        doc.OnCmdMsg(33431, nullptr);
    }
    double DefinedSize() const
    {
        return dynamic_cast<const CPad*>(doc.m_drawing.m_padDefinitions.GetTail())->m_sizeX;
    }

    COrlaDoc doc;
    CTestFrame frame{doc};
    CScriptedAnswerer answers;
    CKVUnitSettings settings;
    CPad* placed = nullptr;
};

} // namespace

TEST_F(DefinePads, CancelLeavesTheDrawingAndOKGivesThePadsTheNewSize)
{
    // Counted first because the document may hold definitions of its own; the edit must change
    // one, not add one.
    const auto defined = doc.m_drawing.m_padDefinitions.GetCount();
    // The inner dialog still confirms 3 mm here; just the outer one is cancelled, and that alone
    // must drop the value.
    EditMine(IDCANCEL);
    EXPECT_DOUBLE_EQ(DefinedSize(), 2.0);
    EXPECT_DOUBLE_EQ(placed->m_sizeX, 2.0);
    EXPECT_FALSE(doc.IsModified());

    EditMine(IDOK);
    EXPECT_DOUBLE_EQ(DefinedSize(), 3.0);
    EXPECT_DOUBLE_EQ(placed->m_sizeX, 3.0);
    EXPECT_EQ(doc.m_drawing.m_padDefinitions.GetCount(), defined);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_GE(frame.m_endTool, 2);
}
