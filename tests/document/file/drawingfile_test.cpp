// The drawing file: the bytes each save level writes, what a load restores, the old forms a
// load still accepts and the damaged files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "board/pad.h"
#include "document/core/orladoc_file.h"
#include "foundation/stringids.h"
#include "output/odevices.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "shapes/arcs/circle.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/singlepoint.h"
#include "shell/kvproginfo.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "tests/document/file/filefixture.h"
#include "tests/document/file/testapp.h"
#include "tests/support/mutation.h"
#include "tests/support/storedfixture.h"
#include "tests/support/testoutput.h"

namespace {

Bytes Header(SHORT version, int partialByte)
{
    Bytes b = {7, 'o', 'r', 'l', 'a', 'o', 's', 'd', static_cast<std::uint8_t>(version & 0xFF),
               static_cast<std::uint8_t>((version >> 8) & 0xFF)};
    if (partialByte >= 0)
        b.push_back(static_cast<std::uint8_t>(partialByte));
    return b;
}

void PutDouble(Bytes& b, double v)
{
    std::uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    b.insert(b.end(), raw, raw + 8);
}

// Where two byte strings first differ (the shorter length when one is a prefix), -1 when equal.
long FirstDifference(const Bytes& a, const Bytes& b)
{
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return ia == a.end() && ib == b.end() ? -1 : static_cast<long>(ia - a.begin());
}

WORD WordAt(const Bytes& b, std::size_t at) { return static_cast<WORD>(b.at(at) | (b.at(at + 1) << 8)); }

// Runs a load that must be refused; returns the exception kind or "accepted".
template <class F>
std::string Outcome(F&& load)
{
    try {
        load();
    } catch (const CUserException&) {
        return "user";
    } catch (const CArchiveException&) {
        return "archive";
    } catch (const CException&) {
        return "other";
    }
    return "accepted";
}

// ---- partial files: the "Library V2" form ---------------------------------------------------

TEST(DrawingFile, PartialFileHoldsHeaderOriginAndDrawingOnly)
{
    struct Case {
        WORD level;
        SHORT version;
        WORD drawingSchema;
    };
    for (const Case c : {Case{1, 5, 4}, Case{2, 6, 6}}) {
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        const Bytes bytes = SaveBytes(t.doc, c.level, 1);
        Bytes expected = Header(c.version, 1);
        PutDouble(expected, 5.5);
        PutDouble(expected, -2.25);
        expected.push_back(static_cast<std::uint8_t>(c.drawingSchema));
        expected.push_back(0);
        ASSERT_GE(bytes.size(), expected.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected)
            << "level " << c.level;
        EXPECT_EQ(t.doc.FileState().partialSave, 0);
    }
}

TEST(DrawingFile, PartialFileAtLevelZeroIsWrittenFull)
{
    // A version 4 file has no partial flag: its reader would take a partial layout for a full one.
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    const Bytes bytes = SaveBytes(t.doc, 0, 1);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), Header(4, -1));
    CTestDoc back;
    LoadBytes(back.doc, bytes);
    EXPECT_EQ(back.doc.Output().options.m_outputCopies, 7);   // the options tail of a full file
}

TEST(DrawingFile, PartialLoadTakesOriginAndShapesAndLeavesTheRest)
{
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    t.doc.m_drawSet.m_gridX = 3.0;
    const Bytes bytes = SaveBytes(t.doc, 1, 1);

    CTestDoc back;
    back.doc.m_drawSet.m_gridX = 7.0;
    LoadBytes(back.doc, bytes);
    EXPECT_EQ(Lines(back.doc.m_drawing.m_shapes), kSmallDrawingLines);
    EXPECT_DOUBLE_EQ(back.doc.m_drawSet.m_origin.x, 5.5);
    EXPECT_DOUBLE_EQ(back.doc.m_drawSet.m_origin.y, -2.25);
    EXPECT_NE(back.doc.m_drawSet.m_gridX, 3.0);   // settings from the defaults, not the file
    EXPECT_EQ(back.doc.m_zoomRingValid, 0);
    EXPECT_EQ(back.doc.Output().options, CDocOutputOptions{});
}

// ---- full files ---------------------------------------------------------------------------

TEST(DrawingFile, FullFileHeaderAndOptionTailBySaveLevel)
{
    struct Case {
        WORD level;
        SHORT version;
        int partialByte;
        WORD drawSetSchema;
        std::size_t tail;
    };
    // The options tail: ten words, four bytes and the gap, then the pre-feed byte at version 6.
    for (const Case c : {Case{0, 4, -1, 4, 32}, Case{1, 5, 0, 6, 32}, Case{2, 6, 0, 7, 33}}) {
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        const Bytes bytes = SaveBytes(t.doc, c.level, 0);
        const Bytes header = Header(c.version, c.partialByte);
        ASSERT_GT(bytes.size(), header.size() + c.tail);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
        EXPECT_EQ(WordAt(bytes, header.size()), c.drawSetSchema) << "level " << c.level;
        Bytes tail = {1, 0, 1, 1, 0, 2, 0, 3, 0, 4, 0, 1, 0, 1, 1, 1, 0, 5, 0, 6, 0, 7, 0, 1};
        PutDouble(tail, 12.5);
        if (c.version == 6)
            tail.push_back(1);
        EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail)
            << "level " << c.level;
    }
}

