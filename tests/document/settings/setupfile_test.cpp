/*
 * Checks the setup file byte by byte in both directions: what CSetupFile writes is compared with a
 * file put together by hand, and hand-made files of several versions are read back into fresh
 * objects. FakeParts takes the place of the parts outside the drawing settings and the options,
 * and its list of calls shows which parts ran and in what order. Values such as 77.0 or 42.0 are
 * set before a read so that a field the reader must leave alone can be told from one it filled. A
 * read also sets the list level in AppSettings, which outlives the read, so tests that can leave
 * the old level behind put it back at their end.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/settings/drawdisplay.h"
#include "document/settings/drawset.h"
#include "document/settings/factorydefaults.h"
#include "document/settings/setupfile.h"
#include "foundation/appsettings.h"
#include "output/odevices.h"
#include "settingstest.h"
#include "shapes/core/shapelist.h"
#include "shell/kvproginfo.h"
#include "tests/support/mutation.h"

using namespace settingstest;

namespace {

constexpr WORD kFrameMark = 0xF5A1;
constexpr WORD kMenuMark = 0x3C3C;

// The frame's two records stand in as one marker word each; the rest are the real records.
class FakeParts : public CSetupFileParts {
public:
    // The flag goes up only after the marker is through, so the frame still counts as read and the
    // next part is the first to see the abort. With escapeInFrame set, abortFlag must point to a
    // real int.
    void SerializeFrameState(CArchive& ar, int abortMode, int* abortFlag) override
    {
        if (AbortPending(abortMode, abortFlag))
            return;
        Mark(ar, kFrameMark, "frame");
        // the user presses Escape while the frame's records are read
        if (escapeInFrame)
            *abortFlag = 1;
    }
    void SerializeMenuCustomisation(CArchive& ar, int abortMode, int* abortFlag) override
    {
        if (!AbortPending(abortMode, abortFlag))
            Mark(ar, kMenuMark, "menu");
    }
    CDrawDisplay& Display() override { return display; }
    CShapeList& PadSizes() override { return pads; }
    CODevices& Devices() override { return devices; }
    void PadSizesLoaded() override { calls.push_back("pads loaded"); }
    void BoardLayerColoursLoaded() override { calls.push_back("layer colours"); }
    void DeviceOptionsLoaded() override { calls.push_back("device options"); }

    CDrawDisplay display;
    CShapeList pads{10};
    CODevices devices;
    // Filled while storing as well as while loading, so a test that looks at the order reads into
    // a fresh FakeParts.
    std::vector<std::string> calls;
    bool escapeInFrame = false;

private:
    // Works in both directions. On load a wrong word throws before the name is recorded, so a
    // reader that is even one byte out of step fails here and the call list names only parts that
    // were found in their place.
    void Mark(CArchive& ar, WORD mark, const char* name)
    {
        if (ar.IsStoring()) {
            ar << mark;
        } else {
            WORD w = 0;
            ar >> w;
            if (w != mark)
                AfxThrowArchiveException(CArchiveException::badIndex);
        }
        calls.push_back(name);
    }
};

class SetupFileTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SelectEdition(kEditionTracora);
        // The options are global to the program, so each test starts by saving them and TearDown
        // writes them back, whatever the test did in between.
        m_saved = SetupOptions();
    }
    void TearDown() override { SetupOptions() = m_saved; }

    static CSetupOptions DistinctOptions()
    {
        // The numbers all differ from one another, so two fields swapped in the file would show up
        // as a wrong value.
        CSetupOptions o;
        o.printOffsetX = 1.5;
        o.printOffsetY = -2.5;
        o.fineLineMode = kFineLineThick;
        o.fineLineWidth = 0.35;
        o.outputOffsetX = 10.0;
        o.outputOffsetY = 20.0;
        return o;
    }

    // The bytes of one record as its own class writes it at the current level.
    template <typename T>
    Bytes Part(T& object) { return Store(object, 2); }

    // A setup file as an edition of the given version wrote it, from the records' own bytes.
    Bytes HandMade(WORD version, CDrawSet& set, FakeParts& parts, const CSetupOptions& o)
    {
        // The order is fixed: signature, version, drawing settings, frame, menu, display. The
        // later records have no tags, so a reader can find them only by knowing what each version
        // holds.
        Rec r;
        r.S("oscfb").W(version).Raw(Part(set)).W(kFrameMark).W(kMenuMark).Raw(Part(parts.display));
        // Pad sizes sit between the display and the devices, not at the end, so a reader that
        // misjudges the version takes pad bytes for device bytes.
        if (version >= kSetupVersionPadSizes)
            r.Raw(Part(parts.pads));
        r.Raw(Part(parts.devices)).D(o.printOffsetX).D(o.printOffsetY);
        // The fine line mode takes one byte and its width eight, and the pair is wedged between
        // the print offsets and the output offsets.
        if (version >= kSetupVersionFineLine)
            r.B(static_cast<unsigned>(o.fineLineMode)).D(o.fineLineWidth);
        r.D(o.outputOffsetX).D(o.outputOffsetY);
        return r.bytes();
    }

    Bytes Write(CDrawSet& set, FakeParts& parts, CSetupOptions& o)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        int flag = 0;
        CSetupFile(Profile(), set, parts, o).Write(ar, 0, &flag);
        // The archive buffers what it is given; closing it brings the last bytes into the memory
        // file before they are copied out.
        ar.Close();
        return file.Data();
    }

    // Pass whole as false where the reader is meant to stop early or to throw, as the check for
    // left-over bytes would otherwise fail the test.
    int Read(const Bytes& bytes, CDrawSet& set, FakeParts& parts, CSetupOptions& o, bool whole = true,
             int abortMode = 0, int* abortFlag = nullptr)
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        int flag = 0;
        // Callers that do not care about aborting pass no flag; the local one, at 0, then stands
        // in so that the reader has a valid pointer.
        const int result = CSetupFile(Profile(), set, parts, o).Read(ar, abortMode, abortFlag ? abortFlag : &flag);
        if (whole) {
            EXPECT_EQ(ar.GetBytesRemaining(), 0u) << "setup file not read to its end";
        }
        return result;
    }

    CSetupOptions m_saved;
    // Reading a device list tells of partner software it cannot find; nobody answers here.
    CScriptedAnswerer m_quiet;
};

} // namespace

TEST_F(SetupFileTest, WritesVersionFiveWithEveryRecordInItsPlace)
{
    CDrawSet set;
    set.m_gridX = 2.5;
    set.m_customColours[9] = 0x0A0B0C;
    FakeParts parts;
    CSetupOptions options = DistinctOptions();
    const Bytes written = Write(set, parts, options);
    EXPECT_EQ(written, HandMade(5, set, parts, options));
    // the header on its own: length byte, signature, version 5
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), (Bytes{5, 'o', 's', 'c', 'f', 'b', 5, 0}));

    CDrawSet back;
    FakeParts into;
    CSetupOptions read;
    EXPECT_EQ(Read(written, back, into, read), kSetupReadDone);
    EXPECT_EQ(back.m_gridX, 2.5);
    EXPECT_EQ(back.m_customColours[9], 0x0A0B0Cu);
    EXPECT_EQ(read.fineLineMode, kFineLineThick);
    EXPECT_EQ(read.fineLineWidth, 0.35);
    EXPECT_EQ(read.printOffsetY, -2.5);
    EXPECT_EQ(read.outputOffsetY, 20.0);
    // The layer colours are announced after the pad sizes, although the display record comes
    // before the pads in the file. The announcements therefore have an order of their own, apart
    // from that of the bytes.
    const std::vector<std::string> order = {"frame", "menu", "pads loaded", "layer colours", "device options"};
    EXPECT_EQ(into.calls, order);
}

TEST_F(SetupFileTest, OlderVersionsLackPadSizesAndFineLines)
{
    struct Case {
        WORD version;
        bool padsLoaded;
        bool fineLineRead;
    };
    // Version 4 brought the pad sizes and version 5 the fine lines, so a version 4 file has the
    // first and not the second.
    const Case cases[] = {{2, false, false}, {3, false, false}, {4, true, false}, {5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CDrawSet set;
        FakeParts parts;
        const Bytes file = HandMade(c.version, set, parts, DistinctOptions());
        CDrawSet back;
        FakeParts into;
        CSetupOptions read;
        // For versions 2 to 4 the width must still be 9.0 after the read, which shows that a
        // missing field keeps its earlier value and is not reset; only version 5 replaces it with
        // 0.35.
        read.fineLineWidth = 9.0;
        EXPECT_EQ(Read(file, back, into, read), kSetupReadDone);
        const bool padsLoaded = std::find(into.calls.begin(), into.calls.end(), "pads loaded") != into.calls.end();
        EXPECT_EQ(padsLoaded, c.padsLoaded);
        EXPECT_EQ(read.fineLineWidth, c.fineLineRead ? 0.35 : 9.0);
        EXPECT_EQ(read.fineLineMode, c.fineLineRead ? kFineLineThick : kFineLineAsIs);
        EXPECT_EQ(read.printOffsetX, 1.5);
        EXPECT_EQ(read.outputOffsetX, 10.0);
        EXPECT_EQ(AppSettings().m_loadFormatLevel, kSetupListLevelTyped);
    }
}

TEST_F(SetupFileTest, TheFirstVersionReadsListsInTheOldForm)
{
    // A version 1 file that ends after its drawing settings: the old list form is in force
    // while the rest is read, and a cut-short file is refused.
    CDrawSet set;
    // Twenty or more bytes could follow here in a full file; this one stops where the frame's
    // marker should start, so the read fails after the version has already chosen the list level.
    const Bytes file = Rec().S("oscfb").W(1).Raw(Part(set)).bytes();
    CDrawSet back;
    FakeParts into;
    CSetupOptions read;
    EXPECT_THROW(Read(file, back, into, read, false), CArchiveException);
    EXPECT_EQ(AppSettings().m_loadFormatLevel, kSetupListLevelOld);
    // The exception left the old level in force, so it is put back by hand for whatever runs next.
    AppSettings().m_loadFormatLevel = kSetupListLevelTyped;
}

TEST_F(SetupFileTest, ForeignSignaturesAndVersionsAreRefused)
{
    CDrawSet set;
    FakeParts parts;
    Bytes file = HandMade(5, set, parts, DistinctOptions());

    // Another edition's setup: nothing past the signature is read, nothing changes.
    Bytes foreign = file;
    // Byte 0 is the length, so byte 1 is the first letter of the signature, which now reads
    // "xscfb" at the same length.
    foreign[1] = 'x';
    CDrawSet back;
    back.m_gridX = 42.0;
    FakeParts into;
    CSetupOptions read = DistinctOptions();
    read.printOffsetX = 77.0;
    EXPECT_EQ(Read(foreign, back, into, read, false), kSetupWrongSignature);
    EXPECT_EQ(back.m_gridX, 42.0);
    EXPECT_EQ(read.printOffsetX, 77.0);
    EXPECT_TRUE(into.calls.empty());
    // Each call goes to a newly made CSetupFile, so the message depends on the argument and the
    // edition and not on an earlier read.
    EXPECT_EQ(CSetupFile(Profile(), back, into, read).WrongSignatureMessage(FALSE), 20237);
    EXPECT_EQ(CSetupFile(Profile(), back, into, read).WrongSignatureMessage(TRUE), 20238);

    // One value below the valid range of 1 to 5, one just above it and the largest a word can
    // hold. Version 0 gets the same message as the later ones.
    for (WORD version : {WORD{0}, WORD{6}, WORD{0xFFFF}}) {
        SCOPED_TRACE(version);
        Bytes later = file;
        // The version follows the length byte and five letters, hence offsets 6 and 7, low byte
        // first: 6 becomes 06 00.
        later[6] = static_cast<std::uint8_t>(version & 0xFF);
        later[7] = static_cast<std::uint8_t>(version >> 8);
        // A new answerer for each version, so that its list holds the message of this read alone.
        CScriptedAnswerer answers;
        EXPECT_THROW(Read(later, back, into, read, false), CUserException);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_SETTINGS_TOO_NEW});
        EXPECT_EQ(back.m_gridX, 42.0);
    }
}

TEST_F(SetupFileTest, DamagedFilesLeaveTheOffsetsAlone)
{
    CScriptedAnswerer answers;
    CDrawSet set;
    FakeParts parts;
    const Bytes file = HandMade(5, set, parts, DistinctOptions());
    // Every length short of the full one is tried, down to the empty file. With only the last byte
    // gone the print offsets have already been read from the file, yet 77.0 must stand: the
    // options may be taken over only once the whole file has been read.
    for (std::size_t n = 0; n < file.size(); ++n) {
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        CDrawSet back;
        FakeParts into;
        CSetupOptions read;
        read.printOffsetX = 77.0;
        bool refused = false;
        try {
            Read(cut, back, into, read, false);
        } catch (CArchiveException&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << "a file cut to " << n << " bytes was accepted";
        EXPECT_EQ(read.printOffsetX, 77.0);
    }
    // A damaged file may load or may be refused with a CException; either is accepted, and no
    // values are checked. Anything else that is thrown fails the test.
    testsupport::ForEachMutation(file, 400, [&](const Bytes& mutated) {
        CDrawSet back;
        FakeParts into;
        CSetupOptions read;
        try {
            Read(mutated, back, into, read, false);
        } catch (CException&) {
        }
    });
    // A change to the version bytes can turn 5 into 1, and such a read leaves the old list level
    // in force.
    AppSettings().m_loadFormatLevel = kSetupListLevelTyped;
}

TEST_F(SetupFileTest, AnAbortStopsBeforeTheOffsets)
{
    CDrawSet set;
    FakeParts parts;
    const Bytes file = HandMade(5, set, parts, DistinctOptions());
    CDrawSet back;
    FakeParts into;
    into.escapeInFrame = true;
    CSetupOptions read;
    read.printOffsetX = 77.0;
    int aborted = 0;
    // The frame part raises the flag through the shared pointer, the menu part finds it up and
    // does nothing, and the read ends as aborted with the offsets still at 77.0.
    EXPECT_EQ(Read(file, back, into, read, false, kAbortOnEscape, &aborted), kSetupReadAborted);
    EXPECT_EQ(read.printOffsetX, 77.0);
    EXPECT_EQ(into.calls, std::vector<std::string>{"frame"});
}

TEST_F(SetupFileTest, TheMillEditionKeepsTheShortForm)
{
    SelectEdition(kEditionTornela);
    CDrawSet set;
    FakeParts parts;
    CSetupOptions options = DistinctOptions();
    const Bytes written = Write(set, parts, options);
    // This edition has its own signature and leaves out the frame, menu, pads, devices and
    // options; only the drawing settings and the display follow the version.
    EXPECT_EQ(written, Rec().S("osboxmillbcf").W(5).Raw(Part(set)).Raw(Part(parts.display)).bytes());

    // Before version 3 the file ends after the drawing settings.
    for (WORD version : {WORD{2}, WORD{3}}) {
        SCOPED_TRACE(version);
        Rec r;
        r.S("osboxmillbcf").W(version).Raw(Part(set));
        if (version >= kSetupVersionMillDisplay)
            r.Raw(Part(parts.display));
        CDrawSet back;
        FakeParts into;
        CSetupOptions read;
        EXPECT_EQ(Read(r.bytes(), back, into, read), kSetupReadDone);
        // The layer colours are announced for version 2 as well, although that file has no display
        // record to load them from.
        EXPECT_EQ(into.calls, std::vector<std::string>{"layer colours"});
        EXPECT_EQ(read.printOffsetX, 0.0);
    }
}

TEST_F(SetupFileTest, TheDefaultFormTakesOnlyTheDrawingSettings)
{
    CDrawSet set;
    set.m_stepX = 0.125;
    FakeParts parts;
    CSetupOptions options = DistinctOptions();
    const Bytes file = Write(set, parts, options);

    CMemFile in(file);
    CArchive ar(&in, CArchive::load);
    CDrawSet back;
    FakeParts into;
    CSetupOptions read;
    int flag = 0;
    EXPECT_EQ(CSetupFile(Profile(), back, into, read).ReadDefault(ar, 0, &flag), kSetupReadDone);
    EXPECT_EQ(back.m_stepX, 0.125);
    EXPECT_TRUE(into.calls.empty());
    EXPECT_EQ(read.printOffsetX, 0.0);
    // Only the header and the drawing settings are used up. The 8 is one length byte, five letters
    // and two version bytes; everything after the settings stays unread in the archive.
    EXPECT_EQ(ar.GetBytesRemaining(), file.size() - 8 - Part(set).size());

    // Its writer puts the drawing settings alone into the archive, with no header.
    CMemFile out;
    {
        CArchive w(&out, CArchive::store);
        // Writer and reader are not a pair: ReadDefault expects a header in front of the settings,
        // and WriteDefault puts none there.
        CSetupFile(Profile(), set, parts, options).WriteDefault(w, 0, &flag);
        w.Close();
    }
    EXPECT_EQ(out.Data(), Part(set));
}

// The settings-only read of a new drawing has only an upper version limit: a version 0
// file, which the full read refuses, still gives its drawing settings here.
TEST_F(SetupFileTest, TheDefaultFormRefusesOnlyLaterVersions)
{
    CDrawSet set;
    set.m_stepX = 0.125;
    struct Case {
        WORD version;
        bool accepted;
    };
    const Case cases[] = {{0, true}, {1, true}, {5, true}, {6, false}, {0xFFFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes file = Rec().S("oscfb").W(c.version).Raw(Part(set)).bytes();
        CMemFile in(file);
        CArchive ar(&in, CArchive::load);
        CDrawSet back;
        // Still 42.0 after a refusal, which shows that the version is judged before any of the
        // settings are loaded.
        back.m_stepX = 42.0;
        FakeParts into;
        CSetupOptions read;
        int flag = 0;
        CScriptedAnswerer answers;
        if (c.accepted) {
            EXPECT_EQ(CSetupFile(Profile(), back, into, read).ReadDefault(ar, 0, &flag), kSetupReadDone);
            EXPECT_EQ(back.m_stepX, 0.125);
            EXPECT_EQ(ar.GetBytesRemaining(), 0u);
            EXPECT_TRUE(answers.ShownIds().empty());
        } else {
            EXPECT_THROW(CSetupFile(Profile(), back, into, read).ReadDefault(ar, 0, &flag), CUserException);
            EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_SETTINGS_TOO_NEW});
            EXPECT_EQ(back.m_stepX, 42.0);
        }
    }
    AppSettings().m_loadFormatLevel = kSetupListLevelTyped;
}

TEST_F(SetupFileTest, AnEditionWithoutSetupFilesReadsAndWritesNothing)
{
    // An extension id of 0 marks an edition without setup files. The header read below is a valid
    // one, so the result comes from the edition and not from the signature.
    Profile().SetupExtensionId = 0;
    CDrawSet set;
    FakeParts parts;
    CSetupOptions options;
    EXPECT_TRUE(Write(set, parts, options).empty());
    EXPECT_EQ(Read(Rec().S("oscfb").W(5).bytes(), set, parts, options, false), kSetupNoSetupFiles);
}
