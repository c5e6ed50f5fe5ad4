// DXF files through the document: what the import options dialog offers for a file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "dialogs/formats/formatdlgids.h"
#include "document/settings/globalobjects.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"
#include "document/settings/drawdisplay.h"
#include "text/text.h"

// A DXF file that names its unit has the import dialog offer that unit; the user's choice is
// what the file is read with.
TEST(DxfFile, TheImportDialogOffersTheUnitTheFileNames)
{
    const std::string line = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
    const auto head = [](int units) {
        return "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(units) + "\n0\nENDSEC\n";
    };
    struct Case {
        const char* what;
        std::string text;
        int remembered;   // 0 inch, 1 mm
        bool offeredMm;
        UINT chosen;      // 0: as offered
        double length;
    } cases[] = {
        {"millimetre file, inches remembered", head(4) + line, 0, true, 0, 1.0},
        {"inch file, millimetres remembered", head(1) + line, 1, false, 0, 25.4},
        {"no unit named", line, 1, true, 0, 1.0},
        {"millimetre file taken as inches", head(4) + line, 0, true, kCtlDxfInch, 25.4},
    };
    const std::filesystem::path dir = TestOutputFolder("dxffile");
    std::filesystem::create_directories(dir);
    CScriptedAnswerer answers;
    CTestDoc t;
    for (const Case& c : cases) {
        const std::string path = (dir / "units.dxf").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        t.doc.FileState().importSettings.dxfUnits = c.remembered;
        t.doc.FileState().importSettings.dxfScale = 100.0;
        t.doc.FileState().importSettings.dxfPositionMode = 0;
        bool asked = false;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver driver(d);
            asked = true;
            EXPECT_EQ(driver.IsChecked(kCtlDxfMm), c.offeredMm ? TRUE : FALSE) << c.what;
            if (c.chosen)
                driver.Click(c.chosen);
            driver.PressOK();
            return IDCANCEL;
        });
        t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
        EXPECT_TRUE(asked) << c.what;
        const std::vector<LineEnds> lines = Lines(t.doc.Insertion().drawing.m_shapes);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NEAR(std::fabs(lines[0].x2 - lines[0].x1), c.length, 1e-9) << c.what;
        t.doc.Insertion().drawing.DeleteContents();
    }
}

// The import choices accepted in one drawing are where the next drawing of the run opens; a
// factory reset gives them their factory values again.
TEST(DxfFile, TheImportChoicesAreKeptForTheWholeRun)
{
    const std::filesystem::path dir = TestOutputFolder("dxffile");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "run.dxf").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
    CKVGlobalObjects run;
    ASSERT_EQ(GlobalObjects(), &run);
    CScriptedAnswerer answers;
    CTestDoc first;
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver driver(d);
            driver.SetText(kCtlDxfScale, "50");
            driver.Click(kCtlDxfMm);
            driver.Click(kCtlDxfGroup);
            return IDOK;
        });
        first.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
        ASSERT_EQ(hook.Calls(), 1);
    }
    auto shown = [&](CTestDoc& t) {
        CString scale;
        BOOL mm = FALSE, group = TRUE;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver driver(d);
            scale = driver.Text(kCtlDxfScale);
            mm = driver.IsChecked(kCtlDxfMm);
            group = driver.IsChecked(kCtlDxfGroup);
            return IDCANCEL;
        });
        t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
        return std::make_tuple(std::string(scale.c_str()), mm, group);
    };
    CTestDoc second;
    const auto [scale, mm, group] = shown(second);
    EXPECT_NE(scale.find("50"), std::string::npos) << scale;
    EXPECT_TRUE(mm);
    EXPECT_FALSE(group);

    answers.QueueAnswer(IDYES);
    ASSERT_EQ(second.doc.RestoreFactoryDefaults(), 1);
    CTestDoc third;
    const auto [factoryScale, factoryMm, factoryGroup] = shown(third);
    EXPECT_NE(factoryScale.find("100"), std::string::npos) << factoryScale;
    EXPECT_FALSE(factoryMm);
    EXPECT_TRUE(factoryGroup);
}

