// The layer dialogs on a working copy of a drawing's layers: create, rename, remove, delete,
// the name rules, the scheme's list, and the layer choice for selected objects.
#include "dialogtestenv.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeconst.h"
#include "shell/layerdlg.h"

namespace {

// Drives the modal layer dialogs by script and checks both what they show and what they leave in
// the layer list behind them. The fixture owns three user layers, with "Walls" current, and a
// layer profile installed for the length of each test. A test hands a callback to a modal hook;
// the callback plays the user while the dialog is open, and its return value is the dialog's
// answer. Clicks work directly on the fixture's list, so it can be read inside the callback as
// well as after the dialog has closed. Message boxes and beeps end up in the answers record, where
// replies must be queued before the dialog asks.
class LayerDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the tests rely on the frame and the answers record it
        // provides.
        DialogTest::SetUp();
        // The profile is installed by address, so a test can still change the scheme or its flags
        // later and the next dialog follows them.
        InstallLayerProfile(&profile);
        for (const char* name : {"Walls", "Doors", "Furniture"})
            layers.AddLayer(CLayerList::NewLayer(name, CString(name) + " of the plan"));
        // Several tests rely on "Walls" being both first in the list and current: it is the layer
        // that opens selected and the one that may not be deleted.
        layers.SetCurrentByName("Walls");
    }
    void TearDown() override
    {
        layers.DeleteAll();
        // The installed profile is a member of this fixture, so it is taken out before the object
        // goes and nothing keeps a pointer to it. The base is torn down last, in the reverse of
        // the setup order.
        InstallLayerProfile(nullptr);
        DialogTest::TearDown();
    }
    // Reads the names from the list box itself, in display order, so a test sees what the user
    // sees and not what the layer list holds. Without such a list box the result is empty, and
    // comparisons with expected names then fail instead of crashing.
    static std::vector<CString> ListItems(CDialog& d)
    {
        std::vector<CString> out;
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kLayerList));
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            out.push_back(text);
        }
        return out;
    }
    // Gives the position of the first item with exactly this name, or -1. Case matters: after
    // "Doors" is renamed to "DOORS" the old spelling must no longer be found.
    static int IndexOf(CDialog& d, const char* name)
    {
        const auto items = ListItems(d);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == name)
                return static_cast<int>(i);
        }
        return -1;
    }
    // Runs the Layers dialog; the New / Rename dialog it opens is answered with the name.
    int RunLayers(const std::function<int(CLayerDlg&)>& user, const char* newName = nullptr,
                  const char* newDescription = "", int mode = kLayerModeNoCurrent)
    {
        CLayerDlg dlg(kLayersTemplatePlain, frame);
        dlg.Layers = &layers;
        dlg.Mode = mode;
        last = &dlg;
        // One hook serves two levels of dialog. The callback runs inside the Layers dialog; when
        // it clicks New or Rename, the hook is entered again for the inner dialog, told apart by
        // its template id. The inner answer is therefore complete before the click returns, and
        // the callback can check the result on its next line.
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (d.GetTemplateId() == kNewLayerTemplate) {
                CDialogDriver drive(d);
                // Caption and initial name are noted before anything is typed, and also when the
                // dialog is then cancelled. The lists grow over all runs in a test, so a second
                // run adds to them.
                newDialogCaptions.push_back(d.GetWindowText());
                newDialogNames.push_back(drive.Text(kLayerName));
                if (newName == nullptr)
                    return IDCANCEL;
                drive.SetText(kLayerName, newName);
                drive.SetText(kLayerDescriptionEdit, newDescription);
                return IDOK;
            }
            // The cast holds because RunLayers starts a CLayerDlg and the New / Rename dialog has
            // been dealt with above. Another kind of dialog opened from here would need its own
            // branch first.
            return user(static_cast<CLayerDlg&>(d));
        });
        const int result = frame->RunModal(dlg);
        last = nullptr;
        return result;
    }

    CLayerProfile profile;
    CLayerList layers;
    CLayerDlg* last = nullptr;
    std::vector<CString> newDialogCaptions;
    std::vector<CString> newDialogNames;
};

