#pragma once
// What the running edition tells the device code: paper sizes, inch-based model values, the
// origin option, which catalogue families it offers and where the Denford software keeps its
// settings. The shell fills one from its edition profile and passes it down; the device code
// never reaches up for it.
#include <cstdint>
#include <filesystem>

#include "platform/base/wintypes.h"

enum PaperSizeSetting : int {
    kPaperMetric = 0,   // A sizes
    kPaperUS = 1,       // US sizes
};

// Which model the catalogue makes current.
enum CatalogueChoice : int {
    kCatalogueGeneralPlotter = 0,   // "General HPGL plotter"
    kCatalogueStikaSV8 = 1,         // "Roland Stika, SV-8"
};

struct CDeviceProfile {
    int m_nEdition = 0;
    int m_nPaperSize = kPaperMetric;
    BOOL m_bInchModels = FALSE;            // inch-based router model values
    BOOL m_bOriginIgnoresMargins = FALSE;  // output offsets drop the media margins
    int m_nCatalogueChoice = kCatalogueGeneralPlotter;
    // One bit per catalogue family, bit 0 the first family built.
    std::uint32_t m_families = 0xFFFFFFFFu;
    // The program's own ini file and the user's system ini file, already expanded.
    std::filesystem::path m_programIni;
    std::filesystem::path m_userIni;
    // The user's data folder, where optional machine packages keep their files.
    std::filesystem::path m_dataFolder;

    bool operator==(const CDeviceProfile&) const = default;
};
