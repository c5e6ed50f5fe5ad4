/*
 * Lets the user edit one device's whole specification: type, route, language, pens or tools, sizes
 * and margins. The dialog works on its own copy, m_device: LoadControls writes that copy into the
 * controls and StoreControls reads them back, quietly for a refresh and with messages for OK. A
 * change of type, language, unit, route, panel or mark control stores first and then loads again,
 * so entries survive while the view is rebuilt. Language set-ups live in a cache with a slot for
 * each language and kind, and the slot of the current pair is copied into the device on each
 * store. RunDeviceSpecification hands the copy back to the caller only after IDOK.
 */
#include "dialogs/devices/odevdlg.h"

#include <algorithm>
#include <iterator>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicefields.h"
#include "dialogs/devices/odevsdlg.h"
#include "dialogs/devices/plsetdlg.h"
#include "foundation/units.h"
#include "output/odevices.h"
#include "output/outputids.h"
#include "output/languagetraits.h"
#include "platform/base/carchive.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CODevDlg, CKVDialog)

namespace {

// Fixed combo contents, in index order.
constexpr const char* kRouteItems[] = {"Direct to Port", "Through Printer Driver", "File Only", "File and Link",
                                       "Link Only"};
// The position of an entry in these lists is the number kept in the device, so entries can be
// appended but not reordered or removed without changing the meaning of stored devices.
constexpr const char* kPanelItems[] = {"None", "Craft ROBO", "KV-400", "MDX-40", "MDX-540"};
constexpr const char* kPageFeedItems[] = {"Not available", "To end", "To end+20mm", "Eject"};
constexpr const char* kPressureItems[] = {"None", "Manual", "Programmable"};
constexpr const char* kPreFeedItems[] = {"None", "Craft ROBO"};
constexpr const char* kCutterTypeItems[] = {"None", "Graphtec Cutters"};
// "Yes" is index 0 here, so a stored 0 means yes and 1 means no, the reverse of the check fields.
constexpr const char* kPenSpeedItems[] = {"Yes", "No"};
constexpr const char* kMarkControlItems[] = {"None", "Manual", "Programmable"};
constexpr const char* kMarkTypeItems[] = {"Craft ROBO", "Roland"};
constexpr const char* kMarkGuideItems[] = {"No Affect", "Match"};
constexpr const char* kXYParkItems[] = {"Back RH Corner", "Back LH Corner"};
// Shared by the Z park and the Z tool change combos, so a change here alters both.
constexpr const char* kZParkItems[] = {"2mm above", "Highest point"};
// For a mill the index is stored as m_nToolChangeMode itself; plotters use the same field for
// kToolChangeProgrammablePen or 0.
constexpr const char* kToolChangeItems[] = {"Dialog Box", "Machine Pause", "Ignore", "Manual Command", "Auto Command"};
// The index is the device's m_nOriginKind. The kStyle constants below name positions in this list,
// and kStyleCount must equal its length.
constexpr const char* kStyleItems[] = {"Plotter (corner origin)", "Plotter (centre origin)", "Camm 1", "Camm 2 (by bed)",
                                       "Camm 2 (by material)", "Camm 3", "Early Stika (SCP-85)", "Stika", "ColorCamm",
                                       "Craft ROBO Pro"};

// m_bUserDevice is compared with this exact value, not tested for non-zero, so a device in another
// state is shown read-only.
constexpr int kUserDeviceState = 1;
constexpr int kPanelNone = 0;
constexpr int kPressureProgrammable = 2;
constexpr int kMarkControlNone = 0;
// The spindle constants are combo indexes and must match the order in which OnInitDialog adds the
// three spindle texts.
constexpr int kSpindleManual = 0;
constexpr int kSpindleOnOff = 1;
constexpr int kSpindleSpeed = 2;
// The datum constants are combo indexes too, in the order LoadControls fills the datum box.
constexpr int kDatumOnMachine = 0;
constexpr int kDatumZ0OnOutput = 1;
constexpr int kDatumXYZOnOutput = 2;
constexpr int kStyleCount = 10;
constexpr int kStyleBedOffset = 3;        // "Camm 2 (by bed)"
constexpr int kStyleMaterialOffset = 4;   // "Camm 2 (by material)"
constexpr int kStyleNoMargins = 5;        // "Camm 3"

// The languages the language box leaves out: a device speaking one keeps it and shows none.
constexpr int kLanguagesNotOffered[] = {kLangCraftRoboProGl, kLangRoradeDiz1000, kLangCraftRoboCC330};

// Limits of the description.
// The field groups, each shown together and read together.
constexpr CDeviceCheck kLayoutChecks[] = {{kCtlSpecTile, &CODevice::m_bTiling},
                                          {kCtlSpecFit, &CODevice::m_bFit},
                                          {kCtlSpecCropMarks, &CODevice::m_bCropMarks},
                                          {kCtlSpecTileBorder, &CODevice::m_bBorder}};
// Read for cutters only.
constexpr CDeviceCheck kCutterChecks[] = {{kCtlSpecCardCutting, &CODevice::m_bCardCutting},
                                          {kCtlSpecCutterOffsetOn, &CODevice::m_bProgCutterOffset},
                                          {kCtlSpecCutFilled, &CODevice::m_bCutFilledAreas}};
constexpr CDeviceChoice kCutterChoices[] = {{kCtlSpecCutterType, &CODevice::m_nProgCutterType},
                                            {kCtlSpecPenSpeed, &CODevice::m_nProgPenSpeed}};
// Read for pen plotters and cutters alike, unlike the cutter fields above.
constexpr CDeviceCheck kPlotterChecks[] = {{kCtlSpecUpSpeed, &CODevice::m_bUpSpeed},
                                           {kCtlSpecCreasing, &CODevice::m_bCreasingTool},
                                           {kCtlSpecPreFeedDefault, &CODevice::m_bPreFeedDefault}};
constexpr CDeviceChoice kPlotterChoices[] = {{kCtlSpecPageFeed, &CODevice::m_nPageFeedMode},
                                             {kCtlSpecPreFeed, &CODevice::m_nPreFeedMode},
                                             {kCtlSpecPressure, &CODevice::m_nPressureControl}};
// Read only while the marks are controlled.
constexpr CDeviceChoice kMarkChoices[] = {{kCtlSpecMarkType, &CODevice::m_nMarkType},
                                          {kCtlSpecMarkGuide, &CODevice::m_nMarkDesignGuide}};
// Read only for the language that parks by choice.
constexpr CDeviceChoice kParkChoices[] = {{kCtlSpecXYPark, &CODevice::m_nDefXYPark},
                                          {kCtlSpecZPark, &CODevice::m_nDefZPark},
                                          {kCtlSpecZChange, &CODevice::m_nDefZChange}};

// Also the smallest material size given to bed styles, which show no range fields.
constexpr double kMinMaterialSize = 5;
constexpr double kMaxMaterialSize = 1000000;
constexpr int kMaxPenNumber = 100;
constexpr double kMaxPenSpeed = 5000;
constexpr double kMaxCutterOffsetLimit = 99999;
constexpr double kMaxPressure = 99999;
constexpr int kMaxPressureLevels = 99999;
// Written over both pressure limits whenever the pressure is not programmable, so limits typed
// earlier do not outlast a switch to None or Manual.
constexpr double kDefaultPressureMin = 30;
constexpr double kDefaultPressureMax = 200;
constexpr double kMaxMarkDistance = 99999;
constexpr double kMaxMarkLength = 30;
constexpr double kMaxMarkWidth = 10;
// The fallbacks stand in for mark limits that cannot be read during a quiet refresh; with a report
// the reading stops instead.
constexpr double kMarkOffsetFallback = 10;
constexpr double kMarkDistanceMinFallback = 50;
constexpr double kMarkDistanceMaxFallback = 100;
constexpr int kMinToolNumber = 1;
constexpr int kMaxToolNumberOffered = 99;
constexpr double kMaxZTravelLimit = 10000;
constexpr double kMinFeed = 0.01;
constexpr double kMaxFeed = 5000;
constexpr double kMaxSpindleRpm = 100000;

// The edits, combos and checks a read-only device shows disabled (the mark limits besides).
constexpr UINT kCtlSpecEditable[] = {
    kCtlSpecName, kCtlSpecType, kCtlSpecRoute, kCtlSpecPort, kCtlSpecPrinter, kCtlSpecPanel, kCtlSpecCall,
    kCtlSpecPanelDefault, kCtlSpecLanguage, kCtlSpecPens, kCtlSpecCutter, kCtlSpecCreasing, kCtlSpecPenChange,
    kCtlSpecUpSpeed, kCtlSpecCardCutting, kCtlSpecCutterOffsetOn, kCtlSpecCutFilled, kCtlSpecPageFeed,
    kCtlSpecPressure, kCtlSpecPressureMin, kCtlSpecPressureMax, kCtlSpecLevels, kCtlSpecPreFeed,
    kCtlSpecPreFeedDefault, kCtlSpecLowerPen, kCtlSpecUpperPen, kCtlSpecMaxSpeed, kCtlSpecMaxCutterOffset,
    kCtlSpecCutterType, kCtlSpecPenSpeed, kCtlSpecMarkControl, kCtlSpecMarkType, kCtlSpecMarkGuide,
    kCtlSpecMarkLeft, kCtlSpecMarkRight, kCtlSpecMarkBottom, kCtlSpecMarkTop, kCtlSpecLowerTool,
    kCtlSpecUpperTool, kCtlSpecZTravel, kCtlSpecHorizFeed, kCtlSpecVertFeed, kCtlSpecSpindle, kCtlSpecMaxRpm,
    kCtlSpecMinRpm, kCtlSpecDatum, kCtlSpecXYPark, kCtlSpecZPark, kCtlSpecZChange, kCtlSpecToolChange,
    kCtlSpecWorkWidth, kCtlSpecWorkHeight, kCtlSpecMaterialWidth, kCtlSpecMaterialHeight, kCtlSpecWidthFrom,
    kCtlSpecWidthTo, kCtlSpecHeightFrom, kCtlSpecHeightTo, kCtlSpecOffsetX, kCtlSpecOffsetY, kCtlSpecStyle,
    kCtlSpecMarginLeft, kCtlSpecMarginRight, kCtlSpecMarginBottom, kCtlSpecMarginTop, kCtlSpecTile, kCtlSpecFit,
    kCtlSpecCropMarks, kCtlSpecTileBorder, kCtlSpecRotate};

// The language a device takes when its type changes to one that does not speak its language:
// the common language of plotters and the one most engravers and mills of the catalogue speak.
constexpr int kDefaultPlotterLanguage = kLangHpGl;
constexpr int kDefaultMillerLanguage = kLangCammGl1Mode2;

// In these two styles the medium's left and bottom values hold the offset of the material on the
// bed, not margins.
BOOL IsOffsetStyle(int style) { return style == kStyleBedOffset || style == kStyleMaterialOffset; }
// Bed styles take their material range from the work area, so the range and margin fields are
// hidden for them.
BOOL IsBedStyle(int style) { return IsOffsetStyle(style) || style == kStyleNoMargins; }

BOOL IsConect(int language) { return TraitsOf(language).family == LanguageFamily::Conect; }

// The machine datum a language allows.
int CorrectedDatum(int language, int datum)
{
    // The two CAMM-GL1 modes may keep datum 0 or 1, and a 2 falls back to 0. For the other
    // languages the datum is fixed: 2 for the Conect family, 0 for the rest, whatever was passed
    // in.
    if (language == kLangCammGl1Mode2 || language == kLangCammGl1Mode1)
        return datum == kDatumXYZOnOutput ? kDatumOnMachine : datum;
    return IsConect(language) ? kDatumXYZOnOutput : kDatumOnMachine;
}

}  // namespace

