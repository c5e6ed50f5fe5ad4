/*
 * Runs the set-up dialogs that change a drawing's grid, attach, scale, sheet, display and output
 * settings. A command copies the live settings into a dialog, runs it modally through
 * CSetupContext, and stores the edited values after IDOK. Exchange functions list the pairs of
 * setting and value once and serve both directions, called with kReadSettings or kStoreSettings.
 * Display settings go through RunDisplayDialog, which also builds the defaults, and fills chosen
 * from within a dialog wait in CSetupFillChooser until that dialog is accepted. Derived values,
 * such as angles in radians or the handle margin, are worked out when the store is done.
 */
#include "document/tools/setupcommands.h"
#include "document/tools/settingsexchange.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

#include "dialogs/fills/filldlg.h"
#include "dialogs/setup/attachdlg.h"
#include "dialogs/setup/canvasdlg.h"
#include "dialogs/setup/customdlg.h"
#include "dialogs/setup/intparamsdlg.h"
#include "dialogs/setup/cursoptdlg.h"
#include "dialogs/setup/drawoptdlg.h"
#include "dialogs/setup/griddlg.h"
#include "dialogs/setup/highlightopt.h"
#include "dialogs/setup/layoutdlg.h"
#include "dialogs/setup/milllayoutdlg.h"
#include "dialogs/setup/redrawdlg.h"
#include "dialogs/setup/printerpageopt.h"
#include "dialogs/setup/printoffsetdlg.h"
#include "dialogs/setup/scaledlg.h"
#include "dialogs/setup/userorigindlg.h"
#include "document/core/docprintvalues.h"
#include "document/core/fontdesignstate.h"
#include "document/core/orladoc_file.h"
#include "document/settings/drawvar.h"
#include "document/settings/factorydefaults.h"
#include "document/settings/globalobjects.h"
#include "foundation/promptids.h"
#include "document/settings/scale.h"
#include "document/tools/setupids.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawset.h"
#include "output/odevice.h"
#include "shapes/drawing/drawing.h"
#include "document/tools/setupcontext.h"
#include "shell/bottominfoarea.h"
#include "shell/helpbar.h"
#include "shell/kvappbase.h"
#include "shell/kvtools.h"
#include "shell/mainframe.h"
#include "shell/topinfoarea.h"
#include "shell/kvproginfo.h"

namespace {

// s and v are deduced types, so the same list accepts a const CDrawSet for reading and a const
// CGridValues for storing; an assignment to the wrong side would not compile.
void ExchangeGridValues(const auto& x, auto& s, auto& v)
{
    x(s.m_gridVisible, v.gridOn);
    x(s.m_gridLock, v.gridLock);
    x(s.m_stepLock, v.stepLock);
    x(s.m_gridX, v.gridX);
    x(s.m_gridY, v.gridY);
    x(s.m_stepX, v.stepX);
    x(s.m_stepY, v.stepY);
    x(s.m_xAxisAngle, v.xAngle);
    x(s.m_yAxisAngle, v.yAngle);
    x(s.m_gridAngleKind, v.angleMode);
    x(s.m_coordKind, v.coordMode);
    x(s.m_gridStyle, v.style);
    x(s.m_gridMinDensity, v.density);
    x(s.m_gridInFront, v.inFront);
    x(s.m_gridColour, v.colour);
    x(s.m_showStep, v.showStep);
}

CGridValues GridValuesOf(const CDrawSet& s)
{
    CGridValues v;
    ExchangeGridValues(kReadSettings, s, v);
    return v;
}

// Radians are kept beside the degrees with pi to ten digits, as stored drawings have them.
constexpr double kPiAsStored = 3.1415926535;
constexpr double kHalfTurnDegrees = 180.0;

// The axis angles are kept twice, in degrees by the exchange and in radians here, and both must
// change together. An angle of 90 becomes 90 * 3.1415926535 / 180 = 1.57079632675.
void StoreGridValues(const CGridValues& v, CDrawSet& s)
{
    ExchangeGridValues(kStoreSettings, s, v);
    s.m_xAxisRad = v.xAngle * kPiAsStored / kHalfTurnDegrees;
    s.m_yAxisRad = v.yAngle * kPiAsStored / kHalfTurnDegrees;
}

}  // namespace

void CSetupCommands::OnSetupGrid(CSetupContext& ctx)
{
    // A template number of zero or less, or kNoCommand, falls back on kGridTemplate.
    const int templateId = EditionProfile().GridDlgId;
    CGridDlg dlg(templateId > 0 && templateId != kNoCommand ? static_cast<UINT>(templateId) : kGridTemplate);
    CDrawSet& settings = ctx.Settings();
    dlg.Units = &settings.m_units;
    dlg.Values = GridValuesOf(settings);
    {
        // A separate CDrawSet is reset and read, so offering the defaults does not touch the
        // drawing's settings.
        CDrawSet defaults;
        defaults.SetDefaults(1);
        dlg.Defaults = GridValuesOf(defaults);
    }
    if (const CDrawDisplay* display = ctx.Display())
        dlg.OneLockOn = display->m_forceLock;
    if (ctx.RunModal(dlg) != IDOK)
        return;
    // The whole record is stored first and limited afterwards; in the other order a value from the
    // dialog could bring back a kind the edition does not allow.
    StoreGridValues(dlg.Values, settings);
    // The edition's grid may allow fewer kinds than the dialog offers.
    settings.ApplyEditionLimits();
    ctx.RefreshToolPalette();
    ctx.UpdateAllViews();
    ctx.MarkModified();
}

// A hidden grid is switched on before the dialog opens, and it stays on if the dialog is
// cancelled. When the grid is visible already, the extra refresh is skipped.
void CSetupCommands::OnGridSettings(CSetupContext& ctx)
{
    CDrawSet& settings = ctx.Settings();
    if (!settings.m_gridVisible) {
        settings.m_gridVisible = 1;
        ctx.RefreshToolPalette();
        ctx.UpdateAllViews();
    }
    OnSetupGrid(ctx);
}

// One lock is set and the other cleared before the dialog opens, so the dialog already shows the
// change and cancelling it does not undo it.
void CSetupCommands::OnGridLockSettings(CSetupContext& ctx)
{
    ctx.Settings().m_gridLock = 1;
    ctx.Settings().m_stepLock = 0;
    ctx.RefreshToolPalette();
    OnSetupGrid(ctx);
}

// The counterpart of OnGridLockSettings. The locks are changed before OnSetupGrid copies the
// settings into its dialog; changed later, they would be missing from the values that its OK
// stores.
void CSetupCommands::OnStepLockSettings(CSetupContext& ctx)
{
    ctx.Settings().m_stepLock = 1;
    ctx.Settings().m_gridLock = 0;
    ctx.RefreshToolPalette();
    OnSetupGrid(ctx);
}

// ---- Attach -----------------------------------------------------------------------------

