#include "shapes/core/layervisibility.h"

#include <new>

#include "shapes/core/drawparams.h"
#include "shapes/core/layerrules.h"
#include "shapes/core/shapeconst.h"

namespace {
// Every id a program hands out, predefined ones included, lies far below this; a table this
// long still costs next to nothing to build once per paint.
constexpr int kTableIds = 1 << 16;
// A walk over fewer shapes than this searches the list for each: building the table would
// cost more than it saves.
constexpr int kTableMinimumMembers = 32;
constexpr unsigned char kUnset = 2;
}  // namespace

CLayerVisibility::CLayerVisibility(const CLayerRules& layers) : m_layers(&layers)
{
    int highest = -1;
    layers.ForEachLayer([this, &highest](int id, BOOL) {
        if (id < 0 || id >= kTableIds)
            m_idsBeyondTable = true;
        else if (id > highest)
            highest = id;
        return true;
    });
    m_shown.assign(static_cast<std::size_t>(highest + 1), kUnset);
    // The first layer of an id answers for it, as in the list's own search.
    layers.ForEachLayer([this, highest](int id, BOOL visible) {
        if (id < 0 || id > highest)
            return true;
        unsigned char& shown = m_shown[static_cast<std::size_t>(id)];
        if (shown == kUnset)
            shown = visible ? 1 : 0;
        return true;
    });
    for (unsigned char& shown : m_shown) {
        if (shown == kUnset)
            shown = 1;
    }
    if (kLayerBothSides <= highest)
        m_shown[static_cast<std::size_t>(kLayerBothSides)] = layers.ShowsShapeOn(kLayerBothSides) ? 1 : 0;
}

bool CLayerVisibility::ShowsShapeOnBeyondTable(int id) const { return m_layers->ShowsShapeOn(id); }

CLayerVisibilityScope::CLayerVisibilityScope(CDrawParams* ctx, int members)
{
    if (!ctx || members < kTableMinimumMembers)
        return;
    const CLayerRules* layers = ctx->m_tolerances.m_layers;
    if (!layers)
        return;
    if (ctx->m_layerVisibility && ctx->m_layerVisibility->Source() == layers)
        return;
    try {
        m_table.emplace(*layers);
    } catch (const std::bad_alloc&) {
        // The shapes then search the list, as they would without a table.
        return;
    }
    m_ctx = ctx;
    m_previous = ctx->m_layerVisibility;
    ctx->m_layerVisibility = &*m_table;
}

CLayerVisibilityScope::~CLayerVisibilityScope()
{
    if (m_ctx)
        m_ctx->m_layerVisibility = m_previous;
}

bool ContextShowsShapeOn(const CDrawParams* ctx, int id)
{
    const CLayerRules* layers = ctx->m_tolerances.m_layers;
    if (!layers)
        return true;
    const CLayerVisibility* table = ctx->m_layerVisibility;
    if (table && table->Source() == layers)
        return table->ShowsShapeOn(id);
    return layers->ShowsShapeOn(id);
}
