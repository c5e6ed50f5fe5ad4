#pragma once
// The filter record that commands, the locate protocol and the shape tests pass to decide which
// shapes take part. It is carried by CIntersectParams: the layer list is its field 41 and the
// four switches live in its untitled int fields, fixed here once for the whole program:
//
//   field 15 (m_switch15)    include shapes without pen (1: they take part)
//   field 17 (m_switch17)    test editability: shapes on locked layers are left out
//   field 18 (m_switch18)    test visibility: shapes on hidden layers are left out
//   field 9  (m_memberQuery) skip the layer-pair test
//
// The first three are the "three option values" that the drawing record hands on from its
// commands, in that order. Three untitled switches cannot hold four flags, so the pair test
// rides on field 9, which member-by-member queries of groups and paths already set: members
// of one container are never refused for the kinds of their layers. A fresh record (every
// switch 1) therefore filters nothing until the caller gives it a layer list, and never
// refuses a pair.
#include "foundation/intersectparams.h"

inline bool FilterIncludesNoPen(const CIntersectParams* f) { return f == nullptr || f->m_switch15 != 0; }
inline bool FilterTestsEditability(const CIntersectParams* f) { return f != nullptr && f->m_switch17 != 0; }
inline bool FilterTestsVisibility(const CIntersectParams* f) { return f != nullptr && f->m_switch18 != 0; }
inline bool FilterSkipsPairTest(const CIntersectParams* f) { return f == nullptr || f->m_memberQuery != 0; }
inline CLayerRules* FilterLayers(const CIntersectParams* f) { return f ? f->m_layers : nullptr; }

// Sets the three option values of a filter, in the drawing record's order.
inline void SetFilterOptions(CIntersectParams& f, int includeNoPen, int testEditable, int testVisible)
{
    f.m_switch15 = includeNoPen;
    f.m_switch17 = testEditable;
    f.m_switch18 = testVisible;
}
