// The Layout dialog's sheet for a CNC device: the device's media fields by its layout style,
// the rotated output, the roll widths, the paper-size buttons and Swap Length/Width.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "dialogs/setup/devicepicture.h"
#include "dialogs/setup/layoutdlg.h"
#include "foundation/units.h"
#include "output/devicepage.h"
#include "output/odevices.h"
#include "platform/base/messageservice.h"
#include "platform/gdi/cdc.h"
#include "platform/ui/controls.h"

namespace {

// Stands in a default CUnits when the dialog was given none, so callers can format lengths without
// a null check.
const CUnits& UnitsOf(const CUnits* units)
{
    // Static, because a reference to it is returned and has to outlive the call.
    static const CUnits plain;
    return units ? *units : plain;
}

// Roll widths a cutter's width list offers, millimetres, for each paper setting.
constexpr double kIsoRollWidths[] = {84,  180, 200, 210, 297, 300, 305,  380,  420,  466,
                                     500, 594, 610, 700, 841, 1000, 1189, 1230, 1500};
// Inch sizes held in millimetres like the rest: 215.9 is 8.5 inches, 279.4 is 11.
constexpr double kAnsiRollWidths[] = {83.82, 127, 203.2, 215.9, 279.4, 355.6, 431.8, 558.8, 863.6, 1117.6};

// The long side comes first. SetPaperSize relies on that order when it decides which side goes
// across the device.
struct PaperButton {
    UINT id;
    double longSide, shortSide;   // mm
};
constexpr PaperButton kIsoPaper[] = {{kCtlLayoutA4, 297, 210},
                                     {kCtlLayoutA3, 420, 297},
                                     {kCtlLayoutA2, 594, 420},
                                     {kCtlLayoutA1, 841, 594},
                                     {kCtlLayoutA0, 1189, 841}};
constexpr PaperButton kAnsiPaper[] = {{kCtlLayoutAnsiA, 279.4, 215.9}, {kCtlLayoutLegal, 355.6, 215.9},
                                      {kCtlLayoutAnsiB, 431.8, 279.4}, {kCtlLayoutAnsiC, 558.8, 431.8},
                                      {kCtlLayoutAnsiD, 863.6, 558.8}, {kCtlLayoutAnsiE, 1117.6, 863.6}};

// Every control that belongs to a device sheet only.
constexpr UINT kDeviceControls[] = {kCtlLayoutDeviceGroup, kCtlLayoutRotated,     kCtlLayoutMaterialGroup, kCtlLayoutDeviceX,
                                    kCtlLayoutDeviceY,     kCtlLayoutOffsetGroup,   kCtlLayoutMaterialOx,
                                    kCtlLayoutMaterialOy,  kCtlLayoutRollGroup,     kCtlLayoutLength,
                                    kCtlLayoutWidth,       kCtlLayoutSwapLength,    kCtlLayoutPaperGroup};

// The layout style is held in the device's origin kind; the result is compared with the kStyle
// constants throughout.
int StyleOf(const CODevice& device) { return device.m_nOriginKind; }

// The styles whose width can be edited and offered as a list. kStyleSheetLength is left out
// because just its length is typed.
bool IsRollStyle(int style)
{
    return style == kStyleRollCutter || style == kStyleSheetCutter || style == kStyleColourCutter ||
           style == kStyleMarkCutter;
}

// A range test, so it depends on the numbering of the styles from 6 to 9. The roll cutter, style
// 2, falls outside: its length runs along Y.
bool LengthAlongX(int style) { return style >= kStyleSheetLength && style <= kStyleMarkCutter; }

// Both ends count as inside.
bool Within(double v, double low, double high) { return v >= low && v <= high; }

// The sheet's size as the device sees it: a rotated sheet is stored with its sides exchanged.
void DeviceSides(const CLayoutSheet& s, double& across, double& along)
{
    // A sheet stored as 297 by 210 and rotated is 210 across and 297 along for the device.
    across = s.rotated ? s.height : s.width;
    along = s.rotated ? s.width : s.height;
}

// The inverse of DeviceSides. It goes by s.rotated, so that flag must be set before the call. With
// rotated set, 210 across and 297 along are stored as width 297, height 210.
void SetDeviceSides(CLayoutSheet& s, double across, double along)
{
    s.width = s.rotated ? along : across;
    s.height = s.rotated ? across : along;
}

// The device fields of a sheet, as the device's layout style shows them.
struct CDeviceFields {
    double x = 0, y = 0;          // Device X and Y
    double ox = 0, oy = 0;        // the material offset
    // The same two sides as x and y, named by which way the style runs the media.
    double length = 0, width = 0;
};

// FillDevice shows these values and ReadDevice starts from them, so both must take them from the
// same sheet and style, or an untouched field would change its value.
CDeviceFields DeviceFieldsOf(const CLayoutSheet& w, int style)
{
    CDeviceFields f;
    double across = 0, along = 0;
    DeviceSides(w, across, along);
    f.x = across;
    f.y = along;
    // For 600 across and 1000 along, a roll cutter shows length 1000 and width 600, while a sheet
    // cutter shows length 600 and width 1000.
    f.length = LengthAlongX(style) ? across : along;
    f.width = LengthAlongX(style) ? along : across;
    // Here the sheet is the bed and the guide is the material. Take a rotated 600 by 400 sheet
    // with a 300 by 200 guide at 50, 30: Device X is 200, Device Y is 300, Ox is 400 - 30 - 200 =
    // 170 and Oy is 50.
    if (style == kStyleBedOffset) {
        // The material sits on the bed at the offset; a turned sheet counts it from the far side.
        f.x = w.rotated ? w.guideHeight : w.guideWidth;
        f.y = w.rotated ? w.guideWidth : w.guideHeight;
        f.ox = w.rotated ? w.height - w.guideY - w.guideHeight : w.guideX;
        f.oy = w.rotated ? w.guideX : w.guideY;
    } else if (style == kStyleMaterialOffset) {
        // The roles are reversed: the sheet is the material and the guide is placed relative to
        // it, so the offset takes the opposite sign. An upright guide at X -20 shows as Ox 20.
        // Turned, with sheet height 200 and a guide 400 high at Y -30, Ox is -30 + 400 - 200 =
        // 170.
        f.x = w.rotated ? w.height : w.width;
        f.y = w.rotated ? w.width : w.height;
        f.ox = w.rotated ? w.guideY + w.guideHeight - w.height : -w.guideX;
        f.oy = w.rotated ? -w.guideX : -w.guideY;
    }
    return f;
}

// Puts a sheet into the form the device code works on. The metric flag has no place in a page, so
// it does not travel with it.
CDevicePage PageOf(const CLayoutSheet& s)
{
    CDevicePage page;
    page.m_nType = s.kind;
    page.m_strName = s.name;
    page.m_dSheetWidth = s.width;
    page.m_dSheetHeight = s.height;
    page.m_dPlotWidth = s.guideWidth;
    page.m_dPlotHeight = s.guideHeight;
    page.m_dPlotX = s.guideX;
    page.m_dPlotY = s.guideY;
    page.m_bRotated = s.rotated;
    page.m_bOrigin9 = s.turnedOrigin;
    page.m_bUseMarks = s.marks.on;
    page.m_nMarkType = s.marks.system;
    page.m_dMarkDistanceX = s.marks.apartX;
    page.m_dMarkDistanceY = s.marks.apartY;
    page.m_dMarkPositionX = s.marks.offsetX;
    page.m_dMarkPositionY = s.marks.offsetY;
    page.m_dMarkLength = s.marks.size;
    page.m_dMarkLineWidth = s.marks.lineWidth;
    return page;
}

// The way back from PageOf. It makes the sheet a device sheet whatever the page's type, and leaves
// s.metric alone, so a caller filling a fresh sheet sets that itself.
void TakePage(const CDevicePage& page, CLayoutSheet& s)
{
    s.kind = kLayoutDevice;
    s.name = page.m_strName;
    s.width = page.m_dSheetWidth;
    s.height = page.m_dSheetHeight;
    s.guideWidth = page.m_dPlotWidth;
    s.guideHeight = page.m_dPlotHeight;
    s.guideX = page.m_dPlotX;
    s.guideY = page.m_dPlotY;
    s.rotated = page.m_bRotated ? 1 : 0;
    s.turnedOrigin = page.m_bOrigin9 ? 1 : 0;
    // The values go in by position: on, system, distances, offsets, size, line width. Reordering
    // the members of CLayoutMarks would mix them up without an error, here and in ReadMarks.
    s.marks = {page.m_bUseMarks ? 1 : 0, page.m_nMarkType,          page.m_dMarkDistanceX, page.m_dMarkDistanceY,
               page.m_dMarkPositionX,    page.m_dMarkPositionY,     page.m_dMarkLength,    page.m_dMarkLineWidth};
}

}  // namespace

