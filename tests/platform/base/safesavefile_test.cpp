// The write-then-rename save: a read-only target is refused before anything is written, and
// temporaries left by saves that died go with the next save to their folder. Only a file this
// program made as a temporary ever goes: its name and its mark both tell.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/base/exceptions.h"
#include "platform/base/safesavefile.h"
#include "tests/support/scratchmount.h"

namespace {

namespace fs = std::filesystem;

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("ostrela-safesave-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = (dir / "drawing.osd").string();
        Put(target, "old contents");
    }
    void TearDown() override { fs::remove_all(dir); }

    static void Put(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    // A temporary as a save that died leaves it: its name, and the mark naming its target.
    static void PutStale(const fs::path& path, const std::string& targetName)
    {
        Put(path, "half a save");
        ASSERT_EQ(::setxattr(path.c_str(), "user.ostrela.save-temporary", targetName.data(), targetName.size(), 0), 0);
    }
    static std::string Get(const fs::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    bool Save(const std::string& text, bool followLinks = false)
    {
        CSafeSaveFile f;
        if (followLinks)
            f.FollowLinks();
        if (!f.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite))
            return false;
        f.Write(text.data(), static_cast<UINT>(text.size()));
        f.Commit();
        return true;
    }

    fs::path dir;
    std::string target;
};

TEST_F(SafeSave, ReadOnlyFileIsRefusedBeforeAnythingIsWritten)
{
    // Mode 0444 in a folder that may be written: the rename alone would replace it (the
    // superuser may even write it in place), yet the user has marked it read-only.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    CSafeSaveFile f;
    CFileException error;
    EXPECT_FALSE(f.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(error.m_strFileName, CString(target));
    EXPECT_EQ(Get(target), "old contents");
    EXPECT_EQ(Names(), (std::set<std::string>{"drawing.osd"}));

    // Writable again, it saves and keeps its mode.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    EXPECT_TRUE(Save("new"));
    EXPECT_EQ(Get(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SafeSave, StaleTemporariesInTheFolderGoWithItsNextSave)
{
    // Left by saves that died, of this file and of another in the folder; one still held by a
    // save in progress in another instance; the user's own files, some named as ours once were
    // or even as ours are but without our mark, and one marked for another target.
    const std::string m = ".~ostrela-save-";
    const std::set<std::string> kept = {"drawing.osd",          "drawing.osd.backup",   "plan.~draft1",
                                        "drawing.osd.~abc123",  "drawing.osd" + m + "abc12",
                                        "drawing.osd" + m + "ab-123", m + "abc123",
                                        "drawing.osd" + m + "Held99", "drawing.osd" + m + "NoMark",
                                        "drawing.osd" + m + "Other1"};
    for (const std::string& name : {"drawing.osd" + m + "abc123", "drawing.osd" + m + "ZZ9zz9"})
        PutStale(dir / name, "drawing.osd");
    PutStale(dir / ("other.dxf" + m + "abc123"), "other.dxf");
    for (const std::string& name : kept)
        if (name != "drawing.osd")
            Put(dir / name, "someone's");
    ASSERT_EQ(::setxattr((dir / ("drawing.osd" + m + "Held99")).c_str(), "user.ostrela.save-temporary", "drawing.osd", 11, 0), 0);
    ASSERT_EQ(::setxattr((dir / ("drawing.osd" + m + "Other1")).c_str(), "user.ostrela.save-temporary", "other.dxf", 9, 0), 0);
    fs::create_directory(dir / ("drawing.osd" + m + "dir123"));   // not a file: left alone
    const int held = ::open((dir / ("drawing.osd" + m + "Held99")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_TRUE(Save("new"));
    std::set<std::string> expected = kept;
    expected.insert("drawing.osd" + m + "dir123");
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Get(target), "new");
    // Opening a file and starting with it in the recent list clean the same way: still kept.
    CSafeSaveFile::RemoveStaleTemporaries(target.c_str());
    CSafeSaveFile::RemoveStaleTemporaries((dir / "plan").c_str());
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Get(dir / "plan.~draft1"), "someone's");
    ::close(held);
}

TEST_F(SafeSave, AnExportKilledMidwayLeavesNothingAfterTheNextSaveToItsFolder)
{
    const std::string exported = (dir / "plan.dxf").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed while writing: its temporary stays, its lock goes with the process.
        CSafeSaveFile f;
        if (f.Open(exported.c_str(), CFile::modeCreate | CFile::modeWrite))
            f.Write("half an export", 14);
        ::_exit(f.IsOpen() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(Names().size(), 2u);
    EXPECT_TRUE(Save("new"));
    EXPECT_EQ(Names(), (std::set<std::string>{"drawing.osd"}));
}

TEST_F(SafeSave, StaleTemporariesGoWhenTheFileIsOpenedNotOnlyWhenItIsSaved)
{
    // A save killed midway; a file opened (or listed as recent at start) is cleaned the same way
    // as by its next save, and a temporary a running save holds stays.
    const std::string m = ".~ostrela-save-";
    PutStale(dir / ("drawing.osd" + m + "kill01"), "drawing.osd");
    PutStale(dir / ("drawing.osd" + m + "Held99"), "drawing.osd");
    const int held = ::open((dir / ("drawing.osd" + m + "Held99")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    CSafeSaveFile::RemoveStaleTemporaries(target.c_str());
    EXPECT_EQ(Names(), (std::set<std::string>{"drawing.osd", "drawing.osd" + m + "Held99"}));
    EXPECT_EQ(Get(target), "old contents");
    CSafeSaveFile::RemoveStaleTemporaries("");
    ::close(held);
}

TEST_F(SafeSave, TemporaryNamesAreTheTargetsOwn)
{
    struct Case {
        const char* name;
        bool ours;
    };
    for (const Case c : {Case{"a.osd.~ostrela-save-Ab3dE9", true}, Case{"a.osd.~ostrela-save-Ab3dE", false},
                         Case{"a.osd.~Ab3dE9", false}, Case{"b.osd.~ostrela-save-Ab3dE9", false},
                         Case{"a.osd.~ostrela-save-Ab3d.9", false}, Case{"xa.osd.~ostrela-save-Ab3dE9", false}})
        EXPECT_EQ(CSafeSaveFile::IsTemporaryName(c.name, "a.osd"), c.ours) << c.name;
    // While a save runs, its temporary has such a name and nobody else may take it.
    CSafeSaveFile f;
    ASSERT_TRUE(f.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite));
    std::string temporary;
    for (const std::string& name : Names())
        if (CSafeSaveFile::IsTemporaryName(name, "drawing.osd"))
            temporary = name;
    ASSERT_FALSE(temporary.empty());
    EXPECT_TRUE(Save("other instance"));   // a second save of the same file meanwhile
    EXPECT_TRUE(fs::exists(dir / temporary));
    f.Write("first", 5);
    f.Commit();
    EXPECT_EQ(Get(target), "first");
    EXPECT_EQ(Names(), (std::set<std::string>{"drawing.osd"}));
}

// A drawing opened through a link is saved through it; a link found where a file of a fixed name
// goes (the saver not asking to follow links) is replaced, and what it leads to is kept.
TEST_F(SafeSave, ASaveThroughALinkWritesTheFileItLeadsTo)
{
    // A relative link into another folder, and a link to a file not made yet.
    fs::create_directories(dir / "real");
    Put(dir / "real" / "plan.osd", "old contents");
    fs::create_symlink("real/plan.osd", dir / "planted.osd");
    target = (dir / "planted.osd").string();
    EXPECT_TRUE(Save("not through"));
    EXPECT_FALSE(fs::is_symlink(dir / "planted.osd"));
    EXPECT_EQ(Get(dir / "real" / "plan.osd"), "old contents");
    fs::remove(dir / "planted.osd");
    fs::create_symlink("real/plan.osd", dir / "link.osd");
    fs::create_symlink("real/new.osd", dir / "dangling.osd");
    for (const char* link : {"link.osd", "dangling.osd"}) {
        target = (dir / link).string();
        EXPECT_TRUE(Save(std::string("saved through ") + link, true)) << link;
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        EXPECT_EQ(Get(dir / link), std::string("saved through ") + link);
    }
    EXPECT_EQ(Get(dir / "real" / "plan.osd"), "saved through link.osd");
    EXPECT_EQ(Names(), (std::set<std::string>{"dangling.osd", "drawing.osd", "link.osd", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 2);
}

TEST_F(SafeSave, LongNamesSaveAndTheirStaleTemporariesStillGo)
{
    // The temporary of a name near the system's limit would be too long: it carries the start
    // of the name, and its mark the whole name.
    const std::string longName = std::string(250, 'n') + ".osd";
    const std::string m = ".~ostrela-save-";
    const std::string stem = longName.substr(0, NAME_MAX - m.size() - 6);
    target = (dir / longName).string();
    Put(target, "old contents");
    // Of this file and of another whose name starts alike; one whose mark names a file that
    // could not have had that name is not ours.
    PutStale(dir / (stem + m + "kill01"), longName);
    PutStale(dir / (stem + m + "kill02"), std::string(250, 'n') + ".dxf");
    PutStale(dir / (stem + m + "other1"), "drawing.osd");
    EXPECT_TRUE(Save("new"));
    EXPECT_EQ(Get(target), "new");
    EXPECT_EQ(Names(), (std::set<std::string>{"drawing.osd", longName, stem + m + "other1"}));
}

TEST_F(SafeSave, TheSavedFileCarriesNoMark)
{
    // A copy that keeps the file's attributes under a temporary's name is then the user's.
    EXPECT_TRUE(Save("new"));
    char value[64];
    EXPECT_LT(::getxattr(target.c_str(), "user.ostrela.save-temporary", value, sizeof value), 0);
    const fs::path copy = dir / "drawing.osd.~ostrela-save-copy01";
    fs::copy_file(target, copy);
    CSafeSaveFile::RemoveStaleTemporaries(target.c_str());
    EXPECT_TRUE(fs::exists(copy));
}

TEST_F(SafeSave, WithoutAttributesTheNameOwnerAndLockDecide)
{
    ScratchMount ramfs;
    const fs::path folder = dir / "ramfs";
    if (const std::string why = ramfs.Mount(folder, 0, "ramfs"); !why.empty())
        GTEST_SKIP() << why;
    const std::string m = ".~ostrela-save-";
    target = (folder / "drawing.osd").string();
    Put(target, "old contents");
    Put(folder / ("drawing.osd" + m + "kill01"), "half a save");
    Put(folder / ("drawing.osd" + m + "Held99"), "a save running");
    Put(folder / "drawing.osd.~kill01", "someone's");
    // Named for another file: without a mark nothing shows that it is ours to remove.
    Put(folder / ("other.osd" + m + "Zz9Zz9"), "the user's");
    const int held = ::open((folder / ("drawing.osd" + m + "Held99")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_TRUE(Save("new"));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"drawing.osd", "drawing.osd" + m + "Held99", "drawing.osd.~kill01",
                                            "other.osd" + m + "Zz9Zz9"}));
    EXPECT_EQ(Get(target), "new");
    ::close(held);
}

// Under a file-size limit, with the signal ignored as the program does: the write past the limit
// fails as a full disk does, the old file keeps its contents and no temporary stays.
TEST_F(SafeSave, AWritePastTheFileSizeLimitFailsAsAFullDisk)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Save(std::string(64 * 1024, 'x'));
        } catch (const CFileException& e) {
            ::_exit(e.m_cause == CFileException::diskFull ? 0 : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Get(target), "old contents");
    EXPECT_EQ(Names(), std::set<std::string>{"drawing.osd"});
}

} // namespace
