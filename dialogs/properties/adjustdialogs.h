#pragma once
// Puts the Adjust dialogs of the segment kinds (arc, circle, Bezier segment) into the shape
// core's table, so that Adjust in node editing finds them. Called once at start-up.
void RegisterAdjustDialogs();
