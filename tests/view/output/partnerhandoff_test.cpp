// Partner hand-offs: link file paths from the ini keys and their fallbacks, the machine name
// the Denford program is given, and real starts of a fake partner with an argument list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include "output/outputjobids.h"
#include "platform/base/messageservice.h"
#include "platform/io/partnerlink.h"
#include "view/partnerhandoff.h"

namespace fs = std::filesystem;

namespace {

// Parses the keys from literal text, so each test keeps its ini content beside the paths it
// expects from it.
CIniFile Ini(const char* text)
{
    CIniFile ini;
    ini.Parse(text);
    return ini;
}

TEST(PartnerHandoff, LinkPathsFromTheIniFileAndTheirFallbacks)
{
    // Serves as both the links ini and the profile, so the three paths that follow come from the
    // built-in fallbacks.
    const CIniFile none;
    {
        // The Emco file is written where the Emco software, run under the Windows layer, reads
        // it: never as a file of that Windows name in the folder the program runs in.
        const CPartnerHandoff h(none, none, {}, {}, "/srv/windows");
        EXPECT_EQ(h.PrepareDenfordLink(), "C:\\DENFORD\\DATA\\GENERIC.GNC");
        // The title's extension is replaced, not added to: Part1.osd gives Part1.g00.
        EXPECT_EQ(h.PreparePacerLink("Part1.osd"), "C:\\PACERDATA\\Part1.g00");
        EXPECT_EQ(h.PrepareEmcoLink(), "/srv/windows/drive_c/WinNC32/easycycle.m/prog/000001.pim");
        // A keyword's expansion writes the Windows path with forward slashes; another drive
        // has its own folder.
        const CIniFile other = Ini("[Links]\nEmcoLinkFile=d:\\Emco\\prog\\000002.pim\n");
        // Plays the part of the keyword expansion: d:\Emco\prog\000002.pim reaches the drive
        // mapping as d:/Emco/prog/000002.pim, and the drive letter must still be recognised and
        // land in drive_d.
        const auto forward = [](const CString& p) {
            std::string s = p.str();
            std::replace(s.begin(), s.end(), '\\', '/');
            return CString(s);
        };
        EXPECT_EQ(CPartnerHandoff(other, none, {}, forward, "/srv/windows").PrepareEmcoLink(),
                  "/srv/windows/drive_d/Emco/prog/000002.pim");
    }
    {
        const CIniFile ini = Ini("[Links]\nDenfordDataDirectory=C:\\CNC\nPacerDataDirectory=/srv/pacer\n"
                                 "EmcoLinkFile=%DATA%/emco.pim\n");
        // Mid(6) drops the six characters of %DATA%, so %DATA%/emco.pim becomes
        // /home/u/data/emco.pim. The same function would turn C:\CNC into /home/u/data, so the
        // Denford check also shows that its directory is not passed through the expansion.
        const CPartnerHandoff h(ini, none, {}, [](const CString& p) { return CString("/home/u/data") + p.Mid(6); });
        EXPECT_EQ(h.PrepareDenfordLink(), "C:\\CNC\\GENERIC.GNC");
        // A title is a file name, never a way into another folder.
        EXPECT_EQ(h.PreparePacerLink("../../etc/cron.d/job.osd"), "/srv/pacer/job.g00");
        EXPECT_EQ(h.PrepareEmcoLink(), "/home/u/data/emco.pim");
    }
    {
        const CIniFile profile = Ini("[Denford Machine Tools]\nDirector=/opt/denford/data/\n");
        const CIniFile emptyKey = Ini("[Links]\nDenfordDataDirectory=\n");
        // A key that is present but empty counts as absent, so the profile's Director is used; its
        // closing slash is not doubled when the file name is joined on.
        EXPECT_EQ(CPartnerHandoff(emptyKey, profile).PrepareDenfordLink(), "/opt/denford/data/GENERIC.GNC");
    }
}

TEST(PartnerHandoff, MachineNamesAndCommandLines)
{
    // The leading "Denford " goes and "(link)" gives way to "(metric)". A name already ending in
    // "(metric)" gains no second one, and a name with neither just gets the suffix.
    EXPECT_EQ(CPartnerHandoff::MachineName("Denford Triac (link)"), "Triac (metric)");
    EXPECT_EQ(CPartnerHandoff::MachineName("Denford Triac (metric)"), "Triac (metric)");
    EXPECT_EQ(CPartnerHandoff::MachineName("Mill 2"), "Mill 2 (metric)");
    EXPECT_EQ(CPartnerHandoff::SplitCommandLine("C:\\WinNC32\\BIN\\easycycleu.exe 000001 -S: \"EASYCYCLE MILL\""),
              (std::vector<std::string>{"C:\\WinNC32\\BIN\\easycycleu.exe", "000001", "-S:", "EASYCYCLE MILL"}));
    // Runs of blanks separate words without making empty ones, while a quoted "" does make an
    // empty argument. The semicolon is an ordinary character, so b;rm stays one word.
    EXPECT_EQ(CPartnerHandoff::SplitCommandLine("  a  \"\"  b;rm -rf x "),
              (std::vector<std::string>{"a", "", "b;rm", "-rf", "x"}));
}

// A partner that writes the arguments it was given, one a line.
struct FakePartner {
    fs::path dir;
    fs::path script;
    fs::path said;
    // Children still to be waited for; filled by Launcher() and read by Said().
    std::vector<pid_t> started;