TEST(DrawingFile, SaveCloseOpenGivesTheSameDrawingAtEveryLevel)
{
    for (WORD level : {0, 1, 2}) {
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        const Bytes bytes = SaveBytes(t.doc, level);
        CTestDoc back;
        LoadBytes(back.doc, bytes);
        EXPECT_EQ(Lines(back.doc.m_drawing.m_shapes), kSmallDrawingLines) << "level " << level;
        EXPECT_DOUBLE_EQ(back.doc.m_drawSet.m_origin.x, 5.5);
        EXPECT_EQ(back.doc.m_drawSet.m_customColours[1], RGB(200, 100, 50));
        EXPECT_EQ(CColorDialog::clrSavedCustom[1], RGB(200, 100, 50));   // the colours reach the dialog
        CDocOutputOptions expected = t.doc.Output().options;
        if (level < 2)
            expected.m_preFeed = 0;   // the pre-feed flag is a version 6 field
        EXPECT_EQ(back.doc.Output().options, expected) << "level " << level;
        EXPECT_EQ(back.doc.m_zoomIndex, 3);
        EXPECT_TRUE(back.doc.m_zoomRing[15].Equals(t.doc.m_zoomRing[15]));
        EXPECT_EQ(back.doc.m_zoomRingValid, 1);
        EXPECT_EQ(back.doc.ToolState().curTool, kCmdSelectATool);
        // What was read is all that was written: the same level writes the same bytes again.
        EXPECT_EQ(FirstDifference(SaveBytes(back.doc, level), bytes), -1) << "level " << level << " of " << bytes.size();
    }
}

// The fill dialog takes only the drawing record of a full drawing file for a pattern; the
// records before it are read past through the document at every level.
TEST(DrawingFile, TheSettingsRecordsAreReadPastToTheDrawingRecord)
{
    for (WORD level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        const Bytes bytes = SaveBytes(t.doc, level);
        CDrawing drawing;
        CMemFile file(bytes);
        {
            CArchive ar(&file, CArchive::load);
            CString signature;
            SHORT version = 0;
            ar >> signature >> version;
            if (version >= kDrawingVersionPartial) {
                BYTE partial = 0;
                ar >> partial;
            }
            int aborted = 0;
            ReadDrawingSettingsRecords(ar, version, nullptr, kAbortNever, &aborted);
            drawing.Serialize(ar, kAbortNever, &aborted);
            EXPECT_EQ(aborted, 0);
        }
        EXPECT_EQ(Lines(drawing.m_shapes), kSmallDrawingLines);
    }
}

// The font being designed goes into the drawing's record and comes back as one glyph per code.
TEST(DrawingFile, DesignFontIsKeptWithTheDrawing)
{
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    CDesignFontRecord record;
    record.m_firstCode = 'A';
    record.m_lastCode = 'D';
    record.m_frameWidth = 120.0;
    record.m_defaultAdvance = 66.0;
    record.m_framesPerRow = 3;
    record.m_rows = 2;
    record.m_advances = {40.0, 55.5};   // fewer than codes
    t.doc.FontDesign().Font().FromDesignRecord(record);
    const Bytes bytes = SaveBytes(t.doc, 2);

    CTestDoc back;
    LoadBytes(back.doc, bytes);
    const CKVFont& font = back.doc.FontDesign().Font();
    EXPECT_EQ(font.m_firstCode, UINT('A'));
    EXPECT_EQ(font.m_lastCode, UINT('D'));
    EXPECT_EQ(font.m_frameWidth, 120.0);
    EXPECT_EQ(font.m_framesPerRow, 3);
    EXPECT_EQ(font.m_rows, 2);
    std::vector<double> advances;
    for (UINT code = 'A'; code <= 'D'; ++code) {
        const CKVFontChar* glyph = font.FindGlyph(code);
        ASSERT_NE(glyph, nullptr) << code;
        advances.push_back(glyph->m_advance);
    }
    EXPECT_EQ(advances, (std::vector<double>{40.0, 55.5, 66.0, 66.0}));
    EXPECT_EQ(font.Glyphs().GetCount(), 4);
    EXPECT_EQ(FirstDifference(SaveBytes(back.doc, 2), bytes), -1);

    // A drawing saved without the record brings no design font with it.
    LoadBytes(back.doc, SaveBytes(t.doc, 1));
    EXPECT_TRUE(back.doc.FontDesign().Font().Glyphs().IsEmpty());
    EXPECT_EQ(back.doc.FontDesign().Font().m_showFrames, 0);
}

