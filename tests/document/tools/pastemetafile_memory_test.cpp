// Pasting a metafile with memory running out at every allocation in turn: the paste gives the
// shapes of the whole metafile, or nothing and the allocation message, never the message that
// the clipboard holds nothing suitable.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "document/tools/pastemetafile.h"
#include "platform/ui/clipboard.h"
#include "tests/formats/wmf/wmftestsupport.h"
#include "tests/shapes/compound/refusedallocation.h"

using namespace wmftest;

namespace {
struct Pasting {
    CDrawing target;
    CShapePen pen;
    CShapeBrush brush;
    CMetafilePaste result;
    bool threw = false;
};
}  // namespace

TEST(PasteMetafileMemory, RunningOutSaysSo)
{
    const Bytes emf = MetricEmf({{39, {1, 2, 0xFF, 0}}, {37, {1}}, {43, {1000, 2000, 5000, 4000}},
                                 Poly(4, {{0, 0}, {3000, 0}, {3000, 3000}}), Poly(3, {{0, 0}, {3000, 0}, {3000, 3000}})});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_ENHMETAFILE, std::vector<BYTE>(emf.begin(), emf.end()));
    CloseClipboard();
    int full = 0;
    {
        Pasting p;
        ASSERT_TRUE(OpenClipboard(nullptr));
        p.result = PasteClipboardMetafile(p.target, kLayer, p.pen, p.brush);
        CloseClipboard();
        ASSERT_TRUE(p.result.pasted);
        full = p.target.m_shapes.CountShapes();
    }
    const int refused = refusal::EveryAllocationFails(
        [] {
            auto p = std::make_unique<Pasting>();
            p->target.m_lineTypes.ResetToDefaults();
            p->pen.SetDefault();
            EXPECT_TRUE(OpenClipboard(nullptr));
            return p;
        },
        [](std::unique_ptr<Pasting>& p) {
            try {
                p->result = PasteClipboardMetafile(p->target, kLayer, p->pen, p->brush);
            } catch (const std::bad_alloc&) {
                // The paste command's own handler gives the allocation message.
                p->threw = true;
            }
        },
        [full](std::unique_ptr<Pasting>& p, bool) {
            CloseClipboard();
            if (p->threw)
                return;
            if (p->result.pasted) {
                EXPECT_EQ(p->result.message, 0);
                EXPECT_EQ(p->target.m_shapes.CountShapes(), full);
            } else {
                EXPECT_EQ(p->result.message, kWmfNoObject);
                EXPECT_FALSE(p->target.m_shapes.HasShapes());
            }
        });
    EXPECT_GT(refused, 0);
}