TEST_F(LayerDlgTest, NewLayerIsCreatedMadeCurrentAndListed)
{
    // The callbacks return an int, so they use EXPECT checks only: a failing ASSERT returns
    // without a value and would not compile here. The typed name ends in blanks to show that they
    // are trimmed, "Roof   " being stored as "Roof".
    const int result = RunLayers(
        [&](CLayerDlg& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetWindowText(), "Layers");
            EXPECT_EQ(ListItems(d), (std::vector<CString>{"Walls", "Doors", "Furniture"}));
            EXPECT_EQ(drive.Text(kLayerDescription), "Walls of the plan");
            EXPECT_TRUE(drive.Click(kLayerNew));
            EXPECT_EQ(ListItems(d).back(), "Roof");
            EXPECT_EQ(d.Selection, "Roof");
            EXPECT_EQ(drive.Text(kLayerDescription), "Tiles");
            EXPECT_TRUE(drive.IsChecked(kLayerVisible));
            EXPECT_TRUE(drive.IsChecked(kLayerActive));
            EXPECT_TRUE(drive.IsEnabled(kLayerRename));   // a user layer
            return IDOK;
        },
        "Roof   ", "Tiles");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(newDialogCaptions, std::vector<CString>{"New Layer"});
    const CLayer* roof = layers.FindByName("Roof");
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->m_description, "Tiles");
    EXPECT_EQ(layers.m_currentId, roof->m_id);
    // Layers made by the user get ids below the predefined band. The board dialogs depend on this
    // split when they leave user layers out.
    EXPECT_LT(roof->m_id, kPredefinedLayerFirst);
}

TEST_F(LayerDlgTest, NamesAreCheckedAgainstPredefinedAndExistingLayers)
{
    struct Case {
        const char* typed;
        const char* stored;    // nullptr: refused
        std::vector<UINT> messages;
    };
    // Both comparisons ignore case: "solder side" meets the predefined layer and gets the suffix,
    // "walls" meets the existing "Walls" and is refused with a message.
    const Case cases[] = {
        {"Drawing ", "Drawing (User)", {}},   // a predefined layer's name gets the user suffix
        {"solder side", "solder side (User)", {}},
        {"walls", nullptr, {kStrLayerNameExists}},
        {"   ", nullptr, {}},                  // empty after trimming: refused silently
    };
    for (const Case& c : cases) {
        answers.Clear();
        // The count is taken anew for each row, because layers made by earlier rows stay: it goes
        // from 3 to 4 to 5, and the two refused rows leave it at 5.
        const std::size_t before = layers.GetCount();
        RunLayers([&](CLayerDlg& d) {
            CDialogDriver(d).Click(kLayerNew);
            return IDOK;
        }, c.typed);
        EXPECT_EQ(answers.ShownIds(), c.messages) << c.typed;
        if (c.stored) {
            EXPECT_NE(layers.FindByName(c.stored), nullptr) << c.typed;
            EXPECT_EQ(layers.GetCount(), before + 1) << c.typed;
        } else {
            EXPECT_EQ(layers.GetCount(), before) << c.typed;
        }
    }
}

// The new name differs from the old one only in case, so the check for existing names must pass
// over the layer being renamed; otherwise it would collide with itself. The second run shows that
// the check still works against the other layers.
TEST_F(LayerDlgTest, RenameReplacesTheNameAndAcceptsItsOwnNameInAnotherCase)
{
    RunLayers([&](CLayerDlg& d) {
        CDialogDriver drive(d);
        drive.SelectItem(kLayerList, IndexOf(d, "Doors"));
        EXPECT_EQ(drive.Text(kLayerDescription), "Doors of the plan");
        drive.Click(kLayerRename);
        EXPECT_EQ(IndexOf(d, "Doors"), -1);
        EXPECT_NE(IndexOf(d, "DOORS"), -1);
        EXPECT_EQ(d.Selection, "DOORS");
        return IDOK;
    }, "DOORS", "Openings");
    EXPECT_EQ(newDialogCaptions, std::vector<CString>{"Rename Layer"});
    EXPECT_EQ(newDialogNames, std::vector<CString>{"Doors"});   // filled with the old name
    EXPECT_TRUE(answers.Shown().empty());
    ASSERT_NE(layers.FindByName("DOORS"), nullptr);
    EXPECT_EQ(layers.FindByName("DOORS")->m_description, "Openings");

    // Renaming to another layer's name is refused.
    RunLayers([&](CLayerDlg& d) {
        CDialogDriver drive(d);
        drive.SelectItem(kLayerList, IndexOf(d, "DOORS"));
        drive.Click(kLayerRename);
        return IDOK;
    }, "Furniture");
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kStrLayerNameExists});
    EXPECT_NE(layers.FindByName("DOORS"), nullptr);
}