// The small drawing as stored at each level. A fixture is written once from the known drawing
// (OSTRELA_WRITE_FIXTURES=1) and then held: a change of any stored byte shows here.
TEST(DrawingFile, SmallDrawingFixturesLoadAndAreWrittenAgainByteForByte)
{
    for (WORD level : {0, 1, 2}) {
        const std::filesystem::path path = std::filesystem::path(OSTRELA_TEST_DATA) / "document" / "file" /
                                           ("small_level" + std::to_string(level) + ".osd");
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        const Bytes written = SaveBytes(t.doc, level);
        const auto stored = StoredFixture(path, written);
        ASSERT_TRUE(stored) << path;
        const Bytes& fixture = *stored;
        EXPECT_EQ(FirstDifference(written, fixture), -1) << path;

        CTestDoc back;
        LoadBytes(back.doc, fixture);
        EXPECT_EQ(Lines(back.doc.m_drawing.m_shapes), kSmallDrawingLines) << path;
        EXPECT_DOUBLE_EQ(back.doc.m_drawSet.m_origin.y, -2.25);
        EXPECT_EQ(back.doc.Output().options.m_outputCopies, 7);
        EXPECT_DOUBLE_EQ(back.doc.Output().options.m_pageFeedGap, 12.5);
        EXPECT_EQ(back.doc.Output().options.m_preFeed, level == 2 ? 1 : 0);
        EXPECT_EQ(back.doc.m_zoomIndex, 3);
    }
}

