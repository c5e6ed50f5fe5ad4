// Reading and writing files by type: the merge into the insertion drawing, the dispatch by
// extension, the openers' messages and what they leave on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dialogs/formats/formatdlgids.h"
#include "dialogs/formats/wmfimpdlg.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/base/safesavefile.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogdriver.h"
#include "tests/document/file/filefixture.h"
#include "tests/document/file/testapp.h"
#include "tests/support/scratchmount.h"
#include "tests/support/testoutput.h"

namespace {

class FileOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = TestOutputFolder("fileops");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::string Write(const char* name, const Bytes& bytes)
    {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The insertion drawing of a document that already holds one line of its own.
    void ExpectDrawingUntouched()
    {
        EXPECT_EQ(Lines(t.doc.m_drawing.m_shapes), (std::vector<LineEnds>{{0.0, 0.0, 1.0, 1.0}}));
    }
    void AddOwnLine()
    {
        t.doc.m_drawing.AddShape(new CLine(CDPoint(0.0, 0.0), CDPoint(1.0, 1.0), &t.doc.m_drawVar.m_pen,
                                           &t.doc.m_drawVar.m_brush, t.doc.CurrentLayer()));
    }

    std::filesystem::path dir;
    CScriptedAnswerer answers;
    CTestDoc t;
};

TEST_F(FileOps, MergeOfAPartialFileKeepsOnlyTheOriginAndTheShapes)
{
    CTestDoc source;
    MakeSmallDrawing(source.doc);
    const std::string path = Write("library.OSL", SaveBytes(source.doc, 1, 1));
    AddOwnLine();
    const auto colours = t.doc.m_drawSet.m_customColours;

    // The import's options ask first; Cancel reads nothing.
    int asked = 0;
    {
        CModalDialogHook cancel([&](CDialog& d) {
            asked += dynamic_cast<CWMFImpDlg*>(&d) != nullptr;
            return IDCANCEL;
        });
        EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE), 1);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(t.doc.Insertion().drawing.m_shapes.HasShapes());
    // Kept where the file put them: the choice is remembered for the next import.
    {
        CModalDialogHook keep([](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_TRUE(drive.IsChecked(kCtlImportCentre));
            drive.Click(kCtlImportCentre);
            drive.PressOK();
            return IDOK;
        });
        EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE), 1);
    }
    EXPECT_EQ(Lines(t.doc.Insertion().drawing.m_shapes), kSmallDrawingLines);
    EXPECT_DOUBLE_EQ(t.doc.Insertion().origin.x, 5.5);
    EXPECT_DOUBLE_EQ(t.doc.Insertion().origin.y, -2.25);
    EXPECT_EQ(t.doc.Insertion().group, 1);
    EXPECT_EQ(t.doc.Insertion().place, 1);   // not centred
    EXPECT_EQ(t.doc.FileState().importSettings.drawingFile.centre, 0);
    ExpectDrawingUntouched();
    EXPECT_EQ(t.doc.m_drawSet.m_customColours, colours);
    EXPECT_TRUE(answers.Shown().empty());
}

TEST_F(FileOps, MergeOfAFullFileAddsItsColoursOnceAndDropsItsSettings)
{
    CTestDoc source;
    MakeSmallDrawing(source.doc);
    source.doc.m_drawSet.m_gridX = 42.0;
    source.doc.m_drawSet.m_customColours.fill(RGB(255, 255, 255));
    source.doc.m_drawSet.m_customColours[0] = RGB(10, 20, 30);
    source.doc.m_drawSet.m_customColours[1] = RGB(200, 100, 50);
    const Bytes bytes = SaveBytes(source.doc, 2);
    AddOwnLine();
    t.doc.m_drawSet.m_customColours.fill(RGB(255, 255, 255));
    t.doc.m_drawSet.m_customColours[0] = RGB(10, 20, 30);   // already there: not added twice

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    int aborted = 0;
    t.doc.SerializeFile(kFileTypeMerge, ar, kAbortNever, &aborted);
    EXPECT_EQ(Lines(t.doc.Insertion().drawing.m_shapes), kSmallDrawingLines);
    EXPECT_NE(t.doc.m_drawSet.m_gridX, 42.0);
    EXPECT_EQ(t.doc.m_drawSet.m_customColours[0], RGB(10, 20, 30));
    EXPECT_EQ(t.doc.m_drawSet.m_customColours[1], RGB(200, 100, 50));
    EXPECT_EQ(t.doc.m_drawSet.m_customColours[2], RGB(255, 255, 255));
    EXPECT_EQ(CColorDialog::clrSavedCustom[1], RGB(200, 100, 50));
    ExpectDrawingUntouched();
}

