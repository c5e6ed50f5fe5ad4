#include "platform/base/cobject.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/base/classregistry.h"
#include "platform/base/exceptions.h"

namespace {

std::vector<const CRuntimeClass*>& Registry()
{
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const CRuntimeClassRegistrar ostrelaRegistrarCObject(&CObject::classCObject);

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }

void CRuntimeClass::Register(const CRuntimeClass* cls)
{
    auto& classes = Registry();
    if (cls && std::find(classes.begin(), classes.end(), cls) == classes.end())
        classes.push_back(cls);
}

std::size_t RegisteredClassCount() { return Registry().size(); }

CObject* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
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
    for (const CRuntimeClass* c : Registry()) {
        if (std::strcmp(c->m_lpszClassName, name) == 0)
            return c;
    }
    return nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
