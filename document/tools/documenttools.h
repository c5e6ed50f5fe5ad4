#pragma once
// Puts the drawing tools at the disposal of every document built from now on (see
// document/core/toolcommandtable.h); the start-up calls it once.
void InstallDocumentTools();