CODevDlg::CODevDlg(CWnd* parent) : CKVDialog(kTemplateDeviceSpec, parent)
{
    HelpPromptId = kPromptDeviceSpec;
}

// Searches all languages, including those NameOfLanguage hides, because the box may show a hidden
// language that the device itself speaks. Should two languages share a name, the lower number
// wins. An empty or unknown name gives -1, which callers take as "no change".
int CODevDlg::LanguageOfName(const CString& name)
{
    if (name.IsEmpty())
        return -1;
    for (int language = 0; language < kLanguageCount; ++language)
        if (LoadStringOrMissing(TraitsOf(language).nameId) == name)
            return language;
    return -1;
}

// An empty result means "do not offer": it covers numbers out of range as well as the languages in
// kLanguagesNotOffered. LoadControls relies on this to decide whether the device's own language
// must be added separately.
CString CODevDlg::NameOfLanguage(int language)
{
    if (language < 0 || language >= kLanguageCount)
        return CString();
    if (std::find(std::begin(kLanguagesNotOffered), std::end(kLanguagesNotOffered), language) !=
        std::end(kLanguagesNotOffered))
        return CString();
    return LoadStringOrMissing(TraitsOf(language).nameId);
}

// OnTypeChanged uses this to decide whether the current language may stay; the language box itself
// is not filtered by it.
BOOL CODevDlg::IsLanguageOfType(int language, int type)
{
    if (language < 0 || language >= kLanguageCount)
        return FALSE;
    // A mill's language moves in Z or runs its spindle; a plotter's draws flat.
    const BOOL z = TraitsOf(language).zMoves;
    switch (type) {
    case kSpecTypePlotter: return !z;
    // A language without Z moves that can control a spindle passes here and for plotters too, so
    // switching between the two types leaves it in place.
    case kSpecTypeMiller: return z || SpindleControlFor(language) != kSpindleManual;
    default: return TRUE;
    }
}

// The result is both the value stored in m_nSpindleControl and an index in the spindle combo. The
// family is tested first, so the switch on single languages matters just for families that are not
// mill families.
int CODevDlg::SpindleControlFor(int language)
{
    // The mill languages set the spindle's speed; three plotter languages switch it.
    switch (TraitsOf(language).family) {
    case LanguageFamily::Conect:
    case LanguageFamily::Denford:
    case LanguageFamily::Gcode: return kSpindleSpeed;
    default: break;
    }
    switch (language) {
    case kLangDxyGl:
    case kLangCammGl1Mode2:
    case kLangCammGl2: return kSpindleOnOff;
    default: return kSpindleManual;
    }
}

// Slots lie in rows by language: language 3 with kind 1 is slot 3 * kCacheKinds + 1. The clamping
// keeps odd values inside the table: language -1 shares the slots of language 0, and numbers past
// kLastLanguage share one spare row. The reference points into the table, so writing through it
// changes the cache.
CPlotterLanguageSetup& CODevDlg::CacheEntry(int language, int kind)
{
    const int l = std::clamp(language, 0, kLastLanguage + 1);
    const int k = std::clamp(kind, 0, kCacheKinds - 1);
    return m_setups[static_cast<size_t>(l * kCacheKinds + k)];
}

// Must compute the same slot as CacheEntry; otherwise a set-up would be marked as filled in when
// another one was. While the flag is FALSE, callers run SetLanguage on the entry before using it.
BOOL& CODevDlg::CacheInitialised(int language, int kind)
{
    const int l = std::clamp(language, 0, kLastLanguage + 1);
    const int k = std::clamp(kind, 0, kCacheKinds - 1);
    return m_initialised[static_cast<size_t>(l * kCacheKinds + k)];
}

BOOL CODevDlg::IsUserDevice() const { return static_cast<int>(m_device.m_bUserDevice) == kUserDeviceState; }

// Answers -1 both for an empty selection and for a control that is missing or not a combo, so
// callers must treat -1 as "nothing chosen" before storing it.
int CODevDlg::ComboIndex(UINT id) const
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
    return combo ? combo->GetCurSel() : -1;
}

// An index outside the list clears the selection instead of choosing a wrong entry, so the combo
// must be filled before this is called: on an empty list each index counts as outside.
void CODevDlg::SetComboIndex(UINT id, int index)
{
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
        combo->SetCurSel(index >= 0 && index < combo->GetCount() ? index : -1);
}

