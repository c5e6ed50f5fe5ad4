#pragma once
// The one start-up routine that makes every shape kind and every class of the type-code table
// known to creation by name and by type code, to the intersection table and to the dialog
// tables. The program calls it before it opens anything, and so does every test that creates
// shapes by class name or type code. Calling it again does nothing.
//
// A new kind adds one line here: RegisterKind(XxxDescriptor().WithDialogs(...)) with the descriptor
// its library gives (see shapes/core/kinddescriptor.h).
#include <vector>

struct CRuntimeClass;

void RegisterShapeKinds();

// The classes that the type-code table names and the program builds: every registered kind with
// a type code, then the stored records that are not shapes (layers, line types, devices, setups).
std::vector<const CRuntimeClass*> RegisteredStoredClasses();
