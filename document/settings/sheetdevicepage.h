#pragma once
// The drawing's sheet handed to the device operations: the device code lays out a page that
// carries the sheet's fields, and the sheet takes the result back.
#include "document/settings/shpreset.h"
#include "output/devicepage.h"

class CODevice;
class CODevices;

CDevicePage DevicePageOf(const CShPreset& sheet);
// The fields the page does not carry (units, rotary attachment, preset flag) stay as they were.
void TakeDevicePage(const CDevicePage& page, CShPreset& sheet);

// Fits a sheet that is not yet laid out for a device to the current device's media; FALSE when
// the sheet is a device sheet already or there is no current device.
BOOL FitSheetToDevice(CODevices& devices, CShPreset& sheet);
// A device sheet whose device is not in the list becomes a custom sheet; TRUE when it did.
BOOL DemoteSheetWithoutDevice(const CODevices& devices, CShPreset& sheet);
// Turns the sheet so that it fits the device's media limits.
void FitSheetOrientation(const CODevice& device, CShPreset& sheet);
