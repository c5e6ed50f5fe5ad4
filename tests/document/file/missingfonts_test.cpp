// Reading a drawing whose texts name fonts this system lacks: one warning with a beep, naming
// each missing outline face and vector font once; fonts that are here, or that have a stand-in,
// are not named, and a drawing without missing fonts reads without a word.
#include <gtest/gtest.h>

#include <filesystem>

#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/testoutput.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "text/textenvironment.h"

namespace fs = std::filesystem;

namespace {

// A global because the captureless lambda in SetUp reads it, so it must be set before that lambda
// runs.
fs::path g_fonts;

// Stores a default-constructed font, so the file exists under its name without holding any
// characters the test added. A failed open ends only this helper, though it marks the test as
// failed.
void WriteEmptyFont(const fs::path& path)
{
    CKVFont font;
    CFile file;
    ASSERT_TRUE(file.Open(path.string().c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    font.SerializeEx(ar, 0, nullptr);
    // The archive buffers its output, so it is closed while the file is still open.
    ar.Close();
    file.Close();
}

// Both font folders point to one folder holding nothing but Here.osf. The vector font "Here" can
// therefore be found, while "Gone" and "Deep" cannot.
class MissingFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fonts = TestOutputFolder("document") / "missing_fonts";
        // Clears what an earlier run left, since a stray font file there could make a missing name
        // resolve.
        fs::remove_all(g_fonts);
        fs::create_directories(g_fonts);
        WriteEmptyFont(g_fonts / "Here.osf");
        InstallTextEnvironment([] {
            CTextEnvironment env;
            env.userFontFolder = g_fonts.string();
            env.sharedFontFolder = g_fonts.string();
            return env;
        });
    }
    void TearDown() override { InstallTextEnvironment(nullptr); }

    // The flag picks which style field takes the name: m_fontName for a vector font, the LOGFONT's
    // face name for an outline font. The caller gets a new text to hand to a drawing or a group.
    static CText* MakeText(COrlaDoc& doc, const char* string, bool ownFont, const char* font)
    {
        auto* t = new CText;
        t->m_string = string;
        t->m_style.EditStyle().m_ownFont = ownFont ? 1 : 0;
        if (ownFont)
            t->m_style.EditStyle().m_fontName = font;
        else
            t->m_style.EditStyle().m_logFont.SetFaceName(font);
        t->SetLayer(doc.CurrentLayer(), nullptr);
        t->Recalc();
        return t;
    }
    static void AddText(COrlaDoc& doc, const char* string, bool ownFont, const char* font)
    {
        doc.m_drawing.AddShape(MakeText(doc, string, ownFont, font));
    }
};

TEST_F(MissingFontsTest, ReadingWarnsOnceOfEachFontThisSystemLacks)
{
    CTestDoc t;
    AddText(t.doc, "a", false, "Arial");               // its stand-in is installed
    AddText(t.doc, "b", false, "No Such Face Q7");
    AddText(t.doc, "c", true, "Here");
    AddText(t.doc, "d", true, "Gone");
    AddText(t.doc, "e", true, "Gone");
    AddText(t.doc, "f", false, "No Such Face Q7");
    // This face is used by no text, only by the drawing's box text settings, yet it must be
    // reported too.
    t.doc.m_drawVar.m_boxText.m_style.EditStyle().m_logFont.SetFaceName("Another Lost Face");
    const Bytes bytes = SaveBytes(t.doc, 2);

    CTestDoc back;
    // Counted before loading, so that the check below measures only the beep that reading adds.
    const int beeps = back.frame.m_beeps;
    LoadBytes(back.doc, bytes);
    ASSERT_EQ(back.frame.m_missingShown.size(), 1u);
    const auto& [outline, vector] = back.frame.m_missingShown[0];
    EXPECT_EQ(outline, (std::vector<CString>{"No Such Face Q7", "Another Lost Face"}));
    EXPECT_EQ(vector, std::vector<CString>{"Gone"});
    EXPECT_EQ(back.frame.m_beeps, beeps + 1);
    EXPECT_EQ(back.doc.FileState().missingVectorFonts, std::vector<CString>{"Gone"});

    CTestDoc plain;
    AddText(plain.doc, "a", false, "Arial");
    AddText(plain.doc, "c", true, "Here");
    CTestDoc quiet;
    LoadBytes(quiet.doc, SaveBytes(plain.doc, 2));
    EXPECT_TRUE(quiet.frame.m_missingShown.empty());
    EXPECT_TRUE(quiet.doc.FileState().missingOutlineFonts.empty());
}

// Texts inside groups are the drawing's texts too, however deep, a masked object's members
// included.
TEST_F(MissingFontsTest, ReadingLooksIntoGroupsAndMaskedObjects)
{
    CTestDoc t;
    // The nesting is outer, masked, inner, then the two texts, so the search has to go down three
    // groups to find either name.
    auto* inner = new CGroup;
    inner->AddMember(MakeText(t.doc, "g", true, "Deep"));
    inner->AddMember(MakeText(t.doc, "h", false, "Deep Face Q7"));
    inner->Recalc();
    auto* masked = new CGroup;
    masked->AddMember(inner);
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    const CDPoint corners[4] = {CDPoint(0, 0), CDPoint(200, 0), CDPoint(200, 200), CDPoint(0, 200)};
    // The modulo closes the square: for i = 3 the side runs from (0, 200) back to corner 0 at (0,
    // 0).
    for (int i = 0; i < 4; ++i) {
        auto* side = new CLine(corners[i], corners[(i + 1) % 4], nullptr, nullptr, 1);
        side->Recalc();
        mask->AddSegment(side);
    }
    mask->Recalc();
    masked->SetMask(mask);
    masked->Recalc();
    auto* outer = new CGroup;
    outer->AddMember(masked);
    outer->Recalc();
    t.doc.m_drawing.AddShape(outer);

    CTestDoc back;
    LoadBytes(back.doc, SaveBytes(t.doc, 2));
    // The outer group is the only top-level shape, so the names checked below can't come from a
    // text lying directly in the drawing.
    ASSERT_TRUE(back.doc.m_drawing.m_shapes.GetCount() == 1);
    ASSERT_EQ(back.frame.m_missingShown.size(), 1u);
    EXPECT_EQ(back.doc.FileState().missingVectorFonts, std::vector<CString>{"Deep"});
    EXPECT_EQ(back.doc.FileState().missingOutlineFonts, std::vector<CString>{"Deep Face Q7"});
}

}  // namespace
