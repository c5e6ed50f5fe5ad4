#include "text/textenvironment.h"

namespace {
TextEnvironmentSource g_textSource = nullptr;
} // namespace

CTextEnvironment TextEnvironment() { return g_textSource ? g_textSource() : CTextEnvironment{}; }
void InstallTextEnvironment(TextEnvironmentSource source) { g_textSource = source; }
