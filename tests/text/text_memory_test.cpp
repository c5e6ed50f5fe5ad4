// Laying out a text with memory running out at every allocation in turn: the layout gets through
// and gives the whole text, or it gives way to the caller's handler of a refused allocation, and
// the text laid out again afterwards is whole; never a part of it shown as if it were done.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "shapes/lines/line.h"
#include "tests/shapes/compound/refusedallocation.h"
#include "tests/text/textfixture.h"
#include "text/char.h"
#include "text/text.h"

namespace {

// Enough of a laid-out text to tell it from a part of it.
struct Print {
    int characters = 0;
    int outlines = 0;
    std::size_t nodes = 0;
    bool combined = false;
    CDRect extent;

    // The extent's edges are compared exactly, with no tolerance, so a second layout has to arrive
    // at the very same doubles to count as equal.
    bool operator==(const Print& o) const
    {
        return characters == o.characters && outlines == o.outlines && nodes == o.nodes && combined == o.combined &&
               extent.left == o.extent.left && extent.right == o.extent.right && extent.top == o.extent.top &&
               extent.bottom == o.extent.bottom;
    }
};

// gtest prints both sides of a failed comparison through this. The extent counts for equality but
// is not printed, so two prints that read alike in a failure differ in their extent.
std::ostream& operator<<(std::ostream& out, const Print& p)
{
    return out << p.characters << " characters, " << p.outlines << " outlines of " << p.nodes << " nodes"
               << (p.combined ? ", combined" : "");
}

// Reads what the last layout left without starting a new one. Each character is counted, but an
// outline only where the character holds one, so lost glyphs show as a gap between the two counts.
Print PrintOf(const CText& t)
{
    Print p;
    for (POSITION pos = t.Characters().GetHeadPosition(); pos;) {
        const auto* c = static_cast<const CChar*>(t.Characters().GetNextShape(pos));
        ++p.characters;
        if (c->GetOutline()) {
            ++p.outlines;
            p.nodes += textfixture::GlyphNodes(c->GetOutline()).size();
        }
    }
    p.combined = t.GetCombinedShape() != nullptr;
    p.extent = t.StoredExtent();
    return p;
}

struct Case {
    const char* name;
    std::function<void(CText&)> setup;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"one line", [](CText&) {}},
        {"justified lines", [](CText& t) {
             t.m_string = "Ab cd\r\nEfg hij klm";
             t.m_alignment = kAlignJustified;
         }},
        {"filled as one with a shadow", [](CText& t) {
             t.m_style.EditStyle().m_shadow = 1;
             t.m_combined = 1;
         }},
        {"along a path", [](CText& t) {
             t.m_kind = kTextOnPath;
             t.SetPath(new CLine(CDPoint(0, 0), CDPoint(0, 200), nullptr, nullptr, 1));
             t.GetPath()->Recalc();
             t.m_pathFit = kPathFitCharSpacing;
         }},
    };
    return cases;
}

// The common settings come first so that a case can override them: the justified one replaces
// "Hello" by two lines. The text is returned without a Recalc, which is left to the caller.
std::unique_ptr<CText> Made(const Case& c)
{
    auto t = std::make_unique<CText>();
    t->m_string = "Hello";
    t->m_style.EditStyle().m_height = 10.0;
    t->m_insertion = CDPoint(100.0, 50.0);
    c.setup(*t);
    return t;
}

// What one run carries from its making through the layout to the checks.
struct Laying {
    std::unique_ptr<CText> text;
    std::unique_ptr<CScriptedAnswerer> answers;
    bool threw = false;
};

} // namespace

TEST(TextMemory, ALayoutThatRunsOutGivesWayWholeOrSaysSo)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Print whole;
        {
            CScriptedAnswerer quiet;
            auto t = Made(c);
            t->Recalc();
            whole = PrintOf(*t);
            ASSERT_TRUE(quiet.ShownIds().empty());
            // With no outlines in the reference, an empty layout could match it and the
            // comparisons below would prove nothing.
            ASSERT_GT(whole.outlines, 0);
        }
        const int refused = refusal::EveryAllocationFails(
            [&] {
                auto run = std::make_unique<Laying>();
                run->text = Made(c);
                run->answers = std::make_unique<CScriptedAnswerer>();
                return run;
            },
            [](std::unique_ptr<Laying>& run) {
                // Only bad_alloc is caught and noted, so that the checks can still look at the
                // text it left behind.
                try {
                    run->text->Recalc();
                } catch (const std::bad_alloc&) {
                    run->threw = true;
                }
            },
            [&](std::unique_ptr<Laying>& run, bool hit) {
                const std::vector<UINT> shown = run->answers->ShownIds();
                if (!run->threw && shown.empty()) {
                    EXPECT_EQ(PrintOf(*run->text), whole) << "quietly laid out in part";
                } else {
                    if (run->threw) {
                        // Nothing of the layout given up is left to be drawn.
                        const Print left = PrintOf(*run->text);
                        // The character count is not checked: characters may remain as long as
                        // none of them holds an outline.
                        EXPECT_EQ(left.outlines, 0);
                        EXPECT_FALSE(left.combined);
                        EXPECT_TRUE(left.extent.IsNull());
                    } else {
                        // A layout that returned but showed something must have shown this one
                        // message and nothing else, not even the same one twice.
                        EXPECT_EQ(shown, std::vector<UINT>{IDS_CANNOT_CREATE_OBJECT});
                    }
                    // The same object is laid out again, so anything stale from the failed attempt
                    // would show up as a difference.
                    run->text->Recalc();
                    EXPECT_EQ(PrintOf(*run->text), whole) << "laid out again";
                }
                if (!hit) {
                    EXPECT_FALSE(run->threw);
                }
            });
        // Guards against a run in which no allocation was refused and the checks passed untested.
        EXPECT_GT(refused, 0);
    }
}
