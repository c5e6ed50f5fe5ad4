// The current printer's paper, measured once into the application's printer sheet and measured
// again while the last measurement failed; the output commands ask for it before they start.
#include <string_view>

#include "document/core/docids.h"
#include "document/core/orladoc.h"
#include "foundation/promptids.h"
#include "platform/ui/printloop.h"
#include "document/settings/globalobjects.h"
#include "shell/kvappbase.h"
#include "shell/kvdialog.h"

namespace {

// Without an application object the answer is FALSE, and the printer is then read by the ordinary
// page rules.
BOOL PrinterIsLaserDriver(const CString& name)
{
    CKVAppBase* app = CKVAppBase::Current();
    return app && app->IsLaserDriver(name);
}

constexpr int kPrinterSheetKind = 2;
// The drawing's sheet counts as larger than the paper beyond this, in millimetres.
constexpr double kOverflowAllowance = 5.0;
// Sizes below this are no measurement at all.
constexpr double kSmallestSize = 0.000001;
// A printable area may overrun the paper by this much before the measurement is refused.
constexpr double kOverrunAllowance = 1.0;
constexpr double kPercent = 100.0;

// Printers whose drivers report the printable area without the fixed margins around it, in mm:
// a above and b below the area in portrait, c and d beside it.
struct FixedMargins {
    // In landscape the pairs change axes: a and b add to the page's width, c and d to its height.
    double a, b, c, d;
};

bool StartsWith(const CString& name, std::string_view prefix)
{
    // substr cuts at the end of the name, so a name shorter than the prefix, or an empty one,
    // simply compares unequal.
    return std::string_view(name.c_str()).substr(0, prefix.size()) == prefix;
}

bool FixedMarginFamily(const CString& name, FixedMargins& margins)
{
    // Whole names go first because each of them also begins with a prefix tested further down,
    // which would give it the 26.0 and 50.8 margins instead.
    for (const char* whole : {"Roland ColorCAMM PC-60", "Roland PC-600", "Roland ColorCAMM Pro PC-600"}) {
        if (name == whole) {
            margins = {69.0, 53.0, 20.5, 16.5};
            return true;
        }
    }
    if (StartsWith(name, "Roland PC-12")) {
        margins = {13.0, 31.0, 3.4, 3.4};
        return true;
    }
    if (StartsWith(name, "Roland ColorCAMM") || StartsWith(name, "Roland PC-600")) {
        margins = {26.0, 50.8, 12.7, 12.7};
        return true;
    }
    // margins is left as the caller set it, so it counts only when the result is true.
    return false;
}

}  // namespace

// Returns 1 only for an accepted measurement. When the printer's page cannot be had, the drawing's
// own sheet stands in and PrinterSheetInvalid stays raised, so EnsurePrinterSheet asks again next
// time.
int COrlaDoc::QueryPrinterSheet()
{
    BeginWait(TRUE, IDS_PROMPT_READING_PAGE_SETUP, IDS_PROMPT_READING_PAGE_SETUP);
    CPrinterPage page;
    int result = 0;
    if (QueryPrinterPage(CString(), page)) {
        result = ReadPrinterSheet(page, PrinterIsLaserDriver(page.name));
    } else if (CKVGlobalObjects* objects = GlobalObjects()) {
        // Dividing by the scale turns the sheet rectangle into paper size: 420 wide at scale 2
        // gives 210. A scale of zero or less counts as 1.
        const double k = m_scale > 0.0 ? m_scale : 1.0;
        CShPreset& sheet = objects->PrinterSheet;
        sheet.m_kind = kPrinterSheetKind;
        sheet.m_name = CString();
        sheet.m_width = sheet.m_guideWidth = m_sheetRect.Width() / k;
        sheet.m_height = sheet.m_guideHeight = m_sheetRect.Height() / k;
        sheet.m_guideX = sheet.m_guideY = 0.0;
        objects->PrinterSheetInvalid = 1;
    }
    ShowHelpMessage(IDS_EMPTY_PROMPT);
    BeginWait(FALSE, 0, 0);
    return result;
}

int COrlaDoc::QueryPrintSetupSheet()
{
    CKVGlobalObjects* objects = GlobalObjects();
    CPrinterPage page;
    if (!objects || !QueryPrintSetupPage(page))
        return 0;
    // ReadPrinterSheet overwrites the flag, so it is put back afterwards: reading the print
    // setup's page neither settles nor raises a pending measurement of the printer. The sheet's
    // sizes and pageOverflow do keep the new values.
    const int pending = objects->PrinterSheetInvalid;
    const int result = ReadPrinterSheet(page, FALSE);
    objects->PrinterSheetInvalid = pending;
    return result;
}