// Each table row pairs a control with a pointer to a CODevice member, so a field is added to both
// loading and storing by one new row.
void CODevDlg::PutFields(std::span<const CDeviceCheck> checks, std::span<const CDeviceChoice> choices)
{
    for (const CDeviceCheck& c : checks)
        CheckDlgButton(c.id, m_device.*c.field ? BST_CHECKED : BST_UNCHECKED);
    for (const CDeviceChoice& c : choices)
        SetComboIndex(c.id, m_device.*c.field);
}

// A combo with no selection is stored as 0: std::max(0, -1) gives 0. A stored number the list does
// not know is therefore replaced by the first entry once its group is read.
void CODevDlg::ReadFields(std::span<const CDeviceCheck> checks, std::span<const CDeviceChoice> choices)
{
    for (const CDeviceCheck& c : checks)
        m_device.*c.field = IsDlgButtonChecked(c.id) == BST_CHECKED;
    for (const CDeviceChoice& c : choices)
        m_device.*c.field = std::max(0, ComboIndex(c.id));
}

// A text the list does not hold clears the selection, since FindStringExact then returns -1 and
// SetCurSel takes -1 as "none".
void CODevDlg::SetComboText(UINT id, const CString& text)
{
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
        combo->SetCurSel(text.IsEmpty() ? -1 : combo->FindStringExact(-1, text.c_str()));
}

void CODevDlg::FillCombo(UINT id, const char* const* items, size_t count)
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!combo)
        return;
    combo->ResetContent();
    for (size_t i = 0; i < count; ++i)
        combo->AddString(items[i]);
}

// The type is recognised by its displayed text, compared with the same string table entries that
// OnInitDialog added. An empty or unknown text counts as a plotter.
int CODevDlg::SelectedType() const
{
    const CString text = GetDlgItemText(kCtlSpecType);
    if (text == LoadStringOrMissing(IDS_DEVICE_TYPE_MILLER))
        return kSpecTypeMiller;
    if (text == LoadStringOrMissing(IDS_DEVICE_TYPE_LINK))
        return kSpecTypeLink;
    return kSpecTypePlotter;
}

// The lists with fixed contents must be filled before LoadControls at the end, because
// SetComboIndex and SetComboText can select only what is already in them.
BOOL CODevDlg::OnInitDialog()
{
    CDeviceFields f(*this);
    // The feed unit is chosen from the device's language before any feed is shown, as LoadControls
    // writes the feeds through the same units.
    f.Units().SelectDefaultFeedUnit(m_device.GetLanguage(), TRUE);
    CKVDialog::OnInitDialog();
    if (auto* types = dynamic_cast<CComboBox*>(GetDlgItem(kCtlSpecType)))
        for (UINT id : {IDS_DEVICE_TYPE_PLOTTER, IDS_DEVICE_TYPE_MILLER, IDS_DEVICE_TYPE_LINK})
            types->AddString(LoadStringOrMissing(id).c_str());
    FillCombo(kCtlSpecRoute, kRouteItems, std::size(kRouteItems));
    FillPortList(GetDlgItem(kCtlSpecPort));
    FillCombo(kCtlSpecPanel, kPanelItems, std::size(kPanelItems));
    FillCombo(kCtlSpecPageFeed, kPageFeedItems, std::size(kPageFeedItems));
    FillCombo(kCtlSpecPressure, kPressureItems, std::size(kPressureItems));
    FillCombo(kCtlSpecPreFeed, kPreFeedItems, std::size(kPreFeedItems));
    FillCombo(kCtlSpecCutterType, kCutterTypeItems, std::size(kCutterTypeItems));
    FillCombo(kCtlSpecPenSpeed, kPenSpeedItems, std::size(kPenSpeedItems));
    FillCombo(kCtlSpecMarkControl, kMarkControlItems, std::size(kMarkControlItems));
    FillCombo(kCtlSpecMarkType, kMarkTypeItems, std::size(kMarkTypeItems));
    FillCombo(kCtlSpecMarkGuide, kMarkGuideItems, std::size(kMarkGuideItems));
    FillCombo(kCtlSpecXYPark, kXYParkItems, std::size(kXYParkItems));
    FillCombo(kCtlSpecZPark, kZParkItems, std::size(kZParkItems));
    FillCombo(kCtlSpecZChange, kZParkItems, std::size(kZParkItems));
    FillCombo(kCtlSpecToolChange, kToolChangeItems, std::size(kToolChangeItems));
    FillCombo(kCtlSpecStyle, kStyleItems, std::size(kStyleItems));
    // The order of these ids fixes the stored numbers: index 0 is manual, 1 on/off, 2 programmed
    // speed, matching the kSpindle constants.
    if (auto* spindle = dynamic_cast<CComboBox*>(GetDlgItem(kCtlSpecSpindle)))
        for (UINT id : {IDS_SPEC_SPINDLE_MANUAL, IDS_SPEC_SPINDLE_ON_OFF, IDS_SPEC_SPINDLE_SPEED})
            spindle->AddString(LoadStringOrMissing(id).c_str());
    LoadControls();
    return TRUE;
}

