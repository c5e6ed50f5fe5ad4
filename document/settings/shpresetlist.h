#pragma once
// The owning list of the standard sheets that the Layout dialog offers, with the name of the
// sheet chosen by default (which is not stored).
#include "document/settings/shpreset.h"
#include "foundation/kvoblist.h"

class CShPresetListD : public CKVObListD {
    DECLARE_SERIAL(CShPresetListD)
public:
    CShPresetListD();
    ~CShPresetListD() override = default;

    // Empties the list, then appends the ISO sheets and, with the ANSI sheets of the edition,
    // the American ones. FALSE when a sheet could not be made; the sheets appended stay.
    BOOL SetStandard();

    CShPreset* GetPreset(POSITION& pos) const { return static_cast<CShPreset*>(GetNext(pos)); }

    CString m_defaultName;
};
