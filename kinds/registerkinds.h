#pragma once
// The one start-up routine that makes every built shape kind and every class of the type-code
// table known to creation by name and to the intersection table. The program calls it before it
// opens anything, and so does every test that creates shapes by class name or type code. Calling
// it again does nothing.
//
// A new kind adds its registration routine here, in one line.
void RegisterShapeKinds();
