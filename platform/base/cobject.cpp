/*
 * Keeps the process-wide table of runtime class records and answers the creation, name and kind
 * questions from them. Static registrar objects fill the table during start-up, and objects reach
 * their own record through the virtual GetRuntimeClass, from which the m_pBaseClass links lead up
 * to CObject.
 */
#include "platform/base/cobject.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/classregistry.h"
#include "platform/base/exceptions.h"

namespace {

// Every class in the order registered, and the first of each name for lookups by name, which
// creation, reading and the kind tests make for every shape.
struct ClassRegistry {
    std::vector<const CRuntimeClass*> classes;
    std::unordered_map<std::string_view, const CRuntimeClass*> byName;
};

ClassRegistry& Registry()
{
    // Built on first use, because registrars in other source files may run before this file's own
    // statics.
    static ClassRegistry registry;
    return registry;
}

} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const CRuntimeClassRegistrar ostrelaRegistrarCObject(&CObject::classCObject);

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }

void CRuntimeClass::Register(const CRuntimeClass* cls)
{
    auto& registry = Registry();
    if (!cls || std::find(registry.classes.begin(), registry.classes.end(), cls) != registry.classes.end())
        return;
    registry.classes.push_back(cls);
    // The first class of a name wins. The key views the class's own string, which must outlive the
    // registry; the macros supply literals.
    if (cls->m_lpszClassName)
        registry.byName.try_emplace(cls->m_lpszClassName, cls);
}

std::size_t RegisteredClassCount() { return Registry().classes.size(); }

CObject* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        // Callers meet the framework's memory exception instead of std::bad_alloc.
        AfxThrowMemoryException();
    }
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // A class counts as derived from itself; a null base matches nothing, since the walk ends
    // before comparing null.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return true;
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    if (!name)
        return nullptr;
    const auto& byName = Registry().byName;
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
