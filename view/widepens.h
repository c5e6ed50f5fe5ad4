#pragma once
// The screen shows a pen at its real width: a thick pen is drawn as a filled band
// with the shape's own ends and corners, rather than left to a device pen whose caps and joins
// differ from the machined and exported outline.
class CDrawParams;

void ShowPenWidths(CDrawParams& ctx);
