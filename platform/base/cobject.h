#pragma once
// The framework's object root with runtime class records: class name, schema, dynamic
// creation by name and the kind-of test.
#include "platform/base/wintypes.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                      // 0xFFFF for classes that are not serial
    CObject* (*m_pfnCreateObject)();     // nullptr when not dynamically creatable
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // The registered class of that name, or nullptr.
    static const CRuntimeClass* FromName(const char* name);
    // Makes the class known to FromName; registering a class again changes nothing.
    static void Register(const CRuntimeClass* cls);
};

// Registers a runtime class for lookup by name; one static instance per class.
struct CRuntimeClassRegistrar {
    explicit CRuntimeClassRegistrar(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNAMIC(name)                                   \
public:                                                         \
    static const CRuntimeClass class##name;                     \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name)                                 \
    DECLARE_DYNAMIC(name)                                       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(name) DECLARE_DYNCREATE(name)

#define OSTRELA_IMPLEMENT_RUNTIMECLASS(name, base, schema, create)              \
    const CRuntimeClass name::class##name = {#name, static_cast<int>(sizeof(name)), \
                                             schema, create, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* name::GetRuntimeClass() const { return RUNTIME_CLASS(name); } \
    static const CRuntimeClassRegistrar ostrelaRegistrar##name(RUNTIME_CLASS(name));

#define IMPLEMENT_DYNAMIC(name, base) OSTRELA_IMPLEMENT_RUNTIMECLASS(name, base, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(name, base)                         \
    CObject* name::CreateObject() { return new name; }          \
    OSTRELA_IMPLEMENT_RUNTIMECLASS(name, base, 0xFFFF, name::CreateObject)

#define IMPLEMENT_SERIAL(name, base, schema)                    \
    CObject* name::CreateObject() { return new name; }          \
    OSTRELA_IMPLEMENT_RUNTIMECLASS(name, base, schema, name::CreateObject)
