// The dialog base: placement of modeless tool dialogs, the OK/Cancel protocol with the main
// frame, presets, the invalid-number report and the US spelling of fixed texts.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <iterator>

#include "dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"
#include "shell/kvdialog.h"
#include "shell/kvpopupstate.h"

namespace {

constexpr UINT kToolTemplate = 9100;
constexpr UINT kValueEdit = 331;
constexpr UINT kColourButton = 380;

constexpr const char* kToolTemplateText = R"(dialog 9100 "Arc Settings"
row
  static -1 "Radius:"
  edit 331 "" width=12
row
  push 380 "Colour..."
buttons
  push 1 "OK" default
  push 2 "Cancel"
end
)";

// A tool dialog with one value, its saved copy and a two-field preset.
class ToolDlg : public CKVDialog {
public:
    explicit ToolDlg(CWnd* parent = nullptr) : CKVDialog(kToolTemplate, parent)
    {
        InitModalIndirect(kToolTemplateText, parent);
        HelpPromptId = 33001;
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kValueEdit, value); }
    void SaveValues() override
    {
        saved = value;
        ++saves;
    }
    void RestoreValues() override { value = saved; }
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override
    {
        if (ar.IsStoring()) {
            if (failStore)
                AfxThrowUserException();
            ar << value << second;
            if (abortStore)
                *aborted = 1;
        } else {
            ar >> value;
            ar >> second;
        }
    }

    CString value = "10";
    CString second = "A";
    CString saved;
    int saves = 0;
    bool failStore = false;
    bool abortStore = false;
};

void ProcessEvents() { QApplication::processEvents(); }

