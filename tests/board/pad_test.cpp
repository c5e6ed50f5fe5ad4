// The pad's values, its stored form against hand-laid records, the pad definitions of a drawing
// and the naming of pads after their sizes.
#include <cmath>
#include <limits>
#include <memory>

#include "board/pad.h"
#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/compound/path.h"
#include "foundation/typecodes.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/paddefinitions.h"
#include "shapes/drawing/storelayers.h"
#include "shapes/core/shapeconst.h"
#include "tests/support/archiveio.h"
#include "tests/text/textfixture.h"

using namespace textfixture;

namespace {

// The fields of one pad record in the order they are stored. The defaults make a complete pad that
// loads, so a test names only the field it varies, as in PadValues{.kind = 6}, and a refusal can
// then be put down to that one field.
struct PadValues {
    int kind = 3;
    double x = 10.0, y = -5.0;
    int drilled = 1;
    double hole = 0.8;
    // Zero means a name given by the user, which is stored as text. Any other id stands for a
    // built-in name, and the record then holds no text.
    unsigned nameId = 0;
    std::string name = "Mine";
    double angle = 90.0;
    double sx = 3.0, sy = 1.5;
};

// Lays the bytes of a record field by field without calling the pad's own writer, so that a change
// to the stored layout shows up as a difference from Store. The shape part comes first, then the
// pad's fields in the order of PadValues. A schema other than 1 gives a record that differs from a
// good one in that number alone.
Bytes PadRecord(const PadValues& v, unsigned schema = 1)
{
    // SetValues leaves pen and brush as they are, so the pen and brush of a new pad are the right
    // ones for every pad the tests compare with this record.
    CPad defaults;
    Rec r;
    r.Raw(ShapePart(defaults.GetPen(), defaults.GetBrush(), kLayerSolderSide, 2));
    r.W(schema).W(v.kind).D(v.x).D(v.y).B(v.drilled).D(v.hole).W(v.nameId);
    // The reader has to tell from the id whether text follows. Writing the name for a built-in id
    // would shift the angle and both sizes.
    if (v.nameId == 0)
        r.S(v.name);
    r.D(v.angle).D(v.sx).D(v.sy);
    return r;
}

// Sets the fields directly and does not call Recalc, so the values are stored exactly as given.
// The id and the name go in together through SetSizeName.
void SetValues(CPad& p, const PadValues& v)
{
    p.m_kind = v.kind;
    p.m_centre = CDPoint(v.x, v.y);
    p.m_drilled = v.drilled;
    p.m_holeDiameter = v.hole;
    p.SetSizeName(v.nameId, v.name.c_str());
    p.m_angle = v.angle;
    p.m_sizeX = v.sx;
    p.m_sizeY = v.sy;
}

} // namespace

TEST(Pad, DefaultsByKind)
{
    struct Case {
        int kind;
        double sx, sy, hole;
        int drilled;
    };
    // The sizes are whole thousandths of an inch in millimetres: 150 thou is 3.81, 75 is 1.905,
    // 300 is 7.62 and 60 is 1.524. The edge connector still gets a hole diameter of 0.8, but is
    // marked as not drilled.
    const Case cases[] = {
        {kPadCircular, 3.81, 3.81, 1.0, 1}, {kPadSquare, 3.81, 3.81, 1.0, 1},   {kPadRoundRect, 3.81, 1.905, 0.8, 1},
        {kPadRect, 3.81, 1.905, 0.8, 1},    {kPadEllipse, 3.81, 1.905, 0.8, 1}, {kPadEdgeConnector, 7.62, 1.524, 0.8, 0},
    };
    for (const Case& k : cases) {
        CPad p;
        p.SetKindDefaults(k.kind, 90.0);
        EXPECT_NEAR(p.m_sizeX, k.sx, 1e-12) << k.kind;
        EXPECT_NEAR(p.m_sizeY, k.sy, 1e-12) << k.kind;
        EXPECT_DOUBLE_EQ(p.m_holeDiameter, k.hole) << k.kind;
        EXPECT_EQ(p.m_drilled, k.drilled) << k.kind;
        EXPECT_DOUBLE_EQ(p.m_angle, 90.0);
        EXPECT_EQ(p.m_sizeName, CString("Medium"));
        EXPECT_EQ(p.GetLayer(), kLayerSolderSide);
        EXPECT_EQ(p.GetBrush().GetFillColour(), RGB(255, 0, 0));
    }
    // A circle has no orientation to keep.
    CPad round;
    // The loop above finds 90 degrees on the circular pad too, because it reads the angle straight
    // after SetKindDefaults. The angle is dropped only once Recalc has run, so both calls are
    // needed here.
    round.SetKindDefaults(kPadCircular, 45.0);
    round.Recalc();
    EXPECT_DOUBLE_EQ(round.m_angle, 0.0);
}

