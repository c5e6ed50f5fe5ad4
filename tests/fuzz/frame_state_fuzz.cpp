// The main frame's bars, information areas and tool boxes as settings and setup files hold them.
#include "tests/fuzz/mainframe_fuzz.h"

void FuzzOne(const FuzzBytes& data) { fuzz::LoadFrameRecord(data, &CMainFrame::SerializeFrameState); }

std::vector<FuzzBytes> FuzzSeeds() { return fuzz::FrameRecordSeeds(&CMainFrame::SerializeFrameState); }
