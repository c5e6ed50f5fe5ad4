// DXF files through the document: what the import options dialog offers for a file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/formats/formatdlgids.h"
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


// Text goes as the outlines of its characters, cut to the export copy of the curve tightness as
// every other curve is, and written with no more digits than the coordinates hold.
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
    const auto exported = [&](double tightness) {
        t.doc.Display()->m_exportUseTightness = 1;
        t.doc.Display()->m_exportTightness = tightness;
        const std::string path = (dir / "label.dxf").string();
        EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1);
        std::ifstream in(path, std::ios::binary);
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
    // No coordinate carries more digits than a double holds (17 significant ones).
    std::istringstream lines(coarse);
    std::string code, value;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        const int group = std::atoi(code.c_str());
        if ((group == 10 || group == 20) && !value.empty() && value.back() == '\r')
            value.pop_back();
        if (group == 10 || group == 20) {
            std::string mantissa;
            for (char ch : value.substr(0, value.find('e')))
                if (std::isdigit(static_cast<unsigned char>(ch)))
                    mantissa += ch;
            const std::size_t lead = mantissa.find_first_not_of('0');
            EXPECT_LE(lead == std::string::npos ? 0 : mantissa.size() - lead, 17u) << value;
        }
    }
    EXPECT_LT(coarse.size(), fine.size() / 3);
}