RECT WindowRect(CWnd& wnd)
{
    RECT r{};
    wnd.GetWindowRect(&r);
    return r;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---------------------------------------------------------------------------

TEST(DialogPlacement, FirstShowingAndRestoreStayOnTheScreen)
{
    CKVPlacementInput in;
    in.screen = SIZE{800, 600};
    in.parent = RECT{40, 30, 640, 480};
    in.dialog = SIZE{200, 100};

    // Bottom-right of the work area, kept on the screen (a work area wider than the screen).
    EXPECT_EQ(PlaceFirstShowing(in, SIZE{700, 500}).left, 500);
    EXPECT_EQ(PlaceFirstShowing(in, SIZE{700, 500}).top, 400);
    EXPECT_EQ(PlaceFirstShowing(in, SIZE{1200, 900}).left, 600);
    EXPECT_EQ(PlaceFirstShowing(in, SIZE{1200, 900}).top, 500);
    EXPECT_EQ(PlaceFirstShowing(in, SIZE{100, 50}).left, 0);   // negative becomes 0

    struct Case {
        CKVPopUpState record;
        int anchor;
        LONG left, top;
    };
    auto state = [](int l, int t) {
        CKVPopUpState s;
        s.left = l;
        s.top = t;
        s.right = l + 200;
        s.bottom = t + 100;
        s.Known = 1;
        return s;
    };
    const Case cases[] = {
        {state(100, 50), kAnchorTopLeft, 140, 80},     // fits: parent offset kept
        {state(900, 50), kAnchorTopLeft, 600, 80},     // off the right edge: pulled in
        {state(-300, -90), kAnchorTopLeft, 0, 0},      // off the top-left
        {state(100, 50), kAnchorBottomRight, 140, 80}, // fits either way
        {state(700, 520), kAnchorBottomRight, 600, 500}, // bottom-right pushed inside
        {state(-250, -100), kAnchorBottomRight, 0, 0}, // right edge at least the width
    };
    for (const Case& c : cases) {
        const RECT r = PlaceRestored(in, c.record, c.anchor);
        EXPECT_EQ(r.left, c.left) << c.record.left << "," << c.record.top << " anchor " << c.anchor;
        EXPECT_EQ(r.top, c.top) << c.record.left << "," << c.record.top << " anchor " << c.anchor;
        EXPECT_EQ(r.right - r.left, 200);
        EXPECT_EQ(r.bottom - r.top, 100);
    }

    CKVPopUpState rec;
    RecordPlacement(in, RECT{140, 80, 340, 180}, rec);
    EXPECT_EQ(rec.left, 100);
    EXPECT_EQ(rec.top, 50);
    EXPECT_EQ(rec.right, 300);
    EXPECT_EQ(rec.bottom, 150);
}

TEST(DialogPlacement, StripFileNameKeepsTheFolderBeforeTheLastSeparator)
{
    CString folder = "unchanged";
    EXPECT_FALSE(StripFileName("arc.set", folder));
    EXPECT_EQ(folder, "unchanged");
    EXPECT_TRUE(StripFileName("/home/user/presets/arc.set", folder));
    EXPECT_EQ(folder, "/home/user/presets");
    EXPECT_TRUE(StripFileName("C:\\Setups\\arc.set", folder));
    EXPECT_EQ(folder, "C:\\Setups");
}

// ---------------------------------------------------------------------------

TEST_F(DialogTest, ModelessToolDialogIsPlacedRemembersItsPlaceAndStaysOpenAcrossOkAndCancel)
{
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT parent = WindowRect(*frame);
    CKVPopUpState record;

    auto* dlg = new ToolDlg(frame);
    dlg->Position = &record;
    ASSERT_TRUE(dlg->Create(kToolTemplate, frame));
    ProcessEvents();
    EXPECT_EQ(dlg->IsModal, 0);
    EXPECT_EQ(record.Known, 1);
    RECT r = WindowRect(*dlg);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    ASSERT_GT(w, 0);
    // The first showing goes to the bottom-right of the frame's work area.
    EXPECT_EQ(r.left, std::clamp<int>(frame->workArea.cx - w, 0, screen.cx - w));
    EXPECT_EQ(r.top, std::clamp<int>(frame->workArea.cy - h, 0, screen.cy - h));
    EXPECT_EQ(record.left, r.left - parent.left);
    EXPECT_EQ(record.top, r.top - parent.top);
    // A modeless tool dialog leaves the frame's prompts alone.
    EXPECT_EQ(frame->topPrompt, 100);

    CDialogDriver drive(*dlg);
    EXPECT_EQ(drive.Text(kValueEdit), "10");

    // OK applies through the document and leaves the dialog up.
    drive.SetText(kValueEdit, "12.5");
    drive.PressOK();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCmdToolDialogApply});
    EXPECT_EQ(dlg->value, "12.5");
    EXPECT_EQ(dlg->saved, "12.5");
    EXPECT_TRUE(dlg->IsWindowVisible());
    ASSERT_FALSE(frame->enables.empty());
    EXPECT_TRUE(frame->enables.back());

    // Cancel reverts to the saved values and tells the document nothing.
    drive.SetText(kValueEdit, "99");
    dlg->UpdateData(TRUE);
    drive.PressCancel();
    EXPECT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(dlg->value, "12.5");
    EXPECT_EQ(drive.Text(kValueEdit), "12.5");
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->Cancelling, 0);

    // The user drags it partly off the screen; the record follows the move.
    dlg->MoveWindow(screen.cx - w / 3, screen.cy - h / 4, w, h);
    ProcessEvents();
    EXPECT_EQ(record.left, screen.cx - w / 3 - parent.left);
    EXPECT_EQ(record.top, screen.cy - h / 4 - parent.top);

    // The close box tells the document, which destroys the dialog; the object goes with it.
    dlg->SendMessage(WM_CLOSE);
    ASSERT_EQ(frame->commands.size(), 2u);
    EXPECT_EQ(frame->commands.back(), kCmdToolDialogClosed);
    EXPECT_EQ(frame->helpMessage, IDS_EMPTY_PROMPT);
    dlg->DestroyWindow();

    // Opened again, it comes back clamped inside the screen.
    auto* again = new ToolDlg(frame);
    again->Position = &record;
    ASSERT_TRUE(again->Create(kToolTemplate, frame));
    ProcessEvents();
    r = WindowRect(*again);
    EXPECT_EQ(r.left, screen.cx - w);
    EXPECT_EQ(r.top, screen.cy - h);
    EXPECT_EQ(record.left, screen.cx - w - parent.left);
    again->DestroyWindow();
}

// A tool dialog kept on screen disables the main frame at the first key typed into it; the keys
// after it still reach the field, and the dialog stays usable while the frame waits.
TEST_F(DialogTest, EveryKeyTypedIntoAToolDialogKeptOnScreenLands)
{
    class TypingDlg : public ToolDlg {
    public:
        using ToolDlg::ToolDlg;
        BOOL OnInitDialog() override
        {
            OnNotify(kValueEdit, EN_CHANGE, [this] { EnableFrame(); });
            return ToolDlg::OnInitDialog();
        }
    };
    CKVPopUpState record;
    auto* dlg = new TypingDlg(frame);
    dlg->Position = &record;
    ASSERT_TRUE(dlg->Create(kToolTemplate, frame));
    ProcessEvents();
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == "Arc Settings")
            window = top;
    ASSERT_NE(window, nullptr);
    auto* edit = window->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    edit->setFocus(Qt::MouseFocusReason);
    edit->clear();
    for (const char key : std::string("25")) {
        ASSERT_EQ(QApplication::focusWidget(), edit) << "before " << key;
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    EXPECT_EQ(edit->text(), "25");
    ASSERT_FALSE(frame->enables.empty());
    EXPECT_FALSE(frame->enables.back());
    EXPECT_FALSE(frame->IsWindowEnabled());
    EXPECT_TRUE(dlg->IsWindowEnabled());
    dlg->DestroyWindow();
}

