// Clipboard, common dialogs, message boxes and the input the abort polls read.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/controlbar.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/frame.h"
#include "platform/ui/winapp.h"

namespace {

TEST(Clipboard, RegisteredFormatsAndStandardData)
{
    const UINT family = RegisterClipboardFormat("Korvane Ostrela");
    const UINT board = RegisterClipboardFormat("Korvane Ostrela PCB");
    EXPECT_GE(family, kFirstRegisteredFormat);
    EXPECT_NE(family, board);
    // Format names are matched without regard to case, so this spelling gets the number already
    // given out instead of a new one.
    EXPECT_EQ(RegisterClipboardFormat("korvane ostrela"), family);
    // 0 is the failure value of a registration: here for an empty name, next for a name one
    // character over the limit.
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(std::string(kMaxClipboardFormatName + 1, 'x').c_str()), 0u);
    CString name;
    ASSERT_TRUE(GetClipboardFormatName(board, name));
    EXPECT_EQ(name, "Korvane Ostrela PCB");

    EXPECT_FALSE(SetClipboardData(family, {1}));   // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard can't be opened again while it is open, even by the same caller.
    EXPECT_FALSE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // The zeros and 0xFF in the middle check that private data is kept by length and not cut at
    // the first zero byte.
    const std::vector<BYTE> drawing = {'o', 'r', 'l', 'a', 0, 0xFF, 7};
    EXPECT_TRUE(SetClipboardData(family, drawing));
    EXPECT_TRUE(SetClipboardData(CF_TEXT, {'h', 'i', 0}));
    // A 2 x 1 bitmap, 24 bits, bottom-up.
    std::vector<BYTE> dib(40 + 8, 0);
    // Fields of the 40-byte BITMAPINFOHEADER by offset: its size at 0, width 2 at 4, height 1 at
    // 8, one plane at 12 and 24 bits per pixel at 14. Two pixels take 6 bytes, and rows are padded
    // to a multiple of 4, hence the 8 bytes after the header. Pixels are stored blue, green, red.
    dib[0] = 40; dib[4] = 2; dib[8] = 1; dib[12] = 1; dib[14] = 24;
    const BYTE pixels[] = {0, 0, 255, 0, 255, 0, 0, 0};   // red, green, row padding
    std::copy(std::begin(pixels), std::end(pixels), dib.begin() + 40);
    EXPECT_TRUE(SetClipboardData(CF_DIB, dib));
    EXPECT_FALSE(SetClipboardData(CF_DIB, {1, 2, 3}));    // not a bitmap
    EXPECT_FALSE(SetClipboardData(0xBFFF, {1}));          // never registered
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(family));
    // Registering a format does not make it available; no data was set for this one.
    EXPECT_FALSE(IsClipboardFormatAvailable(board));
    // Reading works here after CloseClipboard; only setting data was shown above to need an open
    // clipboard.
    EXPECT_EQ(GetClipboardData(family), drawing);
    // Text was set with its closing zero and comes back without it, two bytes instead of three.
    EXPECT_EQ(GetClipboardData(CF_TEXT), (std::vector<BYTE>{'h', 'i'}));
    const std::vector<BYTE> back = GetClipboardData(CF_DIB);
    // The bitmap is not compared byte for byte: only room for a header and the low byte of the
    // width are required.
    ASSERT_GE(back.size(), 40u);
    EXPECT_EQ(back[4], 2);
}

