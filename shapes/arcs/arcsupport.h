#pragma once
// Small helpers of the arc's own files: points on its circle and the tail of an intersection
// list, which the arc trims to its span.
#include <cmath>
#include <vector>

#include "foundation/dpoint.h"
#include "foundation/dpointtype.h"
#include "foundation/dpointtypelist.h"

namespace arcsupport {

inline CDPoint OnCircle(const CDPoint& centre, double radius, double angle)
{
    return CDPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

// The last n nodes of the list, oldest first.
inline std::vector<CDPointType*> TailNodes(CDPointTypeListD* list, int n)
{
    std::vector<CDPointType*> nodes;
    if (!list)
        return nodes;
    POSITION pos = list->GetTailPosition();
    while (pos && static_cast<int>(nodes.size()) < n)
        nodes.insert(nodes.begin(), static_cast<CDPointType*>(list->CObList::GetPrev(pos)));
    return nodes;
}

// Removes and deletes one node of the list.
inline void RemoveNode(CDPointTypeListD* list, CDPointType* node)
{
    if (!list || !node)
        return;
    if (POSITION pos = list->Find(node)) {
        list->RemoveAt(pos);
        delete node;
    }
}

inline CDPoint AsPoint(const CDPointType& node) { return CDPoint(node.x, node.y); }

} // namespace arcsupport