TEST_F(LayerDlgTest, RemoveDisablesDeleteAndOkAsksAboutTheObjects)
{
    // Replies are used in the order they are queued, one for each question. OK is pressed twice
    // below, so two are needed, and the same question id is expected twice.
    answers.QueueAnswer(IDNO);    // the first OK is taken back
    answers.QueueAnswer(IDYES);
    CLayerDlg* seen = nullptr;
    const int result = RunLayers([&](CLayerDlg& d) {
        // Only compared with null after the run, to show that the callback was reached. The dialog
        // is local to RunLayers and no longer exists by then, so the pointer must not be followed.
        seen = &d;
        CDialogDriver drive(d);
        drive.SelectItem(kLayerList, IndexOf(d, "Doors"));
        EXPECT_TRUE(drive.IsEnabled(kLayerRemove));
        EXPECT_TRUE(drive.IsEnabled(kLayerDelete));
        // "Doors" is item 1 of 3. Once it is gone "Furniture" moves up to position 1, and the
        // selection stays at that position. From here on the session allows removals but no
        // deletions.
        drive.Click(kLayerRemove);
        EXPECT_EQ(ListItems(d), (std::vector<CString>{"Walls", "Furniture"}));
        EXPECT_EQ(d.Selection, "Furniture");   // the item that took the removed one's place
        EXPECT_EQ(drive.Text(kLayerDescription), "Furniture of the plan");
        EXPECT_FALSE(drive.IsEnabled(kLayerDelete));
        drive.Click(kLayerDelete);             // ignored after a removal
        EXPECT_EQ(ListItems(d).size(), 2u);
        EXPECT_FALSE(drive.IsEnabled(kLayerDelete));
        drive.PressOK();
        EXPECT_FALSE(d.IsEnded());             // No: the dialog stays
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return IDOK;
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{kStrRemovedLayersJoinCurrent, kStrRemovedLayersJoinCurrent}));
    EXPECT_EQ(layers.FindByName("Doors"), nullptr);
    ASSERT_NE(seen, nullptr);
}