// One shape of every built kind, stored and read back as its own kind. The fixture is also
// what the real program opens in its start-up test, so it is held like the small drawings.
TEST(DrawingFile, EveryBuiltKindIsStoredAndReadBackAsItsOwnKind)
{
    const std::filesystem::path path =
        std::filesystem::path(OSTRELA_TEST_DATA) / "document" / "file" / "every_kind.osd";
    const std::vector<std::string> kinds = {"CSinglePoint", "CLine", "CText", "CPad"};
    CTestDoc t;
    // On the board edition's Drawing layer, as in the small drawing: a shape on a layer the
    // drawing lacks would be moved when it is read.
    constexpr int kDrawingLayer = 32519;
    t.doc.m_drawing.m_layers.m_currentId = kDrawingLayer;
    t.doc.RememberModeLayer();
    const int layer = t.doc.CurrentLayer();
    t.doc.m_drawing.AddShape(new CSinglePoint(CDPoint(20, 30), t.doc.m_drawVar.m_pen, CShapeBrush(), layer,
                                              kPointMarked));
    t.doc.m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 40), &t.doc.m_drawVar.m_pen,
                                       &t.doc.m_drawVar.m_brush, layer));
    auto* text = new CText;
    text->SetLayer(layer, nullptr);
    t.doc.m_drawing.AddShape(text);
    auto* pad = new CPad;
    pad->SetDefaults();
    pad->SetLayer(layer, nullptr);
    // A pad's extents are its outline's, which loading builds again.
    pad->Recalc();
    t.doc.m_drawing.AddShape(pad);
    const Bytes written = SaveBytes(t.doc, 2);
    if (std::getenv("OSTRELA_WRITE_FIXTURES"))
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const Bytes fixture((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(FirstDifference(written, fixture), -1) << path;

    CTestDoc back;
    LoadBytes(back.doc, fixture);
    std::vector<std::string> loaded;
    const CShapeList& shapes = back.doc.m_drawing.m_shapes;
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        if (const CShape* shape = shapes.GetNextShape(pos))
            loaded.emplace_back(shape->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(loaded, kinds);
    EXPECT_EQ(FirstDifference(SaveBytes(back.doc, 2), fixture), -1);
}

TEST(DrawingFile, ZoomRingIndexIsReadSignExtended)
{
    CTestDoc t;
    t.doc.m_zoomIndex = -1;
    const Bytes bytes = SaveBytes(t.doc, 2);
    CTestDoc back;
    LoadBytes(back.doc, bytes);
    EXPECT_EQ(back.doc.m_zoomIndex, -1);
}

// Old versions made from a version 4 file: version 3 lacks the output border byte, versions 0
// to 2 lack the whole options tail.
TEST(DrawingFile, OldVersionsTakeDefaultsForWhatTheyLack)
{
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    const Bytes v4 = SaveBytes(t.doc, 0);
    constexpr std::size_t kTail = 32;
    constexpr std::size_t kBorderInTail = 14;

    Bytes v3 = v4;
    v3[8] = 3;
    v3.erase(v3.end() - static_cast<std::ptrdiff_t>(kTail - kBorderInTail));
    CTestDoc three;
    LoadBytes(three.doc, v3);
    CDocOutputOptions expected = t.doc.Output().options;
    expected.m_outputBorder = 0;
    expected.m_preFeed = 0;
    EXPECT_EQ(three.doc.Output().options, expected);

    Bytes v2(v4.begin(), v4.end() - static_cast<std::ptrdiff_t>(kTail));
    v2[8] = 2;
    CTestDoc two;
    LoadBytes(two.doc, v2);
    EXPECT_EQ(two.doc.Output().options, CDocOutputOptions{});
    EXPECT_EQ(Lines(two.doc.m_drawing.m_shapes), kSmallDrawingLines);
    EXPECT_EQ(AppSettings().m_loadFormatLevel, 2);
}

// ---- the output device record ----------------------------------------------------------------

// The application's device list for one test, emptied again afterwards.
class DeviceList : public ::testing::Test {
protected:
    ~DeviceList() override
    {
        GetDeviceList().DeleteAll();
        GetDeviceList().m_strCurrentName.Empty();
    }
    static CODevice* Listed(const char* name, int kind)
    {
        auto* device = new CODevice;
        device->m_strName = name;
        device->m_nKind = kind;
        CODevice* kept = device;
        return GetDeviceList().Append(device) ? kept : nullptr;
    }
    // A drawing saved while the list has no current device carries its own device record; a
    // device the user made is one every edition offers.
    static Bytes SavedWithDevice(const char* name, int kind, WORD level, int sheetKind, const char* sheetName,
                                 BOOL userDevice = TRUE)
    {
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        t.doc.Output().device.m_strName = name;
        t.doc.Output().device.m_nKind = kind;
        t.doc.Output().device.m_bUserDevice = userDevice;
        t.doc.m_drawSet.m_sheet.m_kind = sheetKind;
        t.doc.m_drawSet.m_sheet.m_name = sheetName;
        return SaveBytes(t.doc, level);
    }
};

TEST_F(DeviceList, LoadedDeviceIsMatchedByNameAndKindUnderItsOldNames)
{
    struct Case {
        const char* saved;
        int kind;
        WORD level;
        const char* listed;
        int listedKind;
        const char* current;   // "" when nothing may match
        BOOL user = TRUE;      // FALSE: a model, matched only when the edition offers it
    };
    const Case cases[] = {
        {"Plotter A", kDevicePenPlotter, 2, "Plotter A", kDevicePenPlotter, "Plotter A"},
        {"Plotter A", kDevicePenPlotter, 2, "Plotter A", kDeviceCutter, ""},   // same name, other kind
        {"Velquor MDX-40", kDeviceMiller, 2, "Roland MDX-40", kDeviceMiller, "Roland MDX-40"},
        {"Velquor MDX-40A", kDeviceMiller, 1, "Roland MDX-40A", kDeviceMiller, "Roland MDX-40A"},
        // Old files name a miller in its single or multi form; the record writes that form.
        {"Mill", kDeviceMiller, 0, "Mill", kDeviceMiller, "Mill"},
        {"Mill (single)", kDeviceMiller, 2, "Mill", kDeviceMiller, ""},   // only old files carry them
        // A model is matched only when the edition offers it, also under its new name.
        {"General HPGL plotter", kDevicePenPlotter, 2, "General HPGL plotter", kDevicePenPlotter,
         "General HPGL plotter", FALSE},
        {"Plotter A", kDevicePenPlotter, 2, "Plotter A", kDevicePenPlotter, "", FALSE},
        {"Velquor MDX-40", kDeviceMiller, 2, "Roland MDX-40", kDeviceMiller, "Roland MDX-40", FALSE},
    };
    for (const Case& c : cases) {
        GetDeviceList().DeleteAll();
        GetDeviceList().m_strCurrentName.Empty();
        ASSERT_NE(Listed(c.listed, c.listedKind), nullptr);
        // A version 4 file holds the record only for a device sheet.
        const Bytes bytes = SavedWithDevice(c.saved, c.kind, c.level, kSheetDevice, c.listed, c.user);
        if (c.level == 0) {
            const std::string text(bytes.begin(), bytes.end());
            EXPECT_NE(text.find("Mill (multi)"), std::string::npos);
        }
        CTestDoc back;
        LoadBytes(back.doc, bytes);
        EXPECT_EQ(GetDeviceList().m_strCurrentName, CString(c.current)) << c.saved << " level " << c.level;
        if (*c.current) {
            EXPECT_EQ(back.doc.Output().device.m_strName, CString(c.current)) << c.saved;
        }
    }
}

TEST_F(DeviceList, DeviceSheetWithoutItsDeviceBecomesACustomSheet)
{
    ASSERT_NE(Listed("Cutter B", kDeviceCutter), nullptr);
    for (const auto& [sheetName, kind] : {std::pair{"Cutter B", kSheetDevice}, std::pair{"Gone", kSheetUser}}) {
        CTestDoc back;
        LoadBytes(back.doc, SavedWithDevice("Cutter B", kDeviceCutter, 2, kSheetDevice, sheetName));
        EXPECT_EQ(back.doc.m_drawSet.m_sheet.m_kind, kind) << sheetName;
    }
    // A version 4 file without a device sheet has no device record at all.
    const Bytes v4 = SavedWithDevice("Cutter B", kDeviceCutter, 0, kSheetStandard, "ISO A3");
    const Bytes v4Device = SavedWithDevice("Cutter B", kDeviceCutter, 0, kSheetDevice, "Cutter B");
    EXPECT_LT(v4.size() + 100, v4Device.size());
}

// A device sheet is turned to fit the media limits of the device it is named after.
TEST_F(DeviceList, DeviceSheetIsTurnedToFitItsDevice)
{
    struct Case {
        double maxWidth, maxHeight;   // the device's material limits
        int savedRotated;
        int rotated;
    };
    // The sheet is 420 x 297.
    for (const Case c : {Case{300, 1000, 0, 1}, Case{432, 297, 1, 0}, Case{432, 297, 0, 0}, Case{300, 1000, 1, 1}}) {
        GetDeviceList().DeleteAll();
        CODevice* cutter = Listed("Cutter B", kDeviceCutter);
        ASSERT_NE(cutter, nullptr);
        cutter->m_dMaxMaterialWidth = c.maxWidth;
        cutter->m_dMaxMaterialHeight = c.maxHeight;
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        CShPreset& sheet = t.doc.m_drawSet.m_sheet;
        sheet.m_kind = kSheetDevice;
        sheet.m_name = "Cutter B";
        sheet.m_width = 420;
        sheet.m_height = 297;
        sheet.m_rotated = c.savedRotated;
        CTestDoc back;
        LoadBytes(back.doc, SaveBytes(t.doc, 2));
        EXPECT_EQ(back.doc.m_drawSet.m_sheet.m_kind, kSheetDevice);
        EXPECT_EQ(back.doc.m_drawSet.m_sheet.m_rotated, c.rotated) << c.maxWidth << " saved " << c.savedRotated;
    }
}

// The drawing's device sheet whose device has gone becomes a custom sheet, and the tool
// variables' copy of its orientation follows; only drawings laid out for a device are checked.
TEST_F(DeviceList, StaleDeviceSheetBecomesCustomAndTheSheetFlagFollows)
{
    ASSERT_NE(Listed("Cutter B", kDeviceCutter), nullptr);
    struct Case {
        int sheetKind;
        const char* deviceSheet;
        int kind;
        int flag;
    };
    for (const Case c : {Case{kSheetDevice, "Gone", kSheetUser, 0}, Case{kSheetDevice, "Cutter B", kSheetDevice, 1},
                         Case{kSheetStandard, "Gone", kSheetDevice, 1}}) {
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        t.doc.m_drawSet.m_sheet.m_kind = c.sheetKind;
        t.doc.m_drawSet.m_sheet.m_name = c.sheetKind == kSheetDevice ? "Cutter B" : "ISO A3";
        CShPreset& deviceSheet = t.doc.m_drawSet.m_deviceSheet;
        deviceSheet.m_kind = kSheetDevice;
        deviceSheet.m_name = c.deviceSheet;
        deviceSheet.m_rotated = 1;
        t.doc.m_drawVar.m_sheetFlag = 1;
        CTestDoc back;
        LoadBytes(back.doc, SaveBytes(t.doc, 2));
        EXPECT_EQ(back.doc.m_drawSet.m_deviceSheet.m_kind, c.kind) << c.deviceSheet << " on " << c.sheetKind;
        EXPECT_EQ(back.doc.m_drawSet.m_deviceSheet.m_rotated, c.flag) << c.deviceSheet;
        EXPECT_EQ(back.doc.m_drawVar.m_sheetFlag, c.flag) << c.deviceSheet << " on " << c.sheetKind;
    }
}

// Editions that lay drawings out on the machine's bed fit the sheet to the current device when
// a drawing is saved and when it is loaded; the board edition leaves sheet and bytes alone.
TEST_F(DeviceList, EditionsWithTheDeviceSwitchFitTheSheetToTheCurrentDevice)
{
    struct Case {
        int edition;
        bool fits;
    };
    for (const Case c : {Case{kEditionVinara, true}, Case{kEditionEmbrosa, true}, Case{kEditionTracora, false}}) {
        SCOPED_TRACE(c.edition);
        CTestApplication app;
        app.SelectEdition(c.edition);
        GetDeviceList().DeleteAll();
        CODevice* cutter = Listed("Cutter B", kDeviceCutter);
        ASSERT_NE(cutter, nullptr);
        cutter->m_dMinMaterialHeight = 50;
        cutter->m_dMaxMaterialHeight = 250;   // the upright A4 sheet fits only turned
        GetDeviceList().m_strCurrentName = "Cutter B";
        auto standardSheet = [](CShPreset& sheet) {
            sheet.m_kind = kSheetStandard;
            sheet.m_name = "Upright A4";
            sheet.m_width = sheet.m_guideWidth = 210;
            sheet.m_height = sheet.m_guideHeight = 297;
            sheet.m_rotated = 0;
        };

        CTestDoc t;
        MakeSmallDrawing(t.doc);
        standardSheet(t.doc.m_drawSet.m_sheet);
        const Bytes first = SaveBytes(t.doc, 2);
        const CShPreset& saved = t.doc.m_drawSet.m_sheet;
        EXPECT_EQ(saved.m_kind, c.fits ? kSheetDevice : kSheetStandard);
        EXPECT_EQ(saved.m_name, CString(c.fits ? "Cutter B" : "Upright A4"));
        EXPECT_EQ(saved.m_rotated, c.fits ? 1 : 0);
        // The file holds the sheet as it was; the fitted sheet goes with the next save.
        EXPECT_EQ(FirstDifference(SaveBytes(t.doc, 2), first) == -1, !c.fits);

        CTestDoc back;
        standardSheet(back.doc.m_drawSet.m_sheet);
        LoadBytes(back.doc, first);
        EXPECT_EQ(back.doc.m_drawSet.m_sheet.m_kind, c.fits ? kSheetDevice : kSheetStandard);
        EXPECT_EQ(back.doc.m_drawSet.m_sheet.m_rotated, c.fits ? 1 : 0);
        if (!c.fits) {
            EXPECT_EQ(FirstDifference(SaveBytes(back.doc, 2), first), -1);
        }
    }
}

// ---- refusals -------------------------------------------------------------------------------

TEST(DrawingFile, WrongSignatureShowsItsMessageAndFailsTheOpen)
{
    CTestDoc source;
    MakeSmallDrawing(source.doc);
    const Bytes good = SaveBytes(source.doc, 2, 1);
    const Bytes body(good.begin() + 8, good.end());
    for (const char* signature : {"orlaos", "orlaosdx", "Orlaosd"}) {
        Bytes bytes = {static_cast<std::uint8_t>(std::strlen(signature))};
        bytes.insert(bytes.end(), signature, signature + std::strlen(signature));
        bytes.insert(bytes.end(), body.begin(), body.end());
        CTestDoc t;
        EXPECT_EQ(Outcome([&] { LoadBytes(t.doc, bytes); }), "user") << signature;
        EXPECT_EQ(t.frame.m_boxes, std::vector<int>{kStrNotADrawing}) << signature;
    }
}

TEST(DrawingFile, LaterVersionIsRefusedWithItsMessage)
{
    CTestDoc source;
    const Bytes good = SaveBytes(source.doc, 2, 1);
    Bytes later = good;
    later[8] = 7;
    CScriptedAnswerer answers;
    CTestDoc t;
    EXPECT_EQ(Outcome([&] { LoadBytes(t.doc, later); }), "user");
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20150});
    EXPECT_EQ(AppSettings().m_loading, 0);
}