// Shows the whole device, then applies the type, style and read-only views. It can run again at
// any time, but it overwrites the controls: a caller that wants to keep what was typed must store
// first. It also changes the device in one place, the datum mode, and refreshes the cache slot of
// the current language.
void CODevDlg::LoadControls()
{
    CDeviceFields f(*this);
    CODevice& d = m_device;
    m_bMetric = d.m_nUnits ? TRUE : FALSE;
    f.m_bMetric = m_bMetric;
    f.Check(kCtlImperial, !m_bMetric);
    f.Check(kCtlMetric, m_bMetric);

    f.SetText(kCtlSpecName, d.m_strName);
    // The printer route of older records shows as the printer driver.
    const int route = d.m_nRoute == kRoutePrinterDriver ? kRouteSpooler : d.m_nRoute;
    // Routes are numbered from 1 and the combo from 0, so route 2 selects index 1; StoreRoute adds
    // the 1 back. Route 0 gives -1 and leaves the combo empty.
    SetComboIndex(kCtlSpecRoute, route - 1);
    f.Show(kCtlSpecPrinter, route == kRouteSpooler);
    f.Show(kCtlSpecPort, route == kRoutePort);
    SelectPort(GetDlgItem(kCtlSpecPort), d.m_strPort);
    f.SetText(kCtlSpecPrinter, d.m_strPrinterName);

    // Both miller kinds show as one type. MapTypeAndLanguage stores kDeviceMiller for it,
    // whichever of the two the device had.
    const UINT typeText = d.m_nKind == kDeviceLink     ? IDS_DEVICE_TYPE_LINK
                          : d.m_nKind == kDeviceMiller || d.m_nKind == kDeviceSingleMiller ? IDS_DEVICE_TYPE_MILLER
                                                                                          : IDS_DEVICE_TYPE_PLOTTER;
    SetComboText(kCtlSpecType, LoadStringOrMissing(typeText));
    f.Check(kCtlSpecCutter, d.m_nKind == kDeviceCutter);
    // The kind is checked as well as the mode because mills keep a combo index in the same field,
    // and an equal number there would not mean a programmable pen change.
    f.Check(kCtlSpecPenChange,
            (d.m_nKind == kDevicePenPlotter || d.m_nKind == kDeviceCutter) && d.m_nToolChangeMode == kToolChangeProgrammablePen);

    SetComboIndex(kCtlSpecPanel, d.m_nOperationPanel);
    f.SetText(kCtlSpecCall, d.m_strPanelArgument);
    f.Check(kCtlSpecPanelDefault, d.m_bPanelByDefault);
    const BOOL panel = d.m_nOperationPanel != kPanelNone;
    for (UINT id : {kCtlSpecPanelDefault, kCtlSpecCallLabel, kCtlSpecCall})
        f.Enable(id, panel);

    // Done in the device, before the datum combo is set below, so that a language change cannot
    // leave a datum the new language does not allow.
    d.m_nZDatumMode = CorrectedDatum(d.GetLanguage(), d.m_nZDatumMode);

    f.Check(kCtlSpecPens, d.m_bPens);
    f.PutInt(kCtlSpecLowerPen, d.m_nLowestPen);
    f.PutInt(kCtlSpecUpperPen, d.m_nHighestPen);
    f.PutInt(kCtlSpecMaxSpeed, static_cast<int>(d.m_dMaxSpeed));
    PutFields(kCutterChecks, kCutterChoices);
    PutFields(kPlotterChecks, kPlotterChoices);
    f.PutLength(kCtlSpecMaxCutterOffset, d.m_dMaxCutterOffset);
    f.PutNumber(kCtlSpecPressureMin, d.m_dMinPressure);
    f.PutNumber(kCtlSpecPressureMax, d.m_dMaxPressure);
    f.PutInt(kCtlSpecLevels, d.m_nPressureLevels);

    // Set before ApplyTypeView runs, which enables the mark fields according to this selection.
    SetComboIndex(kCtlSpecMarkControl, d.m_nMarkControl);
    PutFields({}, kMarkChoices);
    f.PutLength(kCtlSpecMarkLeft, d.m_dMarkXOffset);
    f.PutLength(kCtlSpecMarkRight, d.m_dMarkFarXMargin);
    f.PutLength(kCtlSpecMarkBottom, d.m_dMarkYOffset);
    f.PutLength(kCtlSpecMarkTop, d.m_dMarkFarYMargin);
    const CMarkLimits& m = d.m_markLimits;
    // Rows are X offset, Y offset, X distance, Y distance, length and width, each as minimum and
    // maximum. The order must match kCtlSpecMarkLimits and the rows in StorePenCutter, or values
    // would move between fields on a store.
    const double limits[6][2] = {{m.m_dXOffsetMin, m.m_dXOffsetMax},   {m.m_dYOffsetMin, m.m_dYOffsetMax},
                                 {m.m_dXDistanceMin, m.m_dXDistanceMax}, {m.m_dYDistanceMin, m.m_dYDistanceMax},
                                 {m.m_dLengthMin, m.m_dLengthMax},     {m.m_dWidthMin, m.m_dWidthMax}};
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = 0; j < 2; ++j)
            f.PutLength(kCtlSpecMarkLimits[i][j], limits[i][j]);

    // Kept apart from the combo, so the language survives when the box shows no text that can be
    // recognised.
    m_nLanguage = d.GetLanguage();
    if (auto* languages = dynamic_cast<CComboBox*>(GetDlgItem(kCtlSpecLanguage))) {
        languages->ResetContent();
        // Every type is offered every language: a plotter may engrave and a mill may take a
        // plotter's language. A change of type only starts the device on a language of its kind.
        for (int language = 0; language < kLanguageCount; ++language) {
            const CString name = NameOfLanguage(language);
            if (!name.IsEmpty())
                languages->AddString(name.c_str());
        }
        // A catalogue model may speak a language the list offers no other device: the device
        // shows its own, so a device made from it visibly keeps what it speaks.
        if (NameOfLanguage(m_nLanguage).IsEmpty() && m_nLanguage >= 0 && m_nLanguage < kLanguageCount)
            languages->AddString(LoadStringOrMissing(TraitsOf(m_nLanguage).nameId).c_str());
    }
    // An unknown number shows as an empty box; looking up the traits is avoided because the number
    // would lie outside the languages.
    const BOOL known = m_nLanguage >= 0 && m_nLanguage < kLanguageCount;
    SetComboText(kCtlSpecLanguage, known ? LoadStringOrMissing(TraitsOf(m_nLanguage).nameId) : CString());
    // The device's set-up replaces the cached one for its language and kind, and the flag stops
    // SetLanguage from putting defaults over it. Callers that reload have already copied the cache
    // into the device, so edits made under Advanced... are not lost here.
    CacheEntry(m_nLanguage, d.m_nKind) = d.m_languageSetup;
    CacheInitialised(m_nLanguage, d.m_nKind) = TRUE;

    const COMedium& medium = d.CurrentMedium();
    f.PutLength(kCtlSpecWorkWidth, medium.m_dWorkWidth);
    f.PutLength(kCtlSpecWorkHeight, medium.m_dWorkHeight);
    f.PutLength(kCtlSpecMaterialWidth, d.m_dDefMaterialWidth);
    f.PutLength(kCtlSpecMaterialHeight, d.m_dDefMaterialHeight);
    f.PutLength(kCtlSpecWidthFrom, d.m_dMinMaterialWidth);
    f.PutLength(kCtlSpecWidthTo, d.m_dMaxMaterialWidth);
    f.PutLength(kCtlSpecHeightFrom, d.m_dMinMaterialHeight);
    f.PutLength(kCtlSpecHeightTo, d.m_dMaxMaterialHeight);
    m_nStyle = d.m_nOriginKind;
    SetComboIndex(kCtlSpecStyle, m_nStyle);
    // Left and bottom serve as margins or as offsets depending on the style, so each pair of
    // fields shows the value only in its own styles and 0 otherwise. With style 3 and a left value
    // of 25, the X offset shows 25 and the left margin 0.
    const BOOL offsets = IsOffsetStyle(m_nStyle);
    const BOOL margins = !IsBedStyle(m_nStyle);
    f.PutLength(kCtlSpecMarginLeft, margins ? medium.m_dLeft : 0);
    f.PutLength(kCtlSpecMarginRight, margins ? medium.m_dRight : 0);
    f.PutLength(kCtlSpecMarginBottom, margins ? medium.m_dBottom : 0);
    f.PutLength(kCtlSpecMarginTop, margins ? medium.m_dTop : 0);
    f.PutLength(kCtlSpecOffsetX, offsets ? medium.m_dLeft : 0);
    f.PutLength(kCtlSpecOffsetY, offsets ? medium.m_dBottom : 0);

    PutFields(kLayoutChecks, {});
    f.Check(kCtlSpecRotate, medium.m_bRotated);

    f.PutInt(kCtlSpecLowerTool, d.m_nLowestTool);
    f.PutInt(kCtlSpecUpperTool, d.m_nHighestTool);
    f.PutLength(kCtlSpecZTravel, d.m_dMaxZTravel);
    f.PutFeed(kCtlSpecHorizFeed, d.m_dMaxHorizSpeed);
    f.PutFeed(kCtlSpecVertFeed, d.m_dMaxVertSpeed);
    SetComboIndex(kCtlSpecSpindle, d.m_nSpindleControl);
    f.PutNumber(kCtlSpecMaxRpm, d.m_dMaxSpindleSpeed);
    f.PutNumber(kCtlSpecMinRpm, d.m_dMinSpindleSpeed);
    PutFields({}, kParkChoices);
    SetComboIndex(kCtlSpecToolChange, d.m_nToolChangeMode);

    if (auto* datum = dynamic_cast<CComboBox*>(GetDlgItem(kCtlSpecDatum))) {
        datum->ResetContent();
        for (UINT id : {IDS_SPEC_DATUM_MACHINE, IDS_SPEC_DATUM_Z0, IDS_SPEC_DATUM_XYZ})
            datum->AddString(LoadStringOrMissing(id).c_str());
        // Clamped rather than cleared, so a datum is selected whatever number the device holds.
        datum->SetCurSel(std::clamp(d.m_nZDatumMode, kDatumOnMachine, kDatumXYZOnOutput));
    }

    // Remembered because the combo already holds the new type when OnTypeChanged runs, and the old
    // one is needed to file its language.
    m_nShownType = SelectedType();
    ApplyTypeView();
    ApplyStyleView();
    if (!IsUserDevice())
        ApplyReadOnlyView();
}

// Hides what the chosen type has no use for, then lets the plotter or miller part set its finer
// enabling. A link keeps its hidden values until StoreControls clears the layout flags.
void CODevDlg::ApplyTypeView()
{
    CDeviceFields f(*this);
    const int type = SelectedType();
    const BOOL plotter = type == kSpecTypePlotter;
    const BOOL miller = type == kSpecTypeMiller;
    const BOOL link = type == kSpecTypeLink;
    for (UINT id : {kCtlSpecRouteGroup, kCtlSpecRouteLabel, kCtlSpecRoute, kCtlSpecPanelLabel, kCtlSpecPanel,
                    kCtlSpecCallLabel, kCtlSpecCall, kCtlSpecPanelDefault})
        f.Show(id, !link);
    f.Show(kCtlSpecPenGroup, plotter);
    f.Enable(kCtlSpecPenGroup, plotter);
    f.Show(kCtlSpecMarkGroup, plotter);
    f.Show(kCtlSpecMillGroup, miller);
    f.Show(kCtlSpecLanguageGroup, !link);
    for (UINT id : {kCtlSpecTile, kCtlSpecFit, kCtlSpecCropMarks, kCtlSpecTileBorder, kCtlSpecRotate})
        f.Show(id, !link);
    if (plotter)
        ApplyPenCutterEnabling();
    if (miller)
        ApplyMillerView();
}

