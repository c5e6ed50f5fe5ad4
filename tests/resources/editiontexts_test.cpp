#include <gtest/gtest.h>

#include <string>

#include "platform/base/stringtable.h"
#include "shell/kvproginfo.h"

namespace {

constexpr UINT kImportFileCommand = 32769;
constexpr UINT kExportFileCommand = 32770;
constexpr UINT kExportFilterBoard = 251;
constexpr UINT kComponentFilter = 278;

std::string Loaded(UINT id)
{
    CString text;
    EXPECT_TRUE(LoadResourceString(id, text)) << id;
    return text.str();
}

} // namespace

// The help line of Import and Export and the export's own file format speak of the program by
// the name its window title gives it, the running edition's.
TEST(EditionTexts, ImportAndExportNameTheRunningEdition)
{
    CKVProgInfo profile;
    profile.SelectEdition(kRunningEdition);
    const std::string edition = profile.Title.str();
    ASSERT_FALSE(edition.empty());
    for (UINT id : {kImportFileCommand, kExportFileCommand}) {
        const std::string help = Loaded(id);
        EXPECT_NE(help.find("non " + edition + " format\n"), std::string::npos) << help;
        EXPECT_EQ(help.find("  "), std::string::npos) << help;
    }
    EXPECT_NE(Loaded(kExportFilterBoard).find("|" + edition + " V1 (*.osb)|*.osb|"), std::string::npos);
    // The component files are the edition's library files, as its file types call them.
    EXPECT_EQ(Loaded(kComponentFilter).rfind(edition + " Library (*.osl)|*.osl|", 0), 0u) << Loaded(kComponentFilter);
}