TEST(Pad, CopiesTakeTheirShareOfTheValues)
{
    CPad source;
    SetValues(source, PadValues{.drilled = 0});
    CPad all;
    all.CopyAll(source);
    // Comparing the stored bytes covers every field of the record in one check.
    EXPECT_EQ(Store(all, 2), Store(source, 2));
    // Taking a definition's sizes leaves the pad its own kind, place and orientation.
    CPad sized;
    sized.m_centre = CDPoint(1, 2);
    sized.m_angle = 30;
    sized.CopyValuesFrom(source);
    // Kind, centre and angle are the pad's own. The hole of 0.8, the drilled mark of 0, the name
    // "Mine" and the sizes 3.0 by 1.5 come from the source. Recalc is not called, so the circular
    // pad still has its 30 degrees.
    EXPECT_EQ(Store(sized, 2), PadRecord(PadValues{.kind = kPadCircular, .x = 1, .y = 2, .drilled = 0, .angle = 30}));
}

TEST(PadRecord, RoundTripsAgainstHandLaidRecords)
{
    // The first pad has a user name, so its record holds the text. The second has a built-in id,
    // so its record goes straight from the id to the angle.
    for (const PadValues& v : {PadValues{}, PadValues{.kind = 0, .nameId = 18418, .angle = 0.0}}) {
        CPad pad;
        SetValues(pad, v);
        const Bytes stored = Store(pad, 2);
        // The bytes are checked before they are loaded again. A round trip alone would pass if
        // writer and reader shared the same mistake.
        EXPECT_EQ(stored, PadRecord(v)) << v.nameId;
        CPad back;
        EXPECT_EQ(Load(back, stored), 0u);
        EXPECT_EQ(back.m_kind, v.kind);
        EXPECT_DOUBLE_EQ(back.m_centre.y, v.y);
        EXPECT_DOUBLE_EQ(back.m_angle, v.angle);
        EXPECT_DOUBLE_EQ(back.m_sizeY, v.sy);
        EXPECT_EQ(back.m_sizeNameId, v.nameId);
        // A built-in id takes its name from the string table, whatever the pad was called.
        EXPECT_EQ(back.m_sizeName, CString(v.nameId ? "Large" : "Mine"));
    }
}

TEST(PadRecord, RefusesLaterAndDamagedRecords)
{
    CPad a;
    // Everything after the schema number is a good record, so the number 2 alone must cause the
    // refusal.
    EXPECT_TRUE(RefusedAsTooNew(a, PadRecord(PadValues{}, 2)));
    CPad b;
    EXPECT_TRUE(RefusedAsDamaged(b, PadRecord(PadValues{.kind = 6})));
    CPad c;
    // Infinity fills its eight bytes like any other double, so reading succeeds and only a check
    // of the value can refuse it.
    EXPECT_TRUE(RefusedAsDamaged(c, PadRecord(PadValues{.x = std::numeric_limits<double>::infinity()})));
    CPad d;
    Bytes cut = PadRecord(PadValues{});
    // Four bytes are half of the last double, so the record ends in the middle of the second size.
    cut.resize(cut.size() - 4);
    EXPECT_TRUE(RefusedAsDamaged(d, cut));
    // A user name longer than the record.
    CPad e;
    Bytes longName = PadRecord(PadValues{.name = "ab"});
    // Counted from the end: angle and two sizes take 3 * 8 = 24 bytes, and "ab" with its length
    // byte takes 3, so the length byte lies 27 bytes before the end.
    const size_t nameAt = longName.size() - 3 * 8 - 3;
    // Stops the test if the layout has changed, because the next line would then overwrite some
    // other byte and the refusal would prove nothing about names.
    ASSERT_EQ(longName[nameAt], 2);
    // Only 26 bytes follow the length byte, 2 of text and 24 of doubles, so a length of 200 runs
    // past the end.
    longName[nameAt] = 200;
    EXPECT_TRUE(RefusedAsDamaged(e, longName));
}