namespace {

// The target size is absent from this list because storing it takes a call to SetTargetSize;
// AttachValuesOf and StoreAttachValues handle it beside the exchange.
void ExchangeAttachValues(const auto& x, auto& a, auto& v)
{
    x(a.m_attachOn, v.attachOn);
    x(a.m_endPoints, v.endPoints);
    x(a.m_nodes, v.nodes);
    x(a.m_midPoints, v.midPoints);
    x(a.m_centres, v.centres);
    x(a.m_nearestPoint, v.nearestPoint);
    x(a.m_perpendicular, v.perpendicular);
    x(a.m_tangent, v.tangent);
    x(a.m_intersection, v.intersection);
    x(a.m_constructionPoints, v.constructionPoints);
    x(a.m_pads, v.pads);
    x(a.m_includeText, v.includeText);
}

CAttachValues AttachValuesOf(const CAttach& a)
{
    CAttachValues v;
    ExchangeAttachValues(kReadSettings, a, v);
    v.targetPercent = a.m_targetSize;
    return v;
}

void StoreAttachValues(const CAttachValues& v, CAttach& a)
{
    ExchangeAttachValues(kStoreSettings, a, v);
    // The search box in pixels follows the percentage and the screen's height.
    a.SetTargetSize(v.targetPercent);
}

}  // namespace

// The dialog works on a copy of the attach values, so a cancel has nothing to undo. The edition's
// profile decides whether construction points and pads are offered.
void CSetupCommands::OnSetupAttach(CSetupContext& ctx)
{
    CAttach& attach = ctx.Settings().m_attach;
    const CKVProgInfo& profile = EditionProfile();
    CAttachDlg dlg;
    dlg.Units = &ctx.Settings().m_units;
    dlg.Values = AttachValuesOf(attach);
    dlg.OfferConstructionPoints = profile.AttachConstructionPoint;
    dlg.OfferPads = profile.AttachPads;
    if (ctx.RunModal(dlg) != IDOK)
        return;
    StoreAttachValues(dlg.Values, attach);
    ctx.RefreshToolPalette();
    ctx.UpdateAllViews();
}

// Attach is turned on first and remains on after a cancel, since OnSetupAttach writes to the
// settings just when its dialog is accepted.
void CSetupCommands::OnAttachSettings(CSetupContext& ctx)
{
    ctx.Settings().m_attach.m_attachOn = 1;
    ctx.RefreshToolPalette();
    OnSetupAttach(ctx);
}

// ---- Coordinate origin ---------------------------------------------------------------------

void CSetupCommands::OnSetupOrigin(CSetupContext& ctx)
{
    CDrawSet& settings = ctx.Settings();
    CUserOriginDlg dlg;
    dlg.Units = &settings.m_units;
    dlg.X = settings.m_origin.x;
    dlg.Y = settings.m_origin.y;
    if (ctx.RunModal(dlg) != IDOK)
        return;
    // Locating wins over typing: the dialog's X and Y are dropped, the origin is left as it is
    // here, and the relocate command is sent in place of the store.
    if (dlg.LocateNow) {
        ctx.SendCommand(setupcmd::kRelocateOrigin);
        return;
    }
    settings.m_origin = CDPoint(dlg.X, dlg.Y);
    ctx.UpdateAllViews();
}

// ---- Drawing scale --------------------------------------------------------------------------

namespace {
// Two scales whose normalised values agree this closely are the same scale.
constexpr double kSameScale = 1e-6;
}  // namespace

// Returns 1 when a scale was applied and 0 when the dialog was cancelled. The accepted ratio is
// normalised, matched against the presets if it has no name, and then used to rescale the spacing
// and the tool variables.
int CSetupCommands::RunScaleDialog(CSetupContext& ctx)
{
    CDrawSet& settings = ctx.Settings();
    CScaleListD& scales = StandardScales();
    CScaleDlg dlg;
    dlg.Units = &settings.m_units;
    for (POSITION pos = scales.GetHeadPosition(); pos;) {
        const CScale* scale = scales.GetScale(pos);
        dlg.Presets.push_back({scale->m_name, scale->m_num, scale->m_den});
    }
    dlg.PresetName = settings.m_scaleName;
    // Both sides go to the dialog as text in the drawing's length unit, but the answer is read
    // from its numeric Media and World.
    settings.m_units.FormatInLengthUnit(settings.m_scaleNum, dlg.MediaText);
    settings.m_units.FormatInLengthUnit(settings.m_scaleDen, dlg.WorldText);
    if (ctx.RunModal(dlg) != IDOK)
        return 0;
    // Read before the scale fields change, because RescaleSpacing and RescaleValues need the
    // factor of the old scale as well as that of the new one.
    const double oldFactor = ctx.DrawingScale();
    settings.m_scaleName = dlg.PresetName;
    // The smaller side becomes 1.
    const double media = dlg.Media;
    const double world = dlg.World;
    // Media 2 and world 100 give 1 : 50, media 10 and world 2 give 5 : 1, and equal sides give 1 :
    // 1 through the first branch.
    if (media <= world) {
        settings.m_scaleNum = 1.0;
        settings.m_scaleDen = world / media;
    } else {
        settings.m_scaleNum = media / world;
        settings.m_scaleDen = 1.0;
    }
    // A typed scale takes the name of the first preset of the same ratio.
    if (settings.m_scaleName.IsEmpty()) {
        // The first match wins and its exact numbers replace the computed ones, so a typed 1 :
        // 2.9999999 is stored as a preset's 1 : 3. If no preset lies within kSameScale on both
        // sides, the name stays empty and the computed ratio is kept.
        for (POSITION pos = scales.GetHeadPosition(); pos;) {
            const CScale* scale = scales.GetScale(pos);
            if (std::fabs(scale->m_num - settings.m_scaleNum) <= kSameScale &&
                std::fabs(scale->m_den - settings.m_scaleDen) <= kSameScale) {
                settings.m_scaleNum = scale->m_num;
                settings.m_scaleDen = scale->m_den;
                settings.m_scaleName = scale->m_name;
                break;
            }
        }
    }
    ctx.UpdateSheetGeometry();
    ctx.MarkModified();
    const double newFactor = ctx.DrawingScale();
    settings.RescaleSpacing(oldFactor, newFactor);
    ctx.Variables().RescaleValues(oldFactor, newFactor);
    // The page now spans other drawing units: show it whole again.
    ctx.ZoomToLayout();
    ctx.RedrawAllViews();
    return 1;
}

// ---- Print and output offsets ---------------------------------------------------------------

namespace {

// The print and output offset dialogs show a pair of offsets and take it back when accepted.
bool RunOffsetDialog(CSetupContext& ctx, CPrintOffsetDlg& dlg, double& offsetX, double& offsetY)
{
    // offsetX and offsetY are the caller's own variables: they are written on OK and left alone on
    // a cancel, which the false return reports.
    dlg.Units = &ctx.Settings().m_units;
    dlg.OffsetX = offsetX;
    dlg.OffsetY = offsetY;
    if (ctx.RunModal(dlg) != IDOK)
        return false;
    offsetX = dlg.OffsetX;
    offsetY = dlg.OffsetY;
    return true;
}

}  // namespace

