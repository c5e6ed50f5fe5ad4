#pragma once
// The shape core's side of the fills' drawing needs (fills/filldrawing.h). Every drawing context
// installs it when it is built, so a fill always finds it when it is handed a context.
void InstallShapeFillDrawing();
