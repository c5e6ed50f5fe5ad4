#pragma once
// The points a revolution draws its ellipses through besides the profile's ends: on every round
// piece of a shape (a circle or an arc, on its own or inside a path or a group), the points at
// each step along it.
class CDPointList;
class CShape;

// Adds the points at every |stepDegrees| along the round pieces of the shape, each point once;
// a step too small to leave its start adds nothing. Sets *failed when the list cannot grow.
void CollectRoundStepPoints(CShape& shape, double stepDegrees, CDPointList* points, int* failed);
