#include "shapes/drawing/storelayers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The archives storing drawings just now, innermost last; an entry lives only as long as its
// scope, so nothing outlives the save that made it.
std::vector<std::pair<const CArchive*, const CLayerList*>>& Stores()
{
    static std::vector<std::pair<const CArchive*, const CLayerList*>> stores;
    return stores;
}

} // namespace

CStoreLayers::CStoreLayers(const CArchive& ar, const CLayerList* layers) : m_archive(&ar)
{
    Stores().emplace_back(&ar, layers);
}

CStoreLayers::~CStoreLayers()
{
    auto& stores = Stores();
    for (auto it = stores.rbegin(); it != stores.rend(); ++it) {
        if (it->first == m_archive) {
            stores.erase(std::next(it).base());
            break;
        }
    }
}

const CLayerList* StoreLayersOf(const CArchive& ar)
{
    const auto& stores = Stores();
    for (auto it = stores.rbegin(); it != stores.rend(); ++it)
        if (it->first == &ar)
            return it->second;
    return nullptr;
}