TEST(DrawingFile, DamagedFilesAreRefusedAndLeaveTheReadStateClean)
{
    CTestDoc source;
    MakeSmallDrawing(source.doc);
    std::vector<Bytes> inputs = {SaveBytes(source.doc, 1, 1), SaveBytes(source.doc, 2, 1)};
    inputs.push_back(SaveBytes(source.doc, 0));
    inputs.push_back(SaveBytes(source.doc, 2));
    CScriptedAnswerer answers;   // the refusals' boxes answer themselves
    int refused = 0;
    for (const Bytes& input : inputs) {
        // Every cut of the file is refused with the archive's end of data.
        for (std::size_t n = 0; n < input.size(); n += 7) {
            CTestDoc t;
            ASSERT_NE(Outcome([&] { LoadBytes(t.doc, Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(n))); }),
                      "accepted")
                << "cut at " << n;
        }
        testsupport::ForEachMutation(input, 400, [&](const Bytes& mutated) {
            CTestDoc t;
            if (Outcome([&] { LoadBytes(t.doc, mutated); }) != "accepted")
                ++refused;
            EXPECT_EQ(AppSettings().m_loading, 0);
            EXPECT_EQ(AppSettings().m_loadFormatLevel, 2);
        });
    }
    EXPECT_GT(refused, 0);
    std::mt19937 rng(99);
    for (int i = 0; i < 200; ++i) {
        Bytes noise(1 + rng() % 300);
        for (auto& b : noise)
            b = static_cast<std::uint8_t>(rng());
        CTestDoc t;
        EXPECT_NE(Outcome([&] { LoadBytes(t.doc, noise); }), "accepted");
    }
}

