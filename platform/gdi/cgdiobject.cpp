/*
 * Keeps one shared set of brushes, pens and fonts and hands out pointers to its members by index.
 * The set is built on the first request and lasts until the program ends, so callers borrow the
 * objects and never delete them. The pointers are not const, yet a change made through one would
 * show for every other user.
 */
#include "platform/gdi/cgdiobject.h"

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cfont.h"
#include "platform/gdi/cpen.h"

namespace {

// The stock objects are never changed after they are made.
struct StockObjects {
    CBrush white{0xFFFFFF};
    CBrush lightGrey{0xC0C0C0};
    CBrush grey{0x808080};
    CBrush darkGrey{0x404040};
    CBrush black{0x000000};
    CBrush hollow;
    CPen whitePen{PS_SOLID, 0, 0xFFFFFF};
    CPen blackPen{PS_SOLID, 0, 0x000000};
    CPen nullPen{PS_NULL, 0, 0x000000};
    CFont systemFont;
    CFont guiFont;

    StockObjects()
    {
        LOGBRUSH hollowLog{BS_NULL, 0, 0};
        hollow.CreateBrushIndirect(&hollowLog);
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        std::strncpy(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
        systemFont.CreateFontIndirect(&lf);
        // A negative height asks for characters 11 units high; the positive 16 above is the height
        // of the whole cell.
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
        guiFont.CreateFontIndirect(&lf);
    }
};

StockObjects& Stock()
{
    static StockObjects stock;
    return stock;
}

}  // namespace

CGdiObject* GetStockObject(int index)
{
    StockObjects& s = Stock();
    switch (index) {
    case WHITE_BRUSH: return &s.white;
    case LTGRAY_BRUSH: return &s.lightGrey;
    case GRAY_BRUSH: return &s.grey;
    case DKGRAY_BRUSH: return &s.darkGrey;
    case BLACK_BRUSH: return &s.black;
    case NULL_BRUSH: return &s.hollow;
    case WHITE_PEN: return &s.whitePen;
    case BLACK_PEN: return &s.blackPen;
    case NULL_PEN: return &s.nullPen;
    case SYSTEM_FONT: return &s.systemFont;
    case DEFAULT_GUI_FONT: return &s.guiFont;
    // An unknown index gives null, so callers test the result before using it.
    default: return nullptr;
    }
}
