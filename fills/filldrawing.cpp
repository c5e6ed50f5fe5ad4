/*
 * Keeps one process-wide pointer, which is neither owned nor deleted here.
 */
#include "fills/filldrawing.h"

namespace {
CFillDrawing* g_fillDrawing = nullptr;
}

void InstallFillDrawing(CFillDrawing* drawing) { g_fillDrawing = drawing; }
CFillDrawing* InstalledFillDrawing() { return g_fillDrawing; }
