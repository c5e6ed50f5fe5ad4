// The menu customisation record: which commands the user has hidden, in old and new numbering.
#include "tests/fuzz/mainframe_fuzz.h"

void FuzzOne(const FuzzBytes& data) { fuzz::LoadFrameRecord(data, &CMainFrame::SerializeMenuCustomisation); }

std::vector<FuzzBytes> FuzzSeeds() { return fuzz::FrameRecordSeeds(&CMainFrame::SerializeMenuCustomisation); }