TEST(PadRecord, OldestLevelListsThePadAsItsOutlinePath)
{
    CShapeList list;
    CPad pad;
    pad.m_centre = CDPoint(5, 5);
    // The centre was set directly on the field, so the extent has to be worked out again before it
    // is compared with that of the path.
    pad.Recalc();
    list.AddShape(&pad);
    const Bytes stored = Store(list, 0);
    // The list points at a local pad that is declared after it and so is destroyed first. The
    // pointer is taken out while the pad still exists.
    list.RemoveAll();

    CShapeListD back;
    Load(back, stored);
    ASSERT_EQ(back.CountShapes(), 1);
    const auto* path = dynamic_cast<const CPath*>(back.GetFirstShape());
    ASSERT_NE(path, nullptr);
    // The copper circle and the hole circle.
    EXPECT_EQ(path->Segments().CountShapes(), 2);
    EXPECT_TRUE(path->StoredExtent().Equals(pad.StoredExtent()));
}

// At the oldest level a pad on a layer with its own colour is written as its outline in that
// colour: the fill takes the layer's colour, the line keeps the pad's pen.
TEST(PadRecord, OldestLevelGivesThePadItsLayersColour)
{
    // One layer with a colour of its own and one without, so that both outcomes of the fill check
    // below are reached with the same pad.
    CLayerList layers;
    auto* coloured = CLayerList::NewLayer("Copper", "");
    coloured->m_usesColour = 1;
    coloured->m_colour = RGB(0, 0, 255);
    ASSERT_TRUE(layers.AddLayer(coloured));
    auto* plain = CLayerList::NewLayer("Plain", "");
    ASSERT_TRUE(layers.AddLayer(plain));
    for (const CLayer* layer : {static_cast<const CLayer*>(coloured), static_cast<const CLayer*>(plain)}) {
        SCOPED_TRACE(layer->m_name.c_str());
        CShapeList list;
        CPad pad;
        pad.m_centre = CDPoint(5, 5);
        pad.SetLayer(layer->m_id, nullptr);
        pad.Recalc();
        list.AddShape(&pad);
        const Bytes stored = archiveio::StoreAtLevel(0, [&](CArchive& ar) {
            // The layers must be attached to the archive before the list is written and stay so
            // until it is done. The object therefore lives in the same scope as the call to
            // SerializeEx.
            const CStoreLayers store(ar, &layers);
            int flag = 0;
            list.SerializeEx(ar, 0, &flag);
        });
        list.RemoveAll();

        CShapeListD back;
        Load(back, stored);
        const auto* path = dynamic_cast<const CPath*>(back.GetFirstShape());
        ASSERT_NE(path, nullptr);
        // The outline on "Copper" is filled with blue, RGB(0, 0, 255), while the one on "Plain"
        // keeps the pad's own fill.
        EXPECT_EQ(path->GetBrush().GetFillColour(), layer->m_usesColour ? layer->m_colour : pad.GetBrush().GetFillColour());
        EXPECT_EQ(path->GetPen().m_colour, pad.GetPen().m_colour);
    }
}

