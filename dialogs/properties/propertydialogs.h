#pragma once
// Puts the property dialogs of this library into the shape core's table, so that the shapes'
// Properties operation finds them. Called once at start-up.
void RegisterPropertyDialogs();