TEST_F(FileOps, MergeRefusalsLeaveTheDrawingAndReportOnce)
{
    CTestDoc source;
    MakeSmallDrawing(source.doc);
    const Bytes good = SaveBytes(source.doc, 2, 1);
    AddOwnLine();

    CModalDialogHook options([](CDialog&) { return IDOK; });
    Bytes foreign = good;
    foreign[3] = 'x';
    EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, Write("foreign.osd", foreign).c_str(), TRUE), 1);
    EXPECT_EQ(t.frame.m_boxes, std::vector<int>{kStrNotADrawing});
    EXPECT_EQ(t.doc.Insertion().drawing.m_shapes.CountShapes(), 0);

    const std::string cut = Write("cut.osd", Bytes(good.begin(), good.begin() + 40));
    EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, cut.c_str(), TRUE), 0);
    ASSERT_EQ(answers.Shown().size(), 1u);
    // A file cut short is told by its cause, not by the import's own prompt.
    EXPECT_EQ(answers.Shown()[0].text, CString("Unexpected file format."));
    ExpectDrawingUntouched();
}

TEST_F(FileOps, OpenerMessagesForEmptyMissingAndUnknownFiles)
{
    EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, Write("empty.osd", {}).c_str(), TRUE), 1);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kStrFileEmpty});
    EXPECT_EQ(t.doc.Insertion().drawing.m_shapes.CountShapes(), 0);
    answers.Clear();

    const std::string missing = (dir / "missing.osd").string();
    EXPECT_EQ(t.doc.ImportFileByType(kFileTypeMerge, missing.c_str(), FALSE), 0);
    EXPECT_TRUE(answers.Shown().empty());   // a missing file asked for quietly stays quiet
    EXPECT_EQ(t.doc.ImportFileByType(kFileTypeMerge, missing.c_str(), TRUE), 0);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, CString(missing) + "\nCannot find this file.\nVerify that the correct path and file name are given.");
    answers.Clear();

    // Extensions are told by their last characters in lower case: these go to the picture
    // reader, which refuses three bytes as a damaged picture, and nothing is read.
    constexpr UINT kMsgBitmapLoadFailed = 20242;
    for (const char* name : {"picture.JPEG", "scan.TIF", "image.BMP", "photo.gif"}) {
        EXPECT_EQ(t.doc.ImportFileByType(kFileTypeImport, Write(name, {1, 2, 3}).c_str(), TRUE), 0);
        EXPECT_EQ(t.doc.FileState().lastFileName, CString((dir / name).c_str()));
    }
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>(4, kMsgBitmapLoadFailed));
    EXPECT_EQ(t.doc.Insertion().drawing.m_shapes.CountShapes(), 0);
}

TEST_F(FileOps, ExportByExtensionWritesDrawingFilesOnly)
{
    MakeSmallDrawing(t.doc);
    t.doc.FileState().partialSave = 1;
    AppSettings().m_saveAsVersion = 1;
    const std::string library = (dir / "parts.osl").string();
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, library.c_str(), nullptr), 1);
    const Bytes written = Read(library);
    ASSERT_GT(written.size(), 11u);
    EXPECT_EQ(written[8], 5);    // version 5
    EXPECT_EQ(written[10], 1);   // partial
    EXPECT_EQ(t.doc.FileState().partialSave, 0);   // a library export ends the partial form
    EXPECT_EQ(AppSettings().m_saveAsVersion, kEditionSaveLevel);

    // A format without a writer creates nothing and leaves an existing file as it was.
    const std::string jpe = Write("picture.jpe", {9, 9, 9});
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, jpe.c_str(), nullptr), 0);
    EXPECT_EQ(Read(jpe), (Bytes{9, 9, 9}));
    EXPECT_FALSE(std::filesystem::exists(dir / "photo.xyz"));
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, (dir / "photo.xyz").c_str(), nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "photo.xyz"));
    EXPECT_EQ(t.frame.m_boxes, std::vector<int>(2, kStrExtensionUnknown));
}

