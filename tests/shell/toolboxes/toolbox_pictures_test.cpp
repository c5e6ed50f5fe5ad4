// Pictures a person looks at: every icon on one sheet, and the seven tool boxes side by side
// with an open fly-out and the tool bar, as the program shows them. The files land in the
// test output folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <set>

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/qtbackend.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/iconresource.h"
#include "shell/kvtoolbar.h"
#include "shell/kvtools.h"
#include "shell/kvtoolspaint.h"
#include "tests/shell/toolboxes/toolboxfixture.h"

namespace {

std::filesystem::path Output(const char* name)
{
    std::filesystem::create_directories(OSTRELA_TEST_OUTPUT);
    return std::filesystem::path(OSTRELA_TEST_OUTPUT) / name;
}

QImage Grab(CWnd& wnd, const char* name)
{
    const auto path = Output(name);
    EXPECT_TRUE(SaveWindowImage(wnd, path.string().c_str()));
    QImage image(QString::fromStdString(path.string()));
    std::filesystem::remove(path);
    return image;
}

// Every picture the tables and the tool bar name, in table order.
std::vector<int> AllIconIds()
{
    std::vector<int> ids;
    std::set<int> seen;
    const auto add = [&](int id) {
        if (id > 0 && seen.insert(id).second) ids.push_back(id);
    };
    for (int box : {kToolBoxDrawEdit, kToolBoxDrawingAids, kToolBoxPathSegment}) {
        CKVToolTableHeader h;
        std::vector<CKVToolGroup> groups;
        EXPECT_TRUE(ParseToolTable(PristineToolTable(static_cast<KVToolBoxIndex>(box)), h, groups));
        for (const CKVToolGroup& g : groups)
            for (const CKVToolEntry& t : g.tools) {
                add(t.smallBitmap);
                add(t.largeBitmap);
            }
    }
    for (int id : {2311, 2309, 2350, 2348, 2351, 2349}) add(id);
    for (int id : {57600, 57601, 33280, 57603, 32769, 32770, 33606, 33612, 33592, 33586, 57635, 57634, 57637, 33210,
                   33234, 33235, 33354, 33218, 33236, 33238, 33237, 33239, 33191, 33314, 33706, 33326, 57607, 33718,
                   33156, 33441, 33305, 57669, 57664})
        add(id);
    return ids;
}

TEST(ToolPictures, EveryIconDrawsOnOneSheet)
{
    const std::vector<int> ids = AllIconIds();
    constexpr int kPerRow = 16, kCell = 52, kLarge = 35, kSmall = 23;
    const int rows = (static_cast<int>(ids.size()) + kPerRow - 1) / kPerRow;
    QImage sheet(kPerRow * kCell, rows * kCell, QImage::Format_ARGB32);
    sheet.fill(QColor(236, 233, 216));
    QPainter p(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(8);
    p.setFont(font);
    int blankOrFaint = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int x = static_cast<int>(i % kPerRow) * kCell, y = static_cast<int>(i / kPerRow) * kCell;
        CBitmap large, small;
        ASSERT_TRUE(LoadIconBitmap(large, static_cast<UINT>(ids[i]), kLarge, kLarge)) << ids[i];
        ASSERT_TRUE(LoadIconBitmap(small, static_cast<UINT>(ids[i]), kSmall, kSmall)) << ids[i];
        const QImage& image = *BitmapImage(large);
        int painted = 0;
        for (int yy = 0; yy < image.height(); ++yy)
            for (int xx = 0; xx < image.width(); ++xx) painted += qAlpha(image.pixel(xx, yy)) > 128;
        // A legible picture covers a fair part of its cell and leaves most of it clear.
        if (painted < 40 || painted > kLarge * kLarge * 3 / 4) ++blankOrFaint;
        p.drawImage(x + 2, y + 2, image);
        p.drawImage(x + 2 + kLarge + 2, y + 2, *BitmapImage(small));
        p.setPen(Qt::black);
        p.drawText(QRect(x, y + kLarge + 4, kCell, 10), Qt::AlignHCenter, QString::number(ids[i]));
    }
    p.end();
    EXPECT_EQ(blankOrFaint, 0);
    ASSERT_TRUE(sheet.save(QString::fromStdString(Output("toolbox_icons.png").string())));
    // The blank button shows nothing.
    CBitmap blank;
    ASSERT_TRUE(LoadIconBitmap(blank, kBitmapBlankButton, 23, 23));
    EXPECT_EQ(qAlpha(BitmapImage(blank)->pixel(11, 11)), 0);
    // Disabled silhouettes take one colour.
    CBitmap grey;
    ASSERT_TRUE(LoadIconBitmap(grey, 6041, 23, 23, kv_tool_colours::kEmbossShadow));
    const QRgb c = BitmapImage(grey)->pixel(11, 11);
    ASSERT_GT(qAlpha(c), 200);
    EXPECT_EQ(qRed(c) * 255 / qAlpha(c), 128);
    EXPECT_FALSE(LoadIconBitmap(grey, 1, 23, 23));
}

// A tool box makes a disabled button's silhouettes from its face when first drawn disabled:
// they must be, pixel for pixel, those a rendering with the tint gives.
TEST(ToolPictures, SilhouettesFromTheFaceMatchTintedRenderings)
{
    for (const int id : AllIconIds()) {
        CBitmap face;
        ASSERT_TRUE(LoadIconBitmap(face, static_cast<UINT>(id), 23, 23));
        for (const COLORREF tint : {kv_tool_colours::kEmbossLight, kv_tool_colours::kEmbossShadow}) {
            CBitmap rendered, fromFace;
            ASSERT_TRUE(LoadIconBitmap(rendered, static_cast<UINT>(id), 23, 23, tint));
            ASSERT_TRUE(TintIconBitmap(face, fromFace, tint));
            EXPECT_EQ(*BitmapImage(fromFace), *BitmapImage(rendered)) << id;
        }
    }
    CBitmap empty, out;
    EXPECT_FALSE(TintIconBitmap(empty, out, kv_tool_colours::kEmbossShadow));
}

TEST(ToolPictures, TheSevenBoxesSideBySideWithAFlyOutAndTheToolBar)
{
    RestoreToolTables();
    FakeFrame frame;
    ASSERT_TRUE(frame.LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    // A drawing in progress: some tools on, some unavailable.
    frame.down = {33009, 33010, 33092, 33423, 33424, 33425, 33429, 33845};
    frame.disabled = {33019, 57643, 32786, 33247, 33248, 33250, 33251, 33252, 33253, 33254, 33244, 33255, 33599, 33601,
                      33341, 33342, 33343, 33187, 33414, 33390, 33408, 33411, 33399, 33400, 33395, 33397};
    frame.MoveWindow(0, 0, 1500, 300);
    std::vector<std::unique_ptr<CKVTools>> boxes;
    // Large buttons; the Draw/Edit Toolbox on the left with room on its right for the fly-out,
    // the other six beside it further down.
    int x = 20, y = 60;
    for (int i = 0; i < kToolBoxCount; ++i) {
        const auto index = static_cast<KVToolBoxIndex>(i);
        auto box = std::make_unique<CKVTools>();
        box->SetColumns(2);
        box->SetSizeStyle(1);
        box->ToolbarHelp = 1;
        box->ToolCursor = 1;
        box->ApplyLayout(ToolBoxLayout(index), 2);
        ASSERT_TRUE(box->Create(&frame, ToolTable(index), ToolBoxLayout(index).kind, ToolBoxLayout(index).controlId));
        box->Rebuild();
        box->UpdateButtonStates(TRUE);
        box->Visible = 1;
        box->MoveBox(x, y);
        box->ShowWindow(SW_SHOW);
        x += box->GetBoxSize().cx + 14;
        y = 200;
        boxes.push_back(std::move(box));
    }
    CKVTools& draw = *boxes.front();
    EXPECT_TRUE(draw.SelectCommand(32800));
    // Hold the arcs' button until the fly-out opens; the document reports the arc tool as the
    // current one from then on.
    frame.down.insert(32835);
    const CPoint arcs(1 + 39 + 19, CKVTools::kStripHeight + 39 + 19);
    draw.OnLButtonDown(MK_LBUTTON, arcs);
    ProcessUntil([&] { return draw.IsFlyOutOpen() == TRUE; });
    ASSERT_TRUE(draw.IsFlyOutOpen());
    CKVToolsSub& sub = draw.GetFlyOut();
    sub.OnMouseMove(MK_LBUTTON, CPoint(CKVToolsSub::kBorder + 5 * 39 + 19, 19));
    QApplication::processEvents();

    CKVToolBar toolBar;
    ASSERT_TRUE(toolBar.Create(&frame));
    frame.hidden = {33305};
    ASSERT_TRUE(toolBar.LoadForEdition(frame));
    EXPECT_EQ(toolBar.CommandToIndex(33305), -1);
    EXPECT_EQ(toolBar.GetCount(), 41 - 1);   // separators stay
    frame.RecalcLayout();
    QApplication::processEvents();

    // Compose the windows at their screen places, the tool bar below.
    struct Piece {
        QImage image;
        RECT rect;
    };
    std::vector<Piece> pieces;
    int right = 0, bottom = 0;
    const auto place = [&](CWnd& wnd, const char* name) {
        RECT r{};
        wnd.GetWindowRect(&r);
        pieces.push_back({Grab(wnd, name), r});
        right = std::max<int>(right, r.right);
        bottom = std::max<int>(bottom, r.bottom);
    };
    for (auto& box : boxes) place(*box, "box.png");
    place(sub, "flyout.png");
    place(sub.GetTipStrip(), "tip.png");
    const QImage bar = Grab(toolBar, "toolbar.png");
    QImage sheet(std::max(right + 20, bar.width() + 40), bottom + bar.height() + 60, QImage::Format_ARGB32);
    sheet.fill(QColor(58, 110, 165));
    QPainter p(&sheet);
    for (const Piece& piece : pieces) {
        ASSERT_FALSE(piece.image.isNull());
        p.drawImage(piece.rect.left, piece.rect.top, piece.image);
    }
    p.drawImage(20, bottom + 30, bar);
    p.end();
    ASSERT_TRUE(sheet.save(QString::fromStdString(Output("toolboxes.png").string())));

    // The picture shows what the boxes hold: the held arcs' button sunken (the darker face),
    // the line tool it replaced raised again.
    const QImage& drawImage = pieces[0].image;
    EXPECT_EQ(drawImage.pixelColor(1 + 39 + 4, CKVTools::kStripHeight + 39 + 4).rgb() & 0xFFFFFFu, 0xCCC9B8u);
    EXPECT_EQ(drawImage.pixelColor(1 + 39 + 4, CKVTools::kStripHeight + 4).rgb() & 0xFFFFFFu, 0xECE9D8u);
    EXPECT_FALSE(sub.OpenedLeft());
    sub.OnLButtonUp(0, CPoint(-40, -40));
    for (auto& box : boxes) box->DestroyWindow();
    frame.DestroyWindow();
}

} // namespace
