#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/appsettings.h"
#include "foundation/precision.h"
#include "foundation/unitangleorient.h"
#include "foundation/unitlength.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "tests/support/hexbytes.h"
#include "unitstestutil.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using hexbytes::Hex;

class SaveAsVersion {
public:
    explicit SaveAsVersion(WORD version) : m_old(AppSettings().m_saveAsVersion) { AppSettings().m_saveAsVersion = version; }
    ~SaveAsVersion() { AppSettings().m_saveAsVersion = m_old; }
    SaveAsVersion(const SaveAsVersion&) = delete;
    SaveAsVersion& operator=(const SaveAsVersion&) = delete;

private:
    WORD m_old;
};

Bytes Store(CKVObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int flag = 0;
        object.SerializeEx(ar, kAbortNever, &flag);
        ar.Close();
    }
    return file.Data();
}

void Load(CKVObject& object, const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    int flag = 0;
    object.SerializeEx(ar, kAbortNever, &flag);
}

// A set of a fresh document: millimetres, degrees anticlockwise, square millimetres, two
// decimals everywhere, '.' with unit and leading zero shown, pad holes in millimetres.
const std::string kDefaultBody =
    "0100 5075 0100 "            // length unit 30032
    "0100 3275 "                 // precision 30002
    "0100 6075 0100 "            // angle unit 30048
    "0100 3275 "                 // precision 30002
    "0100 7075 0000000000000000 00 "   // orientation 30064, zero 0.0, anticlockwise
    "0100 8075 0100 "            // area unit 30080
    "0100 3275 "                 // precision 30002
    "0200 01 01 2e 00";          // display

// Inches in sixteenths, degrees-minutes in whole minutes, compass, square centimetres to
// three decimals, ',' without unit or leading zero, trailing zeros stripped.
const std::string kCustomBody =
    "0100 5475 0100 "
    "0100 4375 "
    "0100 6375 0100 "
    "0100 3075 "
    "0100 7175 0000000000805640 01 "
    "0100 8175 0100 "
    "0100 3375 "
    "0200 00 00 2c 01";

void MakeCustom(CUnits& units)
{
    BuildFullSet(units);
    units.SelectLengthUnitById(IDU_INCHES);
    units.SelectLengthPrecisionById(IDP_SIXTEENTHS);
    units.SelectAngleUnitById(IDU_DEG_MIN);
    units.SelectAnglePrecisionById(IDP_DECIMALS_0);
    units.SelectOrientationById(IDU_ORIENT_COMPASS);
    units.SelectAreaUnitById(IDU_SQ_CENTIMETRES);
    units.SelectAreaPrecisionById(IDP_DECIMALS_3);
    units.SetShowUnit(FALSE);
    units.SetLeadingZero(FALSE);
    units.SetDecimalChar(',');
    units.SetStripTrailingZeros(TRUE);
    units.SetPadHoleAlwaysMm(FALSE);
}

TEST(UnitSetArchive, WritesBothSchemas)
{
    CUnits fresh;
    BuildFullSet(fresh);
    {
        SaveAsVersion v(0);
        const Bytes bytes = Store(fresh);
        EXPECT_EQ(bytes.size(), 51u);
        EXPECT_EQ(bytes, Hex("0100 " + kDefaultBody));
    }
    for (WORD saveAs : {1, 2, 3}) {
        SaveAsVersion v(saveAs);
        EXPECT_EQ(Store(fresh), Hex("0200 " + kDefaultBody + " 01")) << saveAs;
    }
    CUnits custom;
    MakeCustom(custom);
    SaveAsVersion v(2);
    EXPECT_EQ(Store(custom), Hex("0200 " + kCustomBody + " 00"));
}

TEST(UnitSetArchive, RoundTripsByteForByte)
{
    for (WORD saveAs : {0, 2}) {
        SaveAsVersion v(saveAs);
        const Bytes fixture = Hex(saveAs == 0 ? "0100 " + kCustomBody : "0200 " + kCustomBody + " 00");
        CUnits loaded;
        BuildFullSet(loaded);
        Load(loaded, fixture);
        EXPECT_EQ(loaded.GetLengthUnitId(), IDU_INCHES);
        EXPECT_EQ(loaded.GetLengthPrecisionId(), IDP_SIXTEENTHS);
        EXPECT_EQ(loaded.GetAngleUnitId(), IDU_DEG_MIN);
        EXPECT_EQ(loaded.GetAnglePrecisionId(), IDP_DECIMALS_0);
        EXPECT_EQ(loaded.GetOrientationId(), IDU_ORIENT_COMPASS);
        EXPECT_EQ(loaded.GetAreaUnitId(), IDU_SQ_CENTIMETRES);
        EXPECT_EQ(loaded.GetAreaPrecisionId(), IDP_DECIMALS_3);
        EXPECT_FALSE(loaded.GetShowUnit());
        EXPECT_FALSE(loaded.GetLeadingZero());
        EXPECT_EQ(loaded.GetDecimalChar(), ',');
        EXPECT_TRUE(loaded.GetStripTrailingZeros());
        // The oldest schema has no pad-hole flag: it loads as set.
        EXPECT_EQ(loaded.GetPadHoleAlwaysMm(), saveAs == 0 ? TRUE : FALSE);
        if (saveAs == 0)
            loaded.SetPadHoleAlwaysMm(FALSE);
        EXPECT_EQ(Store(loaded), fixture) << saveAs;
    }
}

