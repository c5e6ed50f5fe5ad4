#pragma once
// Registers the pad shape of boards. It has no intersections of its own yet: a pair with a pad
// answers no points.
void RegisterPadKind();