// Fills the device list and takes the current device's page into m_cnc. Without a current device
// m_cnc stays as it was.
void CLayoutDlg::InitDevices()
{
    // The cast gives null when the template has no such control, and the list is then skipped.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlLayoutDeviceName))) {
        combo->ResetContent();
        if (Devices)
            for (const CODevice* device : Devices->Devices())
                combo->AddString(device->m_strName.c_str());
        combo->SelectString(-1, Devices ? Devices->m_strCurrentName.c_str() : "");
    }
    // The current device's own sheet is what "Set for CNC device" starts from.
    if (CODevice* current = Devices ? Devices->GetCurrentDevice() : nullptr) {
        CDevicePage page;
        current->GetPageInfo(page, Devices->GetProfile());
        TakePage(page, m_cnc);
        m_cnc.metric = m_metric;
    }
}

// Looks in both paper tables, whatever the paper setting. FALSE tells the caller that the id is
// not a paper button.
BOOL CLayoutDlg::PressPaper(UINT id)
{
    for (const auto& table : {std::span<const PaperButton>(kIsoPaper), std::span<const PaperButton>(kAnsiPaper)})
        for (const PaperButton& b : table)
            if (b.id == id) {
                SetPaperSize(b.longSide, b.shortSide);
                return TRUE;
            }
    return FALSE;
}

