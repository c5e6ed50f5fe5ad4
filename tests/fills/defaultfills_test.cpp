// The default pattern and texture fills that ship beside the program. With
// OSTRELA_UPDATE_REFERENCE=1 this test makes them again from the drawings below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "fills/fillfile.h"
#include "fills/tilefillvar.h"
#include "platform/base/messageservice.h"
#include "platform/gdiplus/image.h"
#include "shapes/lines/line.h"

namespace {

// Two levels above the test data folder, then down into the shipped resources.
const std::filesystem::path kShipped = std::filesystem::path(OSTRELA_TEST_DATA).parent_path().parent_path() / "resources" / "fills";

// Brick courses: each row shifted by half a brick, light mortar between.
QByteArray BrickPicture()
{
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(QColor(214, 206, 190));
    QPainter p(&image);
    // Columns start at -1 so that the shifted row has its left half brick: row 1, column -1 starts
    // at x = -16. Column 1 starts at 48 and is cut at 64. Both halves get red 150, so they join
    // into one brick when the picture is tiled.
    for (int row = 0; row < 2; ++row)
        for (int col = -1; col < 3; ++col) {
            const int x = col * 32 + (row % 2) * 16;
            p.fillRect(x + 1, row * 16 + 1, 30, 14, QColor(150 + 10 * ((col + row) % 2), 62, 42));
        }
    // The painter must let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void MakeShippedFiles()
{
    std::filesystem::create_directories(kShipped);
    CShapeBrush texture(kFillTexture);
    auto* t = static_cast<CTextureFillVar*>(texture.EditFill());
    const QByteArray png = BrickPicture();
    // The length is passed explicitly because PNG data contains zero bytes.
    ASSERT_TRUE(t->SetImageBytes(png.data(), static_cast<std::size_t>(png.size())));
    t->m_sizeMode = kTileFixedSize;
    t->m_tileWidth = 20.0;
    t->m_tileHeight = 10.0;
    ASSERT_TRUE(SaveFillFile((kShipped / kDefaultTextureFile).string().c_str(), texture));

    CShapeBrush pattern(kFillPattern);
    auto* p = static_cast<CPatternFillVar*>(pattern.EditFill());
    const CShapePen pen(kPenStylePlain, 1.0, 10.0, RGB(0, 64, 160), 0);
    p->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(10, 10), &pen, nullptr, 1));
    p->m_sizeMode = kTileColumnsRows;
    p->m_columns = 4.0;
    ASSERT_TRUE(SaveFillFile((kShipped / kDefaultPatternFile).string().c_str(), pattern));
}

}  // namespace

TEST(DefaultFills, ShippedFilesGiveNewPatternAndTextureFills)
{
    // Runs before the fills are loaded, so an updating run also checks the files it has just
    // written.
    if (std::getenv("OSTRELA_UPDATE_REFERENCE"))
        MakeShippedFiles();
    SetDefaultFillFolder(CString(kShipped.string().c_str()));
    // Collects any message raised while the defaults load; the check near the end expects none.
    CScriptedAnswerer answers;
    CShapeBrush texture;
    texture.SetTexture();
    ASSERT_TRUE(texture.IsTexture());
    const auto* t = static_cast<const CTextureFillVar*>(texture.GetFill());
    ASSERT_NE(t->Image(), nullptr);
    // 64 is the width BrickPicture draws, which ties the loaded image to the shipped texture.
    EXPECT_EQ(t->Image()->GetWidth(), 64u);
    EXPECT_EQ(t->m_sizeMode, kTileFixedSize);
    CShapeBrush pattern;
    pattern.SetPattern();
    ASSERT_TRUE(pattern.IsPattern());
    const auto* p = static_cast<const CPatternFillVar*>(pattern.GetFill());
    // The pattern's shape must come back from the file as a CLine, the type MakeShippedFiles
    // stored.
    EXPECT_NE(dynamic_cast<CLine*>(p->m_pattern.get()), nullptr);
    EXPECT_TRUE(answers.ShownIds().empty());
    SetDefaultFillFolder(CString());
}
