/*
 * Copies a layout record into a page object, lets the device work on that page and copies the same
 * fields back into the record.
 */
#include "dialogs/devices/devicelayout.h"

#include "output/devicepage.h"
#include "output/odevice.h"

// The record travels as the device's page fields while the device lays it out.
void LayOutForDevice(CODevice& device, COutputLayout& layout)
{
    CDevicePage page;
    // The two lists of assignments must match. A field left out here would reach the device with
    // the page's own default, and one left out below would lose what the device set.
    page.m_nType = layout.kind;
    page.m_strName = layout.name;
    page.m_dSheetWidth = layout.width;
    page.m_dSheetHeight = layout.height;
    page.m_dPlotWidth = layout.guideWidth;
    page.m_dPlotHeight = layout.guideHeight;
    page.m_dPlotX = layout.guideX;
    page.m_dPlotY = layout.guideY;
    page.m_bRotated = layout.rotated;
    page.m_bOrigin9 = layout.turnedOrigin;
    page.m_bUseMarks = layout.useMarks;
    page.m_nMarkType = layout.markKind;
    page.m_dMarkDistanceX = layout.markApartX;
    page.m_dMarkDistanceY = layout.markApartY;
    page.m_dMarkPositionX = layout.markOffsetX;
    page.m_dMarkPositionY = layout.markOffsetY;
    page.m_dMarkLength = layout.markSize;
    page.m_dMarkLineWidth = layout.markLineWidth;
    // The page is input as well as result: it goes in filled, and a field the device leaves alone
    // returns to the record unchanged. The record itself is not touched until this call is over.
    device.GetPageInfo(page);
    layout.kind = page.m_nType;
    layout.name = page.m_strName;
    layout.width = page.m_dSheetWidth;
    layout.height = page.m_dSheetHeight;
    layout.guideWidth = page.m_dPlotWidth;
    layout.guideHeight = page.m_dPlotHeight;
    layout.guideX = page.m_dPlotX;
    layout.guideY = page.m_dPlotY;
    layout.rotated = page.m_bRotated;
    layout.turnedOrigin = page.m_bOrigin9;
    layout.useMarks = page.m_bUseMarks;
    layout.markKind = page.m_nMarkType;
    layout.markApartX = page.m_dMarkDistanceX;
    layout.markApartY = page.m_dMarkDistanceY;
    layout.markOffsetX = page.m_dMarkPositionX;
    layout.markOffsetY = page.m_dMarkPositionY;
    layout.markSize = page.m_dMarkLength;
    layout.markLineWidth = page.m_dMarkLineWidth;
}