TEST_F(LayerDlgTest, DeleteDisablesRemoveAndTheCurrentLayerCannotGo)
{
    // Starting at -1 makes the checks at the end fail if the callback never got as far as copying
    // the counts, since 0 and 1 are the expected results. They are copied because the dialog is
    // gone once RunLayers returns.
    int removed = -1;
    int deleted = -1;
    RunLayers([&](CLayerDlg& d) {
        CDialogDriver drive(d);
        // The current layer is refused with a beep.
        drive.SelectItem(kLayerList, IndexOf(d, "Walls"));
        // In this mode the Delete button stays enabled for the current layer and the click itself
        // is refused. The refusal is a beep and not a message box, so the record of shown messages
        // remains empty to the end.
        drive.Click(kLayerDelete);
        EXPECT_EQ(answers.Beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
        EXPECT_EQ(ListItems(d).size(), 3u);

        drive.SelectItem(kLayerList, IndexOf(d, "Furniture"));
        drive.Click(kLayerDelete);
        // "Furniture" was item 2, the last one, so no item moves into its place and the selection
        // falls back to item 1, "Doors".
        EXPECT_EQ(ListItems(d), (std::vector<CString>{"Walls", "Doors"}));
        EXPECT_EQ(d.Selection, "Doors");   // the last item when the deleted one was last
        EXPECT_FALSE(drive.IsEnabled(kLayerRemove));
        EXPECT_TRUE(drive.IsEnabled(kLayerDelete));
        removed = d.Removed;
        deleted = d.Deleted;
        return IDOK;
    });
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(answers.Shown().empty());   // only removals ask
    EXPECT_EQ(layers.FindByName("Furniture"), nullptr);
}

TEST_F(LayerDlgTest, VisibilityEditabilityAndCurrentOfTheWorkingCopy)
{
    int changed = 0;
    RunLayers(
        [&](CLayerDlg& d) {
            CDialogDriver drive(d);
            // The current layer in mode 2: ticked, unchangeable, "Current" header shown.
            EXPECT_TRUE(drive.IsVisible(kLayerCurrentHeader));
            EXPECT_TRUE(drive.IsChecked(kLayerCurrent));
            EXPECT_FALSE(drive.IsEnabled(kLayerVisible));
            // With the "Current" column shown, Delete is greyed for the current layer, where the
            // mode without it answers the click with a beep.
            EXPECT_FALSE(drive.IsEnabled(kLayerDelete));

            drive.SelectItem(kLayerList, IndexOf(d, "Doors"));
            EXPECT_TRUE(drive.IsEnabled(kLayerCurrent));
            EXPECT_FALSE(drive.IsChecked(kLayerCurrent));
            drive.Click(kLayerVisible);   // hidden, and with it not editable
            EXPECT_FALSE(drive.IsChecked(kLayerActive));
            EXPECT_FALSE(drive.IsEnabled(kLayerActive));
            // Read while the dialog is still open: the boxes change the layer at once and do not
            // wait for OK.
            EXPECT_FALSE(layers.FindByName("Doors")->m_visible);
            EXPECT_FALSE(layers.FindByName("Doors")->m_editable);
            drive.Click(kLayerCurrent);   // a hidden layer made current is shown again
            EXPECT_EQ(layers.m_currentId, layers.FindIdByName("Doors"));
            EXPECT_TRUE(drive.IsChecked(kLayerVisible));
            EXPECT_TRUE(SaveWindowImage(d, PicturePath("layers_210.png").string().c_str()));
            changed = d.Changed;
            return IDOK;
        },
        nullptr, "", kLayerModeFull);
    EXPECT_EQ(changed, 1);
}

// Where the dialog shows the current layer, that layer is visible and active and the boxes say
// so: a layer made current comes back on, and a current layer switched off elsewhere is shown and
// switched on again. Without the "Current" column every layer shows as it is, the current one
// too, and OK with nothing touched changes nothing.
TEST_F(LayerDlgTest, TheCurrentLayerIsVisibleAndActiveAndShownSo)
{
    RunLayers(
        [&](CLayerDlg& d) -> int {
            CDialogDriver drive(d);
            drive.SelectItem(kLayerList, IndexOf(d, "Doors"));
            // Switches off editing alone, so that making the layer current has to restore the
            // active state by itself. The previous test covers a layer that was hidden as well.
            drive.Click(kLayerActive);   // visible, not active
            EXPECT_FALSE(layers.FindByName("Doors")->m_editable);
            drive.Click(kLayerCurrent);
            EXPECT_TRUE(layers.FindByName("Doors")->m_visible);
            EXPECT_TRUE(layers.FindByName("Doors")->m_editable);
            EXPECT_TRUE(drive.IsChecked(kLayerActive));
            EXPECT_FALSE(drive.IsEnabled(kLayerActive));
            return IDOK;
        },
        nullptr, "", kLayerModeFull);

    // The run above left "Doors" current, so that is the layer hidden here. Without the "Current"
    // column it must come out still hidden and with Changed at 0; in full mode the dialog switches
    // it on and Changed is 1. The mode that repairs nothing goes first.
    for (int mode : {kLayerModeNoCurrent, kLayerModeFull}) {
        const bool guarded = mode != kLayerModeNoCurrent;
        layers.SetVisibleByName(layers.FindCurrent()->m_name, FALSE);
        int changed = 0;
        RunLayers(
            [&](CLayerDlg& d) -> int {
                CDialogDriver drive(d);
                EXPECT_EQ(drive.IsChecked(kLayerVisible), guarded) << mode;
                EXPECT_EQ(drive.IsChecked(kLayerActive), guarded) << mode;
                EXPECT_EQ(drive.IsEnabled(kLayerVisible), !guarded) << mode;
                // Off in both modes for different reasons: a hidden layer cannot be made active,
                // and in full mode the current layer's boxes are locked.
                EXPECT_FALSE(drive.IsEnabled(kLayerActive)) << mode;
                EXPECT_EQ(drive.IsVisible(kLayerCurrent), guarded) << mode;
                changed = d.Changed;
                return IDOK;
            },
            nullptr, "", mode);
        EXPECT_EQ(changed, guarded ? 1 : 0) << mode;
        EXPECT_EQ(layers.FindCurrent()->m_visible != 0, guarded) << mode;
        EXPECT_EQ(layers.FindCurrent()->m_editable != 0, guarded) << mode;
    }
}

TEST_F(LayerDlgTest, BoardSchemeListsOnlyBoardLayers)
{
    profile.layerScheme = 2;
    layers.EnsureBoardLayers(TRUE);
    // A listed layer is made current, so the dialog opens with something selected. The next test
    // covers a current layer that the list leaves out.
    layers.SetCurrentById(kLayerDrawing);
    for (BOOL makeLayers : {FALSE, TRUE}) {
        // Only the profile flag changes between the passes, not the layers set up above, so the
        // dialog has to consult the profile each time it opens to decide whether the make layers
        // are listed.
        profile.makeLayersAsDrawing = makeLayers;
        CLayerDlg dlg(kLayersTemplateBoard, frame);
        dlg.Layers = &layers;
        dlg.Mode = kLayerModeNoCurrent;   // as the board drawing opens it
        CModalDialogHook hook([&](CDialog& d) {
            const auto items = ListItems(d);
            EXPECT_EQ(IndexOf(d, "Walls"), -1);   // a user layer below the band
            EXPECT_NE(IndexOf(d, "Drawing"), -1);
            EXPECT_EQ(IndexOf(d, "Make Solder Side") != -1, makeLayers != FALSE);
            // The board's own layers may go like any other; only a copper side may not be
            // removed (its shapes would leave the copper).
            CDialogDriver drive(d);
            drive.SelectItem(kLayerList, IndexOf(d, "Board Profile"));
            EXPECT_TRUE(drive.IsEnabled(kLayerRemove));
            EXPECT_TRUE(drive.IsEnabled(kLayerDelete));
            // The name of a predefined layer is fixed, unlike that of a user layer such as "Roof"
            // in the first test.
            EXPECT_FALSE(drive.IsEnabled(kLayerRename));
            drive.SelectItem(kLayerList, IndexOf(d, "Solder Side"));
            EXPECT_FALSE(drive.IsEnabled(kLayerRemove));
            EXPECT_TRUE(drive.IsEnabled(kLayerDelete));
            if (makeLayers) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("layers_4171.png").string().c_str()));
            }
            return IDCANCEL;
        });
        dlg.DoModal();
    }
}