TEST_F(DialogTest, ModalDialogShowsItsPromptAndRestoresTheFramesOnOkAndCancel)
{
    for (int answer : {IDOK, IDCANCEL}) {
        frame->topPrompt = 100;
        frame->helpMessage = 200;
        ToolDlg dlg(frame);
        CModalDialogHook hook([&](CDialog& d) {
            EXPECT_EQ(frame->topPrompt, 33001);
            EXPECT_EQ(frame->helpMessage, 33001);
            CDialogDriver(d).SetText(kValueEdit, "7");
            return answer;
        });
        EXPECT_EQ(dlg.DoModal(), answer);
        EXPECT_EQ(frame->topPrompt, 100);
        EXPECT_EQ(frame->helpMessage, 200);
        EXPECT_EQ(dlg.value, answer == IDOK ? "7" : "10");
        EXPECT_TRUE(frame->commands.empty());   // only modeless dialogs talk to the document
        EXPECT_EQ(dlg.saves, 1);
    }
}

TEST_F(DialogTest, TranslateTextsFollowsTheLanguage)
{
    for (int language : {0, 1}) {
        app->Profile.Language = language;
        ToolDlg dlg(frame);
        BOOL changed = -1;
        CModalDialogHook hook([&](CDialog& d) {
            changed = static_cast<ToolDlg&>(d).TranslateTexts();
            EXPECT_EQ(CDialogDriver(d).Text(kColourButton), language ? "Color..." : "Colour...");
            return IDCANCEL;
        });
        dlg.DoModal();
        // The second pass finds nothing left to change.
        EXPECT_FALSE(changed);
    }
    app->Profile.Language = 0;
}

// ---------------------------------------------------------------------------
// Presets

class PresetTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("ostrela_presets_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        DialogTest::TearDown();
    }
    // Answers the file dialog with a path.
    static ModalDialogHook ChooseFile(const std::filesystem::path& path)
    {
        return [path](CDialog& d) {
            static_cast<CFileDialog&>(d).SetResult(path.string().c_str());
            return IDOK;
        };
    }
    std::filesystem::path folder;
};

TEST_F(PresetTest, SavedPresetLoadsBackAndRemembersTheFolders)
{
    const auto path = folder / "arc.set";
    CString saveFolder;
    CString loadFolder;
    ToolDlg writer;
    writer.SaveFolder = &saveFolder;
    writer.value = "25";
    writer.second = "B";
    {
        CModalDialogHook hook(ChooseFile(path));
        EXPECT_TRUE(writer.OnSavePreset(20001, 20002, 20003));
    }
    EXPECT_EQ(saveFolder, folder.string());
    ASSERT_TRUE(std::filesystem::exists(path));

    ToolDlg reader;
    reader.LoadFolder = &loadFolder;
    {
        CModalDialogHook hook(ChooseFile(path));
        EXPECT_TRUE(reader.OnLoadPreset(20001, 20002, 20003));
    }
    EXPECT_EQ(loadFolder, folder.string());
    EXPECT_EQ(reader.value, "25");
    EXPECT_EQ(reader.second, "B");
    EXPECT_TRUE(answers.Shown().empty());

    // Cancelled file dialogs do nothing.
    CModalDialogHook cancel([](CDialog&) { return IDCANCEL; });
    EXPECT_FALSE(reader.OnLoadPreset(20001, 20002, 20003));
    EXPECT_FALSE(writer.OnSavePreset(20001, 20002, 20003));
}

