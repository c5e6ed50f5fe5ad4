/*
 * Finds an embedded resource by exact name in a linear scan; the first match wins.
 */
#include "platform/base/resourcedata.h"

std::string_view FindResourceData(std::string_view name)
{
    for (const EmbeddedResource& r : EmbeddedResources()) {
        if (name == r.name)
            return {reinterpret_cast<const char*>(r.data), r.size};
    }
    return {};
}