// Fills the application's sheet even when the measurement is refused, so only the result or
// PrinterSheetInvalid tells a measured sheet from a substitute.
int COrlaDoc::ReadPrinterSheet(const CPrinterPage& page, BOOL laserDriver)
{
    CKVGlobalObjects* objects = GlobalObjects();
    if (!objects)
        return 0;
    CShPreset& sheet = objects->PrinterSheet;
    const double k = m_scale > 0.0 ? m_scale : 1.0;
    const double drawingWidth = m_sheetRect.Width() / k;
    const double drawingHeight = m_sheetRect.Height() / k;
    sheet.m_kind = kPrinterSheetKind;
    sheet.m_name = page.name;
    FixedMargins fixed{};
    const bool family = FixedMarginFamily(page.name, fixed);
    const bool portrait = page.portrait != FALSE;

    bool ok = true;
    double pageW = 0.0, pageH = 0.0, printW = 0.0, printH = 0.0, left = 0.0, bottom = 0.0;
    auto takeDrawingSheet = [&] {
        ok = false;
        pageW = printW = drawingWidth;
        pageH = printH = drawingHeight;
        left = bottom = 0.0;
    };
    if (laserDriver) {
        // A laser driver's paper is its printable area.
        pageW = printW = page.printableWidth;
        pageH = printH = page.printableHeight;
        // The negated comparison also catches NaN, which a plain test for zero or less would let
        // through.
        if (!(pageW > 0.0) || !(pageH > 0.0))
            takeDrawingSheet();
    } else if (!(page.pageWidth >= kSmallestSize) || !(page.pageHeight >= kSmallestSize)) {
        takeDrawingSheet();
    } else {
        pageW = page.pageWidth;
        pageH = page.pageHeight;
        // A negative printable size is replaced by the page's own; zero is kept.
        printW = page.printableWidth < 0.0 ? pageW : page.printableWidth;
        printH = page.printableHeight < 0.0 ? pageH : page.printableHeight;
        // The page is rebuilt from the printable area, overriding the reported page size. A
        // "Roland PC-12" name in portrait with 200 x 250 printable gives 206.8 x 294; in landscape
        // the same area gives 244 x 256.8.
        if (family) {
            pageW = printW + (portrait ? fixed.c + fixed.d : fixed.a + fixed.b);
            pageH = printH + (portrait ? fixed.a + fixed.b : fixed.c + fixed.d);
        }
        // The sizes are kept but the area stays at the corner, and the measurement counts as
        // failed.
        if (!page.offsetsKnown) {
            ok = false;
        } else if (family) {
            left = portrait ? page.offsetX + fixed.d : fixed.a;
            // In portrait this comes to margin b, since pageH was built as printH + a + b.
            bottom = portrait ? pageH - printH - fixed.a : fixed.d - page.offsetY;
        } else {
            left = page.offsetX;
            // The vertical offset runs from the top edge, while the guide is placed from the
            // bottom: page 297, printable 287 and offset 4 leave 6 below.
            bottom = pageH - printH - page.offsetY;
        }
    }
    // On a 210 page with left 5, a printable width of 206 just passes (211 against 211) and 207 is
    // refused. The whole page then becomes the printable area.
    if (left + printW > pageW + kOverrunAllowance || bottom + printH > pageH + kOverrunAllowance) {
        printW = pageW;
        printH = pageH;
        left = bottom = 0.0;
        ok = false;
    }
    sheet.m_width = pageW;
    sheet.m_height = pageH;
    sheet.m_guideWidth = printW;
    sheet.m_guideHeight = printH;
    sheet.m_guideX = left;
    sheet.m_guideY = bottom;

    // At 50 percent a 210 page holds 420 of the drawing, so a width of 425 still fits and 426
    // overflows. Either direction is enough, and a percentage of zero or less counts as 100.
    const double factor = m_drawVar.m_printPercent > 0.0 ? m_drawVar.m_printPercent / kPercent : 1.0;
    m_output.pageOverflow = drawingWidth - pageW / factor > kOverflowAllowance ||
                     drawingHeight - pageH / factor > kOverflowAllowance;
    objects->PrinterSheetInvalid = ok ? 0 : 1;
    return ok ? 1 : 0;
}

// An accepted sheet is not measured again until PrinterSheetInvalid is set; without global objects
// there is nothing to measure and the answer is also 1.
int COrlaDoc::EnsurePrinterSheet()
{
    const CKVGlobalObjects* objects = GlobalObjects();
    if (!objects || !objects->PrinterSheetInvalid)
        return 1;
    return QueryPrinterSheet();
}

// TRUE means the drawing's sheet was replaced; equal sheets and a refusal by the user both give
// FALSE.
BOOL COrlaDoc::CheckDeviceLayout(const CShPreset& deviceSheet)
{
    CShPreset& sheet = m_drawSet.m_sheet;
    if (!sheet.Differs(deviceSheet))
        return FALSE;
    if (KVMessageBoxId(kMsgDeviceLayoutDiffers, IDS_PROMPT_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    sheet.Copy(deviceSheet);
    UpdateSheetGeometry(TRUE);
    MarkModified(TRUE);
    return TRUE;
}
