#pragma once
// What text styles read of the running program: the application's default heights for new
// text and dimension text, and the edition's text settings dialog with its shadow switch. The
// program installs a source that reads them live; without one these fixed values hold.
#include <string>

#include "platform/base/wintypes.h"
#include "text/textconst.h"

struct CTextEnvironment {
    double textHeight = kStyleHeightPlain;
    double dimensionTextHeight = kDimensionTextHeightPlain;
    int textDialogId = 0;          // the edition's text settings dialog template
    BOOL shadowAllowed = TRUE;     // the edition profile's shadow flag
    BOOL inchVectorFonts = FALSE;  // the edition's vector font defaults are the inch set
    // The vector font folders (the program's ini file, section "Files") and the program's folder,
    // where the default font file lies. Empty: not set.
    std::string sharedFontFolder;
    std::string userFontFolder;
    std::string programFolder;
    BOOL defaultFontFile = TRUE;   // the application's default-font flag
};
using TextEnvironmentSource = CTextEnvironment (*)();
CTextEnvironment TextEnvironment();
// Installing a source drops the text height source below, which must answer as the source does.
void InstallTextEnvironment(TextEnvironmentSource source);

// The default text height alone, as TextEnvironment().textHeight: every character made asks for
// it, and the whole environment copies the font folders' names each time. Without a source of
// its own it is read from the environment.
using TextHeightSource = double (*)();
double TextHeightSetting();
void InstallTextHeightSource(TextHeightSource source);

// The edition shows the reduced text settings dialog, which offers no effects.
inline BOOL UsesReducedTextSettings() { return TextEnvironment().textDialogId == kReducedTextDialogId; }
