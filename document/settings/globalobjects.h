#pragma once
// The objects that live for the whole run, built in this order after the application object
// and destroyed in the reverse order: the sheet presets, the drawing scales, the output
// devices, the plotter setup, the printer's sheet and the remembered picture import size.
#include <memory>

#include "document/settings/scale.h"
#include "document/settings/shpreset.h"
#include "document/settings/shpresetlist.h"
#include "foundation/dsize.h"
#include "output/odevices.h"
#include "output/plottersetup.h"

class CKVProgInfo;
struct CImportSettings;

class CKVGlobalObjects {
public:
    CKVGlobalObjects();
    ~CKVGlobalObjects();
    CKVGlobalObjects(const CKVGlobalObjects&) = delete;
    CKVGlobalObjects& operator=(const CKVGlobalObjects&) = delete;

    // Hands the edition's choices to the objects that follow the edition.
    void ApplyProfile(const CKVProgInfo& profile);

    CShPresetListD SheetPresets;
    CScaleListD Scales;
    CODevices Devices;
    CPlotterSetup PlotterSetup;
    CShPreset PrinterSheet;
    int PrinterSheetInvalid = 1;   // measured again by the next output command while set
    // The picture import's size choice for the whole run, once a picture has been imported:
    // each drawing's next import opens on it.
    struct CRasterImportChoice {
        int chosen = 0;
        int fixAspect = 1;
        int fitMode = 0;
        CDSize target;
        int dpi = 0;
    };
    CRasterImportChoice RasterImport;
    // The import and export dialogs' choices, shared by every drawing of the run (made by the
    // first document that asks for them).
    std::shared_ptr<CImportSettings> ImportChoices;
};

// The objects of the run; nullptr before they are built and after they are gone.
CKVGlobalObjects* GlobalObjects();

// The devices the user chooses from. Until a setup file brings its own list (a fresh profile has
// none), the user still chooses from the edition's catalogue rather than from an empty device box.
CODevices& OfferedDevices();

// What the device code needs of the edition.
CDeviceProfile DeviceProfileOf(const CKVProgInfo& profile);