// The export dialog's file type picks the older forms of the edition's list; a setup may not be
// saved under the reserved name.
TEST_F(FileOps, ExportFileTypesChooseTheStoredForm)
{
    const CTestApplication app;
    MakeSmallDrawing(t.doc);
    struct Case {
        const char* name;
        DWORD filterIndex;
        std::uint8_t version;
        int partialByte;   // -1: none stored
    };
    // Board edition: 3 PCB V1, 4 Draw V1, 5 Library V1, 6 Library V2.
    for (const Case c : {Case{"pcb.osb", 3, 5, 0}, Case{"draw.osd", 4, 4, -1}, Case{"lib1.osl", 5, 6, 0},
                         Case{"lib2.osl", 6, 5, 1}}) {
        const std::filesystem::path path = dir / c.name;
        CModalDialogHook hook([&](CDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetResult(path.c_str(), c.filterIndex);
            return IDOK;
        });
        int index = 0;
        CString folder;
        EXPECT_EQ(t.doc.ExportWithDialog(kFileTypeExport, kStrExportFileTitle, kStrExportExtensionBoard,
                                         kStrExportFilterBoard, &folder, &index, nullptr),
                  1)
            << c.name;
        EXPECT_EQ(index, static_cast<int>(c.filterIndex));
        EXPECT_EQ(folder, CString(dir.c_str()));
        const Bytes written = Read(path.string());
        ASSERT_GT(written.size(), 11u) << c.name;
        EXPECT_EQ(written[8], c.version) << c.name;
        if (c.partialByte >= 0) {
            EXPECT_EQ(written[10], c.partialByte) << c.name;
        }
        EXPECT_EQ(t.doc.FileState().partialSave, 0) << c.name;   // a library export ends the partial form
        EXPECT_EQ(AppSettings().m_saveAsVersion, kEditionSaveLevel) << c.name;
    }

    constexpr int kSetupTitle = 20234;
    constexpr int kSetupExtension = 20236;
    constexpr int kSetupFilter = 20235;
    const std::filesystem::path reserved = dir / "DEFAULT.cfb";
    CModalDialogHook hook([&](CDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetResult(reserved.c_str());
        return IDOK;
    });
    EXPECT_EQ(t.doc.ExportWithDialog(kFileTypeSetup, kSetupTitle, kSetupExtension, kSetupFilter, nullptr, nullptr,
                                     nullptr),
              0);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_SETUP_DEFAULT_REFUSED});
    EXPECT_FALSE(std::filesystem::exists(reserved));
}

// Export File offers the drawing's whole name, blanks and all, without the extension of its file.
TEST_F(FileOps, ExportFileProposesTheWholeNameOfTheDrawing)
{
    const CTestApplication app;
    struct Case {
        const char* path;
        const char* title;
        const char* proposed;
    };
    for (const Case c : {Case{"/boards/Platine \xC3\xBC \xC3\x9F R9.osb", nullptr, "Platine \xC3\xBC \xC3\x9F R9"},
                         Case{"/boards/Board one", nullptr, "Board one"},
                         Case{nullptr, "Plan #2 of 3", "Plan #2 of 3"}}) {
        if (c.path)
            t.doc.SetPathName(c.path);
        else {
            t.doc.SetPathName("");
            t.doc.SetTitle(c.title);
        }
        CString offered;
        CModalDialogHook hook([&](CDialog& dialog) {
            offered = static_cast<CFileDialog&>(dialog).m_ofn.lpstrFile;
            return IDCANCEL;
        });
        EXPECT_EQ(t.doc.ExportWithDialog(kFileTypeExport, kStrExportFileTitle, kStrExportExtensionBoard,
                                         kStrExportFilterBoard, nullptr, nullptr, nullptr),
                  0);
        EXPECT_EQ(offered, CString(c.proposed)) << (c.path ? c.path : c.title);
    }
}

// A line whose record cannot be written: the save fails half-way through the drawing.
class CUnwritableLine : public CLine {
public:
    using CLine::CLine;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override
    {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::genericException);
        CLine::SerializeEx(ar, abortMode, abortFlag);
    }
};

TEST_F(FileOps, FailedSaveKeepsTheOldFile)
{
    const std::string path = Write("keep.osd", {1, 2, 3, 4});
    t.doc.m_drawing.AddShape(new CUnwritableLine(CDPoint(0.0, 0.0), CDPoint(1.0, 1.0), &t.doc.m_drawVar.m_pen,
                                                 &t.doc.m_drawVar.m_brush, t.doc.CurrentLayer()));
    t.doc.FileState().partialSave = 1;   // the drawing record comes at once, whatever the tool variables can store
    AppSettings().m_saveAsVersion = 2;
    EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 0);
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3, 4}));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, CString("Failed to save document."));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1u);   // no temporary file left beside it
    EXPECT_EQ(AppSettings().m_saveAsVersion, kEditionSaveLevel);

    // The framework's save of the document takes the same road.
    EXPECT_FALSE(t.doc.DoSave(path.c_str(), TRUE));
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(t.doc.GetPathName().IsEmpty());
}

