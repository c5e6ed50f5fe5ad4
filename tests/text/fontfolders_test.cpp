// Font management on disk: listing with the shared and missing marks, rename, delete, share and
// the Save As Font target checks, each against temporary font folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/testoutput.h"
#include "foundation/stringids.h"
#include "text/fontdesignids.h"
#include "text/fontfolders.h"

namespace fs = std::filesystem;
using namespace fontfolders;

namespace {

// A fresh pair of folders for one test, given to the functions as a plain value. No text
// environment is installed, because the functions tested here take their folders as an argument.
struct Disk {
    fs::path root;
    Folders folders;
    Disk()
    {
        root = TestOutputFolder("text") / ("folders_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Earlier runs leave their files here, and a name that is still taken would change the
        // answers.
        fs::remove_all(root);
        fs::create_directories(root / "user");
        fs::create_directories(root / "shared");
        folders = {(root / "user").string(), (root / "shared").string()};
    }
    // The content is no real font. The operations tested here go by file names and folders alone,
    // so a placeholder text is enough.
    void Put(const char* area, const char* name, const char* content = "font") const
    {
        std::ofstream(root / area / name) << content;
    }
    bool Has(const char* area, const char* name) const { return fs::exists(root / area / name); }
};

} // namespace

// A plain name looks in the user folder first and then in the shared one. The mark "(Shared)" goes
// directly to the shared folder, which is how the hidden one of two equal names can be reached.
TEST(FontFolders, DisplayNamesResolveToTheirFiles)
{
    Disk disk;
    disk.Put("user", "Both.osf");
    disk.Put("shared", "Both.osf");
    disk.Put("shared", "Theirs.osf");
    fs::path file;
    bool shared = false;
    ASSERT_TRUE(Resolve(disk.folders, CString("Both (Shared)"), &file, &shared));
    EXPECT_TRUE(shared);
    EXPECT_EQ(file, fs::path(disk.folders.shared) / "Both.osf");
    ASSERT_TRUE(Resolve(disk.folders, CString("Both"), &file, &shared));
    EXPECT_FALSE(shared);
    EXPECT_EQ(file, fs::path(disk.folders.user) / "Both.osf");
    // There is no user font of this name, so the plain name falls through to the shared file, and
    // the flag reports where it was found.
    ASSERT_TRUE(Resolve(disk.folders, CString("Theirs"), &file, &shared));
    EXPECT_TRUE(shared);
    EXPECT_FALSE(Resolve(disk.folders, CString("Gone (Missing)"), &file, &shared));
    // From the user folder this path would lead to a file that exists, so the refusal comes from
    // the name's form and not from a missing file.
    EXPECT_FALSE(Resolve(disk.folders, CString("../user/Both"), &file, &shared));
    // One folder named in two letter cases is one folder: nothing in it counts as shared.
    Folders same{disk.folders.user, disk.folders.user};
    // The path in capitals need not exist on disk, so the two can only match by comparing the
    // names without regard to case. The cast to unsigned char is needed because toupper is
    // undefined for negative values.
    for (char& c : same.shared)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(same.Same());
}

// A new name must be free in both folders, whichever one the font is in, and the answer tells
// which folder has it. Sharing moves the file under its own name and needs that name to be free in
// the other folder.
TEST(FontFolders, RenameAndShareRefuseTakenNamesAndLeaveFilesAlone)
{
    Disk disk;
    disk.Put("user", "Mine.osf");
    disk.Put("user", "Other.osf");
    disk.Put("shared", "Public.osf");
    struct Case {
        const char* from;
        const char* to;
        int answer;
    } renames[] = {
        {"Mine", "Public", IDS_SHARED_FONT_EXISTS},   // taken in the other folder
        {"Mine", "Other", IDS_UNSHARED_FONT_EXISTS},
        {"Mine", "Mine", IDS_UNSHARED_FONT_EXISTS},   // its own name
        {"Mine", "../escape", IDS_FONT_NOT_RENAMED},
        {"Nothing", "New", IDS_FONT_NOT_RENAMED},     // the font is not there
        {"Gone (Missing)", "New", IDS_FONT_NOT_RENAMED},
    };
    for (const Case& c : renames)
        EXPECT_EQ(RenameFont(disk.folders, CString(c.from), CString(c.to)), c.answer) << c.from << " " << c.to;
    // After the whole row of refusals the font is still under its old name, so no refused rename
    // went halfway.
    EXPECT_TRUE(disk.Has("user", "Mine.osf"));
    EXPECT_FALSE(disk.Has("user", "New.osf"));

    EXPECT_EQ(RenameFont(disk.folders, CString("Public"), CString("Renamed")), 0);
    EXPECT_TRUE(disk.Has("shared", "Renamed.osf"));   // stays in its own folder
    EXPECT_FALSE(disk.Has("shared", "Public.osf"));

    // Now both folders have an Other, so moving it either way would overwrite its twin; each
    // direction has its own answer.
    disk.Put("shared", "Other.osf");
    EXPECT_EQ(ShareFont(disk.folders, CString("Other"), true), IDS_SHARED_TWIN_EXISTS);
    EXPECT_EQ(ShareFont(disk.folders, CString("Other (Shared)"), false), IDS_UNSHARED_TWIN_EXISTS);
    EXPECT_EQ(ShareFont(disk.folders, CString("Mine"), true), 0);
    EXPECT_TRUE(disk.Has("shared", "Mine.osf"));
    EXPECT_FALSE(disk.Has("user", "Mine.osf"));
    // The font was just moved to the shared folder and has no twin, so the plain name finds it
    // there and no mark is needed.
    EXPECT_EQ(ShareFont(disk.folders, CString("Mine"), false), 0);
    EXPECT_TRUE(disk.Has("user", "Mine.osf"));
}

TEST(FontFolders, DeleteRemovesOnlyTheFileTheNameStandsFor)
{
    Disk disk;
    disk.Put("user", "Both.osf");
    disk.Put("shared", "Both.osf");
    // Deletes by the same name rule as Resolve: the mark picks the shared file although the plain
    // name would mean the user's.
    EXPECT_EQ(DeleteFont(disk.folders, CString("Both (Shared)")), 0);
    EXPECT_TRUE(disk.Has("user", "Both.osf"));
    EXPECT_FALSE(disk.Has("shared", "Both.osf"));
    EXPECT_EQ(DeleteFont(disk.folders, CString("Both")), 0);
    EXPECT_FALSE(disk.Has("user", "Both.osf"));
    EXPECT_EQ(DeleteFont(disk.folders, CString("")), static_cast<int>(IDS_FILE_NOT_DELETED));
}

// CheckSaveTarget only looks: it works out the path and whether a file is there, and creates
// nothing. An existing file in the chosen folder is not refused but reported through exists, so
// overwriting is left to the caller. The same name in the other folder is refused.
TEST(FontFolders, SaveTargetChecks)
{
    Disk disk;
    disk.Put("user", "Mine.osf");
    disk.Put("shared", "Public.osf");
    fs::path target;
    bool exists = false;
    EXPECT_EQ(CheckSaveTarget(disk.folders, CString("Mine"), false, &target, &exists), 0);
    EXPECT_TRUE(exists);
    EXPECT_EQ(target, fs::path(disk.folders.user) / "Mine.osf");
    EXPECT_EQ(CheckSaveTarget(disk.folders, CString("New"), true, &target, &exists), 0);
    EXPECT_FALSE(exists);
    EXPECT_EQ(target, fs::path(disk.folders.shared) / "New.osf");
    // The name in the other folder: sharing over a user font says 1141, the reverse 1142.
    EXPECT_EQ(CheckSaveTarget(disk.folders, CString("Mine"), true, &target, &exists), IDS_UNSHARED_FONT_EXISTS);
    EXPECT_EQ(CheckSaveTarget(disk.folders, CString("Public"), false, &target, &exists), IDS_SHARED_FONT_EXISTS);
    EXPECT_NE(CheckSaveTarget(disk.folders, CString("a/b"), false, &target, &exists), 0);
    // One folder: never refused because of the other.
    const Folders same{disk.folders.user, disk.folders.user};
    // Both paths are the same folder, so Mine would also be found as a font of the other folder
    // and refused as a clash with itself. It counts as the target instead.
    EXPECT_EQ(CheckSaveTarget(same, CString("Mine"), true, &target, &exists), 0);
}