// Derives the enabling from the controls, not from the device, so it can follow a click at once
// without storing anything.
void CODevDlg::ApplyPenCutterEnabling()
{
    CDeviceFields f(*this);
    const BOOL pens = f.IsChecked(kCtlSpecPens);
    const BOOL cutter = f.IsChecked(kCtlSpecCutter);
    const BOOL card = f.IsChecked(kCtlSpecCardCutting);
    const BOOL offset = f.IsChecked(kCtlSpecCutterOffsetOn);
    f.Enable(kCtlSpecPens, TRUE);
    f.Enable(kCtlSpecCutter, TRUE);
    f.Enable(kCtlSpecLowerPen, pens);
    f.Enable(kCtlSpecUpperPen, pens);
    // A pen change makes sense with pens, or with a cutter that also cuts card. With pens off,
    // cutter on and card cutting off the box is disabled, though its check mark stays.
    f.Enable(kCtlSpecPenChange, pens || (cutter && card));
    f.Enable(kCtlSpecCardCutting, cutter);
    f.Enable(kCtlSpecCutterOffsetOn, cutter);
    f.Enable(kCtlSpecCutFilled, cutter);
    f.Enable(kCtlSpecMaxCutterOffset, cutter && offset);
    const BOOL pressure = ComboIndex(kCtlSpecPressure) == kPressureProgrammable;
    f.Enable(kCtlSpecPressureMin, pressure);
    f.Enable(kCtlSpecPressureMax, pressure);
    // Index 0 is "None" and -1 an empty combo, so both leave the mark fields disabled.
    const BOOL marks = ComboIndex(kCtlSpecMarkControl) > kMarkControlNone;
    for (UINT id : {kCtlSpecMarkType, kCtlSpecMarkGuide, kCtlSpecMarkLeft, kCtlSpecMarkRight, kCtlSpecMarkBottom,
                    kCtlSpecMarkTop})
        f.Enable(id, marks);
    for (const auto& pair : kCtlSpecMarkLimits)
        for (UINT id : pair)
            f.Enable(id, marks);
}

void CODevDlg::ApplyMillerView()
{
    CDeviceFields f(*this);
    // The speed limits apply only to a programmed speed; with a manual or on/off spindle
    // StoreMiller does not read them either.
    const BOOL speed = ComboIndex(kCtlSpecSpindle) == kSpindleSpeed;
    f.Enable(kCtlSpecMaxRpm, speed);
    f.Enable(kCtlSpecMinRpm, speed);
    for (UINT id : {kCtlSpecXYPark, kCtlSpecZPark, kCtlSpecZChange})
        f.Enable(id, TRUE);
}

// An empty or unknown style leaves the fields as they were. Otherwise style 0 shows ranges and
// margins, style 3 hides these and shows the offsets, and style 5 hides all of them.
void CODevDlg::ApplyStyleView()
{
    if (m_nStyle < 0 || m_nStyle >= kStyleCount)
        return;
    CDeviceFields f(*this);
    const BOOL bed = IsBedStyle(m_nStyle);
    const BOOL offsets = IsOffsetStyle(m_nStyle);
    for (UINT id : {kCtlSpecWidthFrom, kCtlSpecWidthTo, kCtlSpecHeightFrom, kCtlSpecHeightTo, kCtlSpecMarginGroup})
        f.Show(id, !bed);
    for (UINT id : kCtlSpecRangeLabels)
        f.Show(id, !bed);
    for (UINT id : {kCtlSpecOffsetLabel, kCtlSpecOffsetX, kCtlSpecOffsetY})
        f.Show(id, offsets);
}

// Must come after the type and style views, since those enable fields again. LoadControls keeps
// that order each time, so a change of unit does not unlock a read-only device.
void CODevDlg::ApplyReadOnlyView()
{
    CDeviceFields f(*this);
    // Hiding the button is for the display; OnOK tests IsUserDevice itself as well.
    f.Show(IDOK, FALSE);
    f.SetText(IDCANCEL, LoadStringOrMissing(IDS_CLOSE));
    // Every edit, combo and check but the unit radios and Advanced... (which then only shows).
    for (UINT id : kCtlSpecEditable)
        f.Enable(id, FALSE);
    for (const auto& pair : kCtlSpecMarkLimits)
        for (UINT id : pair)
            f.Enable(id, FALSE);
}

// Turns the type, cutter and language controls into the device's kind and m_nLanguage. It has to
// run before the cache is used, because the kind is half of the slot's key, and before
// StorePenCutter, which looks at the kind to see whether this is a cutter.
void CODevDlg::MapTypeAndLanguage()
{
    CDeviceFields f(*this);
    CODevice& d = m_device;
    switch (SelectedType()) {
    case kSpecTypePlotter:
        d.m_nKind = f.IsChecked(kCtlSpecCutter) ? kDeviceCutter : kDevicePenPlotter;
        d.m_nToolChangeMode = f.IsChecked(kCtlSpecPenChange) ? kToolChangeProgrammablePen : 0;
        break;
    case kSpecTypeMiller:
        d.m_nKind = kDeviceMiller;
        // Clears a pen change mode left from a plotter, which would otherwise be taken for an
        // entry of the mill's tool change list. StoreMiller puts the combo's choice in afterwards.
        d.m_nToolChangeMode = 0;
        break;
    default: d.m_nKind = kDeviceLink; break;
    }
    // An unrecognised text gives -1 and the language stays as it was.
    const int language = LanguageOfName(GetDlgItemText(kCtlSpecLanguage));
    if (language >= 0)
        m_nLanguage = language;
    CacheEntry(m_nLanguage, d.m_nKind).m_nLanguage = m_nLanguage;
}

// Shared by StoreControls and OnTypeChanged, which must keep the route without reading everything
// else. Just the name of the port or printer in use is stored, so the other one stays in the
// device.
void CODevDlg::StoreRoute()
{
    CDeviceFields f(*this);
    CODevice& d = m_device;
    // With nothing selected the route stays; otherwise index 0 becomes route 1, undoing the
    // subtraction in LoadControls.
    const int routeIndex = ComboIndex(kCtlSpecRoute);
    if (routeIndex >= 0)
        d.m_nRoute = routeIndex + 1;
    // An unplugged port is not offered: the device keeps it.
    if (d.m_nRoute == kRoutePort && !PortOfListText(f.Text(kCtlSpecPort)).IsEmpty())
        d.m_strPort = PortOfListText(f.Text(kCtlSpecPort));
    else if (d.m_nRoute == kRouteSpooler)
        d.m_strPrinterName = f.Text(kCtlSpecPrinter);
}

// Reads all controls into the device. With report the first bad value shows a message and stops
// with FALSE, leaving the values read before it in m_device; without report the reading goes on to
// the end and answers TRUE. The parts build on each other: the kind first, then the set-up for it,
// then the layout, then the fields of the type.
BOOL CODevDlg::StoreControls(BOOL report)
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    CODevice& d = m_device;
    d.m_nUnits = m_bMetric ? 1 : 0;
    d.m_strName = f.Text(kCtlSpecName);
    StoreRoute();

    MapTypeAndLanguage();
    const int panel = ComboIndex(kCtlSpecPanel);
    if (panel >= 0)
        d.m_nOperationPanel = panel;
    if (d.m_nOperationPanel != kPanelNone)
        d.m_bPanelByDefault = f.IsChecked(kCtlSpecPanelDefault);
    d.m_strPanelArgument = f.Text(kCtlSpecCall);

    CPlotterLanguageSetup& cached = CacheEntry(m_nLanguage, d.m_nKind);
    BOOL& initialised = CacheInitialised(m_nLanguage, d.m_nKind);
    // A language chosen for the first time with this kind gets its defaults; one seen before keeps
    // its edits.
    if (!initialised) {
        cached.SetLanguage(m_nLanguage, d.m_nKind);
        initialised = TRUE;
    }
    d.m_languageSetup = cached;

    COMedium& medium = d.CurrentMedium();
    ReadFields(kLayoutChecks, {});
    medium.m_bRotated = f.IsChecked(kCtlSpecRotate);

    // Before the type's own fields, because StorePenCutter uses the work width read here as an
    // upper limit.
    if (!StoreLayout(report))
        return FALSE;
    const int type = SelectedType();
    if (type == kSpecTypePlotter && !StorePenCutter(report))
        return FALSE;
    if (type == kSpecTypeMiller && !StoreMiller(report))
        return FALSE;
    if (type == kSpecTypeLink) {
        // A link has no layout choices of its own and the checks are hidden, so whatever
        // ReadFields took from them is cleared again.
        d.m_bTiling = d.m_bFit = d.m_bCropMarks = d.m_bBorder = FALSE;
        medium.m_bRotated = FALSE;
    }
    // The set-ups are fitted to the device only once every value has passed: a refresh reads
    // fallbacks for values still being typed, and fitting to those would lose set-up values.
    if (report)
        d.RefreshSetups();
    return TRUE;
}

