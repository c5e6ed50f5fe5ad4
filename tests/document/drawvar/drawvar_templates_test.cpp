// The tool variables stored whole with their real text, pad and locate records: the templates
// keep what the tools set in them through every save level, and records of older versions
// leave what they lack at the new-document values.
#include "board/pad.h"
#include "document/settings/drawvar.h"
#include "shapes/core/shapeconst.h"
#include "tests/document/settings/settingstest.h"
#include "text/text.h"

using namespace settingstest;

namespace {

class ToolTemplatesTest : public SettingsTest {
protected:
    void SetUp() override { SelectEdition(kEditionSarvela); }

    // Values a user leaves in the templates, none of them a default.
    static void Customise(CDrawVar& d)
    {
        d.m_text.m_string = "Label";
        d.m_text.m_alignment = kAlignRight;
        d.m_text.m_style.EditStyle().m_height = 6.5;
        d.m_text.m_style.EditStyle().m_logFont.SetFaceName("Courier");
        d.m_boxText.m_lineSpacing = 2.0;
        d.m_pathText.m_pathFit = 3;
        d.m_dimText.m_style.EditStyle().m_slant = 12.0;
        d.m_dimText.m_style.EditStyle().m_ownFont = 1;
        d.m_dimText.m_style.EditStyle().m_fontName = "Stroke";
        d.m_pads[2].m_sizeX = 2.54;
        d.m_pads[2].SetSizeName(0, "Tiny");
        d.m_pads[9].m_drilled = 0;
        d.m_locate.SetAperture(9);
    }
};

} // namespace

TEST_F(ToolTemplatesTest, TemplatesSurviveEverySaveLevel)
{
    CDrawVar d;
    d.SetDefaults(1);
    Customise(d);
    CDrawVar fresh;
    fresh.SetDefaults(1);
    for (int level : {0, 1, 2}) {
        CDrawVar back;
        Load(back, Store(d, level));
        EXPECT_EQ(back.m_text.m_string, CString("Label")) << level;
        EXPECT_EQ(back.m_text.m_alignment, kAlignRight) << level;
        EXPECT_DOUBLE_EQ(back.m_text.m_style.Style().m_height, 6.5) << level;
        EXPECT_EQ(back.m_text.m_style.Style().m_logFont.GetFaceName(), CString("Courier")) << level;
        EXPECT_DOUBLE_EQ(back.m_boxText.m_lineSpacing, 2.0) << level;
        EXPECT_DOUBLE_EQ(back.m_dimText.m_style.Style().m_slant, 12.0) << level;
        EXPECT_EQ(back.m_locate.m_apertureSetting, 9) << level;
        // The path template is stored as linear text: its path settings are the new ones.
        EXPECT_EQ(back.m_pathText.m_kind, kTextOnPath) << level;
        EXPECT_EQ(back.m_pathText.m_pathFit, fresh.m_pathText.m_pathFit) << level;
        // A vector-font style is stored as one only from the current level on.
        EXPECT_EQ(back.m_dimText.m_style.Style().m_ownFont, level >= 2 ? 1 : 0) << level;
        EXPECT_EQ(back.m_dimText.m_style.Style().m_fontName, CString(level >= 2 ? "Stroke" : "")) << level;
        if (level == 0) {
            // Version 14 has no board rows: the pads and the pad filter of a new document.
            EXPECT_DOUBLE_EQ(back.m_pads[2].m_sizeX, fresh.m_pads[2].m_sizeX);
            EXPECT_EQ(back.m_pads[9].m_drilled, 1);
            // The oldest locate record holds the first fifteen kinds only.
            EXPECT_EQ(back.m_locate.Mode(16), 0);
            EXPECT_EQ(fresh.m_locate.Mode(16), 1);
        } else {
            EXPECT_DOUBLE_EQ(back.m_pads[2].m_sizeX, 2.54) << level;
            EXPECT_EQ(back.m_pads[2].m_sizeName, CString("Tiny")) << level;
            EXPECT_EQ(back.m_pads[9].m_drilled, 0) << level;
            EXPECT_EQ(back.m_locate.Mode(16), 1) << level;
        }
        EXPECT_EQ(back.m_pads[3].m_kind, kPadRoundRect) << level;
        EXPECT_DOUBLE_EQ(back.m_pads[3].m_angle, fresh.m_pads[3].m_angle) << level;
    }
}

TEST_F(ToolTemplatesTest, IsometricPointsOnlyWithUseLast)
{
    CDrawVar d;
    d.SetDefaults(1);
    d.m_isoHavePoints = 1;
    d.m_isoRefPoint = CDPoint(3.0, 4.0);
    d.m_isoUseLast = 1;
    const Bytes withPoints = Store(d, 2);
    d.m_isoUseLast = 0;
    const Bytes without = Store(d, 2);
    ASSERT_GT(withPoints.size(), without.size());

    CDrawVar back;
    Load(back, without);
    EXPECT_EQ(back.m_isoUseLast, 0);
    EXPECT_DOUBLE_EQ(back.m_isoRefPoint.x, 0.0);
    Load(back, withPoints);
    EXPECT_EQ(back.m_isoUseLast, 1);
    EXPECT_DOUBLE_EQ(back.m_isoRefPoint.y, 4.0);
}
