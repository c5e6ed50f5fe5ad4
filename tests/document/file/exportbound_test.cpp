// Exports through the document that write more than their bound: the bound is counted over
// every shape written, and an export stopped by it replaces nothing and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "shapes/compound/group.h"
#include "foundation/stringids.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"

namespace {

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ExportBound, AnExportPastItsBoundKeepsTheOldFileAndSaysWhy)
{
    const std::filesystem::path dir = TestOutputFolder("exportbound");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CScriptedAnswerer answers;
    CModalDialogHook options([](CDialog&) { return IDOK; });
    CTestDoc t;
    // An imported drawing: one group of many lines.
    auto* group = new CGroup();
    for (int i = 0; i < 40; ++i)
        group->GetMembers().AddShape(new CLine(CDPoint(i, 0.0), CDPoint(i, 10.0), &t.doc.m_drawVar.m_pen,
                                               &t.doc.m_drawVar.m_brush, t.doc.CurrentLayer()));
    group->Recalc();
    t.doc.m_drawing.AddShape(group);
    const std::string old = "the file as it was";
    long files = 0;
    for (const char* extension : {"dxf", "plt", "aff"}) {
        const std::filesystem::path path = dir / (std::string("plan.") + extension);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
        t.frame.m_boxes.clear();
        // The whole drawing, written under the program's own bound.
        ASSERT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), 1) << extension;
        const std::uintmax_t whole = std::filesystem::file_size(path);
        ASSERT_GT(whole, 400u) << extension;
        EXPECT_TRUE(t.frame.m_boxes.empty()) << extension;

        struct Case {
            const char* what;
            std::uintmax_t perShape;   // the bound for each shape written
            bool written;
        };
        // Forty-one shapes and the head: a twentieth of the file each is room enough, though
        // the drawing has a single shape at its top; a hundredth is not.
        for (const Case& c : {Case{"room for every shape", whole / 20, true}, Case{"past the bound", whole / 100, false}}) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
            t.frame.m_boxes.clear();
            t.doc.FileState().exportBytesPerShape = c.perShape;
            EXPECT_EQ(t.doc.ExportFileByType(kFileTypeExport, path.c_str(), nullptr), c.written ? 1 : 0)
                << extension << ": " << c.what;
            if (c.written) {
                EXPECT_EQ(std::filesystem::file_size(path), whole) << extension << ": " << c.what;
                EXPECT_TRUE(t.frame.m_boxes.empty()) << extension << ": " << c.what;
            } else {
                EXPECT_EQ(FileText(path), old) << extension << ": " << c.what;
                EXPECT_EQ(t.frame.m_boxes, std::vector<int>{IDS_CANNOT_CREATE_OBJECT}) << extension << ": " << c.what;
            }
        }
        t.doc.FileState().exportBytesPerShape = CKVFileType::kMaxExportBytesPerShape;
        // No temporary is left beside the files.
        ++files;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), files)
            << extension;
    }
}
