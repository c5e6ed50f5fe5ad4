#pragma once
// The tool family objects of one document, made on first use and kept for the document's
// life. The box knows no family: a family's header is included only by the files that use it,
// so a change to one family's declarations rebuilds that family and its table entries alone.
//
//     CArrayTools& arrays = doc.Tools().Get<CArrayTools>();
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <typeindex>
#include <utility>
#include <vector>

#include "document/core/tool.h"

class CToolBox {
public:
    template <class T>
    T& Get()
    {
        static_assert(std::is_base_of_v<CTool, T>, "a tool family derives from CTool");
        const std::type_index key(typeid(T));
        for (auto& [type, tool] : m_families)
            if (type == key)
                return static_cast<T&>(*tool);
        m_families.emplace_back(key, std::make_unique<T>());
        return static_cast<T&>(*m_families.back().second);
    }
    // The family's object when one was made; null before its first use.
    template <class T>
    const T* Find() const
    {
        const std::type_index key(typeid(T));
        for (const auto& [type, tool] : m_families)
            if (type == key)
                return static_cast<const T*>(tool.get());
        return nullptr;
    }
    // Every family forgets what it held of the drawing.
    void ResetAll()
    {
        for (auto& family : m_families)
            family.second->Reset();
    }

    void SelectionShown()
    {
        for (auto& family : m_families)
            family.second->SelectionShown();
    }

    // The family that owns the rubber band's kind moves it to the point (CTool::FollowRubberBand);
    // false when no family owns it.
    bool FollowRubberBand(CToolContext& ctx, int rubberKind, CDPoint& point, bool& valid)
    {
        for (auto& family : m_families)
            if (family.second->FollowRubberBand(ctx, rubberKind, point, valid))
                return true;
        return false;
    }

    // The family that answers the command's availability gives its answer; false when none does.
    bool CommandState(CToolContext& ctx, int id, int& state)
    {
        for (auto& family : m_families)
            if (family.second->CommandState(ctx, id, state))
                return true;
        return false;
    }

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<CTool>>> m_families;
};