// Reads from the outside in: work area, material range, default material, margins or offsets, and
// last the tile. Each step uses the values before it as limits, so the order cannot be changed.
BOOL CODevDlg::StoreLayout(BOOL report)
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    CODevice& d = m_device;
    COMedium& medium = d.CurrentMedium();
    // Each read answers FALSE only when the reading is to stop: a report was shown.
    auto length = [&](UINT id, double& value, double lower, double upper) {
        return f.ReadLength(id, value, lower, upper, report) || !report;
    };
    // A work size must be above 0. Without report a bad one becomes 0, which then narrows the
    // limits derived from it until the text can be read again.
    for (auto [id, value] : {std::pair{kCtlSpecWorkWidth, &medium.m_dWorkWidth},
                             std::pair{kCtlSpecWorkHeight, &medium.m_dWorkHeight}}) {
        int error = 0;
        const double read = f.Units().ParseMmOrInchIfChanged(f.Text(id), *value, m_bMetric, &error);
        if (!error && read > 0) {
            *value = read;
            continue;
        }
        if (report) {
            AfxMessageBox(IDS_INVALID_VALUE, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(id));
            return FALSE;
        }
        *value = 0;
    }
    const double workWidth = medium.m_dWorkWidth;
    const double workHeight = medium.m_dWorkHeight;
    if (IsBedStyle(m_nStyle)) {
        // The range fields are hidden here, so the range runs from 5 to the work area: a bed 600
        // wide takes material from 5 to 600.
        d.m_dMinMaterialWidth = kMinMaterialSize;
        d.m_dMaxMaterialWidth = workWidth;
        d.m_dMinMaterialHeight = kMinMaterialSize;
        d.m_dMaxMaterialHeight = workHeight;
    } else {
        // The upper end may not lie below the lower end just read: with 200 as the lower width,
        // the upper one must be from 200 to 1000000.
        if (!length(kCtlSpecWidthFrom, d.m_dMinMaterialWidth, kMinMaterialSize, kMaxMaterialSize) ||
            !length(kCtlSpecWidthTo, d.m_dMaxMaterialWidth, d.m_dMinMaterialWidth, kMaxMaterialSize) ||
            !length(kCtlSpecHeightFrom, d.m_dMinMaterialHeight, kMinMaterialSize, kMaxMaterialSize) ||
            !length(kCtlSpecHeightTo, d.m_dMaxMaterialHeight, d.m_dMinMaterialHeight, kMaxMaterialSize))
            return FALSE;
    }
    // The default size has to lie within the range settled above, for bed styles as for the
    // others.
    if (!length(kCtlSpecMaterialWidth, d.m_dDefMaterialWidth, d.m_dMinMaterialWidth, d.m_dMaxMaterialWidth) ||
        !length(kCtlSpecMaterialHeight, d.m_dDefMaterialHeight, d.m_dMinMaterialHeight, d.m_dMaxMaterialHeight))
        return FALSE;
    const double width = d.m_dDefMaterialWidth;
    const double height = d.m_dDefMaterialHeight;
    if (!IsBedStyle(m_nStyle)) {
        // The far margins need a lower limit too, or the area between the margins would exceed the
        // work area. With material 700 wide, a work width of 600 and a left margin of 20, the
        // right margin must be from 700 - 600 - 20 = 80 to 700 - 20 = 680.
        if (!length(kCtlSpecMarginLeft, medium.m_dLeft, 0, width) ||
            !length(kCtlSpecMarginRight, medium.m_dRight, std::max(0.0, width - workWidth - medium.m_dLeft),
                    width - medium.m_dLeft) ||
            !length(kCtlSpecMarginBottom, medium.m_dBottom, 0, height) ||
            !length(kCtlSpecMarginTop, medium.m_dTop, std::max(0.0, height - workHeight - medium.m_dBottom),
                    height - medium.m_dBottom))
            return FALSE;
    } else if (IsOffsetStyle(m_nStyle)) {
        // The offset can use only the room the material leaves on the bed: material 400 wide on a
        // bed of 600 may be moved by 0 to 200.
        if (!length(kCtlSpecOffsetX, medium.m_dLeft, 0, workWidth - width) ||
            !length(kCtlSpecOffsetY, medium.m_dBottom, 0, workHeight - height))
            return FALSE;
        // Clears margins kept from another style, since the fields for them are hidden and the
        // tile size below subtracts them.
        medium.m_dRight = medium.m_dTop = 0;
    } else {
        medium.m_dLeft = medium.m_dRight = medium.m_dBottom = medium.m_dTop = 0;
    }
    // The tile never exceeds the work area. With a margin style, material 300 wide and margins of
    // 10 on both sides give 280; with a work width of 250 the tile would be 250.
    medium.m_dTileWidth = std::min(width - medium.m_dLeft - medium.m_dRight, workWidth);
    medium.m_dTileHeight = std::min(height - medium.m_dBottom - medium.m_dTop, workHeight);
    return TRUE;
}