// ---- opening through the framework ----------------------------------------------------------

class DrawingFileOnDisk : public ::testing::Test {
protected:
    std::filesystem::path Write(const char* name, const Bytes& bytes)
    {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    void SetUp() override
    {
        dir = TestOutputFolder("drawingfile");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    std::filesystem::path dir;
    CScriptedAnswerer answers;
};

// A number beyond the coordinate range, in a coordinate, a width or a size of a shape, leaves
// that shape out with the range message: the geometry built on it (the double line's outline, a
// text's outlines, a picture's corners) would overflow to infinity. The rest of the drawing
// opens. A number that is not finite is damage and refuses the file; one inside the range opens.
TEST_F(DrawingFileOnDisk, NumbersBeyondTheCoordinateRangeLeaveTheirShapeOut)
{
    // A value no other field of the drawing holds, so that its bytes mark the field.
    constexpr double kMarked = 7.0123456789;
    struct Field {
        const char* name;
        std::function<CShape*(int layer, const CShapePen& pen)> make;
    };
    const Field fields[] = {
        {"double line width",
         [&](int layer, const CShapePen& pen) -> CShape* {
             auto* dbl = new CDblLine(&pen, nullptr, layer);
             auto* centre = new CPath(layer, kPathDrawing);
             centre->AddSegment(new CLine(CDPoint(1, 2), CDPoint(8, 2), &pen, nullptr, layer));
             centre->AddSegment(new CLine(CDPoint(8, 2), CDPoint(8, 7), &pen, nullptr, layer));
             dbl->SetCentrePath(centre);
             CDblLineSettings settings;
             settings.width = kMarked;
             settings.startCapWidth = settings.endCapWidth = 2.0;
             dbl->SetSettings(settings);
             dbl->Recalc();
             return dbl;
         }},
        {"line end", [&](int layer, const CShapePen& pen) -> CShape* {
             return new CLine(CDPoint(1, 1), CDPoint(kMarked, 3), &pen, nullptr, layer);
         }},
        {"circle radius point", [&](int layer, const CShapePen& pen) -> CShape* {
             return new CCircle(CDPoint(1, 1), CDPoint(kMarked, 1), 0, &pen, nullptr, layer);
         }},
        {"text height", [&](int layer, const CShapePen&) -> CShape* {
             auto* text = new CText();
             text->m_string = "Ab";
             text->m_insertion = CDPoint(2, 2);
             text->m_style.EditStyle().m_height = kMarked;
             text->SetLayer(layer, nullptr);
             text->Recalc();
             return text;
         }},
        {"pad size", [&](int layer, const CShapePen&) -> CShape* {
             auto* pad = new CPad(kPadCircular, IDS_PAD_SIZE_USER, kMarked, 2.0, 0.8);
             pad->SetLayer(layer, nullptr);
             pad->Recalc();
             return pad;
         }},
        {"picture scale", [&](int layer, const CShapePen&) -> CShape* {
             auto* picture = new COSBitmap();
             picture->m_image.Create(2, 2, 24);
             picture->m_xform = CKVXForm(kMarked, 0, 0, 2, 1, 1);
             picture->SetLayer(layer, nullptr);
             picture->Refresh();
             picture->Recalc();
             return picture;
         }},
    };
    std::uint8_t marked[sizeof kMarked];
    std::memcpy(marked, &kMarked, sizeof kMarked);
    for (const Field& field : fields) {
        CTestDoc source;
        MakeSmallDrawing(source.doc);
        source.doc.m_drawing.AddShape(field.make(source.doc.CurrentLayer(), source.doc.m_drawVar.m_pen));
        const Bytes good = SaveBytes(source.doc, kEditionSaveLevel);
        for (double value : {1.7976931348623157e308, -1.7976931348623157e308, 1e300, 2.0e7, 5.0e6,
                             std::numeric_limits<double>::infinity()}) {
            Bytes bytes = good;
            int found = 0;
            for (auto at = std::search(bytes.begin(), bytes.end(), marked, marked + sizeof marked); at != bytes.end();
                 at = std::search(at + 1, bytes.end(), marked, marked + sizeof marked)) {
                std::memcpy(&*at, &value, sizeof value);
                ++found;
            }
            ASSERT_GT(found, 0) << field.name;
            answers.Clear();
            CTestDoc t;
            const bool inside = std::fabs(value) <= 1.0e7;
            const bool finite = std::isfinite(value);
            EXPECT_EQ(t.doc.OnOpenDocument(Write("damaged.osd", bytes).c_str()), finite ? TRUE : FALSE)
                << field.name << " " << value;
            EXPECT_EQ(answers.ShownIds(), finite ? std::vector<UINT>{} : std::vector<UINT>{IDS_PROMPT_INVALID_FORMAT})
                << field.name << " " << value;
            EXPECT_EQ(t.frame.m_boxes, inside || !finite ? std::vector<int>{} : std::vector<int>{IDS_OPEN_LEFT_OUT_OF_RANGE})
                << field.name << " " << value;
            EXPECT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), inside ? 3 : finite ? 2 : 0) << field.name << " " << value;
            if (finite && !inside) {
                EXPECT_EQ(Lines(t.doc.m_drawing.m_shapes), kSmallDrawingLines) << field.name << " " << value;
            }
        }
    }
}

