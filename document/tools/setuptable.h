#pragma once
// Enters the Setup menu's option commands into a document's command map.
class COrlaDoc;
void InstallSetupOptionCommands(COrlaDoc& doc);