// Looks the device up afresh at each call, by the text in the list or, if that is empty, by the
// name in the working sheet. It can return null, so callers test the result.
CODevice* CLayoutDlg::ChosenDevice() const
{
    if (!Devices)
        return nullptr;
    CString name = GetDlgItemText(kCtlLayoutDeviceName);
    if (name.IsEmpty())
        name = m_working.name;
    return Devices->FindByName(name);
}

// Without a device list the answer is FALSE, which selects the ISO sizes.
BOOL CLayoutDlg::UsPaper() const { return Devices && Devices->GetProfile().m_nPaperSize == kPaperUS; }

// Sends the sheet through the device's own fitting and takes back the whole page, so size, guide,
// rotation and marks may all differ afterwards. Values needed as typed must be used before this
// call.
void CLayoutDlg::FitToDevice(CODevice& device, CLayoutSheet& w, BOOL markDefaults)
{
    CDevicePage page = PageOf(w);
    device.FitPageToDevice(page, markDefaults, Devices ? Devices->GetProfile() : CDeviceProfile{});
    TakePage(page, w);
}

void CLayoutDlg::OnSelectDevice()
{
    // The controls are read before the working sheet is replaced by the new device's page.
    Read(FALSE, TRUE);
    CODevice* device = ChosenDevice();
    if (!device)
        return;
    // A device was found, so Devices is set: ChosenDevice returns null without it. The profile can
    // be fetched without a further test.
    CDevicePage page;
    device->GetPageInfo(page, Devices->GetProfile());
    TakePage(page, m_working);
    m_working.metric = m_metric;
    m_cnc = m_working;
    // Comes after TakePage, which has made the working sheet a device sheet; for other kinds
    // FillRollWidths returns without touching the list.
    FillRollWidths();
    Fill();
    Show();
}

// Rebuilds the width list from the standard widths the device can take, and does nothing for
// styles without an editable width.
void CLayoutDlg::FillRollWidths()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlLayoutWidth));
    const CODevice* device = ChosenDevice();
    if (!combo || !device || m_working.kind != kLayoutDevice || !IsRollStyle(StyleOf(*device)))
        return;
    // Kept and put back at the end, because emptying the list can clear the edit text as well.
    const CString typed = GetDlgItemText(kCtlLayoutWidth);
    combo->ResetContent();
    // Width lies along X on the roll cutter alone; the other roll styles measure it along Y and so
    // use the height limits. With limits of 100 to 600, the ISO list runs from 180 to 594: 84 is
    // too narrow and 610 too wide.
    const bool alongX = StyleOf(*device) == kStyleRollCutter;
    const double low = alongX ? device->m_dMinMaterialWidth : device->m_dMinMaterialHeight;
    const double high = alongX ? device->m_dMaxMaterialWidth : device->m_dMaxMaterialHeight;
    // Generic, since the two tables are arrays of different lengths and therefore of different
    // types.
    auto add = [&](const auto& widths) {
        for (const double w : widths) {
            if (!Within(w, low, high))
                continue;
            CString text;
            UnitsOf(Units).FormatMmOrInch(w, m_metric, text);
            combo->AddString(text.c_str());
        }
    };
    if (UsPaper())
        add(kAnsiRollWidths);
    else
        add(kIsoRollWidths);
    SetDlgItemText(kCtlLayoutWidth, typed.c_str());
}

// Writes the fields of all styles, hidden ones included; ShowDevice decides which of them are
// seen.
void CLayoutDlg::FillDevice(CODevice& device)
{
    CheckDlgButton(kCtlLayoutRotated, m_working.rotated ? 1 : 0);
    const CDeviceFields f = DeviceFieldsOf(m_working, StyleOf(device));
    SetLength(kCtlLayoutDeviceX, f.x);
    SetLength(kCtlLayoutDeviceY, f.y);
    SetLength(kCtlLayoutMaterialOx, f.ox);
    SetLength(kCtlLayoutMaterialOy, f.oy);
    SetLength(kCtlLayoutLength, f.length);
    SetLength(kCtlLayoutWidth, f.width);
    FillMarks(device);
}

// Tries the paper both ways round, since SetPaperSize may turn it. With X from 100 to 600 and Y
// from 200 to 350, A3 fails with 420 along Y but fits with 420 across and 297 along.
BOOL CLayoutDlg::PaperFits(const CODevice& device, double longSide, double shortSide) const
{
    auto fits = [&](double x, double y) {
        return Within(x, device.m_dMinMaterialWidth, device.m_dMaxMaterialWidth) &&
               Within(y, device.m_dMinMaterialHeight, device.m_dMaxMaterialHeight);
    };
    return fits(shortSide, longSide) || fits(longSide, shortSide);
}

