#pragma once
// What the tests of the two board set-up dialogs share: unit settings of their own, and a run of
// the dialog in which invalid-number reports are answered with OK and their limits kept, and file
// dialogs answer with a chosen file.
#include <filesystem>
#include <functional>
#include <vector>

#include "tests/shell/dialogs/dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogdriver.h"
#include "shell/invnodlg.h"

template <class Dlg>
class BoardSetupDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SetDecimalChar('.');
    }
    // Runs the dialog; the script drives it and its answer ends the run.
    int Run(Dlg& dlg, const std::function<int(CDialogDriver&, Dlg&)>& script)
    {
        dlg.Units = &units;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                reported.push_back(drive.Text(kInvNoLowerText) + ".." + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                fileTitles.push_back(files->m_ofn.lpstrTitle);
                files->SetResult(chosenFile.string().c_str());
                return IDOK;
            }
            return script(drive, static_cast<Dlg&>(d));
        });
        return dlg.DoModal();
    }

    std::vector<CString> reported;
    // The file the file dialogs answer with, and their titles.
    std::filesystem::path chosenFile;
    std::vector<CString> fileTitles;
};
