// DXF files through the document: what the import options dialog offers for a file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/formats/formatdlgids.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"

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