TEST_F(PresetTest, FailedOrAbortedSaveLeavesTheExistingFileUntouched)
{
    const auto path = folder / "arc.set";
    {
        std::ofstream(path, std::ios::binary) << "previous preset";
    }
    ToolDlg failing;
    failing.failStore = true;
    {
        CModalDialogHook hook(ChooseFile(path));
        EXPECT_FALSE(failing.OnSavePreset(20001, 20002, 20003));
    }
    EXPECT_EQ(ReadAll(path), "previous preset");

    ToolDlg aborting;
    aborting.abortStore = true;
    {
        CModalDialogHook hook(ChooseFile(path));
        EXPECT_FALSE(aborting.OnSavePreset(20001, 20002, 20003));
    }
    EXPECT_EQ(ReadAll(path), "previous preset");

    // An aborted save where there was no file leaves none behind.
    const auto fresh = folder / "new.set";
    {
        CModalDialogHook hook(ChooseFile(fresh));
        EXPECT_FALSE(aborting.OnSavePreset(20001, 20002, 20003));
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // Nothing but the old file in the folder: no temporary files are left over.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // A path that cannot be created is told by its cause (here a folder that does not exist).
    answers.Clear();
    const std::string missing = (folder / "missing" / "x.set").string();
    EXPECT_FALSE(failing.SavePresetFile(missing, 0, nullptr));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text,
              CString(missing) + "\nCannot save the file there: its folder does not exist, or the name is too long."
                                 "\nChoose another folder or a shorter name.");
}

TEST_F(PresetTest, DamagedOrMissingPresetIsRefusedAndLeavesTheValues)
{
    const auto good = folder / "good.set";
    ToolDlg writer;
    writer.value = "a long value that makes the file worth truncating";
    ASSERT_TRUE(writer.SavePresetFile(good.string(), 0, nullptr));
    const std::string bytes = ReadAll(good);

    // Cut anywhere: the value read before the damage must not stay.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, bytes.size() / 2, bytes.size() - 1}) {
        const auto damaged = folder / "damaged.set";
        std::ofstream(damaged, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(cut));
        ToolDlg reader;
        answers.Clear();
        int aborted = 0;
        EXPECT_FALSE(reader.LoadPresetFile(damaged.string(), 2, &aborted)) << cut;
        EXPECT_EQ(reader.value, "10") << cut;
        EXPECT_EQ(reader.second, "A") << cut;
        EXPECT_EQ(answers.Shown().size(), 1u) << cut;
    }

    ToolDlg reader;
    answers.Clear();
    EXPECT_FALSE(reader.LoadPresetFile((folder / "absent.set").string(), 2, nullptr));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(reader.value, "10");
}

// ---------------------------------------------------------------------------
// The invalid-number report

class InvalidNumberTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        units.Rebuild(FALSE);
        units.SelectDefaults(FALSE);
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        units.SetShowUnit(TRUE);
    }
    CUnits units;
};

TEST_F(InvalidNumberTest, LimitsAreWrittenByTheirKind)
{
    struct Case {
        int kind;
        int precision;
        double value;
        const char* expected;
    };
    CString length;
    units.FormatLength(12.5, length);
    CString direction;
    units.FormatDirection(90.0, direction);
    CString angle;
    units.FormatAngle(45.0, angle);
    CString feed;
    units.FormatFeed(10.0, feed);
    const Case cases[] = {
        {kInvalidPlain, 1, 2.5, "2.5"},
        // The shortest digits that read back as the limit, not every digit of its binary value.
        {kInvalidPlain, 1, 0.01, "0.01"},
        {kInvalidPlain, 1, 100.0, "100"},
        {kInvalidLength, 1, 12.5, length.c_str()},
        {kInvalidMmOrInch, 1, 12.5, "12.50mm"},
        {kInvalidMmOrInch, 0, 25.4, "1.000in"},
        {kInvalidDirection, 1, 90.0, direction.c_str()},
        {kInvalidFeed, 1, 10.0, feed.c_str()},
        {kInvalidAngle, 1, 45.0, angle.c_str()},
        {kInvalidMmOrInchFixed, 1, 12.5, "12.500mm"},
        {kInvalidMmOrInchFixed, 0, 25.4, "1.0000in"},
        {2, 1, 5.0, ""},
        {3, 1, 5.0, ""},
        {42, 1, 5.0, ""},
    };
    for (const Case& c : cases) {
        CInvNoDlg dlg;
        dlg.Units = &units;
        dlg.ValueKind = c.kind;
        dlg.Precision = c.precision;
        EXPECT_EQ(dlg.FormatLimit(c.value), c.expected) << "kind " << c.kind << " precision " << c.precision;
    }
    // The direction, angle and feed lines carry their units, not bare numbers.
    EXPECT_NE(direction.Find("90"), -1);
    EXPECT_NE(length.Find("mm"), -1);
    // A dialog without units (the picture export and pixel reduction dialogs) still names its
    // plain limits; other kinds need the units.
    CInvNoDlg bare;
    EXPECT_EQ(bare.FormatLimit(1024.0), "1024");
    EXPECT_EQ(bare.FormatLimit(0.01), "0.01");
    bare.ValueKind = kInvalidLength;
    EXPECT_EQ(bare.FormatLimit(5.0), "");
}

