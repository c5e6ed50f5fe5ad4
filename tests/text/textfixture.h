#pragma once
// Shared pieces of the text tests: the common shape part of a record as the shape base
// writes it, and refusal checks.
#include <gtest/gtest.h>

#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "tests/text/archivebytes.h"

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

} // namespace textfixture
