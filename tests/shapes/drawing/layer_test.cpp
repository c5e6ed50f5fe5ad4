/*
 * Drives the layer list through numbering, default sets, name and id lookups, visibility, storing
 * and loading, and checks the paint's visibility table against it. Default sets, colours and some
 * visibility and kind rules depend on a globally installed profile, so tests that need one keep a
 * ProfileScope alive and edit its profile before calling the list. Layers are built by a small
 * helper and handed to a list as raw pointers. The archive tests store a list at a given level,
 * compare the bytes and load them into a second list.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/layervisibility.h"
#include "shapes/core/shapeconst.h"
#include "tests/support/archiveio.h"

namespace {
using archiveio::Bytes;
using archiveio::Hex;
// Gives a heap layer that is meant to be handed to a list. An id of 0 leaves the numbering to
// AddLayer, while any other id is kept; AddTailSafe is used below only with layers that already
// carry their id.
CLayer* Layer(const char* name, int id = 0)
{
    CLayer* l = CLayerList::NewLayer(name, name);
    l->m_id = id;
    return l;
}

// Installs the address of its own profile, so later edits to scope.profile take effect without
// installing it again. The destructor body runs before the member is destroyed, so no pointer to a
// dead profile stays behind. It puts back nullptr and not the former profile, so an inner scope
// would leave an outer one uninstalled.
struct ProfileScope {
    CLayerProfile profile;
    ProfileScope() { InstallLayerProfile(&profile); }
    ~ProfileScope() { InstallLayerProfile(nullptr); }
};
}  // namespace

TEST(LayerList, HandsOutIdsAroundThePredefinedBand)
{
    CLayerListD list;
    // 32511 is the last id below the predefined band: it is still handed out, and the counter then
    // jumps over 32512 to 32640 and lands on 32641.
    list.m_nextId = 32511;
    list.AddLayer(Layer("a"));
    EXPECT_NE(list.FindById(32511), nullptr);
    EXPECT_EQ(list.m_nextId, 32641);

    // An id given explicitly is kept even inside the band, and it must not move the counter.
    list.AddLayer(Layer("band", 32600));
    EXPECT_NE(list.FindById(32600), nullptr);
    EXPECT_EQ(list.m_nextId, 32641);

    CLayerListD used;
    for (int id = 1; id <= 5; ++id)
        used.AddTailSafe(Layer("u", id));
    // The counter is set back among ids in use. After 3 it has to pass 4 and 5, which are taken,
    // and stop at 6.
    used.m_nextId = 3;
    used.AddLayer(Layer("new"));
    EXPECT_NE(used.FindById(3), nullptr);
    EXPECT_EQ(used.m_nextId, 6);

    // The current layer cannot be deleted, so id 2 is refused while id 4 goes.
    used.m_currentId = 2;
    EXPECT_FALSE(used.DeleteById(2));
    EXPECT_TRUE(used.DeleteById(4));
}

// Every layer of the default sets carries its description, so the stored layer records are
// as long as the ones other releases write; a missing string would silently shorten them.
TEST(LayerList, EveryDefaultLayerHasItsDescription)
{
    ProfileScope scope;
    for (int scheme : {1, 2, 3}) {
        SCOPED_TRACE(scheme);
        scope.profile.layerScheme = scheme;
        CLayerListD list;
        list.ResetToDefaults();
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CLayer* layer = list.GetNextLayer(pos);
            EXPECT_FALSE(layer->m_description.IsEmpty()) << layer->m_id;
        }
    }
    scope.profile.layerScheme = 2;
    CLayerListD board;
    board.ResetToDefaults();
    ASSERT_NE(board.FindById(kLayerPicture), nullptr);
    EXPECT_EQ(board.FindById(kLayerPicture)->m_description,
              CString("For illustrations of \"real components\".  This layer is always drawn last (on top of other layers)."));
}

TEST(LayerList, PredefinedSetsAndDefaults)
{
    ProfileScope scope;
    scope.profile.layerScheme = 2;
    CLayerListD list;
    list.ResetToDefaults();
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.m_currentId, kLayerSolderSide);
    EXPECT_EQ(*list.GetLayerName(kLayerSolderSide), CString("Solder Side"));
    EXPECT_EQ(list.GetLayerKind(kLayerBothSides), kLayerKindBothSides);
    EXPECT_FALSE(list.IsVisible(kLayerPicture));
    EXPECT_EQ(list.GetLayerKind(kLayerMakeComponentSide), kLayerKindMake);

    // A reset replaces the contents and does not append: the same list goes from ten layers to two
    // here, and to three below.
    scope.profile.layerScheme = 3;
    list.ResetToDefaults();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.m_currentId, kLayerGraphics);

    scope.profile.layerScheme = 1;
    list.ResetToDefaults();
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(*list.GetLayerName(1), CString("Layer 1"));
    EXPECT_EQ(list.m_currentId, 1);
    EXPECT_EQ(list.m_nextId, 4);
}

TEST(LayerList, NewBoardLayersTakeTheApplicationsColours)
{
    ProfileScope scope;
    scope.profile.layerScheme = 2;
    CLayerListD list;
    // Without colours of the application's own, the copper layers are red, green and blue.
    list.ResetToDefaults();
    // A COLORREF holds red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
    EXPECT_EQ(list.FindById(kLayerSolderSide)->m_colour, 0x0000FFu);
    EXPECT_EQ(list.FindById(kLayerBothSides)->m_colour, 0xFF0000u);

    // The three slots are, in order, solder side, component side and both sides, as the checks
    // below show. The lambda captures nothing.
    scope.profile.readDefaultColours = [](COLORREF colours[3]) -> BOOL {
        colours[0] = 0x112233;
        colours[1] = 0x445566;
        colours[2] = 0x778899;
        return TRUE;
    };
    list.ResetToDefaults();
    EXPECT_EQ(list.FindById(kLayerSolderSide)->m_colour, 0x112233u);
    EXPECT_EQ(list.FindById(kLayerComponentSide)->m_colour, 0x445566u);
    EXPECT_EQ(list.FindById(kLayerBothSides)->m_colour, 0x778899u);
    // The minimal set that shapes moved off copper need keeps its fixed colours.
    CLayerListD minimal;
    minimal.EnsureMinimalBoardLayers();
    EXPECT_EQ(minimal.FindById(kLayerSolderSide)->m_colour, 0x0000FFu);

    // An application without a main frame has no colours of its own.
    scope.profile.readDefaultColours = [](COLORREF colours[3]) -> BOOL {
        // One slot is filled before FALSE is returned, so the list must go by the return value and
        // ignore whatever the array holds.
        colours[0] = 0x010101;
        return FALSE;
    };
    list.ResetToDefaults();
    EXPECT_EQ(list.FindById(kLayerSolderSide)->m_colour, 0x0000FFu);
}

TEST(LayerList, DrawingLayerGovernsUserLayersInTheBoardScheme)
{
    ProfileScope scope;
    scope.profile.layerScheme = 2;
    CLayerListD list;
    list.ResetToDefaults();
    list.AddLayer(Layer("mine"));
    // The checks take id 1 for the layer just added. It is hidden through the drawing layer,
    // without its own flag being set here, while the solder side stays visible.
    ASSERT_TRUE(list.SetVisibleById(kLayerDrawing, 0));
    EXPECT_FALSE(list.IsVisible(1));
    EXPECT_TRUE(list.IsVisible(kLayerSolderSide));
    EXPECT_FALSE(list.IsVisible(kLayerMakeSolderSide));   // hidden from the start

    scope.profile.makeLayersAsDrawing = TRUE;
    // The make layers start hidden, so the check after hiding the drawing layer would prove
    // nothing without changing their state first.
    list.SetMakeLayersState(1, 1);
    list.SetVisibleById(kLayerDrawing, 0);
    EXPECT_FALSE(list.IsVisible(kLayerMakeSolderSide));

    // The solder side is the current layer after a scheme 2 reset, which is why hiding it is now
    // refused.
    scope.profile.protectCurrentLayer = TRUE;
    EXPECT_FALSE(list.SetVisibleById(kLayerSolderSide, 0));
}

TEST(LayerList, KindCompatibility)
{
    ProfileScope scope;
    // The inner unique_ptr frees the original at the end of this statement, so the duplicate has
    // to stand on its own. It stays owned here while the next line copies it into a local layer.
    const std::unique_ptr<CKVObject> duplicate(std::unique_ptr<CKVObject>(Layer("c"))->Duplicate());
    CLayer copper = *static_cast<CLayer*>(duplicate.get());
    copper.m_kind = kLayerKindCopper;
    EXPECT_TRUE(copper.IsKindCompatible(kLayerRequestPad));
    EXPECT_FALSE(copper.IsKindCompatible(kLayerRequestDrawing));
    CLayer make;
    make.m_kind = kLayerKindMake;
    EXPECT_FALSE(make.IsKindCompatible(kLayerRequestAny));
    // The same layer object now gives the opposite answer: the profile is consulted at each call
    // and nothing is cached in the layer.
    scope.profile.makeLayersAsDrawing = TRUE;
    EXPECT_TRUE(make.IsKindCompatible(kLayerRequestAny));
    EXPECT_TRUE(make.IsKindCompatible(kLayerRequestDrawing));
}

TEST(LayerList, SchemaTwoFixtureRoundTrips)
{
    CLayerListD list;
    CLayer* l = Layer("Top", 7);
    l->m_description = "d";
    l->m_kind = 3;
    l->m_usesColour = 1;
    l->m_colour = 0x0000FF;
    list.AddTailSafe(l);
    list.m_currentId = 7;
    list.m_nextId = 8;
    const Bytes bytes = archiveio::StoreAtLevel(2, [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); });
    // Comparing with literal bytes catches a change made alike to writing and reading, which the
    // round trip below would let through.
    EXPECT_EQ(bytes, Hex("0200 0700 0800 0100 01000000 0100 "
                         "0200 03546F70 0164 0700 01 01 0300 01 FF000000"));
    CLayerListD back;
    archiveio::LoadWith(bytes, [&](CArchive& ar) { back.SerializeEx(ar, 0, nullptr); });
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.FindById(7)->m_colour, 0x0000FFu);
    EXPECT_EQ(back.m_currentId, 7);
}

TEST(LayerList, SaveLevelZeroWritesTheOldForm)
{
    ProfileScope scope;
    scope.profile.layerScheme = 2;
    CLayerListD list;
    list.ResetToDefaults();
    list.SetCurrentById(kLayerComponentSide);
    // Hidden in memory but expected back as visible: the old form stores this layer with m_visible
    // 1, so storing must not leave that value in the list.
    list.FindById(kLayerDrawing)->m_visible = 0;
    const Bytes bytes = archiveio::StoreAtLevel(0, [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); });
    // Only the first six bytes are compared literally; the rest is checked by loading it.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), Hex("0100 077F 0100"));
    EXPECT_EQ(list.FindById(kLayerDrawing)->m_visible, 0);   // restored after the write

    CLayerListD back;
    archiveio::LoadWith(bytes, [&](CArchive& ar) { back.SerializeEx(ar, 0, nullptr); });
    const CLayer* both = back.FindById(kLayerBothSides);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->m_kind, kLayerKindBothSides);
    EXPECT_EQ(both->m_colour, 0xFF0000u);
    // Descriptions are cut to forty characters for older releases.
    EXPECT_EQ(back.FindById(kLayerSolderSide)->m_description.GetLength(), 40);
    EXPECT_EQ(back.FindById(kLayerDrawing)->m_visible, 1);
}

TEST(LayerList, RefusesLaterSchemas)
{
    CScriptedAnswerer answers;
    CLayerListD list;
    EXPECT_THROW(archiveio::LoadWith(Hex("0300 0000 0100"), [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); }),
                 CUserException);
    // Here the list's own header is acceptable, and the refusal has to come from the layer record
    // after it.
    EXPECT_THROW(archiveio::LoadWith(Hex("0200 0000 0100 0100 01000000 0100 0300"),
                          [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); }),
                 CUserException);
}

TEST(LayerList, NameClashesWithPredefinedNames)
{
    CLayerListD list;
    // Names are matched without regard to case. This one clashes with the predefined "Solder Side"
    // and gets a suffix, and "Mine" and "MINE" end up as one layer, so three additions leave two.
    list.AddLayer(Layer("solder side"));
    list.AddLayer(Layer("Mine"));
    list.AddLayer(Layer("MINE"));
    EXPECT_TRUE(list.ResolveNameClashes());
    EXPECT_EQ(*list.GetLayerName(1), CString("solder side (User)"));
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(LayerList, LookupsFollowTheListThroughItsChanges)
{
    CLayerListD list;
    // Many names: each is added once and found again under its id, in one pass each way.
    constexpr int kMany = 100000;
    // Ids are recorded, not computed from i, because the numbering skips the predefined band on
    // the way to 100000 layers.
    std::vector<int> ids;
    for (int i = 0; i < kMany; ++i)
        ids.push_back(list.AddOrFindByName(Layer(("L" + std::to_string(i)).c_str())));
    ASSERT_EQ(list.GetCount(), kMany);
    for (int i = 0; i < kMany; i += 997) {
        // Adding a name already present returns the id of the existing layer and must not lengthen
        // the list, which the count after the loop confirms.
        EXPECT_EQ(list.AddOrFindByName(Layer(("L" + std::to_string(i)).c_str())), ids[static_cast<std::size_t>(i)]);
        EXPECT_EQ(list.FindById(ids[static_cast<std::size_t>(i)])->m_name, CString(("L" + std::to_string(i)).c_str()));
    }
    EXPECT_EQ(list.GetCount(), kMany);
    // Deleting many at once.
    std::unordered_set<int> odd;
    // Odd refers to positions in ids, not to id values: L1, L3 and so on go, which is half of the
    // layers. A search for a deleted name then gives 0.
    for (std::size_t i = 1; i < ids.size(); i += 2)
        odd.insert(ids[i]);
    list.DeleteByIds(odd);
    EXPECT_EQ(list.GetCount(), kMany / 2);
    EXPECT_EQ(list.FindIdByName("L1"), 0);
    EXPECT_EQ(list.FindIdByName("L2"), ids[2]);

    // Renamed in place, removed, added again: the lookups answer as a walk of the list would.
    CLayerListD named;
    for (int i = 0; i < 40; ++i)
        named.AddLayer(Layer(("F" + std::to_string(i)).c_str()));
    named.AddLayer(Layer("A"));
    named.AddLayer(Layer("B"));
    CLayer* a = named.FindByName("A");
    ASSERT_NE(a, nullptr);
    // Writing m_name directly bypasses the list, so LayerRenamed has to follow before the new name
    // can be relied on to find the layer.
    a->m_name = "C";
    named.LayerRenamed();
    EXPECT_EQ(named.FindByName("A"), nullptr);
    EXPECT_EQ(named.FindByName("C"), a);
    a->m_name = "D";   // not announced: the old name no longer finds it
    EXPECT_EQ(named.FindByName("C"), nullptr);
    // Removal takes the layer out without deleting it: its id is read on a later line and the same
    // object is added again, keeping that id.
    named.RemoveIfPresent(a);
    EXPECT_NE(named.FindByName("B"), nullptr);
    EXPECT_EQ(named.FindById(a->m_id), nullptr);
    named.AddLayer(a);
    EXPECT_EQ(named.FindById(a->m_id), a);
}

// The paint's layer table must answer as the list does for every id, whatever the list holds.
TEST(LayerVisibility, AnswersAsTheListForEveryKindOfId)
{
    CLayerListD list;
    auto add = [&](int id, int visible) {
        CLayer* layer = Layer("l", id);
        layer->m_visible = visible;
        list.AddTailSafe(layer);
    };
    add(1, 1);
    add(2, 0);
    add(2, 1);        // a second layer of an id: the first answers
    add(-5, 0);       // ids a damaged file may hold, outside any table
    add(1 << 20, 0);
    add(kLayerSolderSide, 0);
    add(kLayerComponentSide, 1);
    add(kLayerBothSides, 0);
    // Mixes ids the list holds with ids it lacks, such as 3, 0, -1 and 70000, so that the answer
    // for unknown layers is compared too.
    const int asked[] = {1, 2, 3, 0, -1, -5, 1 << 20, (1 << 20) + 1, 70000, kLayerSolderSide, kLayerComponentSide,
                         kLayerBothSides, kLayerPicture};
    auto compare = [&](const char* when) {
        // The table is built anew for each comparison, so it reflects changes made to the list
        // since the last one.
        const CLayerVisibility table(list);
        for (int id : asked)
            EXPECT_EQ(table.ShowsShapeOn(id), bool(list.ShowsShapeOn(id))) << when << ", layer " << id;
    };
    compare("as built");
    // Fixed expectations are needed beside the comparison, which would also pass if table and list
    // were wrong in the same way.
    EXPECT_FALSE(CLayerVisibility(list).ShowsShapeOn(2));
    EXPECT_FALSE(CLayerVisibility(list).ShowsShapeOn(-5));
    EXPECT_TRUE(CLayerVisibility(list).ShowsShapeOn(kLayerBothSides));  // the component side shows
    list.FindById(kLayerComponentSide)->m_visible = 0;
    compare("both sides hidden");
    EXPECT_FALSE(CLayerVisibility(list).ShowsShapeOn(kLayerBothSides));
    CLayerListD empty;
    // With no layers at all, shapes show on any id asked here, even a negative one.
    EXPECT_TRUE(CLayerVisibility(empty).ShowsShapeOn(kLayerBothSides));
    EXPECT_TRUE(CLayerVisibility(empty).ShowsShapeOn(-3));
}