    // Empties the partner's folder first, so that a said.txt left by an earlier run cannot pass
    // for this run's answer.
    explicit FakePartner(const char* name)
    {
        dir = fs::path(OSTRELA_TEST_OUTPUT) / "view-output" / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        said = dir / "said.txt";
    }
    void Install(const fs::path& at)
    {
        fs::create_directories(at.parent_path());
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before it is started. The answer path stands in single quotes in the script and so must
        // not contain one itself.
        std::ofstream(at) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << said.string() << "'\n";
        fs::permissions(at, fs::perms::owner_all);
    }
    // The returned function holds this object's address, so the partner must outlive the hand-off
    // that uses it; the tests declare it first in each block.
    CPartnerHandoff::Launcher Launcher()
    {
        return [this](const std::string& program, const std::vector<std::string>& args) {
            const pid_t pid = LaunchProgram(program, args);
            if (pid > 0)
                started.push_back(pid);
            return pid;
        };
    }
    // Waits for the started children to end before reading, since the script writes its answer
    // while it runs. If nothing was written the result is an empty string.
    std::string Said()
    {
        for (const pid_t pid : started) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        std::ifstream in(said, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(PartnerHandoff, PartnersStartWithAnArgumentListNeverAShell)
{
    CScriptedAnswerer answers;
    {
        FakePartner partner("denford");
        partner.Install(partner.dir / "prog" / "DenlCall.exe");
        const std::string ini = "[Links]\nDenfordProgramDirectory=" + (partner.dir / "prog").string() + "\n";
        const CIniFile links = Ini(ini.c_str());
        const CPartnerHandoff h(links, CIniFile(), partner.Launcher());
        // The quotes and the semicolon in the title must arrive untouched inside one argument; a
        // shell would have split the text there and run the rest as a second command.
        EXPECT_TRUE(h.StartDenfordProgram("Denford Triac (link)", "/data/GENERIC.GNC", "My \"job\"; rm -rf ~"));
        EXPECT_EQ(partner.Said(), "/data/GENERIC.GNC\nMy \"job\"; rm -rf ~\nTriac (metric)\n");
    }
    {
        FakePartner partner("pacer");
        partner.Install(partner.dir / "pacer" / "pacer.exe");
        const std::string ini = "[Links]\nRoradeDIZProgramDirectory=" + (partner.dir / "pacer").string() + "\n";
        const CIniFile links = Ini(ini.c_str());
        const CPartnerHandoff h(links, CIniFile(), partner.Launcher());
        EXPECT_TRUE(h.StartPacerProgram("/data/Part1.g00"));
        EXPECT_EQ(partner.Said(), "/data/Part1.g00\n");
    }
    {
        FakePartner partner("emco");
        partner.Install(partner.dir / "bin" / "easycycleu");
        // This key holds a whole command line, split at blanks outside quotes. The script's path
        // goes in unquoted, so the test output folder must have no blank in its name.
        const std::string ini = "[Links]\nEmcoProgram=" + (partner.dir / "bin" / "easycycleu").string() +
                                " 000001 -S: \"EASYCYCLE MILL\"\n";
        const CIniFile links = Ini(ini.c_str());
        const CPartnerHandoff h(links, CIniFile(), partner.Launcher());
        EXPECT_TRUE(h.StartEmcoProgram());
        EXPECT_EQ(partner.Said(), "000001\n-S:\nEASYCYCLE MILL\n");
    }
    {
        FakePartner partner("embroider");
        partner.Install(partner.dir / "embrosa");
        const CPartnerHandoff h(CIniFile(), CIniFile(), partner.Launcher());
        EXPECT_TRUE(h.StartEmbroidery(CString((partner.dir / "embrosa").string())));
        EXPECT_EQ(partner.Said(), "-slave\n");
    }
    // One answerer spans all four starts, so a message from any of them fails here.
    EXPECT_TRUE(answers.Shown().empty());
}

TEST(PartnerHandoff, StartFailuresAreReportedByKind)
{
    struct Case { int err; UINT shown; UINT caption; };
    const Case cases[] = {
        {ENOENT, IDS_PACER_START_FAILED, IDS_PROMPT_CANNOT_PROCEED},
        {ENOMEM, IDS_START_FAILED_MEMORY, 0},
        {EACCES, IDS_START_FAILED_CODE, IDS_PROMPT_CANNOT_PROCEED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        CScriptedAnswerer answers;
        const int err = c.err;
        // Keeps the launcher's contract for a failure: a pid of -1 with the reason in errno, from
        // which the message is chosen.
        const CPartnerHandoff h(CIniFile(), CIniFile(), [err](const std::string&, const std::vector<std::string>&) {
            errno = err;
            return pid_t(-1);
        });
        EXPECT_FALSE(h.StartPacerProgram("C:\\PACERDATA\\Part1.g00"));
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].stringId, c.shown);
        if (c.shown == IDS_PACER_START_FAILED) {
            EXPECT_EQ(answers.Shown()[0].text,
                      "Failed to start up the RoradeDIZ software with command C:\\PACER\\pacer.exe C:\\PACERDATA\\Part1.g00");
            EXPECT_EQ(answers.Shown()[0].helpContext, static_cast<UINT>(IDS_PACER_START_FAILED));
            EXPECT_EQ(answers.Beeps().size(), 1u);
        }
        // EACCES has no message of its own here, so the general one must carry the error number.
        if (c.shown == IDS_START_FAILED_CODE) {
            EXPECT_NE(answers.Shown()[0].text.str().find(std::to_string(EACCES)), std::string::npos);
        }
    }
    {
        SCOPED_TRACE("a real start of a missing program");
        CScriptedAnswerer answers;
        // Braces are needed: with parentheses this line would declare a function. No launcher is
        // passed, so the default one makes a real attempt.
        const CPartnerHandoff h{CIniFile(), CIniFile()};
        EXPECT_FALSE(h.StartEmbroidery("/nonexistent/embrosa"));
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_NE(answers.Shown()[0].text.str().find("/nonexistent/embrosa"), std::string::npos);
    }
}

}  // namespace
