#pragma once
// Shared pieces of the text tests: the common shape part of a record as the shape base
// writes it, and refusal checks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "tests/text/archivebytes.h"
#include "text/char.h"

namespace textfixture {

using namespace archivebytes;

struct GlyphNode {
    CDPoint point;
    int kind = kNodeMoveTo;
};

// The nodes of a glyph outline in order; none for a shape that is no poly-curve.
inline std::vector<GlyphNode> GlyphNodes(const CShape* outline)
{
    std::vector<GlyphNode> out;
    if (const auto* poly = dynamic_cast<const CPolyCurve*>(outline))
        for (POSITION pos = poly->Nodes().GetHeadPosition(); pos;)
            if (const CDPointType* node = poly->Nodes().GetNextNode(pos))
                out.push_back({node->GetPoint(), node->type});
    return out;
}

// Layer, pen and brush as the shape base stores them ahead of every kind's own fields.
inline Bytes ShapePart(const CShapePen& shapePen, const CShapeBrush& shapeBrush, int layer, int level)
{
    CShapePen pen(shapePen);
    CShapeBrush brush(shapeBrush);
    Rec r;
    r.W(1).W(static_cast<unsigned>(layer)).Raw(Store(pen, level)).Raw(Store(brush, level));
    return r;
}

inline Bytes EmptyList(int level)
{
    CShapeListD list;
    return Store(list, level);
}

// Loading was refused as data of a later release: 20150 shown, the user exception thrown.
template <typename T>
bool RefusedAsTooNew(T& object, const Bytes& bytes)
{
    CScriptedAnswerer answers;
    try {
        Load(object, bytes);
    } catch (CUserException&) {
        const auto ids = answers.ShownIds();
        return ids.size() == 1 && ids[0] == IDS_TOO_NEW_VERSION;
    }
    return false;
}

// Loading was refused as a damaged archive (ends early, impossible values).
template <typename T>
bool RefusedAsDamaged(T& object, const Bytes& bytes)
{
    CScriptedAnswerer answers;
    try {
        Load(object, bytes);
    } catch (CArchiveException&) {
        return answers.ShownIds().empty();
    }
    return false;
}

// The same rectangle to the bit: extents are kept, never worked out again with a rounding.
inline bool SameRect(const CDRect& a, const CDRect& b)
{
    const double x[4] = {a.left, a.top, a.right, a.bottom}, y[4] = {b.left, b.top, b.right, b.bottom};
    return std::memcmp(x, y, sizeof x) == 0;
}

// The extents of laid-out characters: a character that waits to make its outline has its
// glyph's bounds grown by its pen, one with its outline made has the outline's, one that could
// not be outlined has its cell for both; every kind of copy has the same. Asked before the
// outline is made, since making it changes neither.
inline void ExpectCharacterExtents(const std::vector<CChar*>& chars, bool outlineWaits)
{
    for (CChar* c : chars) {
        SCOPED_TRACE(c->m_code);
        const CDRect stored = c->StoredExtent(), display = c->DisplayExtent();
        std::unique_ptr<CShape> copy(c->CreateCopy(FALSE));
        std::unique_ptr<CChar> bare(c->CloneWithoutOutline(FALSE));
        std::unique_ptr<CKVObject> duplicate(c->Duplicate());
        const CShape* copies[] = {copy.get(), bare.get(), dynamic_cast<const CShape*>(duplicate.get())};
        for (const CShape* other : copies) {
            ASSERT_NE(other, nullptr);
            EXPECT_TRUE(SameRect(other->StoredExtent(), stored));
            EXPECT_TRUE(SameRect(other->DisplayExtent(), display));
        }
        const CShape* outline = c->GetOutline();
        if (!outline) {
            EXPECT_FALSE(stored.IsNull());
            EXPECT_TRUE(SameRect(display, stored));
        } else if (outlineWaits) {
            EXPECT_TRUE(SameRect(display, c->WithPenWidth(stored)));
        } else {
            EXPECT_TRUE(SameRect(stored, outline->StoredExtent()));
            EXPECT_TRUE(SameRect(display, outline->DisplayExtent()));
        }
    }
}

} // namespace textfixture