// A length limit the field's digits would round to the other side of itself would name a value
// the field refuses (or refuse one it names): it gets the digits that give it exactly, or at
// least the digits that keep it on its side.
TEST_F(InvalidNumberTest, LengthLimitsKeepTheDigitsThatMakeThemTrue)
{
    struct Case {
        int kind;
        int metric;
        double value;
        BOOL lower;
        const char* expected;
    };
    const Case cases[] = {
        {kInvalidMmOrInch, 1, 0.005, TRUE, "0.005mm"},    // not "0.01mm", and never "0.00mm"
        {kInvalidMmOrInch, 1, 0.0049, FALSE, "0.0049mm"},
        {kInvalidMmOrInch, 1, 10.0, FALSE, "10.00mm"},    // exact in the field's digits
        {kInvalidMmOrInch, 0, 0.0127, TRUE, "0.0005in"},
        {kInvalidMmOrInch, 0, 0.1, TRUE, "0.004in"},      // never exact in inches: rounded up is true
        {kInvalidMmOrInch, 0, 0.1, FALSE, "0.0039in"},    // rounded up it would not be
        {kInvalidLength, 1, 0.005, TRUE, "0.005mm"},
    };
    for (const Case& c : cases) {
        CInvNoDlg dlg;
        dlg.Units = &units;
        dlg.ValueKind = c.kind;
        dlg.Precision = c.metric;
        EXPECT_EQ(dlg.FormatLimit(c.value, c.lower), c.expected) << c.value << (c.lower ? " lower" : " upper");
    }
}

TEST_F(InvalidNumberTest, ReportShowsTheLimitsAndReturnsTheFocus)
{
    ToolDlg owner(frame);
    owner.Units = &units;
    struct Seen {
        CString lower, upper;
        BOOL lowerShown = FALSE, upperShown = FALSE;
        int ownerCancelling = 0;
        CString caption;
    };
    std::vector<Seen> seen;
    CModalDialogHook hook([&](CDialog& d) {
        if (d.GetTemplateId() == kToolTemplate) {
            auto& tool = static_cast<ToolDlg&>(d);
            tool.ReportInvalidNumber(1.0, 500.0, 1, 500, kInvalidLength, tool.GetDlgItem(kValueEdit), 1);
            tool.ReportInvalidBound(TRUE, 0.5, 0, kInvalidMmOrInch, tool.GetDlgItem(kValueEdit), 1);
            tool.ReportInvalidBound(FALSE, 90.0, 90, kInvalidAngle, tool.GetDlgItem(kValueEdit), 1);
            EXPECT_EQ(tool.Cancelling, 0);
            return IDCANCEL;
        }
        CDialogDriver drive(d);
        Seen s;
        s.lower = drive.Text(kInvNoLowerText);
        s.upper = drive.Text(kInvNoUpperText);
        s.lowerShown = drive.IsVisible(kInvNoLowerLabel) && drive.IsVisible(kInvNoLowerText);
        s.upperShown = drive.IsVisible(kInvNoUpperLabel) && drive.IsVisible(kInvNoUpperText);
        s.ownerCancelling = owner.Cancelling;
        s.caption = d.GetWindowText();
        EXPECT_EQ(frame->topPrompt, kInvNoPrompt);
        seen.push_back(s);
        if (seen.size() == 1) {
            EXPECT_TRUE(SaveWindowImage(d, PicturePath("dialog_entry_error_20105.png").string().c_str()));
        }
        return IDOK;
    });
    owner.DoModal();
    ASSERT_EQ(seen.size(), 3u);
    CString one, fiveHundred;
    units.FormatLength(1.0, one);
    units.FormatLength(500.0, fiveHundred);
    EXPECT_EQ(seen[0].caption, "Dialog Entry Error");
    EXPECT_EQ(seen[0].lower, one);
    EXPECT_EQ(seen[0].upper, fiveHundred);
    EXPECT_TRUE(seen[0].lowerShown && seen[0].upperShown);
    EXPECT_EQ(seen[0].ownerCancelling, 1);
    // The lower side alone.
    EXPECT_EQ(seen[1].lower, "0.50mm");
    EXPECT_TRUE(seen[1].lowerShown);
    EXPECT_FALSE(seen[1].upperShown);
    // The upper side alone.
    EXPECT_FALSE(seen[2].lowerShown);
    EXPECT_TRUE(seen[2].upperShown);
}

} // namespace