TEST(UnitSetArchive, ChoicesComeFromTheSetsOwnLists)
{
    // A file from an edition with every length unit, loaded where only millimetres and
    // inches are offered: feet show as millimetres. The stored orientation's own zero and
    // sense are not used.
    std::string body = kCustomBody;
    body.replace(body.find("5475"), 4, "5575");                          // feet
    body.replace(body.find("0000000000805640 01"), 19, "0000000000000000 00");
    CKVUnitSettings small;
    small.m_lengthUnitSet = 1;
    ScopedUnitSettings scope(small);
    CUnits loaded;
    loaded.Rebuild(FALSE);
    Load(loaded, Hex("0200 " + body + " 01"));
    EXPECT_EQ(loaded.GetLengthUnitId(), IDU_MILLIMETRES);
    EXPECT_EQ(loaded.GetOrientationId(), IDU_ORIENT_COMPASS);
    int code = -1;
    EXPECT_DOUBLE_EQ(loaded.ParseDirection("0", &code), 90);
}

TEST(UnitSetArchive, OldDisplayKeepsTheStripFlag)
{
    // A display of version 1 holds three bytes and leaves stripping as it was.
    std::string body = kCustomBody;
    body.replace(body.find("0200 00 00 2c 01"), 16, "0100 01 00 2c");
    CUnits loaded;
    BuildFullSet(loaded);
    loaded.SetStripTrailingZeros(TRUE);
    Load(loaded, Hex("0200 " + body + " 01"));
    EXPECT_TRUE(loaded.GetStripTrailingZeros());
    EXPECT_TRUE(loaded.GetShowUnit());
    EXPECT_TRUE(loaded.GetPadHoleAlwaysMm());
}

TEST(UnitSetArchive, RefusesLaterVersionsAndBadData)
{
    const std::string good = "0200 " + kCustomBody + " 00";
    struct Case {
        std::size_t offset;   // byte offset of the word to change
        const char* word;
    };
    // The set, a unit's own word, a kind word, a precision, the orientation and the display.
    for (const Case& c : {Case{0, "0300"}, Case{0, "0000"}, Case{2, "0200"}, Case{6, "0200"}, Case{8, "0200"},
                          Case{22, "0200"}, Case{39, "0200"}, Case{45, "0300"}}) {
        Bytes bytes = Hex(good);
        const Bytes word = Hex(c.word);
        bytes[c.offset] = word[0];
        bytes[c.offset + 1] = word[1];
        CScriptedAnswerer answerer;
        CUnits units;
        BuildFullSet(units);
        EXPECT_THROW(Load(units, bytes), CUserException) << c.offset;
        EXPECT_EQ(answerer.ShownIds(), (std::vector<UINT>{20150})) << c.offset;
    }
    // Truncated data ends in the archive's end-of-file exception, whatever the cut.
    const Bytes full = Hex(good);
    for (std::size_t size = 0; size < full.size(); ++size) {
        CUnits units;
        BuildFullSet(units);
        EXPECT_THROW(Load(units, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size))),
                     CArchiveException)
            << size;
    }
    // Hostile bytes: a decimal character that is neither '.' nor ',' and ids of no unit.
    Bytes hostile = Hex(good);
    hostile[49] = '5';
    hostile[4] = 0xFF;
    hostile[5] = 0xFF;
    CUnits units;
    BuildFullSet(units);
    Load(units, hostile);
    EXPECT_EQ(units.GetDecimalChar(), '.');
    EXPECT_EQ(units.GetLengthUnitId(), IDU_MILLIMETRES);
    int code = -1;
    EXPECT_DOUBLE_EQ(units.ParseNumber("1.5", &code), 1.5);
}

TEST(UnitSetArchive, AbortPendingTouchesNothing)
{
    CUnits units;
    BuildFullSet(units);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int flag = 1;
        units.SerializeEx(ar, kAbortOnEscape, &flag);
        EXPECT_EQ(flag, 1);
        ar.Close();
    }
    EXPECT_TRUE(file.Data().empty());
}

TEST(UnitArchive, PartsHaveTheirOwnForms)
{
    Cmm mm;
    EXPECT_EQ(Store(mm), Hex("0100 5075 0100"));
    CPrecision precision(IDP_128THS);
    EXPECT_EQ(Store(precision), Hex("0100 4675"));
    CAngleOrient compass(IDU_ORIENT_COMPASS, 90.0, TRUE);
    EXPECT_EQ(Store(compass), Hex("0100 7175 0000000000805640 01"));

    CLengthUnit loaded;   // only the id is read back
    Load(loaded, Hex("0100 5775 0100"));
    EXPECT_EQ(loaded.GetId(), IDU_YARDS);
    EXPECT_EQ(loaded.GetNameCount(), 0);
    CAngleOrient orient;
    Load(orient, Hex("0100 7175 0000000000805640 01"));
    EXPECT_EQ(orient.GetId(), IDU_ORIENT_COMPASS);
    EXPECT_EQ(orient.GetZeroDirection(), 90.0);
    EXPECT_TRUE(orient.IsClockwise());
}

} // namespace
