#include "shapes/core/propertydialogs.h"

#include <map>

namespace {
// Filled once at start-up by the dialogs' registration, read only afterwards.
std::map<const CRuntimeClass*, PropertiesDialogRunner>& Table()
{
    static std::map<const CRuntimeClass*, PropertiesDialogRunner> table;
    return table;
}
}  // namespace

void RegisterPropertiesDialog(const CRuntimeClass* cls, PropertiesDialogRunner run) { Table()[cls] = run; }

PropertiesDialogRunner FindPropertiesDialog(const CRuntimeClass* cls)
{
    const auto it = Table().find(cls);
    return it == Table().end() ? nullptr : it->second;
}
