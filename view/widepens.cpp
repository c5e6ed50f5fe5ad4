/*
 * Raises the wide-pen flag in the caller's own draw parameters.
 */
#include "view/widepens.h"

#include "shapes/core/drawparams.h"

void ShowPenWidths(CDrawParams& ctx) { ctx.m_widePen = 1; }