// Failed saves and loads on real file systems say what went wrong, as the cause table has it,
// and leave the file that was there as it was.
class FileCauses : public FileOps {
protected:
    // Saves the small drawing (in its partial form, which every build can write) through the
    // framework's document save, as File/Save does.
    BOOL SaveTo(const std::string& path)
    {
        MakeSmallDrawing(t.doc);
        t.doc.FileState().partialSave = 1;
        AppSettings().m_saveAsVersion = 2;
        const BOOL saved = t.doc.DoSave(path.c_str(), FALSE);
        AppSettings().m_saveAsVersion = kEditionSaveLevel;
        t.doc.FileState().partialSave = 0;
        return saved;
    }
    CString Shown() const { return answers.Shown().size() == 1 ? answers.Shown()[0].text : CString("(not one box)"); }
    std::size_t FilesIn(const std::filesystem::path& folder) const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
    ScratchMount mount;
};

TEST_F(FileCauses, FullDiskSaysSo)
{
    const auto disk = dir / "small-disk";
    if (const std::string why = mount.Mount(disk, 64); !why.empty())
        GTEST_SKIP() << why;
    const std::string path = (disk / "drawing.osd").string();
    EXPECT_TRUE(SaveTo(path));
    const Bytes before = Read(path);
    answers.Clear();
    mount.Fill();
    EXPECT_FALSE(SaveTo(path));
    EXPECT_EQ(Shown(), "Destination disk drive is full.");
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{61730});
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(FilesIn(disk), 2u);   // the drawing and the filler: no temporary left
}

// A save has no file to find: where its folder has gone or its name is too long, the message says
// the file cannot be saved there, not that it cannot be found.
TEST_F(FileCauses, SaveIntoAFolderThatIsGoneOrUnderTooLongANameSaysSo)
{
    const std::string gone = (dir / "gone" / "drawing.osd").string();
    const std::string longName = (dir / (std::string(256, 'n') + ".osd")).string();
    for (const std::string& path : {gone, longName}) {
        answers.Clear();
        EXPECT_FALSE(SaveTo(path));
        EXPECT_EQ(Shown(), CString(path) + "\nCannot save the file there: its folder does not exist, or the name is "
                                           "too long.\nChoose another folder or a shorter name.");
    }
    EXPECT_EQ(FilesIn(dir), 0u);
}

// Whether the drawing is new or replaces one the user may write, a folder that may not be
// written is named as the cause: the file is not to blame.
TEST_F(FileCauses, ReadOnlyFolderSaysItCannotBeWritten)
{
    const auto folder = dir / "read-only";
    const Bytes old{1, 2, 3, 4};
    if (::geteuid() == 0) {
        // The superuser writes into any folder whatever its mode: only a read-only mount stops it.
        if (const std::string why = mount.Mount(folder, 64); !why.empty())
            GTEST_SKIP() << why;
    } else {
        std::filesystem::create_directories(folder);
    }
    Write("read-only/old.osd", old);
    if (::geteuid() == 0) {
        if (const std::string why = mount.MakeReadOnly(); !why.empty())
            GTEST_SKIP() << why;
    } else {
        ::chmod(folder.c_str(), 0555);
    }
    for (const char* name : {"new.osd", "old.osd"}) {
        const std::string path = (folder / name).string();
        answers.Clear();
        EXPECT_FALSE(SaveTo(path)) << name;
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{62531}) << name;
        EXPECT_EQ(Shown(), CString(path) + "\nCannot save the file: its folder may not be written to, and the new file "
                                           "is written beside the old one before it replaces it.\nSave into another "
                                           "folder, or make this folder writable.");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "new.osd"));
    EXPECT_EQ(Read((folder / "old.osd").string()), old);
    if (::geteuid() != 0)
        ::chmod(folder.c_str(), 0755);
}

TEST_F(FileCauses, ReadOnlyDrawingIsNotReplaced)
{
    const std::string path = Write("locked.osd", {1, 2, 3, 4});
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(SaveTo(path));
    EXPECT_EQ(Shown(), CString("Unable to write to ") + path.c_str() + ", it is read-only or opened by someone else.");
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(FilesIn(dir), 1u);
}

