// Remove All Character Shifts, Remove Text Distortion and Remove Text from Path through the
// document: what each offers, what it puts in place of the selection, and the one Undo.
#include <memory>
#include <vector>

#include "document/core/cmdstateids.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "text/text.h"
#include "toolfixture.h"

namespace {

using namespace cmdstate;

// Builds a text that stands in no document yet: the layer comes from the document's current one,
// and the caller still has to hand the text to AddNewShape. Recalc comes last, so the stored
// extent reflects the string, height and insertion point set before it.
CText* PlainText(const COrlaDoc& doc, const char* string, const CDPoint& at)
{
    auto* t = new CText;
    t->m_string = string;
    t->m_style.EditStyle().m_height = 8.0;
    t->m_insertion = at;
    t->SetLayer(doc.CurrentLayer(), nullptr);
    t->Recalc();
    return t;
}

// Shifts one character by (2, 3). The shift is set after PlainText has already recalculated, hence
// the second Recalc.
CText* ShiftedText(const COrlaDoc& doc)
{
    CText* t = PlainText(doc, "Shift", CDPoint(10, 10));
    t->GetCharacterAt(2)->EditStyle().m_shift = CDSize(2, 3);
    t->Recalc();
    return t;
}

// The envelope rectangle is the extent PlainText's Recalc has just stored, so it has to be read
// before the envelope is set. The envelope itself is a straight line along the diagonal of that
// rectangle, from (left, bottom) to (right, top).
CText* EnvelopedText(const COrlaDoc& doc)
{
    CText* t = PlainText(doc, "Bulge", CDPoint(10, 40));
    t->m_envelopeRect = t->StoredExtent();
    const CDRect r = t->m_envelopeRect;
    t->SetEnvelope(new CLine(CDPoint(r.left, r.bottom), CDPoint(r.right, r.top), nullptr, nullptr, 1));
    return t;
}

// The insertion point starts at (0, 0), away from the path's start at (4, 70), so the insertion
// check in kCases can only succeed if the command moves the text. The path is recalculated before
// the text that runs along it.
CText* PathText(const COrlaDoc& doc)
{
    CText* t = PlainText(doc, "Along", CDPoint(0, 0));
    t->m_kind = kTextOnPath;
    t->SetPath(new CLine(CDPoint(4, 70), CDPoint(48, 88), nullptr, nullptr, 1));
    t->GetPath()->Recalc();
    t->Recalc();
    return t;
}

// One command with the text it applies to: normalised must be false for what make returns and true
// for the text the command puts in its place.
struct NormaliseCase {
    const char* name;
    int command;
    CText* (*make)(const COrlaDoc&);
    bool (*normalised)(const CText&);
};

const NormaliseCase kCases[] = {
    {"shifts", kRemoveCharShifts, ShiftedText, [](const CText& t) { return !t.HasCharacterShifts(); }},
    {"distortion", kRemoveTextDistortion, EnvelopedText, [](const CText& t) { return !t.IsEnveloped(); }},
    {"path", kRemoveTextFromPath, PathText,
     [](const CText& t) { return t.m_kind == kTextLinear && t.m_insertion.Equals(CDPoint(4, 70)); }},
};

class NormaliseTextTest : public ToolDocTest {
protected:
    std::vector<CShape*> Shapes() const { return ShapesOf<CShape>(); }
    // Empties the selection first, so a state read afterwards depends on these shapes alone.
    void SelectOnly(const std::vector<CShape*>& shapes)
    {
        doc.Selection().RemoveAll();
        for (CShape* s : shapes)
            doc.Selection().AddShape(s);
    }
};

// A plain text and a line are offered nothing; with the text the command applies to, the whole
// selection is replaced (the others by duplicates), and one Undo brings back the originals.
TEST_F(NormaliseTextTest, EachCommandReplacesTheSelectionAsOneUndoableStep)
{
    for (const NormaliseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty document, because the counts and positions checked below
        // assume exactly three shapes.
        doc.DeleteContents();
        CText* plain = PlainText(doc, "Plain", CDPoint(60, 10));
        auto* line = new CLine(CDPoint(0, 0), CDPoint(30, 5), &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer());
        CText* target = c.make(doc);
        // If the target were normal from the start, the later check on its replacement would prove
        // nothing.
        ASSERT_FALSE(c.normalised(*target));
        for (CShape* s : std::vector<CShape*>{plain, line, target})
            doc.AddNewShape(s, 1);
        SelectOnly({plain, line});
        EXPECT_EQ(doc.GetCommandState(c.command), kCommandUnavailable);
        SelectOnly({plain, line, target});
        EXPECT_EQ(doc.GetCommandState(c.command), kCommandAvailable);
        // Each target carries only one of the three properties, so the two other commands must not
        // be offered for it.
        for (int other : {kRemoveCharShifts, kRemoveTextDistortion, kRemoveTextFromPath}) {
            if (other != c.command) {
                EXPECT_EQ(doc.GetCommandState(other), kCommandUnavailable) << other;
            }
        }

        doc.OnCmdMsg(static_cast<UINT>(c.command), nullptr);
        const std::vector<CShape*> after = Shapes();
        ASSERT_EQ(after.size(), 3u);
        // Undo must return these very objects, so none of them may still be in the drawing; even
        // the plain text and the line have to be new objects.
        for (CShape* s : after) {
            EXPECT_NE(s, plain);
            EXPECT_NE(s, line);
            EXPECT_NE(s, target);
        }
        EXPECT_EQ(doc.Selection().GetCount(), 3);
        // Replacements keep the drawing order: plain text at 0, line at 1, target at 2.
        auto* texts = dynamic_cast<CText*>(after[2]);
        ASSERT_NE(texts, nullptr);
        EXPECT_TRUE(c.normalised(*texts));
        EXPECT_STREQ(dynamic_cast<CText*>(after[0])->m_string.c_str(), "Plain");
        EXPECT_NE(dynamic_cast<CLine*>(after[1]), nullptr);
        // The replacements are now the selection and have nothing left for the command to remove.
        EXPECT_EQ(doc.GetCommandState(c.command), kCommandUnavailable);

        ASSERT_TRUE(doc.CanUndo());
        doc.OnEditUndo();
        // Compares pointers, so the original objects must return in their original order, not
        // copies of them.
        EXPECT_EQ(Shapes(), (std::vector<CShape*>{plain, line, target}));
    }
}

// The command is sent even though its state says unavailable, so disabling the menu entry alone
// would not pass.
TEST_F(NormaliseTextTest, NothingHappensInNodeEditOrWithoutASelection)
{
    CText* target = ShiftedText(doc);
    doc.AddNewShape(target, 1);
    doc.Selection().RemoveAll();
    EXPECT_EQ(doc.GetCommandState(kRemoveCharShifts), kCommandUnavailable);
    doc.OnCmdMsg(kRemoveCharShifts, nullptr);
    EXPECT_EQ(Shapes(), std::vector<CShape*>{target});

    SelectOnly({target});
    // The shifted text is selected here, which leaves node editing as the only reason to refuse.
    doc.m_editState.nodeEdit = 1;
    EXPECT_EQ(doc.GetCommandState(kRemoveCharShifts), kCommandUnavailable);
    doc.OnCmdMsg(kRemoveCharShifts, nullptr);
    doc.m_editState.nodeEdit = 0;
    EXPECT_EQ(Shapes(), std::vector<CShape*>{target});
    EXPECT_TRUE(target->HasCharacterShifts());
}

}  // namespace