// A predefined board layer removed in the board's dialog: OK asks 1045 and the layer is gone.
// A user layer made current earlier is not listed there, so nothing is offered that would act
// on it until a listed layer is chosen.
TEST_F(LayerDlgTest, BoardLayersCanBeRemovedAndAnUnlistedCurrentLayerIsNotActedOn)
{
    profile.layerScheme = 2;
    layers.EnsureBoardLayers(TRUE);
    answers.QueueAnswer(IDYES);
    {
        // The inner scope ends this dialog and its hook before the second pair is set up.
        layers.SetCurrentById(kLayerDrawing);
        CLayerDlg dlg(kLayersTemplateBoard, frame);
        dlg.Layers = &layers;
        dlg.Mode = kLayerModeNoCurrent;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.SelectItem(kLayerList, IndexOf(d, "Board Profile"));
            drive.Click(kLayerRemove);
            EXPECT_EQ(IndexOf(d, "Board Profile"), -1);
            drive.PressOK();
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.Removed, 1);
    }
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kStrRemovedLayersJoinCurrent});
    EXPECT_EQ(layers.FindByName("Board Profile"), nullptr);

    // "Walls" is a user layer with an id below the predefined band, so the board's list leaves it
    // out and the dialog opens with no listed layer to act on.
    layers.SetCurrentByName("Walls");
    CLayerDlg dlg(kLayersTemplateBoard, frame);
    dlg.Layers = &layers;
    dlg.Mode = kLayerModeNoCurrent;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        for (UINT id : {kLayerRename, kLayerRemove, kLayerDelete, kLayerVisible, kLayerActive})
            EXPECT_FALSE(drive.IsEnabled(id)) << id;
        // Mode 0 has no "Current" box, not even a greyed one.
        EXPECT_FALSE(drive.IsVisible(kLayerCurrent));
        drive.SelectItem(kLayerList, IndexOf(d, "Drawing"));
        EXPECT_TRUE(drive.IsEnabled(kLayerDelete));
        EXPECT_TRUE(drive.IsEnabled(kLayerVisible));
        return IDCANCEL;
    });
    dlg.DoModal();
}