TEST(FileDialog, FilterStringsAndTheHooksAnswer)
{
    const std::vector<FileFilter> filters =
        ParseFileFilter("Drawings (*.osd)|*.osd|Images|*.bmp;*.png; *.jpg|Empty||Ignored|*.x||");
    // Descriptions and patterns alternate between the bars. "Empty" is followed by an empty
    // pattern, which ends the list, so the pair after it is never read and two filters remain.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Drawings (*.osd)");
    EXPECT_EQ(filters[1].patterns.size(), 3u);
    // The blank after the semicolon in "*.png; *.jpg" is not part of the pattern.
    EXPECT_EQ(filters[1].patterns[2], "*.jpg");
    EXPECT_TRUE(ParseFileFilter(nullptr).empty());
    // The listed name carries the patterns once, whether the description names them or not.
    EXPECT_EQ(FileFilterName(filters[0]), "Drawings (*.osd)");
    EXPECT_EQ(FileFilterName(filters[1]), "Images (*.bmp *.png *.jpg)");
    EXPECT_EQ(FileFilterName(ParseFileFilter("All Formats (*.osd;*.osb)|*.osd;*.osb||")[0]), "All Formats (*.osd *.osb)");
    // The description names *.osb but the filter matches *.osd, so the real pattern is still added
    // after it.
    EXPECT_EQ(FileFilterName(ParseFileFilter("Boards (*.osb)|*.osd||")[0]), "Boards (*.osb) (*.osd)");
    EXPECT_TRUE(ParseFileFilter("|||||").empty());
    // A name typed without an extension takes the chosen type's first one; a type that names no
    // single extension leaves it the dialog's own.
    const std::vector<FileFilter> types = ParseFileFilter(
        "DXF Files (*.dxf)|*.dxf|JPEG Files (*.jpg;*.jpeg)|*.jpg;*.jpeg|All Files (*.*)|*.*|Any|*|Backups|*.os?||");
    ASSERT_EQ(types.size(), 5u);
    // Of several patterns the first counts, so JPEG gives jpg. The patterns *.*, * and *.os? hold
    // wildcards in place of an extension and fall back to the "emf" passed in.
    for (const auto& [index, extension] : {std::pair{0, "dxf"}, std::pair{1, "jpg"}, std::pair{2, "emf"},
                                           std::pair{3, "emf"}, std::pair{4, "emf"}})
        EXPECT_EQ(SaveExtension(types[static_cast<std::size_t>(index)], "emf"), extension) << index;

    CFileDialog dlg(FALSE, "osd", nullptr, OFN_OVERWRITEPROMPT, "Drawings|*.osd|Boards|*.osb||");
    // Filter indexes count from 1, as in OPENFILENAME, so 2 is "Boards".
    dlg.m_ofn.nFilterIndex = 2;
    dlg.m_ofn.lpstrInitialDir = "/tmp";
    // The hook answers in place of a user: it is handed the dialog, stores a result and returns
    // the code that DoModal then gives back. The cast holds because the only dialog run here is a
    // CFileDialog.
    CModalDialogHook hook([](CDialog& d) {
        auto& f = static_cast<CFileDialog&>(d);
        EXPECT_FALSE(f.IsOpenDialog());
        EXPECT_EQ(f.m_ofn.nFilterIndex, 2u);
        f.SetResult("/tmp/boards/a.osb", 2);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "/tmp/boards/a.osb");
    EXPECT_EQ(dlg.GetFileName(), "a.osb");
    EXPECT_EQ(dlg.GetFileExt(), "osb");
    EXPECT_EQ(dlg.GetFileTitle(), "a");
    EXPECT_EQ(dlg.GetFolderPath(), "/tmp/boards");
}

TEST(ColourAndFontDialogs, CustomColoursAndTrueTypeFaces)
{
    // The custom colours are a static array, so this value outlives the dialog and is seen by
    // later ones in the same process.
    CColorDialog::clrSavedCustom[1] = 0x0000FF;
    CColorDialog dlg(0x00FF00);
    EXPECT_EQ(dlg.m_cc.lpCustColors[1], 0x0000FFu);
    CModalDialogHook hook([](CDialog& d) {
        static_cast<CColorDialog&>(d).SetResult(0x123456);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The chosen colour replaces the 0x00FF00 the dialog was built with.
    EXPECT_EQ(dlg.GetColor(), 0x123456u);

    const std::vector<CString> faces = CFontDialog::TrueTypeFaces();
    // This needs at least one TrueType face among the fonts of the machine running the test.
    EXPECT_FALSE(faces.empty());
}

TEST(MessagePresenter, ShowsARealBoxWithTheTypesButtons)
{
    InstallUiServices();
    // ShowMessage does not return until the box is answered, so the answer has to be queued first.
    // The zero timer fires once the box runs its event loop, finds it as the active modal widget
    // and clicks No.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Problem");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->buttons().size(), 3);
        box->button(QMessageBox::No)->click();
    });
    MessageRequest request;
    request.text = "Save changes?";
    request.caption = "Problem";
    request.type = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
    EXPECT_EQ(ShowMessage(request), IDNO);
    UninstallUiServices();
}

TEST(InputCapture, LongOperationsQueueKeysAndClicksForTheAbortPolls)
{
    InstallUiServices();
    // The queue is one instance for the whole process; input left by an earlier test would upset
    // the counts below.
    CInputQueue::Instance().Clear();
    QWidget target;
    target.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&target, &escape);
    EXPECT_EQ(CInputQueue::Instance().Size(), 0u);   // no long operation: the window has it
    {
        // Input is queued only while this object lives. The inner block ends the operation before
        // the messages are read, so queued input must outlast it.
        CLongOperation busy;
        QApplication::sendEvent(&target, &escape);
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &click);
        PumpMessages();
    }
    MSG msg;
    // The range picks key messages only and PM_REMOVE takes the message out; the click stays
    // queued for the next call.
    ASSERT_TRUE(PeekMessage(&msg, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
    ASSERT_TRUE(PeekMessage(&msg, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    // A range of 0 to 0 means no filter, so nothing at all may be left: the operation queued one
    // key press and one click.
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, PM_NOREMOVE));
    UninstallUiServices();
}

// The frame's accelerators (Escape among them) are the toolkit's shortcuts, which see a key
// before any window does: during a long operation they must leave it to the abort polls.
TEST(InputCapture, ShortcutsWaitWhileALongOperationRuns)
{
    InstallUiServices();
    CInputQueue::Instance().Clear();
    QWidget window;
    int fired = 0;
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_M)}) {
        auto* action = new QAction(&window);
        action->setShortcut(key);
        window.addAction(action);
        QObject::connect(action, &QAction::triggered, [&fired] { ++fired; });
    }
    window.show();
    window.activateWindow();
    // Shortcuts fire only in the active window, so without this wait the first key could miss its
    // action.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // QTest::keyClick offers the key to shortcuts before the widget, which a bare sendEvent, as in
    // the test above, does not.
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_EQ(fired, 1);   // no long operation: the accelerator has the key
    EXPECT_EQ(CInputQueue::Instance().Size(), 0u);
    {
        CLongOperation busy;
        QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Escape);
    }
    EXPECT_EQ(fired, 1);
    std::vector<WPARAM> keys;
    // Only key-down messages are asked for, so releases don't enter the list.
    for (MSG msg; PeekMessage(&msg, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);)
        keys.push_back(msg.wParam);
    // Ctrl+M arrives as two key presses, the modifier first. The letter is its virtual key code,
    // the capital, though Shift is not held.
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_CONTROL, 'M', VK_ESCAPE}));
    UninstallUiServices();
}

TEST(MainWindowPicture, FrameWithMenuAndToolBarRenders)
{
    struct Frame : CMDIFrameWnd {
        // A result of -1 makes the creation fail, so a tool bar that can't be made or loaded shows
        // up as a failed LoadFrame below.
        int OnCreate(CCreateContext*) override { return toolBar.Create(this) && toolBar.LoadToolBar(2) ? 0 : -1; }
        CToolBar toolBar;
    } frame;
    ASSERT_TRUE(frame.LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    frame.SetWindowText("Ostrela");
    // Pending layout and paint events have to run before the window is pictured.
    QApplication::processEvents();
    const std::filesystem::path out = std::filesystem::path(OSTRELA_TEST_OUTPUT) / "main_frame.png";
    ASSERT_TRUE(SaveWindowImage(frame, out.string().c_str()));
    // The picture is read back from disk, so the check covers the written file and not just the
    // call's result.
    QImage image(QString::fromStdString(out.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    // The window is taken down while the frame and its tool bar, both locals of this test, still
    // exist.
    frame.DestroyWindow();
}

} // namespace
