// An output job with no view behind it: a small drawing sent by the job into a machining file
// through the file channel, and the file compared byte for byte with the hand-worked streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "output/outputjob.h"
#include "platform/base/messageservice.h"
#include "tests/output/writer/writerrig.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

// The job's outside world reduced to a drawing, a file name and the answers a file job needs.
class DrawingSite : public COutputJobSite, public COutputPrompts {
public:
    DrawingSite(int kind, int language, const fs::path& file) : m_rig(kind, language), m_file(file)
    {
        // The writer starts without a port, so the bytes compared later have to pass through one
        // that the job provides.
        m_rig.writer.m_pOutPort = nullptr;
        m_rig.device.m_nRoute = kRouteFile;
        // The tools must suit the device kind, since the fixtures were worked out for this very
        // set: one tool for the mill, two pens and tool change mode 3 for the plotter.
        if (kind == kDeviceMiller) {
            m_rig.SingleToolMill();
        } else {
            m_rig.TwoPens();
            m_rig.device.m_nToolChangeMode = 3;
        }
        // Both folders point at the directory of the output file, so the job finds no empty folder
        // setting whichever of the two it reads.
        m_folders.drawingsSave = CString(file.parent_path().string());
        m_folders.fanuc = m_folders.drawingsSave;
        AddSquareJob(m_drawing);
    }

    // Device, writer, options and folders are handed out as members of this object, so the site
    // must outlive the job that uses it.
    CODevice* Device() override { return &m_rig.device; }
    CPlotterLanguage& Writer() override { return m_rig.writer; }
    COutputOptions& Options() override { return m_options; }
    COutputFolders& Folders() override { return m_folders; }
    CString DocumentTitle() override { return "Square.osd"; }
    BOOL SetDeviceMapping(BOOL, BOOL) override { return TRUE; }
    BOOL IsTiledMapping() override { return FALSE; }
    void SetOutputTile(int) override {}
    // Stands in for the view's drawing code: the walk feeds the stored square to the rig's writer,
    // with a fixed title and file name so that the output is the same on every run.
    void RenderPass() override { WalkDrawing(m_rig, m_drawing, "Square", "square.out"); }
    void RunPrintCommand() override { RenderPass(); }
    BOOL HandleOutputAbort(const CException&) override { return FALSE; }
    // Keeps just the prompt number; the test requires the list to be empty, so a failed save
    // cannot pass unnoticed.
    void ReportSaveFailure(const CString&, const CException&, UINT prompt) override { m_failures.push_back(prompt); }
    void ReportSystemError(const char*, DWORD) override {}
    void BeginWait(UINT) override {}
    void EndWait() override {}
    void ShowHelpMessage(int) override {}
    void ShowPrompt(UINT) override {}
    void SetOutputRunning(BOOL) override {}
    int SendToMill(BOOL) override { return 0; }
    int SendToEmbroidery(BOOL) override { return 0; }
    void StartPartnerProgram(int) override {}
    UINT PutTextOnClipboard(const std::vector<BYTE>&) override { return 0; }
    BOOL PrepareLink(int) override { return FALSE; }

    OutputAnswer AskTileChange(int) override { return OutputAnswer::Continue; }
    OutputAnswer AskChange(const CChangeRequest&) override { return OutputAnswer::Continue; }
    // Answers as a user who accepts the file dialog would: the path is filled in and TRUE lets the
    // job go on.
    BOOL AskOutputFile(COutputFileRequest& request) override
    {
        request.path = CString(m_file.string());
        return TRUE;
    }

    std::vector<UINT> m_failures;

private:
    Rig m_rig;
    fs::path m_file;
    CDrawing m_drawing;
    COutputOptions m_options;
    COutputFolders m_folders;
};

// Binary mode keeps line ends as written, which a byte comparison needs. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OutputJobWithoutView, SendsADrawingIntoAFileThroughTheFileChannel)
{
    struct Case {
        int kind;
        int language;
        const char* file;
        const char* fixture;
    };
    const Case cases[] = {
        {kDevicePenPlotter, kLangHpGl, "square.plt", "square_lang02.plt"},
        {kDeviceMiller, kLangFanuc, "square.cnc", "square_lang19.nc"},
    };
    const fs::path dir = fs::path(OSTRELA_TEST_OUTPUT) / "output-job";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        CScriptedAnswerer answers;
        const fs::path file = dir / c.file;
        // A file left by an earlier run could otherwise match the fixture even if the job wrote
        // nothing. Removing a file that does not exist is no error.
        fs::remove(file);
        DrawingSite site(c.kind, c.language, file);
        // The site is passed twice because it plays both parts, the job's surroundings and its
        // prompts. The job is a temporary, destroyed at the end of this statement and thus before
        // the file is read back.
        EXPECT_EQ(COutputJob(site, site).Run(FALSE, FALSE), 1);
        EXPECT_TRUE(site.m_failures.empty());
        EXPECT_EQ(ReadFile(file), ReadFixture(c.fixture));
    }
}

}  // namespace