// A file that breaks off before its final group: File > Import says the file ended early and
// offers to go on with what was read. OK keeps its two lines, Cancel drops them.
TEST(DxfFile, ABrokenOffFileKeepsItsShapesOnOkAndNoneOnCancel)
{
    const std::string path = std::string(OSTRELA_TEST_DATA) + "/dxf/no_eof.dxf";
    CTestDoc t;
    t.doc.FileState().importSettings.dxfUnits = 1;
    t.doc.FileState().importSettings.dxfScale = 100.0;
    t.doc.FileState().importSettings.dxfPositionMode = 0;
    CModalDialogHook options([](CDialog&) { return IDOK; });
    for (const int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        CScriptedAnswerer answers;
        answers.QueueAnswer(answer);
        t.doc.ImportFileByType(kFileTypeImport, path.c_str(), TRUE);
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].stringId, static_cast<UINT>(IDS_UNEXPECTED_END_OF_DATA));
        EXPECT_EQ(Lines(t.doc.Insertion().drawing.m_shapes).size(), answer == IDOK ? 2u : 0u);
        t.doc.Insertion().drawing.DeleteContents();
    }
}

// Text goes as the outlines of its characters, cut to the export copy of the curve tightness as
// every other curve is, and written with the decimals that tightness needs: a small label stays a
// small file, which an independent reader audits clean and the program reads back in its place.
TEST(DxfFile, TextFollowsTheExportTightness)
{
    const std::filesystem::path dir = TestOutputFolder("dxffile");
    std::filesystem::create_directories(dir);
    CScriptedAnswerer answers;
    CModalDialogHook options([](CDialog&) { return IDOK; });
    CTestDoc t;
    auto* text = new CText;
    text->m_string = "T1234";
    text->m_style.EditStyle().m_height = 2.5;
    text->SetLayer(t.doc.CurrentLayer(), nullptr);
    text->Recalc();
    t.doc.m_drawing.AddShape(text);
    const CDRect drawn = text->DisplayExtent();
    const auto path = [&](double tightness) {
        return (dir / ("label-" + std::to_string(tightness) + ".dxf")).string();
    };
    const auto exported = [&](double tightness) {
        t.doc.Display()->m_exportUseTightness = 1;
        t.doc.Display()->m_exportTightness = tightness;
        EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path(tightness).c_str(), nullptr), 1);
        std::ifstream in(path(tightness), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto vertices = [](const std::string& file) {
        std::size_t n = 0;
        for (std::size_t at = file.find("VERTEX"); at != std::string::npos; at = file.find("VERTEX", at + 1))
            ++n;
        return n;
    };
    const std::string coarse = exported(0.1), fine = exported(0.001);
    EXPECT_GT(vertices(coarse), 20u);
    EXPECT_GT(vertices(fine), 4 * vertices(coarse));
    // The header and tables take some 2.6 KB, and each vertex some 70 bytes with the groups every
    // entity carries.
    EXPECT_LT(coarse.size(), 11000u);
    EXPECT_LT(coarse.size(), fine.size() / 4);
    // A tenth of a millimetre: no coordinate or length carries more than four decimals.
    std::istringstream lines(coarse);
    std::string code, value;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        const int group = std::atoi(code.c_str());
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        if (group == 10 || group == 20) {
            const std::size_t point = value.find('.');
            EXPECT_LE(point == std::string::npos ? 0 : value.size() - point - 1, 4u) << value;
            EXPECT_EQ(value.find('e'), std::string::npos) << value;
        }
    }

    std::string audit;
    if (FILE* pipe = popen(("/usr/bin/python3 " OSTRELA_EZDXF_CHECK " " + path(0.1)).c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe))
            audit += buffer;
        EXPECT_EQ(pclose(pipe), 0) << audit;
    }
    EXPECT_EQ(audit.rfind("AUDIT 0\n", 0), 0u) << audit;

    t.doc.FileState().importSettings.dxfUnits = 1;
    t.doc.FileState().importSettings.dxfScale = 100.0;
    t.doc.FileState().importSettings.dxfPositionMode = 0;
    t.doc.ImportFileByType(kFileTypeImport, path(0.1).c_str(), TRUE);
    EXPECT_TRUE(answers.ShownIds().empty());
    CDRect back;
    t.doc.Insertion().drawing.m_shapes.UnionStoredRects(&back);
    EXPECT_NEAR(back.left, drawn.left, 0.1);
    EXPECT_NEAR(back.right, drawn.right, 0.1);
    EXPECT_NEAR(back.top, drawn.top, 0.1);
    EXPECT_NEAR(back.bottom, drawn.bottom, 0.1);
}