// Hides the device controls first, then brings back those the style uses, so nothing stays behind
// from a previous device or sheet kind.
void CLayoutDlg::ShowDevice(CODevice* device)
{
    const bool on = m_working.kind == kLayoutDevice && device;
    for (const UINT id : kDeviceControls)
        ShowControl(id, FALSE);
    for (const auto& b : kIsoPaper)
        ShowControl(b.id, FALSE);
    for (const auto& b : kAnsiPaper)
        ShowControl(b.id, FALSE);
    if (!on) {
        ShowControl(kCtlLayoutPicture, FALSE);
        ShowMarks(nullptr);
        return;
    }
    const int style = StyleOf(*device);
    // A link device has no rotation choice. ReadDevice and OnDrawItem apply the same test, so a
    // tick left in the hidden box has no effect.
    const bool link = device->m_nKind == kDeviceLink;
    ShowControl(kCtlLayoutDeviceGroup, TRUE);
    ShowControl(kCtlLayoutRotated, !link);
    ShowControl(kCtlLayoutPicture, TRUE);
    // The picture depends on the style and the rotation, so it is repainted through OnDrawItem.
    if (CWnd* picture = GetDlgItem(kCtlLayoutPicture))
        picture->Invalidate();
    // A board on a bed is placed by the board area, not by a material size.
    const bool deviceSize =
        style <= kStylePlotterCentre || (!BoardLayout && style >= kStyleBedOffset && style <= kStyleEngraver);
    // Styles 0 and 1 show Device X and Y on a board too, and 3 to 5 do so away from a board. The
    // cutters use length and width instead.
    ShowControl(kCtlLayoutMaterialGroup, deviceSize);
    ShowControl(kCtlLayoutDeviceX, deviceSize);
    ShowControl(kCtlLayoutDeviceY, deviceSize);
    const bool offset = !BoardLayout && (style == kStyleBedOffset || style == kStyleMaterialOffset);
    ShowControl(kCtlLayoutOffsetGroup, offset);
    ShowControl(kCtlLayoutMaterialOx, offset);
    ShowControl(kCtlLayoutMaterialOy, offset);
    const bool roll = IsRollStyle(style);
    // Style 6 shows its length without a width; ReadDevice keeps the width the sheet already had.
    ShowControl(kCtlLayoutRollGroup, roll || style == kStyleSheetLength);
    ShowControl(kCtlLayoutLength, roll || style == kStyleSheetLength);
    ShowControl(kCtlLayoutWidth, roll);
    ShowControl(kCtlLayoutSwapLength, roll);
    // These are the styles SetPaperSize accepts; for the others a paper button would do nothing.
    const bool paper = style <= kStylePlotterCentre || roll;
    // The frame appears only if at least one button fits, so it is not left empty.
    bool anyPaper = false;
    for (const auto& b : UsPaper() ? std::span<const PaperButton>(kAnsiPaper) : std::span<const PaperButton>(kIsoPaper)) {
        const bool shown = paper && PaperFits(*device, b.longSide, b.shortSide);
        ShowControl(b.id, shown);
        anyPaper = anyPaper || shown;
    }
    ShowControl(kCtlLayoutPaperGroup, anyPaper);
    ShowMarks(device);
}

// Draws the two owner-drawn pictures and passes other controls, and items without a drawing
// context, to the base class.
void CLayoutDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item)
{
    if (controlId == static_cast<int>(kCtlRotaryPicture) && item != nullptr && item->dc != nullptr) {
        DrawRotaryPicture(*item->dc, item->rcItem);
        return;
    }
    if (controlId != static_cast<int>(kCtlLayoutPicture) || item == nullptr || item->dc == nullptr) {
        CKVDialog::OnDrawItem(controlId, item);
        return;
    }
    const CODevice* device = ChosenDevice();
    // With no device there is nothing to picture, but the area still has to be painted, so it is
    // filled with white.
    if (device == nullptr) {
        item->dc->FillSolidRect(&item->rcItem, RGB(255, 255, 255));
        return;
    }
    // Taken from the check box and not from the working sheet, so the picture agrees with what the
    // user sees ticked.
    const BOOL rotated = device->m_nKind != kDeviceLink && IsDlgButtonChecked(kCtlLayoutRotated);
    DrawDevicePicture(*item->dc, item->rcItem, DevicePictureOf(StyleOf(*device), rotated));
}