// RunOffsetDialog writes the offsets through its references, but the fine line choice is stored
// here and has to wait for a true return, so that a cancel leaves all four options unchanged.
void CSetupCommands::OnPrintOptions(CSetupContext& ctx)
{
    CSetupOptions& options = SetupOptions();
    CPrintOffsetDlg dlg(kPrintOffsetTemplate, kPrintOffsetPrompt);
    dlg.FineLineMode = options.fineLineMode;
    dlg.ThickWidth = options.fineLineWidth;
    if (!RunOffsetDialog(ctx, dlg, options.printOffsetX, options.printOffsetY))
        return;
    options.fineLineMode = dlg.FineLineMode ? kFineLineThick : kFineLineAsIs;
    options.fineLineWidth = dlg.ThickWidth;
}

// The result can be ignored: on OK the references have received both offsets already, and this
// command stores nothing else.
void CSetupCommands::OnCncOffset(CSetupContext& ctx)
{
    CSetupOptions& options = SetupOptions();
    CPrintOffsetDlg dlg(kCncOffsetTemplate, kCncOffsetPrompt);
    RunOffsetDialog(ctx, dlg, options.outputOffsetX, options.outputOffsetY);
}

namespace {

// A display dialog shows the settings, and the program's defaults for its Set Defaults, as its
// exchange reads them; accepted, its values are stored back the same way.
template <class Dialog>
bool RunDisplayDialog(CSetupContext& ctx, Dialog& dlg, CDrawDisplay& display, const auto& exchange)
{
    // One lambda reads both the live display and the defaults. An exchange passed in must
    // therefore work with a const CDrawDisplay when reading and, because of std::as_const below,
    // with const values when storing.
    const auto valuesOf = [&exchange](const CDrawDisplay& d) {
        decltype(Dialog::Values) v;
        exchange(kReadSettings, d, v);
        return v;
    };
    dlg.Units = &ctx.Settings().m_units;
    dlg.Values = valuesOf(display);
    CDrawDisplay defaults;
    defaults.SetDefaults();
    dlg.Defaults = valuesOf(defaults);
    if (ctx.RunModal(dlg) != IDOK)
        return false;
    // This stores the dialog's values and no more. A true return tells the caller to refresh the
    // views and to update whatever it derives from them.
    exchange(kStoreSettings, display, std::as_const(dlg.Values));
    return true;
}

}  // namespace

// ---- Cursor -----------------------------------------------------------------------------------

namespace {

// The direction is tested at compile time because d is const when reading: the SetCursorType call
// is then discarded with its branch, where an ordinary if would have to compile it.
constexpr auto ExchangeCursorValues = [](const auto& x, auto& d, auto& v) {
    // The type brings its size in pixels with it.
    if constexpr (std::remove_cvref_t<decltype(x)>::kStoring)
        d.SetCursorType(v.type);
    else
        v.type = d.m_cursorType;
    x(d.m_cursorWithArrow, v.withArrow);
    x(d.m_jumpToAttach, v.jumpToAttach);
    x(d.m_cursorColourMode, v.colourMode);
    x(d.m_cursorColour, v.colour);
    x(d.m_cursorFillColour, v.fillColour);
};

}  // namespace

void CSetupCommands::OnSetupCursor(CSetupContext& ctx)
{
    // Without a display the method ends before the dialog, and the custom colours are not stored
    // either.
    CDrawDisplay* display = ctx.Display();
    if (!display)
        return;
    CCursOptDlg dlg;
    if (RunDisplayDialog(ctx, dlg, *display, ExchangeCursorValues))
        ctx.UpdateAllViews();
    // The colour dialog's custom colours belong to the drawing, whatever the answer.
    ctx.StoreCustomColours();
}

// ---- Layout ---------------------------------------------------------------------------------

namespace {

// The layout check's messages.
constexpr UINT kMsgLayoutDiffers = 1036;      // "...differs from the printer layout..."
constexpr UINT kMsgNoPrinterSheet = 1037;     // "Cannot obtain a default sheet set-up..."
constexpr UINT kCaptionMatchPrinter = 735;    // "Match current printer?"

// StoreLayoutSheet is the reverse of this copy. A field added here has to be added there too, or
// the dialog's answer for it is dropped.
CLayoutSheet LayoutSheetOf(const CShPreset& p)
{
    CLayoutSheet s;
    s.kind = p.m_kind;
    s.name = p.m_name;
    s.width = p.m_width;
    s.height = p.m_height;
    s.guideWidth = p.m_guideWidth;
    s.guideHeight = p.m_guideHeight;
    s.guideX = p.m_guideX;
    s.guideY = p.m_guideY;
    s.metric = p.m_metric;
    s.rotated = p.m_rotated;
    s.turnedOrigin = p.m_deviceOption;
    // Both brace lists fill by position, so their order has to follow the members of the rotary
    // and marks structs; two swapped values of the same type would still compile.
    s.rotary = {p.m_useRotary, p.m_rotaryDiameter, p.m_rotaryStart, p.m_rotaryWidth, p.m_rotaryAngle, p.m_rotaryCirc};
    s.marks = {p.m_useRegMarks, p.m_regMarkStyle, p.m_regApartX, p.m_regApartY,
               p.m_regOffsetX,  p.m_regOffsetY,   p.m_regSize,   p.m_regLineWidth};
    return s;
}

// Passing a reset preset through LayoutSheetOf gives the defaults in the form the dialog uses.
CLayoutRotary RotaryDefaults()
{
    CShPreset defaults;
    defaults.ResetRotary();
    return LayoutSheetOf(defaults).rotary;
}

// The sheet the dialog chose, over the drawing's own: what the dialog does not edit (the
// registration marks, the rotary attachment) stays, and takes its defaults on a user sheet.
void StoreLayoutSheet(const CLayoutSheet& s, CShPreset& p)
{
    // Noted before m_kind is overwritten. A sheet that was a user sheet already is not reset below
    // and keeps the marks and rotary values copied from s.
    const bool kindChanged = p.m_kind != s.kind;
    p.m_kind = s.kind;
    p.m_name = s.name;
    p.m_width = s.width;
    p.m_height = s.height;
    p.m_guideWidth = s.guideWidth;
    p.m_guideHeight = s.guideHeight;
    p.m_guideX = s.guideX;
    p.m_guideY = s.guideY;
    p.m_metric = s.metric;
    p.m_rotated = s.rotated;
    p.m_useRotary = s.rotary.on;
    p.m_rotaryDiameter = s.rotary.diameter;
    p.m_rotaryStart = s.rotary.start;
    p.m_rotaryWidth = s.rotary.width;
    p.m_rotaryAngle = s.rotary.angle;
    p.m_rotaryCirc = s.rotary.circumference;
    p.m_deviceOption = s.turnedOrigin;
    p.m_useRegMarks = s.marks.on;
    p.m_regMarkStyle = s.marks.system;
    p.m_regApartX = s.marks.apartX;
    p.m_regApartY = s.marks.apartY;
    p.m_regOffsetX = s.marks.offsetX;
    p.m_regOffsetY = s.marks.offsetY;
    p.m_regSize = s.marks.size;
    p.m_regLineWidth = s.marks.lineWidth;
    // Runs after the copying, so that the defaults win over the values carried in s.
    if (s.kind == kSheetUser && kindChanged) {
        p.m_deviceOption = 0;
        p.ResetRegMarks();
        p.ResetRotary();
    }
}

// A device sheet whose device has left the device list becomes a user sheet.
void DropStaleDeviceSheet(CShPreset& sheet, const CODevices* devices)
{
    // A missing device list counts as a device not found, so the sheet becomes a user sheet then
    // too. Sheets of other kinds are left alone.
    if (sheet.m_kind == kSheetDevice && (!devices || !devices->FindByName(sheet.m_name)))
        sheet.SetCustom();
}

// The sheet of the font's Font Grid; a font without characters yet is laid out on the default
// frames, as it will be when the drawing becomes its design sheet.
CShPreset FontDesignSheetOf(const CKVFont& font)
{
    // Works on a local font, so that offering the sheet in the dialog does not lay out the
    // drawing's own font; SetFontDesignMode does that once the choice is accepted.
    CKVFont grid;
    if (font.Glyphs().IsEmpty())
        grid.ResetToDefaults();
    else
        grid.CopyFrameSettings(font);
    // Set after the reset or copy above, so that the aspect is the font's own in both cases, and
    // before the grid is computed.
    grid.m_gridAspect = font.m_gridAspect;
    grid.ComputeFrameGrid();
    CShPreset sheet;
    sheet.SetForFontDesign(FrameLayoutOf(grid));
    return sheet;
}

// The drawing becomes the design sheet of its font, its Font Grid built when the font has no
// characters yet, or stops being one.
void SetFontDesignMode(CFontDesignState& design, bool on)
{
    // Turning the mode on lays out a font without characters, shows the frames and rebuilds their
    // groups; turning it off drops the frame selection and hides them. FollowFont comes last in
    // both cases, when the font's changes are complete.
    CKVFont& font = design.Font();
    if (on) {
        // A font without characters starts from the default frames.
        if (font.Glyphs().IsEmpty()) {
            font.ResetToDefaults();
            font.EnsureGlyphs();
            font.ComputeFrameGrid();
        }
    } else {
        // Frames picked on the sheet mean nothing once it stops being one.
        font.DeselectAllFrames(nullptr);
    }
    font.m_showFrames = on ? 1 : 0;
    if (on)
        font.RebuildFrameGroups();
    design.FollowFont();
}

// Compares six measures with == and no tolerance. Kind, name and rotation are ignored, so a
// printer sheet and a user sheet with the same measures count as equal.
bool SameSheetSizes(const CShPreset& a, const CShPreset& b)
{
    return a.m_width == b.m_width && a.m_height == b.m_height && a.m_guideWidth == b.m_guideWidth &&
           a.m_guideHeight == b.m_guideHeight && a.m_guideX == b.m_guideX && a.m_guideY == b.m_guideY;
}

}  // namespace

