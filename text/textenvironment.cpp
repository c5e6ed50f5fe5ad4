/*
 * Keeps the installed sources in two file-level pointers and calls them on each query without
 * caching an answer, so a missing source yields the defaults.
 */
#include "text/textenvironment.h"

namespace {
TextEnvironmentSource g_textSource = nullptr;
TextHeightSource g_heightSource = nullptr;
} // namespace

CTextEnvironment TextEnvironment() { return g_textSource ? g_textSource() : CTextEnvironment{}; }

void InstallTextEnvironment(TextEnvironmentSource source)
{
    g_textSource = source;
    g_heightSource = nullptr;
}

double TextHeightSetting() { return g_heightSource ? g_heightSource() : TextEnvironment().textHeight; }
void InstallTextHeightSource(TextHeightSource source) { g_heightSource = source; }
