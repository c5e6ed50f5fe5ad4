/*
 * Passes a sheet to the device code by way of a temporary page. The sheet's fields are copied into
 * the page and the device code works on that copy; a fit then takes all the page's fields back, an
 * orientation just one flag. The two copy functions mirror each other, so a field added to one
 * needs its partner in the other.
 */
#include "document/settings/sheetdevicepage.h"

#include "output/odevices.h"

CDevicePage DevicePageOf(const CShPreset& sheet)
{
    CDevicePage page;
    page.m_nType = sheet.m_kind;
    page.m_strName = sheet.m_name;
    page.m_dSheetWidth = sheet.m_width;
    page.m_dSheetHeight = sheet.m_height;
    page.m_dPlotWidth = sheet.m_guideWidth;
    page.m_dPlotHeight = sheet.m_guideHeight;
    page.m_dPlotX = sheet.m_guideX;
    page.m_dPlotY = sheet.m_guideY;
    page.m_bRotated = sheet.m_rotated != 0;
    page.m_bOrigin9 = sheet.m_deviceOption != 0;
    page.m_bUseMarks = sheet.m_useRegMarks != 0;
    page.m_nMarkType = sheet.m_regMarkStyle;
    page.m_dMarkDistanceX = sheet.m_regApartX;
    page.m_dMarkDistanceY = sheet.m_regApartY;
    page.m_dMarkPositionX = sheet.m_regOffsetX;
    page.m_dMarkPositionY = sheet.m_regOffsetY;
    page.m_dMarkLength = sheet.m_regSize;
    page.m_dMarkLineWidth = sheet.m_regLineWidth;
    return page;
}

void TakeDevicePage(const CDevicePage& page, CShPreset& sheet)
{
    sheet.m_kind = page.m_nType;
    sheet.m_name = page.m_strName;
    sheet.m_width = page.m_dSheetWidth;
    sheet.m_height = page.m_dSheetHeight;
    sheet.m_guideWidth = page.m_dPlotWidth;
    sheet.m_guideHeight = page.m_dPlotHeight;
    sheet.m_guideX = page.m_dPlotX;
    sheet.m_guideY = page.m_dPlotY;
    // Flags come back as 1 or 0, so a sheet flag that held 2 is 1 after a round trip.
    sheet.m_rotated = page.m_bRotated ? 1 : 0;
    sheet.m_deviceOption = page.m_bOrigin9 ? 1 : 0;
    sheet.m_useRegMarks = page.m_bUseMarks ? 1 : 0;
    sheet.m_regMarkStyle = page.m_nMarkType;
    sheet.m_regApartX = page.m_dMarkDistanceX;
    sheet.m_regApartY = page.m_dMarkDistanceY;
    sheet.m_regOffsetX = page.m_dMarkPositionX;
    sheet.m_regOffsetY = page.m_dMarkPositionY;
    sheet.m_regSize = page.m_dMarkLength;
    sheet.m_regLineWidth = page.m_dMarkLineWidth;
}

BOOL FitSheetToDevice(CODevices& devices, CShPreset& sheet)
{
    CDevicePage page = DevicePageOf(sheet);
    // A refusal drops the page, so whatever the device code did to it does not reach the sheet.
    if (!devices.FitPageToCurrentDevice(page))
        return FALSE;
    TakeDevicePage(page, sheet);
    return TRUE;
}

BOOL DemoteSheetWithoutDevice(const CODevices& devices, CShPreset& sheet)
{
    CDevicePage page = DevicePageOf(sheet);
    if (!devices.FindMatchingDevice(page))
        return FALSE;
    // The sheet drops both device flags, as every sheet whose device has gone does.
    sheet.SetCustom();
    return TRUE;
}

void FitSheetOrientation(const CODevice& device, CShPreset& sheet)
{
    CDevicePage page = DevicePageOf(sheet);
    device.FitSheetOrientation(page);
    // Only the rotation is taken back; any other change the device makes to the page is dropped,
    // and the sheet keeps its stored width and height.
    sheet.m_rotated = page.m_bRotated ? 1 : 0;
}
