#pragma once
// Text in an area: a click near one edge of a closed region finds the region's boundary, and
// the text typed in Text Entry is enveloped by that boundary. The tool stays ready for the next
// region after each text, and after a search that found nothing or was stopped with Esc.
#include "document/core/tool.h"

class CToolContext;

class CTextAreaTools final : public CTool {
public:
    void OnAreaText(CToolContext& ctx);

private:
    static void StartAreaText(CToolContext& ctx);
    // Text Entry on the area text template enveloped by the boundary in preview 0; the text
    // joins the drawing on OK.
    static void PlaceTextInTracedArea(CToolContext& ctx);
};
