#pragma once
// Registers the round kinds: the circle (and the arc when it is built), their runtime classes
// and the intersections they answer themselves.
void RegisterRoundKinds();
