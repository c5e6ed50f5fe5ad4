#pragma once
// The drawing's named pad sizes as pads read them, and the way the drawing gets real pads for
// its default set. The pad kind lives above the shape core, so the drawing asks for its default
// definitions through a maker that the pad kind installs when it is linked in; a program
// without pads keeps an empty definition list.
#include "platform/base/wintypes.h"

class CShape;
class CShapeList;
struct CPadDefault;

// A view of a pad definition list (not owned): pads look sizes up in it by kind and name.
class CPadDefinitions {
public:
    explicit CPadDefinitions(const CShapeList& list) : m_list(list) {}
    const CShapeList& List() const { return m_list; }

private:
    const CShapeList& m_list;
};

using PadDefinitionMaker = CShape* (*)(const CPadDefault& entry);
void InstallPadDefinitionMaker(PadDefinitionMaker maker);
// A new pad for one entry of the default table; null when no pad kind is linked in or memory
// runs out.
CShape* MakePadDefinition(const CPadDefault& entry);