// Returns 1 when a sheet was accepted and 0 on a cancel. The first part gathers what the dialog
// can offer: standard sheets, the printer's page, devices and the font design sheet. After OK the
// sheet is stored along with the settings that follow from it, and the geometry is updated before
// the views zoom to the layout and redraw.
int CSetupCommands::RunLayoutDialog(CSetupContext& ctx)
{
    CDrawSet& settings = ctx.Settings();
    CKVGlobalObjects* objects = GlobalObjects();
    CODevices* devices = ctx.DeviceList();
    // Done before the dialog opens and not undone by a cancel. LayoutSheetOf reads the sheets
    // afterwards, so the dialog shows the user sheet that a stale device sheet has become.
    DropStaleDeviceSheet(settings.m_deviceSheet, devices);
    DropStaleDeviceSheet(settings.m_sheet, devices);

    const bool board = EditionProfile().LayoutDlgId == kLayoutBoardTemplate;
    CLayoutDlg dlg(board ? kLayoutBoardTemplate : kLayoutTemplate);
    dlg.Units = &settings.m_units;
    dlg.Sheet = LayoutSheetOf(settings.m_sheet);
    dlg.BoardLayout = board ? 1 : 0;
    dlg.BoardAreaMode = settings.m_layoutSource;
    dlg.DeviceSheet = LayoutSheetOf(settings.m_deviceSheet);
    const CShPresetListD& standards = StandardSheets();
    for (POSITION pos = standards.GetHeadPosition(); pos;)
        if (const CShPreset* preset = standards.GetPreset(pos))
            dlg.Standards.push_back(LayoutSheetOf(*preset));
    dlg.DefaultStandard = standards.m_defaultName;
    {
        CShPreset user;
        user.Init(1);
        dlg.UserDefault = LayoutSheetOf(user);
    }
    // The tests run from left to right: with kLayoutWithoutPrinter the printer is not queried at
    // all, and PrinterSheet is read after a successful query.
    if (EditionProfile().LayoutDlgId != kLayoutWithoutPrinter && ctx.QueryPrinterSheet() && objects) {
        dlg.PrinterAvailable = 1;
        dlg.PrinterSheet = LayoutSheetOf(objects->PrinterSheet);
        // The printer's page starts unrolled from the drawing's cylinder when it has one.
        dlg.PrinterSheet.rotary = settings.m_sheet.m_kind == kSheetPrinter ? LayoutSheetOf(settings.m_sheet).rotary
                                                                          : RotaryDefaults();
        // Without an application object the static NamesLaserDriver judges the printer's name in
        // place of IsLaserDriver.
        CKVAppBase* app = CKVAppBase::Current();
        dlg.LaserPrinter = (app ? app->IsLaserDriver(objects->PrinterSheet.m_name)
                                : CKVAppBase::NamesLaserDriver(objects->PrinterSheet.m_name))
                               ? 1
                               : 0;
    }
    dlg.RotaryDefaults = RotaryDefaults();
    dlg.Devices = devices;
    dlg.NoDesignGuide = EditionProfile().NoDesignGuide;
    CFontDesignState* design = ctx.FontDesign();
    if (design && !board && EditionProfile().DrawingRecordSwitch) {
        dlg.FontDesignOffered = 1;
        dlg.FontDesignSheet = LayoutSheetOf(FontDesignSheetOf(design->Font()));
    }
    if (ctx.RunModal(dlg) != IDOK)
        return 0;
    StoreLayoutSheet(dlg.Sheet, settings.m_sheet);
    // The board's dialog carries two sheets and both are stored. The other dialog carries one,
    // which is copied to m_deviceSheet as well if it is a device sheet; a choice of another kind
    // leaves the remembered device sheet alone.
    if (board) {
        settings.m_layoutSource = dlg.BoardAreaMode;
        StoreLayoutSheet(dlg.DeviceSheet, settings.m_deviceSheet);
    } else if (dlg.Sheet.kind == kSheetDevice) {
        StoreLayoutSheet(dlg.Sheet, settings.m_deviceSheet);
    }
    if (settings.m_deviceSheet.m_kind == kSheetDevice) {
        // A sheet for the device feeds its media as the device does by default.
        const CODevice* current = devices ? devices->GetCurrentDevice() : nullptr;
        // Both the current device and the output options must exist; if either is missing, the
        // stored feed settings stay as they are.
        if (CDocOutputOptions* options = ctx.OutputOptions(); current && options) {
            options->m_pageFeed = current->m_bPageFeedOption ? 1 : 0;
            options->m_preFeed = current->m_bPreFeedDefault ? 1 : 0;
        }
    }
    // The accepted sheet is also kept for the running kind of edition, board or drawing, and the
    // other kind's sheet is not touched.
    if (EditionProfile().IsBoardEdition())
        settings.m_boardSheet = settings.m_sheet;
    else
        settings.m_drawingSheet = settings.m_sheet;
    // FontDesignOffered is set above under a test that design is not null, which the dereference
    // relies on. A sheet of another kind passes false and so ends the design mode.
    if (dlg.FontDesignOffered)
        SetFontDesignMode(*design, settings.m_sheet.m_kind == kSheetFontDesign);
    ctx.UpdateSheetGeometry();
    ctx.TakeCurrentDevice();
    ctx.MarkModified();
    ctx.ZoomToLayout();
    ctx.RedrawAllViews();
    return 1;
}

