#include "shapes/core/propertydialogs.h"

#include <map>

namespace {
using RunnerTable = std::map<const CRuntimeClass*, PropertiesDialogRunner>;

enum Form { kPropertiesForm = 0, kAdjustForm = 1 };

// Filled once at start-up by the dialogs' registration, read only afterwards.
RunnerTable& Table(Form form)
{
    static RunnerTable tables[2];
    return tables[form];
}

PropertiesDialogRunner Find(Form form, const CRuntimeClass* cls)
{
    const RunnerTable& table = Table(form);
    const auto it = table.find(cls);
    return it == table.end() ? nullptr : it->second;
}
}  // namespace

void RegisterPropertiesDialog(const CRuntimeClass* cls, PropertiesDialogRunner run) { Table(kPropertiesForm)[cls] = run; }

PropertiesDialogRunner FindPropertiesDialog(const CRuntimeClass* cls) { return Find(kPropertiesForm, cls); }

void RegisterAdjustDialog(const CRuntimeClass* cls, PropertiesDialogRunner run) { Table(kAdjustForm)[cls] = run; }

PropertiesDialogRunner FindAdjustDialog(const CRuntimeClass* cls) { return Find(kAdjustForm, cls); }
