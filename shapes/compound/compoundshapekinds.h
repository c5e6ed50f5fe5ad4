#pragma once
// Registers the compound kinds: the path, its runtime class and how the intersection table
// reaches its segments.
void RegisterCompoundShapeKinds();