TEST_F(LayerDlgTest, NewLayerDialogPicture)
{
    CNewLayerDlg dlg(frame);
    dlg.Caption = "Rename Layer";
    dlg.Name = "Walls";
    dlg.Description = "Walls of the plan";
    CModalDialogHook hook([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Rename Layer");
        // The picture is taken before the overlong name is typed, so it shows the dialog with the
        // values given to it.
        EXPECT_TRUE(SaveWindowImage(d, PicturePath("new_layer_211.png").string().c_str()));
        // The name field takes no more than 32 characters.
        CDialogDriver(d).SetText(kLayerName, std::string(33, 'x').c_str());
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Of the 33 characters typed the last is dropped, and the name comes back with 32.
    EXPECT_EQ(dlg.Name, CString(std::string(32, 'x')));
}

TEST_F(LayerDlgTest, SelectionDialogOffersTheLayersThatTakeTheObjects)
{
    profile.layerScheme = 2;
    profile.makeLayersAsDrawing = FALSE;
    layers.EnsureBoardLayers(FALSE);
    struct Case {
        int pads, tracks, drawing;
        int preselected;
        BOOL titled;
        const char* choose;     // the item the user picks, nullptr keeps the preselection
        int expectedId;
    };
    // In the preselected column -1 means no layer is chosen beforehand. An expected id of -2 is a
    // marker of this table only: the id is looked up from the first name listed, since that
    // depends on which layers take pads.
    const Case cases[] = {
        {0, 0, 0, kLayerSilkScreen, FALSE, nullptr, kLayerSilkScreen},
        {0, 0, 1, -1, TRUE, "Drawing", kLayerDrawing},
        {1, 0, 0, -1, FALSE, nullptr, -2},   // the first listed layer that takes pads
    };
    for (const Case& c : cases) {
        CLayerSelectionDlg dlg(frame);
        dlg.Layers = &layers;
        dlg.HasPads = c.pads;
        dlg.HasTracks = c.tracks;
        dlg.HasDrawingObjects = c.drawing;
        dlg.ChosenId = c.preselected;
        dlg.SelectCurrentTitle = c.titled;
        // Filled inside the callback and checked after the dialog has closed, when the list box
        // can no longer be read.
        std::vector<CString> listed;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            listed = ListItems(d);
            EXPECT_EQ(d.GetWindowText(), c.titled ? "Select current layer" : "Choose Layer for Selected Object(s)");
            if (c.choose) {
                drive.SelectItem(kLayerList, IndexOf(d, c.choose));
                const CLayer* layer = layers.FindByName(c.choose);
                EXPECT_EQ(drive.Text(kLayerDescription), layer->m_description);
            }
            // True for the first row only, so the picture is written once and later rows do not
            // overwrite it.
            if (c.pads == 0 && c.drawing == 0) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("layer_selection_289.png").string().c_str()));
            }
            return IDOK;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        for (const CString& name : listed) {
            const CLayer* layer = layers.FindByName(name);
            ASSERT_NE(layer, nullptr);
            // The fixture's three user layers are in the same list but have ids below the band, so
            // this fails if one of them is offered.
            EXPECT_GE(layer->m_id, kPredefinedLayerFirst);
            if (c.pads) {
                EXPECT_TRUE(layer->IsKindCompatible(kLayerRequestPad)) << name.c_str();
            }
        }
        // Must stop the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(listed.empty());
        const int expected = c.expectedId == -2 ? layers.FindIdByName(listed.front()) : c.expectedId;
        EXPECT_EQ(dlg.ChosenId, expected);
    }
}

} // namespace