TEST_F(DrawingFileOnDisk, FailedOpensLeaveTheDocumentUnboundAndOthersUntouched)
{
    CTestDoc other;
    MakeSmallDrawing(other.doc);
    CTestDoc source;
    MakeSmallDrawing(source.doc);
    const Bytes good = SaveBytes(source.doc, 2, 1);
    Bytes foreign = good;
    foreign[1] = 'X';
    Bytes later = good;
    later[8] = 9;
    const Bytes cut(good.begin(), good.begin() + 30);
    for (const auto& [name, bytes] : {std::pair{"foreign.osd", foreign}, std::pair{"later.osd", later},
                                      std::pair{"cut.osd", cut}}) {
        CTestDoc t;
        EXPECT_FALSE(t.doc.OnOpenDocument(Write(name, bytes).c_str())) << name;
        EXPECT_TRUE(t.doc.GetPathName().IsEmpty()) << name;
        EXPECT_EQ(t.doc.m_drawing.m_shapes.CountShapes(), 0) << name;
    }
    EXPECT_EQ(Lines(other.doc.m_drawing.m_shapes), kSmallDrawingLines);
    EXPECT_EQ(AppSettings().m_loading, 0);
}

TEST_F(DrawingFileOnDisk, SaveAsWritesTheFileAndTakesItsName)
{
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    const std::filesystem::path path = dir / "two lines.osd";
    CModalDialogHook hook([&](CDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetResult(path.c_str());
        return IDOK;
    });
    t.doc.OnFileSaveAs();
    EXPECT_EQ(hook.Calls(), 1);
    EXPECT_EQ(t.doc.GetPathName(), CString(path.c_str()));
    EXPECT_EQ(t.doc.ToolState().curTool, kCmdSelectATool);   // the command gives the tool back

    CTestDoc back;
    ASSERT_TRUE(back.doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Lines(back.doc.m_drawing.m_shapes), kSmallDrawingLines);
}