// The result is dropped, as RunLayoutDialog has done the storing and redrawing itself by the time
// it returns.
void CSetupCommands::OnSetupLayout(CSetupContext& ctx) { RunLayoutDialog(ctx); }

// The guide is made to cover the whole workpiece: an answer of 300 by 200 sets both sheet and
// guide to 300 by 200, with the guide at 0, 0. Returns 1 on OK and 0 on a cancel.
int CSetupCommands::RunWorkpieceDialog(CSetupContext& ctx)
{
    CDrawSet& settings = ctx.Settings();
    CShPreset& sheet = settings.m_sheet;
    CMillLayoutDlg dlg;
    dlg.Units = &settings.m_units;
    dlg.Width = sheet.m_width;
    dlg.Height = sheet.m_height;
    if (ctx.RunModal(dlg) != IDOK)
        return 0;
    sheet.m_width = sheet.m_guideWidth = dlg.Width;
    sheet.m_height = sheet.m_guideHeight = dlg.Height;
    sheet.m_guideX = sheet.m_guideY = 0;
    ctx.UpdateSheetGeometry();
    ctx.MarkModified();
    ctx.ZoomToLayout();
    ctx.RedrawAllViews();
    return 1;
}

// Returns 0 when there are no global objects or no page can be measured, and 1 in the other cases.
// That includes a user who answers No, so a result of 1 does not tell that the drawing's sheet
// matches the printer's.
int CSetupCommands::CheckLayoutAgainstPrinter(CSetupContext& ctx)
{
    CKVGlobalObjects* objects = GlobalObjects();
    // The page the print goes on: the printer's, or without one the page Print Setup chose.
    // Without either nothing can be measured: the user is told, and the drawing's sheet stays.
    const auto measure = [&ctx] { return ctx.QueryPrinterSheet() || ctx.QueryPrintSetupSheet(); };
    if (!objects || !measure()) {
        KVMessageBoxId(kMsgNoPrinterSheet, IDS_PROMPT_INFORMATION, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Editions that leave the layout check out keep the measured page without comparing.
    if (!EditionProfile().DocumentSwitchA)
        return 1;
    CShPreset& sheet = ctx.Settings().m_sheet;
    if (SameSheetSizes(objects->PrinterSheet, sheet))
        return 1;
    if (KVMessageBoxId(kMsgLayoutDiffers, kCaptionMatchPrinter, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 1;
    sheet.Copy(objects->PrinterSheet);
    ctx.UpdateSheetGeometry();
    ctx.MarkModified();
    ctx.UpdateAllViews();
    measure();
    return 1;
}

// ---- Marquee box ------------------------------------------------------------------------------

namespace {

// The colours in the order of the dialog's colour buttons.
constexpr COLORREF CDrawDisplay::*kMarqueeColours[kMarqueeColourCount] = {
    &CDrawDisplay::m_selObjectsColour, &CDrawDisplay::m_selGroupsColour,     &CDrawDisplay::m_editObjectsColour,
    &CDrawDisplay::m_selEditObjectsColour, &CDrawDisplay::m_boxOutlineColour, &CDrawDisplay::m_handleOutlineColour,
    &CDrawDisplay::m_squareHandleColour, &CDrawDisplay::m_roundHandleColour};

// The handles are hit this many pixels beyond their size.
constexpr int kHandleHitAllowance = 2;

// The colours are paired by index. Two swapped entries in kMarqueeColours would still compile, and
// each would then be edited under the other's button.
constexpr auto ExchangeMarqueeValues = [](const auto& x, auto& d, auto& v) {
    x(d.m_rotateHandle, v.rotate);
    x(d.m_flipLRHandle, v.flipLR);
    x(d.m_flipUDHandle, v.flipUD);
    x(d.m_duplicateHandle, v.duplicate);
    x(d.m_handleSize, v.handleSize);
    x(d.m_dragOperation, v.dragOperation);
    x(d.m_aspectButton, v.aspectButton);
    x(d.m_marqueeRightButton, v.rightButton);
    for (size_t i = 0; i < kMarqueeColourCount; ++i)
        x(d.*kMarqueeColours[i], v.colours[i]);
};

}  // namespace

void CSetupCommands::OnSetupMarquee(CSetupContext& ctx)
{
    CDrawDisplay* display = ctx.Display();
    if (!display)
        return;
    CHighLightOpt dlg;
    if (!RunDisplayDialog(ctx, dlg, *display, ExchangeMarqueeValues))
        return;
    // The margin is not a dialog value, so it is worked out after the store: a handle size of 6
    // gives a margin of 8.
    display->m_handleMargin = dlg.Values.handleSize + kHandleHitAllowance;
    ctx.RedrawAllViews();
}

// ---- Redraw -----------------------------------------------------------------------------------

namespace {

// Invisible lines, single points, clip paths, construction points.
constexpr COLORREF CDrawDisplay::*kRedrawColours[4] = {&CDrawDisplay::m_invisibleColour,
                                                        &CDrawDisplay::m_singlePointColour,
                                                        &CDrawDisplay::m_clipPathColour,
                                                        &CDrawDisplay::m_constructionColour};

// The loop runs to the record's own colour count while kRedrawColours has four entries, so the
// record must not hold more than four, and in the same order.
constexpr auto ExchangeRedrawValues = [](const auto& x, auto& d, auto& v) {
    x(d.m_textRedrawSpeed, v.textRedraw);
    x(d.m_curveRedrawSpeed, v.curveRedraw);
    x(d.m_thinGreyCursor, v.thinGreyCursor);
    x(d.m_showInvisible, v.showInvisible);
    x(d.m_encircleSinglePoints, v.encircleSinglePoints);
    x(d.m_singlePointSize, v.singlePointSize);
    x(d.m_clipPathDisplay, v.clipPaths);
    x(d.m_constructionDisplay, v.constructionPoints);
    x(d.m_constructionSize, v.constructionSize);
    x(d.m_xRayMode, v.xRay);
    for (size_t i = 0; i < v.colours.size(); ++i)
        x(d.*kRedrawColours[i], v.colours[i]);
};

}  // namespace

void CSetupCommands::OnSetupRedraw(CSetupContext& ctx)
{
    CDrawDisplay* display = ctx.Display();
    if (!display)
        return;
    const int templateId = EditionProfile().RedrawDlgId;
    // The edition's number is compared, not used directly: whatever is not the board's template
    // opens kRedrawTemplate.
    const bool board = templateId == kRedrawBoardTemplate;
    CRedrawDlg dlg(board ? UINT(kRedrawBoardTemplate) : UINT(kRedrawTemplate));
    // "Outline only" is the document's display mode: outlines only, or each shape whole. The
    // board's template has no such box and leaves the mode as it is.
    int* displayMode = board ? nullptr : ctx.DisplayMode();
    // Adds the document's display mode to the display's own fields. RunDisplayDialog reads the
    // defaults through this lambda too, so outlineOnly in the dialog's Defaults is the document's
    // present mode and not a factory value.
    const auto exchange = [displayMode](const auto& x, auto& d, auto& v) {
        ExchangeRedrawValues(x, d, v);
        if (!displayMode)
            return;
        if constexpr (std::remove_cvref_t<decltype(x)>::kStoring)
            *displayMode = v.outlineOnly ? kPrintOutlinesOnly : kPrintEachShapeWhole;
        else
            v.outlineOnly = *displayMode == kPrintOutlinesOnly ? 1 : 0;
    };
    if (!RunDisplayDialog(ctx, dlg, *display, exchange))
        return;
    // The display's redraw steps are updated before the views are rescaled and the redraw command
    // is sent, so that the redraw comes after both.
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    display->UpdateRedrawSteps();
    ctx.RescaleViews();
    ctx.SendCommand(setupcmd::kRedrawViews);
    ctx.EndWait();
}

// ---- Drawing area -----------------------------------------------------------------------------

namespace {

// The fill dialog's remembered fill of each kind: solid, hatch, graduated, texture, pattern.
std::array<CShapeBrush*, 5> RememberedFills(CDrawVar& v)
{
    // Slot i stands for the fill of kind i + 1, and CSetupFillChooser checks remembered brushes
    // against this order.
    return {&v.m_solidBrush, &v.m_hatchBrush, &v.m_gradBrush, &v.m_textureBrush, &v.m_patternBrush};
}

// The fill dialog as a setup dialog runs it on one of its fills. What the fill dialog remembers
// is kept here and reaches the tool variables only when the setup dialog ends with OK (Keep).
class CSetupFillChooser {
public:
    // The pointers lead into the context's tool variables, so the context must outlive the
    // chooser. The brushes behind them are copied at once, and the fill dialog is given the
    // copies.
    explicit CSetupFillChooser(CSetupContext& ctx) : m_ctx(ctx), m_fills(RememberedFills(ctx.Variables()))
    {
        for (size_t i = 0; i < m_fills.size(); ++i)
            m_remembered[i] = *m_fills[i];
        m_penWidth = ctx.Variables().m_fillDlgWidth;
    }

    // Can run several times while the set-up dialog is open. An OK updates both brush and the
    // remembered copies, so that the next opening starts from them; a cancel returns false and
    // changes neither.
    bool operator()(CShapeBrush& brush)
    {
        CFillDlg fill(FillDialogTemplate());
        fill.WorkingBrush.CopyFrom(brush);
        // A remembered brush is handed on if its kind fits its slot, as kind 2 does in slot 1.
        // Otherwise the fill dialog keeps the brush it starts with for that slot.
        for (size_t i = 0; i < m_remembered.size(); ++i)
            if (m_remembered[i].GetKind() == static_cast<int>(i) + 1)
                fill.KindBrushes[i].CopyFrom(m_remembered[i]);
        // A width of zero or less counts as not set, and the fill dialog's own default stands.
        if (m_penWidth > 0.0)
            fill.DefaultPenWidth = m_penWidth;
        fill.Units = &m_ctx.Settings().m_units;
        if (CDrawing* drawing = m_ctx.Drawing())
            fill.LineTypes = &drawing->m_lineTypes;
        if (m_ctx.RunModal(fill) != IDOK)
            return false;
        brush.CopyFrom(fill.WorkingBrush);
        for (size_t i = 0; i < m_remembered.size(); ++i)
            m_remembered[i].CopyFrom(fill.KindBrushes[i]);
        m_penWidth = fill.DefaultPenWidth;
        return true;
    }

    // Writes the remembered fills and the pen width to the tool variables. The set-up command has
    // to call it after its dialog's OK; without the call the copies vanish with the chooser.
    void Keep()
    {
        for (size_t i = 0; i < m_fills.size(); ++i)
            m_fills[i]->CopyFrom(m_remembered[i]);
        m_ctx.Variables().m_fillDlgWidth = m_penWidth;
    }

private:
    CSetupContext& m_ctx;
    std::array<CShapeBrush*, 5> m_fills;
    std::array<CShapeBrush, 5> m_remembered;
    double m_penWidth = 0.0;
};

// In the order of the dialog's colour buttons.
constexpr COLORREF CDrawDisplay::*kDrawAreaColours[kDrawAreaColourCount] = {
    &CDrawDisplay::m_boardColour,      &CDrawDisplay::m_boardBorderColour, &CDrawDisplay::m_guideColour,
    &CDrawDisplay::m_guideBorderColour, &CDrawDisplay::m_originColour,     &CDrawDisplay::m_charFrameColour,
    &CDrawDisplay::m_charInnerBorderColour, &CDrawDisplay::m_charBorderColour};

// The kStoring test keeps hideGuide out of the store, so OnSetupDrawingArea has to write it back
// itself.
constexpr auto ExchangeDrawAreaValues = [](const auto& x, auto& d, auto& v) {
    for (size_t i = 0; i < kDrawAreaColourCount; ++i)
        x(d.*kDrawAreaColours[i], v.colours[i]);
    x(d.m_boardBorderStyle, v.areaBorder.kind);
    x(d.m_boardBorderWidth, v.areaBorder.width);
    x(d.m_guideBorderStyle, v.guideBorder.kind);
    x(d.m_guideBorderWidth, v.guideBorder.width);
    x(d.m_originHandleSize, v.originSize);
    x(d.m_backdrop, v.backdrop);
    // The guide's visibility is shown here but stored apart: an edition may fix it.
    if constexpr (!std::remove_cvref_t<decltype(x)>::kStoring)
        v.hideGuide = d.m_hideGuide;
};

}  // namespace

void CSetupCommands::OnSetupDrawingArea(CSetupContext& ctx)
{
    CDrawDisplay* display = ctx.Display();
    if (!display)
        return;
    const CKVProgInfo& profile = EditionProfile();
    CDrawOptDlg dlg(profile.IsBoardEdition() ? UINT(kDrawAreaBoardTemplate) : UINT(kDrawAreaTemplate));
    // An edition without a design guide keeps it hidden.
    dlg.GuideFixed = profile.NoDesignGuide ? 1 : 0;
    // ChooseFill captures the chooser by reference, so it has to live until the modal run is over.
    // As a local of the command it does.
    CSetupFillChooser chooser(ctx);
    dlg.ChooseFill = [&chooser](CShapeBrush& brush) { return chooser(brush); };
    if (RunDisplayDialog(ctx, dlg, *display, ExchangeDrawAreaValues)) {
        chooser.Keep();
        // With a fixed guide m_hideGuide keeps its value, whatever the dialog returns for it.
        if (!dlg.GuideFixed)
            display->m_hideGuide = dlg.Values.hideGuide;
        // The Font Grid is drawn again in the frame colours chosen.
        if (CFontDesignState* design = ctx.FontDesign())
            design->TakeGridColours(*display);
        ctx.MarkModified();
        ctx.UpdateAllViews();
    }
    // The colour dialog's custom colours belong to the drawing, whatever the answer.
    ctx.StoreCustomColours();
}

// ---- Canvas -------------------------------------------------------------------------------------

void CSetupCommands::OnSetupCanvas(CSetupContext& ctx)
{
    // The canvas is held by the drawing and not by the display settings, so its two fields are
    // copied by hand instead of through RunDisplayDialog. Without a drawing no dialog opens.
    CDrawing* drawing = ctx.Drawing();
    if (!drawing)
        return;
    CSetupFillChooser chooser(ctx);
    CCanvasDlg dlg;
    dlg.Units = &ctx.Settings().m_units;
    dlg.Include = drawing->m_background;
    dlg.Fill = drawing->m_backgroundFill;
    dlg.ChooseFill = [&chooser](CShapeBrush& brush) { return chooser(brush); };
    if (ctx.RunModal(dlg) == IDOK) {
        // The chooser has changed the dialog's fill, a copy. The drawing's own fill and the
        // remembered fills change together here, on OK.
        drawing->m_background = dlg.Include;
        drawing->m_backgroundFill = dlg.Fill;
        chooser.Keep();
        ctx.RedrawAllViews();
    }
    ctx.StoreCustomColours();
}

// ---- Print and output tiles ------------------------------------------------------------------

namespace {
constexpr double kPercent = 100.0;
}  // namespace

// Serves the printed tiles and those of the output device, with stored options of their own.
// Returns the dialog's result, or IDCANCEL when there are no output options.
int CSetupCommands::RunTileOptions(CSetupContext& ctx, BOOL forOutput, BOOL rotated, BOOL printBoard)
{
    CDocOutputOptions* options = ctx.OutputOptions();
    if (!options)
        return IDCANCEL;
    CDocOutputOptions& o = *options;
    CDrawVar& vars = ctx.Variables();
    UINT templateId = printBoard ? kBoardPrintTileTemplate : kPrintTileTemplate;
    // Null for printing, and possibly for output too. The dialog then gets no sizes from a device,
    // and no medium is written to after OK.
    CODevice* device = forOutput ? ctx.CurrentDevice() : nullptr;
    if (forOutput) {
        // The output dialog's Tile choice decides, whatever was stored, and stays if cancelled.
        o.m_outputFit = vars.m_printPageChoice ? 0 : 1;
        templateId = vars.m_printPageChoice ? kTileOptionsTemplate : kFitWorkingAreaTemplate;
    }
    CPrinterPageOpt dlg(templateId, forOutput ? kTileOptionsPrompt : kPrintTilePrompt);
    dlg.Units = &ctx.Settings().m_units;
    dlg.DrawingWidth = ctx.OutputSheetWidth();
    dlg.DrawingHeight = ctx.OutputSheetHeight();
    dlg.DeviceMode = forOutput ? 1 : 0;
    dlg.Rotated = rotated ? 1 : 0;
    dlg.CropMarkMargin = kCropMarkMargin;
    if (forOutput) {
        // FitOrTile is the stored flag turned round: a fit of 1 is shown as 0 and a fit of 0 as 1.
        dlg.FitOrTile = o.m_outputFit ? 0 : 1;
        dlg.CropMarks = o.m_outputCropMarks;
        dlg.Border = o.m_outputBorder;
        dlg.Range = o.m_outputRange;
        dlg.From = o.m_outputFirstTile;
        dlg.To = o.m_outputLastTile;
        if (device) {
            dlg.CropMarksAvailable = device->m_bCropMarks ? 1 : 0;
            dlg.BorderAvailable = device->m_bBorder ? 1 : 0;
            dlg.TileWidth = device->GetPlotWidth();
            dlg.TileHeight = device->GetPlotHeight();
            dlg.SheetWidth = device->GetSheetWidth();
            dlg.SheetHeight = device->GetSheetHeight();
        }
    } else {
        dlg.FitOrTile = o.m_printFit ? 0 : 1;
        dlg.CropMarks = o.m_printCropMarks;
        dlg.Range = o.m_printRange;
        dlg.From = o.m_printFirstTile;
        dlg.To = o.m_printLastTile;
        dlg.CropMarksAvailable = 1;
        dlg.BorderAvailable = 0;
        // A page as the tiled print steps over the drawing: the printable width and the paper's
        // height, over the print scale, so that the pages counted here are the pages printed.
        if (const CDocPrintValues* paper = ctx.PrintValues()) {
            // A percentage of zero or less counts as 100. At 50 percent a page 210 wide with
            // margins of 10 on both sides covers (210 - 20) / 0.5 = 380 of the drawing.
            const double percent = vars.m_printPercent > 0.0 ? vars.m_printPercent / kPercent : 1.0;
            dlg.TileWidth = (paper->pageWidth - paper->marginLeft - paper->marginRight) / percent;
            dlg.TileHeight = paper->pageHeight / percent;
        }
    }
    const int result = ctx.RunModal(dlg);
    if (result != IDOK)
        return result;
    // Tiling needs exactly 1; other answers are stored as a fit.
    const int fit = dlg.FitOrTile == 1 ? 0 : 1;
    if (forOutput) {
        o.m_outputFit = fit;
        // The tile size goes to the device's current medium even when a fit was chosen, because
        // this comes before the early return.
        if (device) {
            device->CurrentMedium().m_dTileWidth = dlg.TileWidth;
            device->CurrentMedium().m_dTileHeight = dlg.TileHeight;
        }
    } else {
        o.m_printFit = fit;
    }
    // Fitted, the tile choices are kept for the next tiled job.
    if (fit)
        return result;
    if (forOutput) {
        o.m_outputCropMarks = dlg.CropMarks;
        o.m_outputBorder = dlg.Border;
        o.m_outputRange = dlg.Range;
        o.m_outputFirstTile = dlg.From;
        o.m_outputLastTile = dlg.To;
    } else {
        o.m_printCropMarks = dlg.CropMarks;
        o.m_printRange = dlg.Range;
        o.m_printFirstTile = dlg.From;
        o.m_printLastTile = dlg.To;
    }
    // Reached for a tiled job. Columns and rows are recorded for print and output alike, but the
    // overlap is set for print alone: kCropMarkMargin with crop marks, 0 without.
    if (CDocPrintValues* paper = ctx.PrintValues()) {
        paper->tileColumns = dlg.Columns;
        paper->tileRows = dlg.Rows;
        if (!forOutput)
            paper->overlap = dlg.CropMarks ? kCropMarkMargin : 0.0;
    }
    return result;
}

// ---- Advanced settings ----------------------------------------------------------------------

namespace {

// The bitmap modes are kept one above their list index.
constexpr int kBitmapModeOffset = 1;
constexpr int kDefaultInfoHeight = 14;
enum : int { kHelpOff = 0, kHelpOnTitle = 1, kHelpAtBottom = 2 };

// The redraw speed and the clipping method are exchanged apart: they are read as 0 or 1.
void ExchangeCustomValues(const auto& x, auto& d, auto& v)
{
    x(d.m_cursorColourMode, v.cursorColourMode);
    x(d.m_cursorColour, v.colours[0]);
    x(d.m_cursorFillColour, v.colours[1]);
    // The first index is the target (screen, print, meta) and the second the kind of content:
    // vector, bitmap, graduated, pattern.
    auto& m = v.modes;
    x(d.m_screenVector, m[0][0]);
    // A stored mode of 3 is shown as list index 2, and index 2 is stored as 3.
    x.Offset(d.m_screenBitmap, m[0][1], kBitmapModeOffset);
    x(d.m_screenGraduated, m[0][2]);
    x(d.m_screenPattern, m[0][3]);
    x(d.m_printVector, m[1][0]);
    x.Offset(d.m_printBitmap, m[1][1], kBitmapModeOffset);
    x(d.m_printGraduated, m[1][2]);
    x(d.m_printPattern, m[1][3]);
    x(d.m_metaVector, m[2][0]);
    x.Offset(d.m_metaBitmap, m[2][1], kBitmapModeOffset);
    x(d.m_metaGraduated, m[2][2]);
    x(d.m_metaPattern, m[2][3]);
    x(d.m_printArcs, v.printerArcs);
    x(d.m_printWidePaths, v.printerWidePaths);
    // The two are opposites: a kept text of 0 shows explodeText as 1, and storing explodeText 1
    // gives 0 again.
    x.Inverted(d.m_printKeepText, v.explodeText);
    x(d.m_metaArcs, v.metaArcs);
    x(d.m_metaWidePaths, v.metaWidePaths);
    x(d.m_metaEndPoints, v.metaEndPoints);
    x(d.m_metaTightness, v.metaTightness);
    x(d.m_printTightness, v.printerTightness);
    x(d.m_cncTightness, v.cncTightness);
}

// Speeds other than 0 read as 1, so a stored speed of 2 is shown as fast and an accepted dialog
// stores it as 1.
void DisplayToCustom(const CDrawDisplay& d, CCustomValues& v)
{
    v.fast = d.m_curveRedrawSpeed ? 1 : 0;
    v.clipMask = d.m_clippingMethod ? 1 : 0;
    ExchangeCustomValues(kReadSettings, d, v);
}

// The new speed is in place before UpdateRedrawSteps is called; called earlier, it would still
// find the old one.
void CustomToDisplay(const CCustomValues& v, CDrawDisplay& d)
{
    ExchangeCustomValues(kStoreSettings, d, v);
    d.m_curveRedrawSpeed = v.fast;
    // A slow computer draws the path being built as a thin grey line.
    d.m_thinGreyCursor = v.fast ? 0 : 1;
    d.UpdateRedrawSteps();
    d.m_clippingMethod = v.clipMask;
}

}  // namespace

void CSetupCommands::OnSetupAdvanced(CSetupContext& ctx)
{
    CDrawDisplay* display = ctx.Display();
    if (!display)
        return;
    const CKVProgInfo& profile = EditionProfile();
    // The cast gives null when there is no main frame or it is of another class. The dialog then
    // edits the display settings alone and the bars stay untouched.
    CMainFrame* frame = dynamic_cast<CMainFrame*>(ctx.MainFrame());
    CCustomDlg dlg(profile.CustomisationDlgId == kCustomMillTemplate ? UINT(kCustomMillTemplate)
                                                                      : UINT(kCustomBoardTemplate));
    dlg.Units = &ctx.Settings().m_units;
    DisplayToCustom(*display, dlg.Values);
    if (frame) {
        dlg.Values.infoHeight = frame->TopArea().TextHeight;
        // The title wins if both flags are set, as the dialog holds a single place. Storing turns
        // that place back into two flags, of which at most one is 1.
        dlg.Values.helpPlace = frame->HelpTitleShown ? kHelpOnTitle : (frame->HelpBarShown ? kHelpAtBottom : kHelpOff);
        dlg.Values.toolBar = frame->ToolBarShown;
        dlg.Values.largeIcons = frame->Box(kToolBoxDrawEdit).SizeStyle;
    }
    {
        CDrawDisplay defaults;
        defaults.SetDefaults();
        // The exchange comes first because it also sets fast, which the next line then fixes at 1.
        // Height, help place and icon size follow the edition's profile.
        DisplayToCustom(defaults, dlg.Defaults);
        dlg.Defaults.fast = 1;
        dlg.Defaults.toolBar = 1;
        dlg.Defaults.infoHeight = profile.TopAreaTextHeight > 0 ? profile.TopAreaTextHeight : kDefaultInfoHeight;
        dlg.Defaults.helpPlace = profile.FrameDefaultA ? kHelpOnTitle : kHelpAtBottom;
        dlg.Defaults.largeIcons = profile.ToolboxSizeStyle ? 1 : 0;
    }
    if (ctx.RunModal(dlg) == IDOK) {
        const CCustomValues& v = dlg.Values;
        CustomToDisplay(v, *display);
        // The computer type is the curve redraw speed: the views draw by it at once.
        ctx.RescaleViews();
        if (frame) {
            // One height serves the top area, its coordinates, the bottom area and the help bar.
            // The fonts are updated further down, once the heights are set, and the bars are laid
            // out after that.
            frame->TopArea().TextHeight = v.infoHeight;
            frame->TopArea().CoordinateTextHeight = v.infoHeight;
            frame->BottomArea().TextHeight = v.infoHeight;
            frame->HelpBar().TextHeight = v.infoHeight;
            frame->HelpTitleShown = v.helpPlace == kHelpOnTitle ? 1 : 0;
            frame->HelpBarShown = v.helpPlace == kHelpAtBottom ? 1 : 0;
            frame->ToolBarShown = v.toolBar;
            for (int i = 0; i < kToolBoxCount; ++i) {
                CKVTools& box = frame->Box(i);
                // The icon size is the one new value; the box's other settings are read from it
                // and handed back as they stand.
                box.ApplySettings(v.largeIcons, box.Columns(), box.FixedIcons, box.PickMode, box.ToolbarHelp,
                                  box.ToolCursor, box.DockCorner);
            }
            frame->TopArea().UpdateFonts();
            frame->BottomArea().UpdateFonts();
            frame->HelpBar().UpdateFonts();
            frame->ShowBars();
            frame->LayoutBars();
            frame->Invalidate();
        }
        ctx.UpdateAllViews();
    }
    // Outside the IDOK test, so custom colours are stored after a cancel as well.
    ctx.StoreCustomColours();
}

// ---- Tolerance values ---------------------------------------------------------------------------

void CSetupCommands::OnCurveExpansion(CSetupContext& ctx)
{
    // The dialog edits a copy of the parameters and the whole structure is assigned back on OK, so
    // a cancel leaves the originals unchanged. Without parameters no dialog opens.
    CIntersectParams* params = ctx.IntersectParams();
    if (!params)
        return;
    CIntParamsDlg dlg;
    dlg.Units = &ctx.Settings().m_units;
    dlg.Params = *params;
    if (ctx.RunModal(dlg) == IDOK)
        *params = dlg.Params;
}