// Reads the device fields into w, has the device fit the result and records it in m_cnc. On FALSE,
// w may already have a new name, kind and rotation, so a caller that must keep its sheet passes a
// copy, as SwapLengthWidth does.
BOOL CLayoutDlg::ReadDevice(BOOL report, CLayoutSheet& w, BOOL takeMarks)
{
    CODevice* device = ChosenDevice();
    if (!device)
        return TRUE;   // the device has gone: the sheet stays as it stands
    const int style = StyleOf(*device);
    // The fields as they were shown: a text left alone keeps its value exactly.
    CDeviceFields f = DeviceFieldsOf(w, style);
    w.kind = kLayoutDevice;
    w.name = device->m_strName;
    // The order matters: f was worked out with the old rotation, and SetDeviceSides below stores
    // with the new one. Ticking the box on an upright 297 by 210 sheet stores 210 by 297, so the
    // device still sees 297 across.
    w.rotated = device->m_nKind != kDeviceLink && IsDlgButtonChecked(kCtlLayoutRotated) ? 1 : 0;
    const double xLow = device->m_dMinMaterialWidth, xHigh = device->m_dMaxMaterialWidth;
    const double yLow = device->m_dMinMaterialHeight, yHigh = device->m_dMaxMaterialHeight;
    switch (style) {
    case kStyleRollCutter:
        if (!ReadLength(kCtlLayoutWidth, xLow, xHigh, report, f.width) ||
            !ReadLength(kCtlLayoutLength, yLow, yHigh, report, f.length))
            return FALSE;
        SetDeviceSides(w, f.width, f.length);
        break;
    case kStyleSheetLength:
        // Only the length is typed; f.width passes the other side through unchanged.
        if (!ReadLength(kCtlLayoutLength, xLow, xHigh, report, f.length))
            return FALSE;
        SetDeviceSides(w, f.length, f.width);
        break;
    case kStyleSheetCutter:
    case kStyleColourCutter:
    case kStyleMarkCutter:
        if (!ReadLength(kCtlLayoutLength, xLow, xHigh, report, f.length) ||
            !ReadLength(kCtlLayoutWidth, yLow, yHigh, report, f.width))
            return FALSE;
        SetDeviceSides(w, f.length, f.width);
        break;
    case kStyleBedOffset:
    case kStyleMaterialOffset: {
        if (!ReadLength(kCtlLayoutDeviceX, xLow, xHigh, report, f.x) ||
            !ReadLength(kCtlLayoutDeviceY, yLow, yHigh, report, f.y))
            return FALSE;
        // The material stays on the bed: the offset leaves room for its whole size.
        const double sheetW = device->GetSheetWidth(), sheetH = device->GetSheetHeight();
        // Material X and Y must be read first, because they set these upper limits. On a bed 600
        // wide, material 200 wide leaves offsets from 0 to 400; material as wide as the bed leaves
        // just 0.
        if (!ReadLength(kCtlLayoutMaterialOx, 0.0, sheetW - f.x, report, f.ox) ||
            !ReadLength(kCtlLayoutMaterialOy, 0.0, sheetH - f.y, report, f.oy))
            return FALSE;
        // Laid out as the device takes it; fitting turns it onto the bed.
        w.width = f.x;
        w.height = f.y;
        // The guide holds the plain offset only until FitToDevice. DeviceFieldsOf expects the
        // fitted form, where it may be negative or counted from the far side.
        w.guideX = f.ox;
        w.guideY = f.oy;
        break;
    }
    // The plotters and the engraver come here, along with any style not listed above.
    default:
        if (!ReadLength(kCtlLayoutDeviceX, xLow, xHigh, report, f.x) ||
            !ReadLength(kCtlLayoutDeviceY, yLow, yHigh, report, f.y))
            return FALSE;
        SetDeviceSides(w, f.x, f.y);
        break;
    }
    // A board goes through ReadMarks even when marks are not asked for, because that is where its
    // marks are set to the plain defaults.
    if (takeMarks || BoardLayout) {
        // The marks are placed on the material as the device holds it.
        double across = f.x, along = f.y;
        // The two offset styles have just stored their size as the device sees it, so DeviceSides
        // would exchange the sides of a turned sheet once too often.
        if (style != kStyleBedOffset && style != kStyleMaterialOffset)
            DeviceSides(w, across, along);
        // Comes before the fitting, which hands the marks to the device together with the sheet.
        if (!ReadMarks(report, *device, across, along, w))
            return FALSE;
    }
    FitToDevice(*device, w, FALSE);
    // Set even if w is the caller's copy, so m_cnc follows the latest device sheet that was read
    // in full.
    m_cnc = w;
    return TRUE;
}

