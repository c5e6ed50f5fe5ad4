#pragma once
// The drawing settings' answer to what the main frame needs of them (shell/framerecords.h);
// the start-up installs it before the frame is built.
void InstallDrawingFrameRecords();