TEST(PadDefinitions, TheDrawingStartsWithTheDefaultSet)
{
    CDrawing drawing;
    drawing.Reset();
    ASSERT_EQ(drawing.m_padDefinitions.CountShapes(), kDefaultPadCount);
    int perKind[kPadKindCount] = {};
    for (POSITION pos = drawing.m_padDefinitions.GetHeadPosition(); pos;) {
        const auto* pad = dynamic_cast<const CPad*>(drawing.m_padDefinitions.GetNextShape(pos));
        ASSERT_NE(pad, nullptr);
        // The kind serves directly as an index, so each definition must have a kind below
        // kPadKindCount.
        ++perKind[pad->m_kind];
        EXPECT_TRUE(pad->HasNamedSize());
        // This holds for the edge connector definitions as well, although SetKindDefaults leaves a
        // pad of that kind undrilled.
        EXPECT_EQ(pad->m_drilled, 1);
    }
    // The counts add up to 5 + 5 + 4 * 3 = 22, which the number of default definitions asserted
    // above must match.
    EXPECT_EQ(perKind[kPadCircular], 5);
    EXPECT_EQ(perKind[kPadSquare], 5);
    for (int kind : {kPadEllipse, kPadRoundRect, kPadRect, kPadEdgeConnector})
        EXPECT_EQ(perKind[kind], 3) << kind;

    // The medium circular definition is the 0.15 inch pad with a 1 mm hole.
    CPadDefinitions definitions(drawing.m_padDefinitions);
    CPad pad;
    // A size of 9 mm is wrong on purpose: the 3.81 expected below can then only have come from the
    // definition, found without the help of the sizes.
    pad.m_sizeX = pad.m_sizeY = 9.0;
    pad.ApplyPadDefinitions(&definitions);
    EXPECT_NEAR(pad.m_sizeX, 3.81, 1e-12);
    EXPECT_DOUBLE_EQ(pad.m_holeDiameter, 1.0);
}

TEST(PadDefinitions, PadsAreNamedAfterTheirSizes)
{
    CDrawing drawing;
    drawing.Reset();
    CPadDefinitions definitions(drawing.m_padDefinitions);

    // Sizes of the large round rectangle under the name "Small" take the name "Large".
    CPad renamed;
    // Has to come first, since it also sets the name, sizes and hole that the next lines replace.
    renamed.SetKindDefaults(kPadRoundRect, 0.0);
    renamed.SetSizeName(IDS_PAD_SMALL);
    renamed.m_sizeX = ThouToMm(180);
    renamed.m_sizeY = ThouToMm(90);
    renamed.m_holeDiameter = 1.0;
    // Works the other way round from ApplyPadDefinitions: the sizes stay and the name follows
    // them. 180 by 90 thou is 4.572 by 2.286 mm.
    renamed.UpdatePadStyle(&definitions);
    EXPECT_EQ(renamed.m_sizeNameId, static_cast<UINT>(IDS_PAD_LARGE));
    EXPECT_EQ(renamed.m_sizeName, CString("Large"));

    CPad odd;
    // No definition has these sizes, so the pad falls back to the name "Custom".
    odd.m_sizeX = odd.m_sizeY = 2.0;
    odd.UpdatePadStyle(&definitions);
    EXPECT_EQ(odd.m_sizeName, CString("Custom"));

    // A custom pad without a hole takes the hole of the definition of its sizes.
    CPad custom;
    custom.SetSizeName(IDS_PAD_SIZE_CUSTOM);
    custom.m_drilled = 0;
    custom.m_holeDiameter = 0.0;
    // 200 thou is 5.08 mm. The name says only that the pad is custom, so the definition has to be
    // found by these sizes.
    custom.m_sizeX = custom.m_sizeY = ThouToMm(200);
    custom.LookUpDefinition(&definitions);
    EXPECT_DOUBLE_EQ(custom.m_holeDiameter, 1.2);
}

TEST(Pad, CopiesAndComparisons)
{
    CPad a;
    SetValues(a, PadValues{});
    CPad b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.HasSameSizes(a));
    EXPECT_DOUBLE_EQ(b.m_centre.x, 10.0);
    EXPECT_EQ(b.m_sizeName, CString("Mine"));
    // The same name in other letters and with id 0 still counts as the same type, so the
    // comparison ignores case.
    b.SetSizeName(0, "MINE");
    EXPECT_TRUE(b.IsSamePadType(a));
    EXPECT_EQ(a.GetSizeValueCount(), 2);
    // Only the kind changes, so it alone makes the types differ. A square pad has one size value
    // where kind 3 has two.
    b.m_kind = kPadSquare;
    EXPECT_EQ(b.GetSizeValueCount(), 1);
    EXPECT_FALSE(b.IsSamePadType(a));
    b.m_kind = kPadEdgeConnector;
    EXPECT_FALSE(b.HasHoleOption());
}