// Puts a standard paper size on the device, choosing from the device's limits whether to turn it,
// then refits the sheet and its marks.
void CLayoutDlg::SetPaperSize(double longSide, double shortSide)
{
    // The result is ignored: a size out of range in a field does not stop the paper button from
    // replacing it.
    Read(FALSE, FALSE);
    CODevice* device = ChosenDevice();
    if (!device || m_working.kind != kLayoutDevice)
        return;
    CLayoutSheet& w = m_working;
    const int style = StyleOf(*device);
    bool turn = false;
    switch (style) {
    case kStylePlotterCorner:
    case kStylePlotterCentre:
    case kStyleRollCutter:
        // The long side goes across unless X cannot take it. A3 stays upright with X up to 610,
        // and is turned with X up to 400.
        turn = !Within(longSide, device->m_dMinMaterialWidth, device->m_dMaxMaterialWidth);
        break;
    case kStyleSheetCutter:
    case kStyleColourCutter:
        // Here the short side along Y decides. If Y starts at 300, the 297 side of A3 is too
        // small, so the sheet is turned and 420 lies along Y.
        turn = !Within(shortSide, device->m_dMinMaterialHeight, device->m_dMaxMaterialHeight);
        break;
    case kStyleMarkCutter: {
        const COMedium& m = device->CurrentMedium();
        // The long side goes along Y when Y can take it and it is shorter than the work height
        // plus both margins. With 400 and margins of 10 and 10 the limit is 420: 355.6 is turned
        // if Y allows it, 420 itself is not.
        turn = Within(longSide, device->m_dMinMaterialHeight, device->m_dMaxMaterialHeight) &&
               longSide < m.m_dWorkHeight + m.m_dBottom + m.m_dTop;
        break;
    }
    default:
        return;   // the size of a bed or sheet device is not set by paper
    }
    // A turned sheet goes onto the device with its short side across.
    w.rotated = turn ? 1 : 0;
    // The stored width is the long side either way; turning changes the rotated flag and so what
    // the device sees. A3 is stored as 420 by 297, which a turned sheet presents as 297 across and
    // 420 along.
    SetDeviceSides(w, turn ? shortSide : longSide, turn ? longSide : shortSide);
    // TRUE asks for default marks too, as the earlier ones were placed for another size.
    FitToDevice(*device, w, TRUE);
    m_cnc = w;
    Fill();
    Show();
}

// Exchanges the two texts and lets ReadDevice judge them, since length and width have different
// limits. On a roll cutter with X up to 610, width 600 and length 1000 cannot be swapped: 1000 is
// too wide.
void CLayoutDlg::SwapLengthWidth()
{
    const CString length = GetDlgItemText(kCtlLayoutLength);
    const CString width = GetDlgItemText(kCtlLayoutWidth);
    SetDlgItemText(kCtlLayoutLength, width.c_str());
    SetDlgItemText(kCtlLayoutWidth, length.c_str());
    // A copy, so a refused swap leaves the working sheet as it was.
    CLayoutSheet w = m_working;
    CODevice* device = ChosenDevice();
    if (device && ReadDevice(FALSE, w, FALSE)) {
        m_working = w;
        // The marks were not read above, because they belong to the sheet before the swap; they
        // are set anew for the exchanged sides.
        SetMarkDefaults(*device, m_working);
        m_cnc = m_working;
        Fill();
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    KVMessageBoxId(kMsgLayoutCannotSwap, 0, MB_OK | MB_ICONEXCLAMATION);
    SetDlgItemText(kCtlLayoutLength, length.c_str());
    SetDlgItemText(kCtlLayoutWidth, width.c_str());
}

// ---- Registration marks ------------------------------------------------------------------------

namespace {

// These rows serve all mark systems. The size rows below are separate because circles do without
// them.
constexpr UINT kMarkRows[] = {kCtlMarksColumnX, kCtlMarksColumnY, kCtlMarksApartX,  kCtlMarksApartY,
                              kCtlMarksOffsetX, kCtlMarksOffsetY, kCtlMarksUpdate,  kCtlMarksDefaults};
constexpr UINT kMarkSizeRows[] = {kCtlMarksSizeLabel, kCtlMarksSize, kCtlMarksLineLabel, kCtlMarksLineWidth};

// The mark systems the device reads, in its own order.
std::vector<int> MarkSystems(const CODevice& device)
{
    std::vector<int> systems;
    // Keeps the count within the array, and a negative one becomes 0. An empty result means that
    // the device reads no marks, which ShowMarks and ReadMarks both test for.
    const int count = std::clamp(device.m_nMediaMapCount, 0, kMaxMediaMap);
    for (int i = 0; i < count; ++i)
        systems.push_back(device.m_mediaMap[i].m_nMarkType);
    return systems;
}

// Returns 0 for a system without a name, which FillMarks leaves out of the list.
UINT SystemName(int system)
{
    switch (system) {
    case kMarkSystemLines: return kStrMarksFirstSystem;
    case kMarkSystemCircles: return kStrMarksSecondSystem;
    default: return 0;
    }
}

CString LoadResString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Unlike std::clamp, this is defined when a is above b, and a then wins: 120 between 100 and 80
// gives 100.
double ClampInto(double v, double a, double b) { return std::max(std::min(v, b), a); }

}  // namespace

// Takes the system, size and line width from the device; the fitting, asked for mark defaults,
// works out the rest.
void CLayoutDlg::SetMarkDefaults(CODevice& device, CLayoutSheet& w)
{
    w.marks.system = device.m_nMarkType;
    w.marks.size = device.m_dMarkLength;
    w.marks.lineWidth = device.m_dMarkLineWidth;
    FitToDevice(device, w, TRUE);
}

void CLayoutDlg::FillMarks(const CODevice& device)
{
    const CLayoutMarks& m = m_working.marks;
    // Setting a text raises EN_CHANGE just as typing does. The flag makes OnMarksCommand ignore
    // it, so it must be lowered again on every way out.
    m_fillingMarks = true;
    const std::vector<int> systems = MarkSystems(device);
    // Filled only when there is a choice; ShowMarks hides the list in the other case.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlMarksSystem)); combo && systems.size() > 1) {
        combo->ResetContent();
        for (const int system : systems)
            if (const UINT id = SystemName(system))
                combo->AddString(LoadResString(id).c_str());
        combo->SelectString(-1, LoadResString(SystemName(m.system)).c_str());
    }
    CheckDlgButton(kCtlMarksOn, m.on ? 1 : 0);
    SetLength(kCtlMarksApartX, m.apartX);
    SetLength(kCtlMarksApartY, m.apartY);
    SetLength(kCtlMarksOffsetX, m.offsetX);
    SetLength(kCtlMarksOffsetY, m.offsetY);
    SetLength(kCtlMarksSize, m.size);
    SetLength(kCtlMarksLineWidth, m.lineWidth);
    // The columns are X and Y, so their headings change places with the direction of the length.
    const bool lengthAlongX = LengthAlongX(StyleOf(device));
    SetDlgItemText(kCtlMarksColumnX, LoadResString(lengthAlongX ? kStrMarksLength : kStrMarksWidth).c_str());
    SetDlgItemText(kCtlMarksColumnY, LoadResString(lengthAlongX ? kStrMarksWidth : kStrMarksLength).c_str());
    m_fillingMarks = false;
}

