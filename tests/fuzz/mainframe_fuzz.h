#pragma once
// The program's main frame, started once per fuzzing process, for the two records it reads
// from settings and setup files (its bars and boxes, and the menu customisation).
#include <cstdlib>

#include "foundation/appsettings.h"
#include "platform/ui/winapp.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/shell/mainframe/mainframefixture.h"

namespace fuzz {

inline TestMainFrame& Frame()
{
    static MainFrameApp* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        AfxEnsureApplication();
        auto* a = new MainFrameApp;
        if (!a->Start())
            std::abort();
        return a;
    }();
    return app->Frame();
}

template <typename Member>
void LoadFrameRecord(const FuzzBytes& data, Member member)
{
    TestMainFrame& frame = Frame();
    try {
        CMemFile file(data);
        CArchive ar(&file, CArchive::load);
        int flag = 0;
        (frame.*member)(ar, 0, &flag);
    } catch (const CException&) {
    }
}

// The record as each save level writes it.
template <typename Member>
std::vector<FuzzBytes> FrameRecordSeeds(Member member)
{
    TestMainFrame& frame = Frame();
    std::vector<FuzzBytes> seeds;
    const WORD keep = AppSettings().m_saveAsVersion;
    for (WORD level = 0; level < 4; ++level) {
        AppSettings().m_saveAsVersion = level;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            int flag = 0;
            (frame.*member)(ar, 0, &flag);
            ar.Close();
        }
        seeds.push_back(file.Data());
    }
    AppSettings().m_saveAsVersion = keep;
    return seeds;
}

} // namespace fuzz
