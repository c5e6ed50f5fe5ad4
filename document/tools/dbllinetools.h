#pragma once
// The double line tool: the user locates the points of the centre path one after another and the
// band follows the cursor, built with the current double line settings in a thin grey pen; a
// double click or the right button ends it, and the double line goes into the drawing with the
// current pen, fill and settings.
#include "document/core/tool.h"

class CDblLineDlg;
class CDrawVar;
struct CDblLineSettings;
class CToolContext;

class CDblLineTools final : public CTool {
public:
    // closed: the last point is joined to the first.
    void OnDrawDoubleLine(CToolContext& ctx, bool closed);
    static void ExchangeDblLine(CToolContext& ctx, CDblLineDlg& dlg, bool apply);
    // The band of a new double line: the tool variables' double line settings.
    static CDblLineSettings SettingsOf(const CDrawVar& v);

private:
    static void FirstPoint(CToolContext& ctx);
    static void NextPoint(CToolContext& ctx, bool closed);
    static void Finish(CToolContext& ctx, bool closed);
};