// A null device gives an empty list of systems, which hides the whole group.
void CLayoutDlg::ShowMarks(const CODevice* device)
{
    const std::vector<int> systems = device ? MarkSystems(*device) : std::vector<int>{};
    const BOOL shown = m_working.kind == kLayoutDevice && !systems.empty() && !BoardLayout;
    // Read from the check box, so the other mark controls follow it at once. The box itself does
    // not depend on this value, or it could not be ticked again.
    const BOOL on = shown && IsDlgButtonChecked(kCtlMarksOn);
    ShowControl(kCtlMarksGroup, shown);
    ShowControl(kCtlMarksOn, shown);
    ShowControl(kCtlMarksSystem, shown && systems.size() > 1, on);
    for (const UINT id : kMarkRows)
        ShowControl(id, shown, on);
    // The size of a circle is fixed by the device, so there is nothing to type. The system comes
    // from the working sheet, which must be up to date before this runs.
    const BOOL sizeRows = shown && m_working.marks.system != kMarkSystemCircles;
    for (const UINT id : kMarkSizeRows)
        ShowControl(id, sizeRows, on);
}

// X and Y are the material's sides as the device holds it, not the stored width and height. The
// work is done on a copy of the marks, so w is unchanged when FALSE is returned.
BOOL CLayoutDlg::ReadMarks(BOOL report, const CODevice& device, double X, double Y, CLayoutSheet& w)
{
    CLayoutMarks m = w.marks;
    const std::vector<int> systems = MarkSystems(device);
    if (systems.empty() || BoardLayout) {
        // A device without marks keeps the plain defaults: marks off round the design guide.
        w.marks = {0, kMarkSystemLines, w.guideWidth, w.guideHeight, w.guideX, w.guideY, kMarkDefaultSize,
                   kMarkDefaultLineWidth};
        return TRUE;
    }
    m.on = IsDlgButtonChecked(kCtlMarksOn) ? 1 : 0;
    // With marks off, the remaining fields are not checked, so an odd value there cannot block the
    // dialog, and the earlier values are kept.
    if (!m.on) {
        w.marks = m;
        return TRUE;
    }
    if (systems.size() > 1) {
        // A text that matches neither name leaves the system as it was.
        const CString chosen = GetDlgItemText(kCtlMarksSystem);
        if (chosen == LoadResString(kStrMarksFirstSystem))
            m.system = kMarkSystemLines;
        else if (chosen == LoadResString(kStrMarksSecondSystem))
            m.system = kMarkSystemCircles;
    }
    const CMarkLimits& lim = device.m_markLimits;
    if (m.system == kMarkSystemCircles) {
        m.size = lim.m_dLengthMin;
    } else if (!ReadLength(kCtlMarksSize, lim.m_dLengthMin, lim.m_dLengthMax, report, m.size) ||
               (m.system == kMarkSystemLines &&
                !ReadLength(kCtlMarksLineWidth, lim.m_dWidthMin, lim.m_dWidthMax, report, m.lineWidth))) {
        return FALSE;
    }
    if (m.system != kMarkSystemLines && m.system != kMarkSystemCircles) {
        // A system this dialog does not know: its distances and offsets are taken as typed.
        constexpr double kAny = 1e300;
        if (!ReadLength(kCtlMarksApartX, -kAny, kAny, report, m.apartX) ||
            !ReadLength(kCtlMarksApartY, -kAny, kAny, report, m.apartY) ||
            !ReadLength(kCtlMarksOffsetX, -kAny, kAny, report, m.offsetX) ||
            !ReadLength(kCtlMarksOffsetY, -kAny, kAny, report, m.offsetY))
            return FALSE;
        w.marks = m;
        return TRUE;
    }
    // The marks keep clear of the device's mark margins, with room for half the mark round each.
    const double r = m.system == kMarkSystemLines ? m.lineWidth : m.size;
    const double h = r / 2;
    const double left = device.m_dMarkXOffset, bottom = device.m_dMarkYOffset;
    const double right = device.m_dMarkFarXMargin, top = device.m_dMarkFarYMargin;
    // The device's offset limits count from the medium's margins, so these are added to them.
    const double L = device.CurrentMedium().m_dLeft, B = device.CurrentMedium().m_dBottom;
    // The room left on the sheet is brought into the device's own range, so the upper limit cannot
    // drop below the minimum. With 50 of room and a range of 80 to 500, just 80 is accepted.
    auto apartX = [&](double high) {
        return ReadLength(kCtlMarksApartX, lim.m_dXDistanceMin,
                          ClampInto(high, lim.m_dXDistanceMin, lim.m_dXDistanceMax), report, m.apartX);
    };
    auto apartY = [&](double high) {
        return ReadLength(kCtlMarksApartY, lim.m_dYDistanceMin,
                          ClampInto(high, lim.m_dYDistanceMin, lim.m_dYDistanceMax), report, m.apartY);
    };
    auto offsetX = [&](double high) {
        return ReadLength(kCtlMarksOffsetX, left + h,
                          ClampInto(high, L + lim.m_dXOffsetMin, L + lim.m_dXOffsetMax), report, m.offsetX);
    };
    auto offsetY = [&](double high) {
        return ReadLength(kCtlMarksOffsetY, bottom + h,
                          ClampInto(high, B + lim.m_dYOffsetMin, B + lim.m_dYOffsetMax), report, m.offsetY);
    };
    // The order is essential: the second pair's limits use the values the first has just stored.
    // Take X 600, margins 10 and 10 and line width 1. With offsets last, the distance may reach
    // 579; at 500, the offset runs from 10.5 to 89.5, before the device's own limits. Otherwise
    // offsets are read first, leaving room for the smallest distance, and the distance gets what
    // remains. The chain stops at the first field that fails.
    const BOOL ok = m_offsetsLast ? apartX(X - left - right - r) && apartY(Y - bottom - top - r) &&
                                        offsetX(X - m.apartX - right - h) && offsetY(Y - m.apartY - top - h)
                                  : offsetX(X - right - h - lim.m_dXDistanceMin) &&
                                        offsetY(Y - top - h - lim.m_dYDistanceMin) &&
                                        apartX(X - m.offsetX - right - h) && apartY(Y - m.offsetY - top - h);
    if (!ok)
        return FALSE;
    w.marks = m;
    return TRUE;
}

