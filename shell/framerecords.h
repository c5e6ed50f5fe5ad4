#pragma once
// What the main frame keeps and reads of the drawing's settings records, which are built above
// the shell: its own display record, the drawing-settings and display records a setup file
// carries around the frame's state, and the two locks a lower program level can no longer
// offer. The drawing settings install the implementation at start-up; without it the frame
// keeps no display record.
#include "platform/base/wintypes.h"

class CArchive;
class CDrawDisplay;
class CDrawSet;

// When the edit mode box and the character-design box appear by themselves.
enum PaletteOption : int {
    kPaletteFollowsState = 0,
    kPaletteMakesWayForDrags = 1,   // not while a drag of the selection holds them down
    kPaletteNever = 2,
};

class CFrameRecords {
public:
    virtual ~CFrameRecords() = default;

    // A new display record with its defaults, and its end.
    virtual CDrawDisplay* NewDisplay() = 0;
    virtual void DeleteDisplay(CDrawDisplay* display) = 0;
    // Reads a drawing-settings record or a display record that the frame does not keep.
    virtual void ReadDrawSetPast(CArchive& ar) = 0;
    virtual void ReadDisplayPast(CArchive& ar) = 0;
    // Switches off the attach lock or the radial lock of the drawing's settings.
    virtual void SwitchOffAttach(CDrawSet& set) = 0;
    virtual void SwitchOffRadialLock(CDrawSet& set) = 0;
    // The display record's PaletteOption, which Toolbox Setup edits.
    virtual int PaletteOption(const CDrawDisplay& display) const = 0;
    virtual void SetPaletteOption(CDrawDisplay& display, int option) = 0;
    // The display record's board colours: Solder Side, Component Side, Both Sides.
    virtual void BoardColours(const CDrawDisplay& display, COLORREF colours[3]) const = 0;
};

void InstallFrameRecords(CFrameRecords* records);
CFrameRecords* InstalledFrameRecords();

// Ends a frame's display record through the installed records.
struct CFrameDisplayDelete {
    void operator()(CDrawDisplay* display) const;
};