// A drawing saved with its current layer hidden or not active opens with that layer shown and
// active, so that what its tools draw can be picked again; the other layers keep their state.
TEST_F(DrawingFileOnDisk, TheCurrentLayerOpensVisibleAndActive)
{
    for (const auto& [visible, editable] : {std::pair{0, 0}, std::pair{1, 0}}) {
        CTestDoc t;
        MakeSmallDrawing(t.doc);
        CLayerList& layers = t.doc.m_drawing.m_layers;
        layers.EnsureBoardLayers(FALSE);
        CLayer* current = layers.FindCurrent();
        ASSERT_NE(current, nullptr);
        current->m_visible = visible;
        current->m_editable = editable;
        CLayer* other = nullptr;
        for (POSITION pos = layers.GetHeadPosition(); pos && !other;)
            if (CLayer* layer = layers.GetNextLayer(pos); layer->m_id != layers.m_currentId)
                other = layer;
        ASSERT_NE(other, nullptr);
        other->m_visible = 0;
        other->m_editable = 0;
        const int otherId = other->m_id;
        const std::filesystem::path path = Write("current off.osd", SaveBytes(t.doc, kEditionSaveLevel));

        CTestDoc back;
        ASSERT_TRUE(back.doc.OnOpenDocument(path.c_str()));
        const CLayer* opened = back.doc.m_drawing.m_layers.FindCurrent();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->m_id, layers.m_currentId);
        EXPECT_EQ(opened->m_visible, 1) << visible << editable;
        EXPECT_EQ(opened->m_editable, 1) << visible << editable;
        const CLayer* stillOff = back.doc.m_drawing.m_layers.FindById(otherId);
        ASSERT_NE(stillOff, nullptr);
        EXPECT_EQ(stillOff->m_visible, 0);
    }
}

TEST_F(DrawingFileOnDisk, CancelledSaveAsWritesNothing)
{
    CTestDoc t;
    CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
    EXPECT_FALSE(t.doc.DoSave(nullptr, TRUE));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_TRUE(t.doc.GetPathName().IsEmpty());
}

TEST(DrawingFileNames, SaveAsProposesTheTitleUpToTheFirstUnsafeCharacter)
{
    CTestDoc t;
    t.doc.FileState().extension = "osd";
    for (const auto& [title, proposed] : {std::pair{"Board one", "Board.osd"}, std::pair{"Plan#2", "Plan.osd"},
                                          std::pair{"a;b", "a.osd"}, std::pair{"Drawing1", "Drawing1.osd"}}) {
        t.doc.SetTitle(title);
        EXPECT_EQ(t.doc.ProposedSaveName(), CString(proposed)) << title;
    }
}

} // namespace
