#pragma once
// Layout: the sheet a drawing is made on. A standard paper size, the page of the current
// printer or a size typed by the user, with the design guide (the usable area inside the
// sheet), its offset and the unit the lengths are shown in. The dialog edits a working copy of
// the sheet and hands it back only after OK; a device sheet passes through unchanged.
#include <vector>

#include "dialogs/setup/layoutids.h"
#include "platform/base/cstring.h"
#include "shell/kvdialog.h"

class CODevice;
class CODevices;

// The rotary attachment: a cylinder of the diameter, of which the part from the angle (or the
// part circumference) is engraved, X start to X start + X width along it. Millimetres, degrees.
struct CLayoutRotary {
    int on = 0;
    double diameter = 0.0;
    double start = 0.0;
    double width = 0.0;
    double angle = 0.0;
    double circumference = 0.0;
};

// Registration marks a cutter reads off a printed sheet, millimetres. They travel with the sheet.
struct CLayoutMarks {
    int on = 0;
    int system = 0;
    double apartX = 0.0, apartY = 0.0;
    double offsetX = 0.0, offsetY = 0.0;
    double size = 0.0, lineWidth = 0.0;
};

// A sheet as the dialog sees it, lengths in millimetres.
struct CLayoutSheet {
    int kind = kLayoutUser;
    CString name;
    double width = 0.0;
    double height = 0.0;
    double guideWidth = 0.0;
    double guideHeight = 0.0;
    double guideX = 0.0;
    double guideY = 0.0;
    int metric = 1;
    int rotated = 0;
    // The device's origin is turned with the sheet.
    int turnedOrigin = 0;
    CLayoutRotary rotary;
    CLayoutMarks marks;
};

class CLayoutDlg : public CKVDialog {
    DECLARE_DYNAMIC(CLayoutDlg)
public:
    explicit CLayoutDlg(UINT templateId = kLayoutTemplate, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void RestoreValues() override;
    void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) override;

    // In: the drawing's sheet; out after OK: the sheet chosen.
    CLayoutSheet Sheet;
    // The standard sheets, each stored landscape, and the name chosen by default.
    std::vector<CLayoutSheet> Standards;
    CString DefaultStandard;
    // The printer's page; offered only when a printer is available.
    CLayoutSheet PrinterSheet;
    int PrinterAvailable = 0;
    // The application's page for a new user-defined sheet.
    CLayoutSheet UserDefault;
    // The printer is a laser engraver: its page may be the surface of a cylinder.
    int LaserPrinter = 0;
    // What the rotary attachment's Set Defaults gives (its on/off state is kept).
    CLayoutRotary RotaryDefaults;
    // The devices a sheet can be laid out for; after OK on a device sheet the chosen device is
    // the list's current one.
    CODevices* Devices = nullptr;
    // A board's layout: Sheet is the board (its area) and DeviceSheet the device's sheet the
    // board is made on; BoardAreaMode says where the board's area comes from.
    int BoardLayout = 0;
    int BoardAreaMode = kBoardAreaTyped;
    CLayoutSheet DeviceSheet;
    // The sheet that holds the Font Grid of the drawing's font, offered where the edition
    // designs fonts; its size is the grid's and cannot be typed.
    CLayoutSheet FontDesignSheet;
    int FontDesignOffered = 0;
    // The edition has no design guide: its fields are hidden and a typed sheet's guide is the
    // whole sheet.
    int NoDesignGuide = 0;

private:
    // Controls to the working sheet: report shows errors and keeps the dialog open;
    // ignoreMode leaves the mode radio out. A failed read leaves the working sheet as it was.
    BOOL Read(BOOL report, BOOL ignoreMode);
    void Fill();
    void Show();
    void SwitchMode(int mode);
    void OnSelectStandard();
    void SwapXY();
    void SetUnit(int metric);
    // The printer's page, or the unrolled cylinder of the rotary attachment.
    BOOL ReadPrinterPage(BOOL report, CLayoutSheet& w);
    BOOL RotaryShown() const;
    void FillRotary();
    void UpdateRotary(BOOL fromCircumference);

    BOOL ReadLength(UINT id, double low, double high, BOOL report, double& value);
    BOOL ReadOffset(UINT id, BOOL report, double& value);
    const CLayoutSheet* FindStandard(const CString& name) const;
    CString ComboText() const;
    void SetLength(UINT id, double mm);
    int ModeRadio() const;
    void ShowControl(UINT id, BOOL show, BOOL enable = TRUE);

    // The sheet laid out for a device: its media fields by the device's layout style.
    CODevice* ChosenDevice() const;
    void FillDevice(CODevice& device);
    void ShowDevice(CODevice* device);
    // takeMarks: the registration marks are read too.
    BOOL ReadDevice(BOOL report, CLayoutSheet& w, BOOL takeMarks = TRUE);
    void FillMarks(const CODevice& device);
    void ShowMarks(const CODevice* device);
    BOOL ReadMarks(BOOL report, const CODevice& device, double across, double along, CLayoutSheet& w);
    void SetMarkDefaults(CODevice& device, CLayoutSheet& w);
    void OnMarksCommand(UINT id, UINT code);
    void FitToDevice(CODevice& device, CLayoutSheet& w, BOOL markDefaults);
    void OnSelectDevice();
    void FillRollWidths();
    BOOL PaperFits(const CODevice& device, double longSide, double shortSide) const;
    void SetPaperSize(double longSide, double shortSide);
    BOOL PressPaper(UINT id);
    void InitDevices();
    void SwapLengthWidth();
    BOOL UsPaper() const;

    // The board area of a board's layout.
    void InitBoard();
    void FillBoardArea();
    BOOL ReadBoardArea(BOOL report);
    void OnBoardRadio(UINT id);
    void StoreBoard();

    CLayoutSheet m_working;
    CLayoutSheet m_standard;
    CLayoutSheet m_printer;
    CLayoutSheet m_user;
    CLayoutSheet m_cnc;
    CLayoutSheet m_board;
    int m_boardArea = kBoardAreaTyped;
    int m_metric = 1;
    // The angle, not the part circumference, decides the other.
    BOOL m_angleMaster = TRUE;
    bool m_fillingRotary = false;
    // The mark offsets, not the distances apart, were typed last: they limit the distances.
    BOOL m_offsetsLast = FALSE;
    bool m_fillingMarks = false;
};