// Expects MapTypeAndLanguage and StoreLayout to have run, for the kind and the work width. Values
// whose switch is off, such as pen numbers without pens, are not read and keep what the device
// had.
BOOL CODevDlg::StorePenCutter(BOOL report)
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    CODevice& d = m_device;
    const double workWidth = d.CurrentMedium().m_dWorkWidth;
    // A refused value without report takes its fallback; with report the reading stops.
    auto take = [&](BOOL passed, double& value, double fallback) {
        // Answers FALSE only when the caller must stop, which is after a refusal with report.
        if (!passed && !report)
            value = fallback;
        return passed || !report;
    };
    d.m_bPens = f.IsChecked(kCtlSpecPens);
    if (d.m_bPens && (!f.ReadInt(kCtlSpecLowerPen, d.m_nLowestPen, 0, kMaxPenNumber, report) && report))
        return FALSE;
    if (d.m_bPens && (!f.ReadInt(kCtlSpecUpperPen, d.m_nHighestPen, 0, kMaxPenNumber, report) && report))
        return FALSE;
    if (!f.ReadNumber(kCtlSpecMaxSpeed, d.m_dMaxSpeed, 0, kMaxPenSpeed, report) && report)
        return FALSE;
    const BOOL cutter = d.m_nKind == kDeviceCutter;
    if (cutter) {
        // Read before the offset limit below, because the limit is wanted only when the offset
        // check just read is on.
        ReadFields(kCutterChecks, kCutterChoices);
        if (d.m_bProgCutterOffset &&
            !f.ReadLength(kCtlSpecMaxCutterOffset, d.m_dMaxCutterOffset, 0, kMaxCutterOffsetLimit, report) && report)
            return FALSE;
    }
    ReadFields(kPlotterChecks, kPlotterChoices);
    if (d.m_nPressureControl == kPressureProgrammable) {
        if (!f.ReadNumber(kCtlSpecPressureMin, d.m_dMinPressure, 0, kMaxPressure, report) && report)
            return FALSE;
        // The maximum starts at the minimum just read: with a minimum of 50, a maximum of 40 is
        // refused.
        if (!f.ReadNumber(kCtlSpecPressureMax, d.m_dMaxPressure, d.m_dMinPressure, kMaxPressure, report) && report)
            return FALSE;
    } else {
        d.m_dMinPressure = kDefaultPressureMin;
        d.m_dMaxPressure = kDefaultPressureMax;
    }
    if (!f.ReadInt(kCtlSpecLevels, d.m_nPressureLevels, 0, kMaxPressureLevels, report) && report)
        return FALSE;

    d.m_nMarkControl = std::max(0, ComboIndex(kCtlSpecMarkControl));
    // Without mark control the remaining mark values stay in the device unread, so they show again
    // when the control is switched back on.
    if (d.m_nMarkControl == kMarkControlNone)
        return TRUE;
    ReadFields({}, kMarkChoices);
    for (auto [id, value] : {std::pair{kCtlSpecMarkLeft, &d.m_dMarkXOffset}, std::pair{kCtlSpecMarkRight, &d.m_dMarkFarXMargin},
                             std::pair{kCtlSpecMarkBottom, &d.m_dMarkYOffset}, std::pair{kCtlSpecMarkTop, &d.m_dMarkFarYMargin}})
        if (!take(f.ReadLength(id, *value, 0, workWidth, report), *value, 0))
            return FALSE;
    CMarkLimits& m = d.m_markLimits;
    // Holds pointers into the device's mark limits, so reading a row writes straight into the
    // device.
    struct LimitRow {
        double* min;
        double* max;
        double upper;
        double minFallback, maxFallback;
    };
    // Same row order as the limits in LoadControls and kCtlSpecMarkLimits. In a refresh, an
    // unreadable X distance pair becomes 50 and 100, while an unreadable length becomes 0.
    const LimitRow rows[6] = {
        {&m.m_dXOffsetMin, &m.m_dXOffsetMax, workWidth, kMarkOffsetFallback, kMarkOffsetFallback},
        {&m.m_dYOffsetMin, &m.m_dYOffsetMax, workWidth, kMarkOffsetFallback, kMarkOffsetFallback},
        {&m.m_dXDistanceMin, &m.m_dXDistanceMax, kMaxMarkDistance, kMarkDistanceMinFallback, kMarkDistanceMaxFallback},
        {&m.m_dYDistanceMin, &m.m_dYDistanceMax, kMaxMarkDistance, kMarkDistanceMinFallback, kMarkDistanceMaxFallback},
        {&m.m_dLengthMin, &m.m_dLengthMax, kMaxMarkLength, 0, 0},
        {&m.m_dWidthMin, &m.m_dWidthMax, kMaxMarkWidth, 0, 0},
    };
    for (size_t i = 0; i < 6; ++i) {
        const LimitRow& r = rows[i];
        if (!take(f.ReadLength(kCtlSpecMarkLimits[i][0], *r.min, 0, r.upper, report), *r.min, r.minFallback) ||
            !take(f.ReadLength(kCtlSpecMarkLimits[i][1], *r.max, 0, r.upper, report), *r.max, r.maxFallback))
            return FALSE;
    }
    return TRUE;
}

// Reads the mill's fields in an order that matters twice: the lowest tool limits the highest, and
// the parking choice decides the datum dialog.
BOOL CODevDlg::StoreMiller(BOOL report)
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    CODevice& d = m_device;
    if (!f.ReadInt(kCtlSpecLowerTool, d.m_nLowestTool, kMinToolNumber, kMaxToolNumberOffered, report) && report)
        return FALSE;
    // The highest tool may equal the lowest but not lie below it: with 5 as the lowest, 5 to 99 is
    // accepted.
    if (!f.ReadInt(kCtlSpecUpperTool, d.m_nHighestTool, d.m_nLowestTool, kMaxToolNumberOffered, report) && report)
        return FALSE;
    // Z travel must be above 0: a 0 is refused with the range it must lie in.
    const BOOL travel = f.ReadLength(kCtlSpecZTravel, d.m_dMaxZTravel, 0, kMaxZTravelLimit, report);
    if (!travel && report)
        return FALSE;
    // Needed because the length is read with 0 as its lower limit, so a 0 passes the reading and
    // has to be caught here.
    if (travel && d.m_dMaxZTravel <= 0) {
        if (report)
            return f.Refuse(kCtlSpecZTravel, 0, kMaxZTravelLimit, kInvalidMmOrInch);
        d.m_dMaxZTravel = 0;
    }
    if (!f.ReadFeed(kCtlSpecHorizFeed, d.m_dMaxHorizSpeed, kMinFeed, kMaxFeed, report) && report)
        return FALSE;
    if (!f.ReadFeed(kCtlSpecVertFeed, d.m_dMaxVertSpeed, kMinFeed, kMaxFeed, report) && report)
        return FALSE;
    d.m_nSpindleControl = std::max(0, ComboIndex(kCtlSpecSpindle));
    // The speeds are left alone in the other two modes, so they return when a programmed speed is
    // chosen again.
    if (d.m_nSpindleControl == kSpindleSpeed) {
        if (!f.ReadNumber(kCtlSpecMaxRpm, d.m_dMaxSpindleSpeed, 0, kMaxSpindleRpm, report) && report)
            return FALSE;
        if (!f.ReadNumber(kCtlSpecMinRpm, d.m_dMinSpindleSpeed, 0, kMaxSpindleRpm, report) && report)
            return FALSE;
    }
    // Other languages keep the device's parking values. This has to come before the datum, which
    // looks at m_nDefXYPark.
    if (m_nLanguage == kLangCammGl1Mode2) {
        ReadFields({}, kParkChoices);
    }
    // For a Z0 datum the first XY park entry, index 0, selects the plain tool set point dialog,
    // and another index the parked one. A text matching neither compared string, an empty one
    // included, counts as datum on the machine and leaves m_nZDatumDialog unchanged.
    const CString datum = f.Text(kCtlSpecDatum);
    if (datum == LoadStringOrMissing(IDS_SPEC_DATUM_Z0)) {
        d.m_nZDatumMode = kDatumZ0OnOutput;
        d.m_nZDatumDialog = d.m_nDefXYPark != 0 ? kZDatumDialogToolSetPointParked : kZDatumDialogToolSetPoint;
    } else if (datum == LoadStringOrMissing(IDS_SPEC_DATUM_XYZ)) {
        d.m_nZDatumMode = kDatumXYZOnOutput;
        d.m_nZDatumDialog = kZDatumDialogMaterialDatum;
    } else {
        d.m_nZDatumMode = kDatumOnMachine;
    }
    // Replaces the 0 that MapTypeAndLanguage set; with nothing selected it is 0 again, "Dialog
    // Box".
    d.m_nToolChangeMode = std::max(0, ComboIndex(kCtlSpecToolChange));
    return TRUE;
}

// Moves the device to the new kind without a full StoreControls, whose reading would go by the new
// type while the fields still show the old one. It files the old type's language, picks one for
// the new type, renews the output set-ups and reloads.
void CODevDlg::OnTypeChanged()
{
    CODevice& d = m_device;
    // The name, route and port chosen so far stay (a link shows no route, but keeps it for a
    // type that has one); the other values come back from the device.
    d.m_strName = CDeviceFields(*this).Text(kCtlSpecName);
    StoreRoute();
    const int oldType = m_nShownType;
    MapTypeAndLanguage();
    // The language follows the type: back to a type shown before, the language it spoke then;
    // otherwise a language the new type does not speak gives way to the type's own, with its
    // defaults (or the set-up already edited for it).
    const int type = SelectedType();
    // The language box has not been refilled yet, so m_nLanguage is still the old type's. Going
    // from plotter to miller and back finds the plotter's language again here.
    if (oldType >= 0 && oldType < kSpecTypeCount)
        m_typeLanguage[static_cast<size_t>(oldType)] = m_nLanguage;
    // A negative entry means this type has not been left before in this dialog, so there is no
    // language to return to.
    const int before = type >= 0 && type < kSpecTypeCount ? m_typeLanguage[static_cast<size_t>(type)] : -1;
    if (before >= 0)
        m_nLanguage = before;
    else if (type != kSpecTypeLink && !IsLanguageOfType(m_nLanguage, type))
        m_nLanguage = type == kSpecTypeMiller ? kDefaultMillerLanguage : kDefaultPlotterLanguage;
    CPlotterLanguageSetup& cached = CacheEntry(m_nLanguage, d.m_nKind);
    BOOL& initialised = CacheInitialised(m_nLanguage, d.m_nKind);
    if (!initialised) {
        cached.SetLanguage(m_nLanguage, d.m_nKind);
        initialised = TRUE;
    }
    d.m_languageSetup = cached;
    // The spindle follows the language here, as the combo still holds the value of the type shown
    // before.
    if (d.m_nKind == kDeviceMiller)
        d.m_nSpindleControl = SpindleControlFor(m_nLanguage);
    // The set-ups of the old kind make no sense for the new one.
    d.DeleteSetups();
    // A link gets none, so its device is left without output set-ups.
    if (d.m_nKind != kDeviceLink)
        d.CreateSetups();
    LoadControls();
}

