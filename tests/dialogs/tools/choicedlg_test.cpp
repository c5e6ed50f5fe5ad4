// Alignment, Space Evenly and Match Size: a picture beside every type, and the types still one
// radio group with the pictures between them; a picture of each dialog.
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>

#include "dialogs/tools/aligndlg.h"
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/iconresource.h"

namespace {

using ChoiceDlgTest = DialogTest;

// Runs the same checks over three choice dialogs, each described by a factory, its radio ids and
// the number of its pictures. A radio's place in the id list is the value expected in m_type, so
// the order of the list matters. One test drives the dialogs modally through a hook, the other
// opens them modeless and saves an image of each.
struct ChoiceCase {
    const char* picture;
    std::function<CChoiceDlg*()> make;
    std::vector<UINT> types;   // the type radios in index order
    size_t pictures;
};

std::vector<ChoiceCase> Cases()
{
    return {
        {"alignment_4131.png", [] { return new CAlignDlg; }, {4544, 4539, 4540, 4545, 4546, 4547}, 6},
        {"space_evenly_20292.png", [] { return new CSpaceEvenlyDlg; },
         {4561, 4562, 4563, 4567, 4564, 4565, 4566, 4568}, 8},
        {"match_size_20291.png", [] { return new CMakeSameSizeDlg; }, {4553, 4555, 4557}, 3},
    };
}

TEST_F(ChoiceDlgTest, EveryTypeHasItsPictureAndTheTypesStayOneGroup)
{
    for (const ChoiceCase& c : Cases()) {
        SCOPED_TRACE(c.picture);
        // The first and the last radio are the ends of the group, where a group broken by the
        // pictures in between would show.
        for (size_t chosen : {size_t{0}, c.types.size() - 1}) {
            std::unique_ptr<CChoiceDlg> dlg(c.make());
            // Index 1 is neither end, as each list has at least three ids, so the click always has
            // to move the mark.
            dlg->m_type = 1;
            CModalDialogHook hook([&](CDialog& d) {
                auto& choice = static_cast<CChoiceDlg&>(d);
                EXPECT_EQ(choice.Pictures().size(), c.pictures);
                for (const auto& button : choice.Pictures())
                    EXPECT_TRUE(HasNamedIconResource(button->BitmapName().c_str())) << button->BitmapName();
                CDialogDriver drive(d);
                EXPECT_TRUE(drive.IsChecked(c.types[1]));
                drive.Click(c.types[chosen]);
                // The old radio loses its mark only if both belong to one group.
                EXPECT_FALSE(drive.IsChecked(c.types[1]));
                drive.PressOK();
                return IDCANCEL;
            });
            EXPECT_EQ(dlg->DoModal(), IDOK);
            EXPECT_EQ(dlg->m_type, static_cast<int>(chosen));
        }
    }
}

TEST_F(ChoiceDlgTest, PicturesOfTheDialogs)
{
    for (const ChoiceCase& c : Cases()) {
        CChoiceDlg* dlg = c.make();
        dlg->IsModal = 0;
        ASSERT_TRUE(dlg->Create(dlg->GetTemplateId())) << c.picture;
        // Lets pending paint events run before the window is saved as an image.
        QApplication::processEvents();
        EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath(c.picture).string().c_str())) << c.picture;
        dlg->DestroyWindow();
    }
}

}  // namespace