void CLayoutDlg::OnMarksCommand(UINT id, UINT code)
{
    switch (id) {
    case kCtlMarksOn:
        // Read comes before Show, because ShowMarks takes the mark system from the working sheet.
        Read(FALSE, FALSE);
        Show();
        break;
    case kCtlMarksSystem:
        if (code == CBN_SELCHANGE) {
            Read(FALSE, FALSE);
            Show();
        }
        break;
    // Leaving a field counts as well as typing in it, so tabbing through a pair is enough to make
    // it the last one.
    case kCtlMarksApartX:
    case kCtlMarksApartY:
    case kCtlMarksOffsetX:
    case kCtlMarksOffsetY:
        // The pair typed in last decides the limits of the other.
        if ((code == EN_CHANGE && !m_fillingMarks) || code == EN_KILLFOCUS)
            m_offsetsLast = id == kCtlMarksOffsetX || id == kCtlMarksOffsetY;
        break;
    case kCtlMarksUpdate:
        // Reports errors, unlike the other cases here, and refills only on success, so a wrong
        // entry stays in its field to be corrected.
        if (Read(TRUE, FALSE)) {
            Fill();
            Show();
        }
        break;
    case kCtlMarksDefaults: {
        // A copy again: if the size fields cannot be read, the working sheet and its marks stay as
        // they are. The mark fields are about to be replaced, so they are not asked for.
        CLayoutSheet w = m_working;
        CODevice* device = ChosenDevice();
        if (device && ReadDevice(FALSE, w, FALSE)) {
            m_working = w;
            SetMarkDefaults(*device, m_working);
            m_cnc = m_working;
        }
        // Runs after a failed reading too, so the controls go back to showing the working sheet.
        Fill();
        Show();
        break;
    }
    default:
        break;
    }
}
