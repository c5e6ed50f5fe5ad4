// The desktop's registration of the board types: what is read from the document strings, the
// texts written, and writing only what changed.
#include "shell/desktopregistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/shell/scratchfolder.h"

namespace {

// Seven fields parted by newlines, the first one empty. The tests below find the extension in the
// fifth, the type id in the sixth and the description in the seventh.
const char* const kBoard = "\nUntitled\nTracora Document\nTracora Files (*.osb)\n.osb\nTracoraFileType\nTracora File Type";
const char* const kLibrary =
    "\nUntitled\nTracora Library Document\nTracora Library Files (*.osl)\n.osl\nTracoraLibFileType\nTracora Library File Type";

TEST(DesktopRegistration, TypesComeFromTheDocumentStringsAndMalformedOnesAreRefused)
{
    const DesktopFileType board = DesktopFileTypeFromDocString(kBoard);
    EXPECT_EQ(board.typeId, "TracoraFileType");
    EXPECT_EQ(board.extension, ".osb");
    EXPECT_EQ(board.description, "Tracora File Type");
    // The MIME name is the type id in lower case behind "application/x-".
    EXPECT_EQ(DesktopMimeType(board), "application/x-tracorafiletype");
    // Too few fields, no dot, or a name that would reach outside its file: no type.
    for (const char* bad : {"\nUntitled\nDoc\nFiles\n.osb\nType", "\nU\nD\nF\nosb\nType\nName",
                            "\nU\nD\nF\n.osb\n../../x\nName", "\nU\nD\nF\n.o/b\nType\nName", ""})
        EXPECT_TRUE(DesktopFileTypeFromDocString(bad).typeId.empty()) << bad;
}

TEST(DesktopRegistration, TheEntryQuotesTheProgramAndListsEveryType)
{
    DesktopRegistration where;
    where.program = "/opt/my progs/100%/a\"b$c";
    where.applicationName = "Tracora";
    const std::string entry =
        DesktopEntry(where, {DesktopFileTypeFromDocString(kBoard), DesktopFileTypeFromDocString(kLibrary)});
    // The path is quoted because of its space. Its percent sign is doubled so that it is not read
    // as a field code like the %f at the end. The quote and the dollar each get two backslashes:
    // one escapes them inside the quotes, and that backslash is escaped again as part of a desktop
    // entry's string value.
    EXPECT_NE(entry.find("Exec=\"/opt/my progs/100%%/a\\\\\"b\\\\$c\" %f\n"), std::string::npos) << entry;
    // Both types share one line in the order given, and each name ends with a semicolon, the last
    // one too.
    EXPECT_NE(entry.find("MimeType=application/x-tracorafiletype;application/x-tracoralibfiletype;\n"), std::string::npos);
    EXPECT_NE(entry.find("Icon=ostrela\n"), std::string::npos);
    const std::string package = DesktopMimePackage(DesktopFileTypeFromDocString(kBoard));
    EXPECT_NE(package.find("<mime-type type=\"application/x-tracorafiletype\">"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.osb\"/>"), std::string::npos);
}

TEST(DesktopRegistration, WritesOnceTakesAwayTheOldTypesAndLeavesAnUnwritableFolderAlone)
{
    ScratchFolder folder;
    DesktopRegistration where;
    where.dataHome = (folder.Path() / "share").string();
    where.program = "/usr/bin/ostrela";
    where.applicationName = "Tracora";
    where.iconSvg = "<svg/>";
    const DesktopFileType old =
        DesktopFileTypeFromDocString("\nU\nOld\nOld (*.osb)\n.osb\nOstrelaPCBFileType\nOstrela PCB File Type");
    // The old type claims the same .osb ending as the board but has another type id, and its
    // package file carries that id in lower case.
    const std::filesystem::path oldPackage = folder.Path() / "share" / "mime" / "packages" / "ostrela-ostrelapcbfiletype.xml";
    std::filesystem::create_directories(oldPackage.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // registration looks for it.
    std::ofstream(oldPackage) << "old";

    EXPECT_TRUE(RegisterDesktopFileTypes(where, {DesktopFileTypeFromDocString(kBoard)}, {old}));
    EXPECT_FALSE(std::filesystem::exists(oldPackage));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "share" / "icons" / "hicolor" / "scalable" / "apps" / "ostrela.svg"));
    // The same call again finds nothing to change and says so with FALSE.
    EXPECT_FALSE(RegisterDesktopFileTypes(where, {DesktopFileTypeFromDocString(kBoard)}, {old}));
    // A changed program file is written again.
    where.program = "/usr/local/bin/ostrela";
    EXPECT_TRUE(RegisterDesktopFileTypes(where, {DesktopFileTypeFromDocString(kBoard)}, {old}));

    // A data folder that is a file cannot hold the registration: nothing is written, no throw.
    std::ofstream(folder.Path() / "blocked") << "x";
    where.dataHome = (folder.Path() / "blocked").string();
    EXPECT_FALSE(RegisterDesktopFileTypes(where, {DesktopFileTypeFromDocString(kBoard)}, {}));
}

} // namespace
