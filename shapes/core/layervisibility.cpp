#include "shapes/core/layervisibility.h"

#include <new>

#include "shapes/core/drawparams.h"
#include "shapes/core/layer.h"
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

CLayerVisibility::CLayerVisibility(const CLayerList& layers) : m_layers(&layers)
{
    int highest = -1;
    for (POSITION pos = layers.GetHeadPosition(); pos;) {
        const CLayer* layer = layers.GetNextLayer(pos);
        if (!layer)
            continue;
        if (layer->m_id < 0 || layer->m_id >= kTableIds)
            m_idsBeyondTable = true;
        else if (layer->m_id > highest)
            highest = layer->m_id;
    }
    m_shown.assign(static_cast<std::size_t>(highest + 1), kUnset);
    // The first layer of an id answers for it, as in the list's own search.
    for (POSITION pos = layers.GetHeadPosition(); pos;) {
        const CLayer* layer = layers.GetNextLayer(pos);
        if (!layer || layer->m_id < 0 || layer->m_id > highest)
            continue;
        unsigned char& shown = m_shown[static_cast<std::size_t>(layer->m_id)];
        if (shown == kUnset)
            shown = layer->m_visible ? 1 : 0;
    }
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
    const CLayerList* layers = ctx->m_tolerances.m_layers;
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
    const CLayerList* layers = ctx->m_tolerances.m_layers;
    if (!layers)
        return true;
    const CLayerVisibility* table = ctx->m_layerVisibility;
    if (table && table->Source() == layers)
        return table->ShowsShapeOn(id);
    return layers->ShowsShapeOn(id);
}
