#pragma once
// The set-up files of the set-up dialogs: a plotter set-up (.plo) or a miller set-up (.mod) on
// its own, as the device stores it. A loaded set-up is fitted to the device it is loaded for.
// A damaged file throws the archive's exception with the set-up's refusal; the caller keeps
// the values it had.
class CArchive;
class CODevice;
class CPlotterSetup;
class CMillerMultiSetup;

void SerializePlotterSetupFile(CArchive& ar, CPlotterSetup& setup, const CODevice& device, int abortMode, int* aborted);
void SerializeMillerSetupFile(CArchive& ar, CMillerMultiSetup& setup, const CODevice& device, int abortMode,
                              int* aborted);
