#pragma once
// Registers the straight line: its runtime class and its intersections with lines, single points
// and construction lines.
void RegisterLineKind();
