/*
 * Keeps two separate tables, for Properties and for Adjust, that lead from a runtime class to the
 * function running its dialog.
 */
#include "shapes/core/propertydialogs.h"

#include <map>

namespace {
// Filled once at start-up by the dialogs' registration, read only afterwards.
std::map<const CRuntimeClass*, PropertiesDialogRunner>& Table()
{
    // Created on first use, so a registration during another source file's static initialisation
    // already finds it.
    static std::map<const CRuntimeClass*, PropertiesDialogRunner> table;
    return table;
}

std::map<const CRuntimeClass*, PropertiesDialogRunner>& AdjustTable()
{
    static std::map<const CRuntimeClass*, PropertiesDialogRunner> table;
    return table;
}

PropertiesDialogRunner Find(const std::map<const CRuntimeClass*, PropertiesDialogRunner>& table,
                            const CRuntimeClass* cls)
{
    // Only the exact class matches; base classes are not tried.
    const auto it = table.find(cls);
    return it == table.end() ? nullptr : it->second;
}
}  // namespace

// Registering a class again replaces its runner.
void RegisterPropertiesDialog(const CRuntimeClass* cls, PropertiesDialogRunner run) { Table()[cls] = run; }

PropertiesDialogRunner FindPropertiesDialog(const CRuntimeClass* cls) { return Find(Table(), cls); }

void RegisterAdjustDialog(const CRuntimeClass* cls, PropertiesDialogRunner run) { AdjustTable()[cls] = run; }

PropertiesDialogRunner FindAdjustDialog(const CRuntimeClass* cls) { return Find(AdjustTable(), cls); }