// The centre is a pad's one node: deleting it deletes the pad, any other node leaves the pad
// as it was; the adjust command gives the adjusted pad only to a pad in edit.
TEST(PadNodeEdit, DeletingTheCentreDeletesThePadAndAdjustReplacesAPadInEdit)
{
    CPad pad;
    pad.m_centre = CDPoint(3.0, 4.0);
    pad.Recalc();
    CDPointListD nodes;
    CShapeList inEdit;
    CControlsParams rec;
    // The record holds pointers to these lists, so nodes and shapes added later in the test reach
    // the next call without setting the record up again.
    rec.m_nodes = &nodes;
    rec.m_shapes = &inEdit;
    CDPointListD nodesOut;
    CShapeListD editList;
    // Both outputs start with values that the calls must not leave behind, so a call that forgets
    // to set them is noticed.
    int absorbed = 1;
    ShapeResult code = kResultNotSupported;

    nodes.AddUnique(CDPoint(9.0, 9.0));
    EXPECT_FALSE(pad.TestNodeSelection(kNodeEditDeleteNode, &rec));
    std::unique_ptr<CShape> kept(pad.CopyForNodeEdit(kNodeEditDeleteNode, &rec, kLayerAny, &nodesOut, &editList,
                                                     &absorbed, &code));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(code, kResultDone);
    EXPECT_EQ(absorbed, 0);
    EXPECT_TRUE(kept->IsSameAs(&pad, 0));
    EXPECT_EQ(nodesOut.GetCount(), 0);

    // The list still holds the node at (9, 9). One node on the centre is enough for the pad to go,
    // whatever else is selected.
    nodes.AddUnique(pad.m_centre);
    EXPECT_TRUE(pad.TestNodeSelection(kNodeEditDeleteNode, &rec));
    // A null result together with kResultDone means that the pad was deleted, not that the command
    // failed.
    EXPECT_EQ(pad.CopyForNodeEdit(kNodeEditDeleteNode, &rec, kLayerAny, &nodesOut, &editList, &absorbed, &code),
              nullptr);
    EXPECT_EQ(code, kResultDone);

    auto* adjusted = new CPad;
    adjusted->CopyFrom(pad);
    // Sizes of 5 mm set the adjusted pad apart from the original, so IsSameAs can tell which of
    // the two was returned.
    adjusted->m_sizeX = adjusted->m_sizeY = 5.0;
    adjusted->Recalc();
    rec.SetAdjusted(adjusted);
    EXPECT_FALSE(pad.TestNodeSelection(kNodeEditAdjust, &rec));
    std::unique_ptr<CShape> notInEdit(
        pad.CopyForNodeEdit(kNodeEditAdjust, &rec, kLayerAny, &nodesOut, &editList, &absorbed, &code));
    ASSERT_NE(notInEdit, nullptr);
    EXPECT_TRUE(notInEdit->IsSameAs(&pad, 0));
    // The only change since the call that returned a plain copy, so being in this list is what
    // lets the adjusted pad through.
    inEdit.AddShape(&pad);
    EXPECT_TRUE(pad.TestNodeSelection(kNodeEditAdjust, &rec));
    std::unique_ptr<CShape> replaced(
        pad.CopyForNodeEdit(kNodeEditAdjust, &rec, kLayerAny, &nodesOut, &editList, &absorbed, &code));
    ASSERT_NE(replaced, nullptr);
    EXPECT_TRUE(replaced->IsSameAs(adjusted, 0));
    EXPECT_EQ(editList.CountShapes(), 1);
    EXPECT_TRUE(nodesOut.Contains(pad.m_centre));
    // The list only borrowed the local pad, so the pointer is taken out before the list is
    // destroyed.
    inEdit.RemoveAll();
}
