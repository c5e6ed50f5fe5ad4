#pragma once
// Runtime class records for test stand-ins that answer to a real kind's class name.
//
// The type-code table and the list edits create and recognise objects by their stored class
// name, so a stand-in must register as "CLine" or "CPath". Its C++ name stays its own: a test
// that also links the real kind then has two records of one stored name (the test decides which
// it registers) but never two classes of one C++ name.
#include "platform/base/cobject.h"

#define OSTRELA_IMPLEMENT_STANDIN(name, storedName, base, schema)                                   \
    CObject* name::CreateObject() { return new name; }                                              \
    const CRuntimeClass name::class##name = {storedName, static_cast<int>(sizeof(name)), schema,    \
                                             name::CreateObject, RUNTIME_CLASS(base)};              \
    const CRuntimeClass* name::GetRuntimeClass() const { return RUNTIME_CLASS(name); }              \
    static const CRuntimeClassRegistrar ostrelaRegistrar##name(RUNTIME_CLASS(name));
