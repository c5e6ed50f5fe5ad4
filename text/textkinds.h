#pragma once
// Registers the text shape and its characters. Neither has intersections of its own yet: a pair
// with a text answers no points.
void RegisterTextKinds();
