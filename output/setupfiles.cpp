/*
 * Runs a plotter or miller set-up's own SerializeEx on an archive through one shared template,
 * which first sets the list form level in the application settings and afterwards clamps the
 * set-up to the device.
 */
#include "output/setupfiles.h"

#include "foundation/appsettings.h"
#include "output/millersetups.h"
#include "output/plottersetup.h"
#include "platform/base/carchive.h"

namespace {

// The oldest set-up files keep their pen list in the oldest list form.
constexpr WORD kSetupFileListForm = 1;

template <class Setup>
void SerializeSetupFile(CArchive& ar, Setup& setup, const CODevice& device, int abortMode, int* aborted)
{
    AppSettings().m_loadFormatLevel = kSetupFileListForm;
    setup.SerializeEx(ar, abortMode, aborted);
    // A null aborted pointer counts as not aborted; an aborted run leaves the set-up unclamped.
    if (!(aborted && *aborted))
        setup.ClampToDevice(device);
}

}  // namespace

void SerializePlotterSetupFile(CArchive& ar, CPlotterSetup& setup, const CODevice& device, int abortMode, int* aborted)
{
    SerializeSetupFile(ar, setup, device, abortMode, aborted);
}

void SerializeMillerSetupFile(CArchive& ar, CMillerMultiSetup& setup, const CODevice& device, int abortMode,
                              int* aborted)
{
    SerializeSetupFile(ar, setup, device, abortMode, aborted);
}
