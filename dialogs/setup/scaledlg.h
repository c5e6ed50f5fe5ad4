#pragma once
// Drawing Scale: a media (output) length equal to a world (actual) length, typed in or taken
// from the named presets. The values come back in millimetres after OK; the caller normalises
// them.
#include <vector>

#include "dialogs/setup/setupoptionids.h"
#include "platform/base/cstring.h"
#include "shell/kvdialog.h"

struct CScalePreset {
    CString name;
    double media = 1.0;
    double world = 1.0;
};

class CScaleDlg : public CKVDialog {
    DECLARE_DYNAMIC(CScaleDlg)
public:
    explicit CScaleDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    void OnSelChangePreset();
    void OnChangeValue();

    std::vector<CScalePreset> Presets;
    CString PresetName;    // in: the drawing's scale name; out: the chosen preset or empty
    CString MediaText;     // in: the media and world values in the current length unit
    CString WorldText;
    double Media = 0.0;    // out: mm
    double World = 0.0;

private:
    // Typing into the edits clears the preset; filling them from a preset must not.
    int m_filling = 0;
};
