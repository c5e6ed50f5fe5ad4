// A node-edit step that changed the selection's nodes has the views show its handles again: the
// area they cover is painted anew, and the paint draws them through the document.
#include <algorithm>

#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapelist.h"
#include "view/orlaview.h"

int COrlaView::DrawNodeHandles(CShapeList* list, CDPointList*)
{
    const COrlaDoc* doc = GetDocument();
    CDRect extent;
    if (!doc || !list)
        return 0;
    list->GetZoomExtent(&extent);
    if (extent.IsNull())
        return 0;
    const CDrawDisplay& d = *doc->Display();
    const int margin = std::max(d.m_handleMargin, d.m_singlePointSize) / 2 + 2;
    return RedrawRect(extent, 0, margin, margin, margin, margin);
}