// Storing first picks up the new language through MapTypeAndLanguage and keeps the other entries;
// the old language's set-up stays in its cache slot for a return to it.
void CODevDlg::OnLanguageChanged()
{
    StoreControls(FALSE);
    // Must follow StoreControls, which reads the spindle combo still set for the old language and
    // would overwrite this value.
    if (m_device.m_nKind == kDeviceMiller)
        m_device.m_nSpindleControl = SpindleControlFor(m_nLanguage);
    LoadControls();
}

void CODevDlg::OnUnits()
{
    CDeviceFields f(*this);
    // Only noted here and put in m_bMetric after the store. Switched earlier, a width shown as 100
    // mm would be read as 100 inches.
    const BOOL metric = f.IsChecked(kCtlMetric);
    // The texts are read in the unit they are shown in.
    StoreControls(FALSE);
    m_bMetric = metric;
    m_device.m_nUnits = metric ? 1 : 0;
    LoadControls();
}

// For choices whose effect is worked out in LoadControls, such as showing the port or the printer.
// Values being typed are read without messages.
void CODevDlg::OnRefreshChanged()
{
    StoreControls(FALSE);
    LoadControls();
}

void CODevDlg::OnPenCutterChoice() { ApplyPenCutterEnabling(); }

void CODevDlg::OnCutterOffsetClicked()
{
    CDeviceFields f(*this);
    // Offset compensation and cutting of filled areas exclude each other: switching one on clears
    // the other, while both may be off. OnCutFilledClicked does the same the other way round.
    if (f.IsChecked(kCtlSpecCutterOffsetOn))
        f.Check(kCtlSpecCutFilled, FALSE);
    ApplyPenCutterEnabling();
}

void CODevDlg::OnCutFilledClicked()
{
    CDeviceFields f(*this);
    if (f.IsChecked(kCtlSpecCutFilled))
        f.Check(kCtlSpecCutterOffsetOn, FALSE);
    ApplyPenCutterEnabling();
}

// Changes the view only and does not reload, so the margin and offset fields come back with the
// text they last held. StoreLayout later reads the group that belongs to the new style.
void CODevDlg::OnStyleChanged()
{
    m_nStyle = ComboIndex(kCtlSpecStyle);
    // An empty selection leaves the device's style as it was, though m_nStyle becomes -1 and
    // ApplyStyleView then changes nothing.
    if (m_nStyle >= 0)
        m_device.m_nOriginKind = m_nStyle;
    ApplyStyleView();
}

void CODevDlg::OnSpindleChanged() { ApplyMillerView(); }

// Edits the cached set-up for the current language and kind, not the device's own; the next
// StoreControls copies it over. Cancelling the inner dialog leaves the slot as it was, or with its
// defaults if it was new.
void CODevDlg::OnAdvanced()
{
    // The type, cutter check or language may have changed since the last store, so the kind and
    // language are brought up to date before a slot is chosen.
    MapTypeAndLanguage();
    const int kind = m_device.m_nKind;
    CPlotterLanguageSetup& cached = CacheEntry(m_nLanguage, kind);
    BOOL& initialised = CacheInitialised(m_nLanguage, kind);
    if (!initialised) {
        cached.SetLanguage(m_nLanguage, kind);
        initialised = TRUE;
    }
    CPLSetDlg language(this);
    language.Units = Units;
    language.m_setup = cached;
    // A device that is not the user's can still be looked at here, but not edited.
    language.m_nEditable = IsUserDevice() ? 1 : 0;
    if (language.DoModal() == IDOK)
        cached = language.m_setup;
}

// Reads or writes m_device directly; the controls are not touched here.
void CODevDlg::SerializeSettings(CArchive& ar, int abortMode, int* aborted)
{
    m_device.SerializeEx(ar, abortMode, aborted);
}

// Checks the values first, then the name. A refusal at any step keeps the dialog open, and what
// was stored so far has gone only into the dialog's copy.
void CODevDlg::OnOK()
{
    if (!IsUserDevice() || !StoreControls(TRUE))
        return;
    const CString name = m_device.m_strName;
    // A device without a name could never be chosen again.
    if (name.IsEmpty()) {
        AfxMessageBox(IDS_INVALID_VALUE, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(kCtlSpecName));
        return;
    }
    // The name the dialog was opened with may stay without questions. A new one is refused if a
    // catalogue model or a device that is not the user's has it; if another user device has it,
    // the user decides whether to overwrite.
    if (!(name == m_entryName)) {
        const CODevice* other = m_pDevices ? m_pDevices->FindByName(name) : nullptr;
        const BOOL model = m_pCatalogue && m_pCatalogue->FindByName(name);
        if (model || (other && static_cast<int>(other->m_bUserDevice) != kUserDeviceState)) {
            AfxMessageBox(IDS_SPEC_NAME_IN_USE, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(kCtlSpecName));
            return;
        }
        if (other && AfxMessageBox(IDS_DEV_NAME_EXISTS_OVERWRITE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    CKVDialog::OnOK();
}

// The low word of wParam is the control and the high word the notification: 0x00010064 means
// control 0x64 with code 1, CBN_SELCHANGE. Whatever is not handled here goes on to the base class,
// which OK and Cancel depend on.
BOOL CODevDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (code == CBN_SELCHANGE) {
        switch (id) {
        case kCtlSpecType: OnTypeChanged(); return TRUE;
        case kCtlSpecLanguage: OnLanguageChanged(); return TRUE;
        case kCtlSpecRoute:
        case kCtlSpecPanel:
        case kCtlSpecMarkControl: OnRefreshChanged(); return TRUE;
        case kCtlSpecPressure: OnPenCutterChoice(); return TRUE;
        case kCtlSpecStyle: OnStyleChanged(); return TRUE;
        case kCtlSpecSpindle: OnSpindleChanged(); return TRUE;
        default: break;
        }
    }
    if (code == BN_CLICKED) {
        // The cutter offset and cut filled checks have their own handlers because they must also
        // clear each other; the other checks only change what is enabled.
        switch (id) {
        case kCtlImperial:
        case kCtlMetric: OnUnits(); return TRUE;
        case kCtlSpecPens:
        case kCtlSpecCutter:
        case kCtlSpecCardCutting:
        case kCtlSpecCreasing: OnPenCutterChoice(); return TRUE;
        case kCtlSpecCutterOffsetOn: OnCutterOffsetClicked(); return TRUE;
        case kCtlSpecCutFilled: OnCutFilledClicked(); return TRUE;
        case kCtlSpecAdvanced: OnAdvanced(); return TRUE;
        default: break;
        }
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

// Runs the dialog on a copy and answers IDOK or IDCANCEL. After a cancel run.device is unchanged,
// even if the dialog stored values while refreshing. The device and catalogue lists are passed by
// address for the name check, so they must outlive the call.
int RunDeviceSpecification(CODevSpecRun& run, CUnits* units, CWnd* parent)
{
    CODevDlg dialog(parent);
    dialog.Units = units;
    dialog.m_device.CopyFrom(run.device);
    dialog.m_pDevices = &run.devices;
    dialog.m_pCatalogue = &run.catalogue;
    // The name to compare with comes from the caller and not from the device, so the caller
    // decides which name is exempt from the check in OnOK.
    dialog.m_entryName = run.originalName;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    run.device.CopyFrom(dialog.m_device);
    return IDOK;
}
