#pragma once
// The machine-language parameters every output device embeds: which language it speaks and
// the numbers and command texts that go with it.
//
// Naming: the "units per mm" of these parameters are the "steps per mm" that the Denford feed
// lines speak of; this class calls them units per mm throughout.
#include "foundation/kvobject.h"
#include "platform/base/cstring.h"

// Language numbers the writer knows; numbers above the last are refused.
inline constexpr int kFirstLanguage = 0;
inline constexpr int kLastLanguage = 24;

// The language parameters' plain values, copied as one.
struct CPlotterLanguageSetupValues {
    int m_nLanguage = 0;
    BOOL m_bRealCoords = FALSE;
    double m_dUnitsPerMm = 10.0;
    double m_dMinCoord = -999999.0;
    double m_dMaxCoord = 999999.0;
    CString m_strFirstCommand;
    CString m_strLastCommand;
    BOOL m_bUseArcCommand = TRUE;
    BOOL m_bFastInitialZFeed = FALSE;
};

class CPlotterLanguageSetup : public CKVObject, public CPlotterLanguageSetupValues {
    DECLARE_SERIAL(CPlotterLanguageSetup)
public:
    // Every field holds language 0's values until a language is chosen or a record is read.
    CPlotterLanguageSetup();
    CPlotterLanguageSetup(const CPlotterLanguageSetup& other) : CKVObject(), CPlotterLanguageSetupValues(other) {}
    CPlotterLanguageSetup& operator=(const CPlotterLanguageSetup& other) { CopyFrom(other); return *this; }

    // FALSE (and nothing changed) for a language number outside 0..24.
    BOOL SetLanguage(int language, int deviceKind);
    void CopyFrom(const CPlotterLanguageSetup& other);
    // 2: the device takes no tool offset (languages 3 and 4); 0 otherwise.
    int GetToolOffsetMode() const;

    CKVObject* Duplicate() const override { return new CPlotterLanguageSetup(*this); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
};
