/*
 * Gives the main frame its access to the display and drawing settings by implementing the
 * CFrameRecords interface. The installed object keeps no data; each override creates, reads,
 * changes or deletes the record concerned.
 */
#include "document/settings/drawingframerecords.h"

#include "document/settings/drawdisplay.h"
#include "document/settings/drawset.h"
#include "shell/framerecords.h"

namespace {

class CDrawingFrameRecords final : public CFrameRecords {
public:
    CDrawDisplay* NewDisplay() override
    {
        // The constructor alone leaves most fields at zero, so the defaults are set before the
        // frame receives the record. The record goes back through DeleteDisplay.
        auto* display = new CDrawDisplay;
        display->SetDefaults();
        return display;
    }
    void DeleteDisplay(CDrawDisplay* display) override { delete display; }

    void ReadDrawSetPast(CArchive& ar) override
    {
        // The values are thrown away; reading them moves the archive on to whatever follows this
        // record.
        CDrawSet drawSet;
        drawSet.SerializeEx(ar, 0, nullptr);
    }
    void ReadDisplayPast(CArchive& ar) override
    {
        CDrawDisplay display;
        display.SerializeEx(ar, 0, nullptr);
    }

    void SwitchOffAttach(CDrawSet& set) override { set.m_attach.m_attachOn = 0; }
    void SwitchOffRadialLock(CDrawSet& set) override { set.m_radialLock = 0; }
    int PaletteOption(const CDrawDisplay& display) const override { return display.m_paletteOption; }
    void SetPaletteOption(CDrawDisplay& display, int option) override { display.m_paletteOption = option; }
    void BoardColours(const CDrawDisplay& display, COLORREF colours[3]) const override
    {
        colours[0] = display.m_solderColour;
        colours[1] = display.m_componentColour;
        colours[2] = display.m_bothSidesColour;
    }
};

}  // namespace

void InstallDrawingFrameRecords()
{
    // Static, because the installed pointer must stay valid after this function returns.
    static CDrawingFrameRecords records;
    InstallFrameRecords(&records);
}