// File > Save over a drawing another program has changed since it was read asks first; No keeps
// the other program's file, Yes replaces it, and a file changed by this drawing's own save does
// not ask again.
TEST_F(FileCauses, SaveAsksBeforeOverwritingAFileChangedOnDisk)
{
    const std::string path = (dir / "shared.osd").string();
    ASSERT_TRUE(SaveTo(path));
    t.doc.SetPathName(path.c_str());
    EXPECT_FALSE(t.doc.FileChangedOnDisk());
    answers.Clear();
    EXPECT_TRUE(SaveTo(path));
    EXPECT_TRUE(answers.Shown().empty());

    const Bytes theirs{9, 8, 7};
    Write("shared.osd", theirs);
    EXPECT_TRUE(t.doc.FileChangedOnDisk());
    answers.QueueAnswer(IDNO);
    EXPECT_FALSE(SaveTo(path));
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{62521});
    EXPECT_EQ(Shown(), CString(path) + "\nThis file has been changed on disk since it was opened.  Do you want to "
                                       "overwrite it with this drawing?");
    EXPECT_EQ(Read(path), theirs);

    answers.Clear();
    answers.QueueAnswer(IDYES);
    EXPECT_TRUE(SaveTo(path));
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{62521});
    EXPECT_NE(Read(path), theirs);
    EXPECT_FALSE(t.doc.FileChangedOnDisk());

    // A file gone since is simply written again.
    std::filesystem::remove(path);
    answers.Clear();
    EXPECT_TRUE(SaveTo(path));
    EXPECT_TRUE(answers.Shown().empty());
}

// Two copies of the program save one file at the same moment: the first holds the folder while
// it replaces the file, as every save does; the second, which found the file unchanged before it
// wrote, looks again once it has the folder, asks, and on No keeps the first one's work and its
// own drawing unsaved.
TEST_F(FileCauses, TheSecondOfTwoCopiesSavingAtOnceAsks)
{
    const std::string path = (dir / "shared.osd").string();
    ASSERT_TRUE(SaveTo(path));
    t.doc.SetPathName(path.c_str());
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const pid_t second = ::fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        ::close(folder);   // the first copy's lock is its own
        answers.Clear();
        answers.QueueAnswer(IDNO);
        t.doc.SetModifiedFlag(TRUE);
        const BOOL saved = SaveTo(path);
        const bool askedOnce = answers.ShownIds() == std::vector<UINT>{62521};
        ::_exit((saved ? 1 : 0) | (askedOnce ? 0 : 2) | (t.doc.IsModified() ? 0 : 4));
    }
    // The second copy has passed its first look once its temporary is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto secondWriting = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (CSafeSaveFile::IsTemporaryName(entry.path().filename().string(), "shared.osd"))
                return true;
        return false;
    };
    while (!secondWriting() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Bytes first{1, 2, 3, 4};
    Write("first.tmp", first);
    std::filesystem::rename(dir / "first.tmp", path);
    ::close(folder);
    int status = 0;
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: it saved, 2: it did not ask once, 4: it counts itself saved";
    EXPECT_EQ(Read(path), first);
}

// Another copy of the program that holds the folder for its save longer than a save waits (it
// hangs): this save says so, keeps the old file and the drawing unsaved, and the next one works.
TEST_F(FileCauses, ASaveWaitingTooLongForAnotherCopysSaveSaysSoAndTheNextOneWorks)
{
    const std::string path = Write("shared.osd", {1, 2, 3, 4});
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    answers.Clear();
    t.doc.SetModifiedFlag(TRUE);
    EXPECT_FALSE(SaveTo(path));
    ::close(folder);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{62538});
    EXPECT_EQ(Shown(), CString(path) + "\nCannot save the file now: another program is saving into the same "
                                       "folder.\nNothing has been lost.  Save again in a moment.");
    EXPECT_EQ(Read(path), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(FilesIn(dir), 1u);
    EXPECT_TRUE(t.doc.IsModified());

    answers.Clear();
    EXPECT_TRUE(SaveTo(path));
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_NE(Read(path), (Bytes{1, 2, 3, 4}));
}

TEST_F(FileCauses, MissingAndDamagedDrawingsSayWhy)
{
    const std::string missing = (dir / "missing.osd").string();
    EXPECT_FALSE(t.doc.OnOpenDocument(missing.c_str()));
    EXPECT_EQ(Shown(), CString(missing) + "\nCannot find this file.\nVerify that the correct path and file name are given.");
    answers.Clear();

    // A drawing cut short, as by a copy that broke off.
    const std::string whole = (dir / "whole.osd").string();
    ASSERT_TRUE(SaveTo(whole));
    Bytes bytes = Read(whole);
    bytes.resize(bytes.size() / 2);
    const std::string cut = Write("cut.osd", bytes);
    answers.Clear();
    EXPECT_FALSE(t.doc.OnOpenDocument(cut.c_str()));
    EXPECT_EQ(Shown(), "Unexpected file format.");
}

} // namespace
