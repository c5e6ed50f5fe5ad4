/*
 * Keeps the list of output devices, which owns them, and finds the current one by its name at each
 * use. Loading first builds the default catalogue, then reads the stored devices into a second
 * list and moves their settings into catalogue devices of the same name. The model names recorded
 * while building decide which stored devices may stay, so the catalogue has to come before the
 * merge. Setups are copied in and out of the current device by type, and pages are fitted to its
 * material limits.
 */
#include "output/odevices.h"

#include <algorithm>
#include <memory>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/recordschema.h"
#include "output/devicepage.h"
#include "output/millersetups.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "output/plottersetup.h"
#include "platform/base/exceptions.h"

IMPLEMENT_SERIAL(CODevices, CKVObject, 1)

namespace {

constexpr WORD kListVersionMax = 6;
constexpr const char* kSingleSuffix = " (single)";
constexpr const char* kMultiSuffix = " (multi)";
// A stored list this long names the devices to keep; a longer one only updates them.
constexpr int kMaxKeepingListSize = 10;

// A rename applies to lists up to and including toVersion, so a version 5 list still gets the
// entries marked 5 but not those marked 3 or 4.
struct NameRename {
    int toVersion;
    const char* from;
    const char* to;
};
constexpr NameRename kCurrentNameRenames[] = {
    {3, "Generic HPGL plotter", "General HPGL plotter"},
    {5, "Conect mill CMC M-10", "Conect mill CNC M-10"},
    {5, "Conect mill CMC M-20", "Conect mill CNC M-20"},
    {4, "Roland Modela (single)", "Roland Modela MDX-3 (single)"},
    {4, "Roland Modela (multi)", "Roland Modela MDX-3 (multi)"},
};

bool EndsWith(const CString& s, const char* suffix) { return s.str().ends_with(suffix); }

} // namespace

// The list is created on the first call and shared by all callers.
CODevices& GetDeviceList()
{
    static CODevices list;
    return list;
}

CODevices::~CODevices() { m_devices.DeleteAll(); }

void CODevices::DeleteAll() { m_devices.DeleteAll(); }

void CODevices::SetMayHoldHalfCommand(const CString& port, BOOL may)
{
    if (port.IsEmpty())
        return;
    if (may)
        m_halfCommandPorts.insert(port.str());
    else
        m_halfCommandPorts.erase(port.str());
}

// Returns a snapshot of pointers that the list still owns. Callers may remove devices while
// walking it, but must not touch a removed one again.
std::vector<CODevice*> CODevices::Devices() const
{
    std::vector<CODevice*> out;
    for (POSITION pos = m_devices.GetHeadPosition(); pos;) {
        if (auto* d = dynamic_cast<CODevice*>(m_devices.GetNext(pos)))
            out.push_back(d);
    }
    return out;
}

// Takes ownership even on failure: a device that can't be added is deleted, so the caller must not
// use it after FALSE.
BOOL CODevices::Append(CODevice* device)
{
    if (!device)
        return FALSE;
    if (!m_devices.AddTailSafe(device)) {
        delete device;
        return FALSE;
    }
    return TRUE;
}

CKVObject* CODevices::Duplicate() const
{
    auto* copy = new (std::nothrow) CODevices(m_profile);
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

// With duplicate names the last device wins here, while FindByName returns the first.
CODevice* CODevices::GetCurrentDevice() const
{
    CODevice* found = nullptr;
    for (CODevice* d : Devices()) {
        if (d->m_strName == m_strCurrentName)
            found = d;
    }
    return found;
}

CODevice* CODevices::FindByName(const CString& name) const
{
    for (CODevice* d : Devices()) {
        if (d->m_strName == name)
            return d;
    }
    return nullptr;
}

// Deletes the device if this list held it; a device from another list is left alone.
void CODevices::Remove(CODevice* device)
{
    if (device && m_devices.RemoveIfPresent(device))
        delete device;
}

namespace {

// Gives null for no device, no setup or a setup of another type. The copy methods below then do
// nothing.
template <class Setup>
Setup* DrawingSetupOf(const CODevice* d)
{
    return d ? dynamic_cast<Setup*>(d->GetDrawingSetup()) : nullptr;
}

template <class Setup>
Setup* BoardSetupOf(const CODevice* d)
{
    return d ? dynamic_cast<Setup*>(d->GetBoardSetup()) : nullptr;
}

} // namespace

void CODevices::GetCurrentSetupCopy(CPlotterSetup& target) const
{
    if (auto* s = DrawingSetupOf<CPlotterSetup>(GetCurrentDevice()))
        target.CopyFrom(*s);
}

void CODevices::GetCurrentSetupCopy(CMillerMultiSetup& target) const
{
    if (auto* s = DrawingSetupOf<CMillerMultiSetup>(GetCurrentDevice()))
        target.CopyFrom(*s);
}

void CODevices::GetCurrentSetupCopy(CPCBEngraveSetup& target) const
{
    if (auto* s = BoardSetupOf<CPCBEngraveSetup>(GetCurrentDevice()))
        target.CopyFrom(*s);
}

void CODevices::GetCurrentSetupCopy(CPCBPlotSetup& target) const
{
    if (auto* s = BoardSetupOf<CPCBPlotSetup>(GetCurrentDevice()))
        target.CopyFrom(*s);
}

void CODevices::SetCurrentSetup(const CPlotterSetup& source)
{
    if (auto* s = DrawingSetupOf<CPlotterSetup>(GetCurrentDevice()))
        s->CopyFrom(source);
}

void CODevices::SetCurrentSetup(const CMillerMultiSetup& source)
{
    if (auto* s = DrawingSetupOf<CMillerMultiSetup>(GetCurrentDevice()))
        s->CopyFrom(source);
}

// TRUE means the setup already equalled the source. FALSE covers both a changed setup and a
// current device without such a setup. The comparison has to come before the copy.
BOOL CODevices::SetCurrentSetup(const CPCBEngraveSetup& source)
{
    auto* s = BoardSetupOf<CPCBEngraveSetup>(GetCurrentDevice());
    if (!s)
        return FALSE;
    const BOOL same = s->IsSameAs(source);
    s->CopyFrom(source);
    return same;
}

BOOL CODevices::SetCurrentSetup(const CPCBPlotSetup& source)
{
    auto* s = BoardSetupOf<CPCBPlotSetup>(GetCurrentDevice());
    if (!s)
        return FALSE;
    const BOOL same = s->IsSameAs(source);
    s->CopyFrom(source);
    return same;
}

// Works once per page: FitPageToDevice marks the page as a device sheet, and such pages are turned
// away here. The height limits a and b choose size and rotation; the width is clamped afterwards.
BOOL CODevices::FitPageToCurrentDevice(CDevicePage& page)
{
    CODevice* d = GetCurrentDevice();
    if (page.m_nType == kSheetDevice || !d)
        return FALSE;
    const double a = d->m_dMinMaterialHeight, b = d->m_dMaxMaterialHeight;
    double w = page.m_dSheetWidth, h = page.m_dSheetHeight;
    BOOL rotated = page.m_bRotated;
    if (a <= h && h <= b) {
        rotated = FALSE;
    } else if (h < a) {
        // Too low. With limits 200 to 600, 300 x 100 turns to 100 x 300, 150 x 100 turns and grows
        // to 100 x 200, and 700 x 100 stays unrotated as 700 x 200.
        if (w < a) {
            if (h < w) {
                w = h;
                h = a;
                rotated = TRUE;
            } else {
                h = a;
                rotated = FALSE;
            }
        } else if (w <= b) {
            std::swap(w, h);
            rotated = TRUE;
        } else {
            h = a;
            rotated = FALSE;
        }
    } else {
        // Too high. With the same limits, 300 x 700 turns to 700 x 300, 150 x 700 becomes 700 x
        // 200 rotated, and 800 x 900 becomes 900 x 600 rotated.
        if (w < a) {
            w = h;
            h = a;
            rotated = TRUE;
        } else if (w <= b) {
            std::swap(w, h);
            rotated = TRUE;
        } else if (h > w) {
            w = h;
            h = b;
            rotated = TRUE;
        } else {
            h = b;
            rotated = FALSE;
        }
    }
    // std::clamp needs ordered bounds, so the upper one is raised to the minimum if the device's
    // maximum is smaller.
    w = std::clamp(w, d->m_dMinMaterialWidth, std::max(d->m_dMinMaterialWidth, d->m_dMaxMaterialWidth));
    page.m_dSheetWidth = w;
    page.m_dSheetHeight = h;
    page.m_bRotated = rotated;
    d->FitPageToDevice(page, FALSE, m_profile);
    return TRUE;
}

// Returns TRUE when the page named a device that isn't in the list and was turned into an
// unrotated user sheet; otherwise the page is unchanged.
BOOL CODevices::FindMatchingDevice(CDevicePage& page) const
{
    if (page.m_nType != kSheetDevice || FindByName(page.m_strName))
        return FALSE;
    page.m_nType = kSheetUser;
    page.m_bRotated = FALSE;
    page.m_bOffsetsNegative = FALSE;
    return TRUE;
}

BOOL CODevices::SetDefaultList()
{
    DeleteAll();
    const BOOL built = BuildCatalogue(m_profile.m_nCatalogueChoice);
    // What was built is what the edition offers, also when a model could not be allocated: the
    // merge of a stored list decides by this list.
    std::vector<CString> names;
    for (const CODevice* d : Devices())
        names.push_back(d->m_strName);
    m_editionModels = std::move(names);
    return built;
}

// Built on first use in a temporary list, so that this list's own devices aren't replaced, then
// kept for later calls.
const std::vector<CString>& CODevices::EditionModels() const
{
    if (!m_editionModels) {
        CODevices catalogue(m_profile);
        catalogue.SetDefaultList();
        m_editionModels = std::move(catalogue.m_editionModels);
    }
    return *m_editionModels;
}

BOOL CODevices::OffersDevice(const CODevice& device) const
{
    if (device.m_bUserDevice)
        return TRUE;
    const std::vector<CString>& models = EditionModels();
    return std::find(models.begin(), models.end(), device.m_strName) != models.end();
}

BOOL CODevice::IsNotOffered(const CODevices& edition) const { return !edition.OffersDevice(*this); }

// The result tells whether the current name or the device count changed, not whether the list was
// valid.
BOOL CODevices::Validate()
{
    const CString before = m_strCurrentName;
    const int countBefore = GetCount();
    CODevices defaults(m_profile);
    defaults.SetDefaultList();
    if (GetCount() == 0) {
        auto* device = new (std::nothrow) CODevice(m_profile);
        if (device) {
            device->ClearSetups(m_profile);
            Append(device);
        }
    }
    // The catalogue's current name is tried first, then the first device in the list.
    if (!GetCurrentDevice()) {
        m_strCurrentName = defaults.m_strCurrentName;
        if (!GetCurrentDevice() && GetCount() > 0)
            m_strCurrentName = Devices().front()->m_strName;
    }
    return !(m_strCurrentName == before) || GetCount() != countBefore;
}

// Copying onto itself must stop here, because DeleteAll would destroy the source. A device that
// can't be duplicated is left out.
void CODevices::CopyFrom(const CODevices& source)
{
    if (&source == this)
        return;
    m_strCurrentName = source.m_strCurrentName;
    DeleteAll();
    for (CODevice* d : source.Devices()) {
        if (auto* copy = static_cast<CODevice*>(d->Duplicate()))
            Append(copy);
    }
}

// Turns "X (single)" and "X (multi)" into one miller "X". The multi device survives and takes over
// the single step and tool; a single without a partner just loses its suffix.
void CODevices::MergeSingleMulti()
{
    const int suffixLength = static_cast<int>(std::char_traits<char>::length(kSingleSuffix));
    bool restart = true;
    // Removing a device leaves a dead pointer in the snapshot, so the walk starts afresh. It ends
    // because each restart has one device fewer.
    while (restart) {
        restart = false;
        for (CODevice* single : Devices()) {
            if (single->m_nKind != kDeviceMiller || !EndsWith(single->m_strName, kSingleSuffix))
                continue;
            const CString base = single->m_strName.Left(single->m_strName.GetLength() - suffixLength);
            const CString multiName = base + kMultiSuffix;
            CODevice* multi = nullptr;
            for (CODevice* d : Devices()) {
                if (d->m_nKind == kDeviceMiller && d->m_strName == multiName) {
                    multi = d;
                    break;
                }
            }
            auto* singleSetup = DrawingSetupOf<CMillerMultiSetup>(single);
            if (multi) {
                multi->m_strName = base;
                auto* multiSetup = DrawingSetupOf<CMillerMultiSetup>(multi);
                if (multiSetup && singleSetup) {
                    multiSetup->m_singleStep = singleSetup->m_singleStep;
                    multiSetup->m_singleTool = singleSetup->m_singleTool;
                }
                // Must come before Remove, which frees the name compared here. Switching
                // multi-tool off keeps the current device working with a single tool.
                if (m_strCurrentName == single->m_strName) {
                    m_strCurrentName = base;
                    if (multiSetup)
                        multiSetup->m_bMultiTool = FALSE;
                }
                Remove(single);
                restart = true;
                break;
            }
            if (m_strCurrentName == single->m_strName) {
                m_strCurrentName = base;
                if (singleSetup)
                    singleSetup->m_bMultiTool = FALSE;
            }
            single->m_strName = base;
        }
    }
}

void CODevices::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        const WORD version = AppSettings().m_saveAsVersion == 0 ? 4 : kListVersionMax;
        ar << version << m_strCurrentName;
        m_devices.SerializeEx(ar, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
        PollAbort(abortMode, abortFlag);
        return;
    }
    const WORD version = ReadSchema(ar, 1, kListVersionMax, this);
    SetDefaultList();
    ar >> m_strCurrentName;
    for (const NameRename& r : kCurrentNameRenames) {
        if (version <= r.toVersion && m_strCurrentName == r.from) {
            m_strCurrentName = r.to;
            break;
        }
    }
    // A separate list keeps an aborted read from mixing stored devices into the catalogue, and
    // frees whatever isn't handed over.
    CODevices stored(m_profile);
    stored.m_strCurrentName = m_strCurrentName;
    stored.m_devices.SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    // Has to precede the matching by name below, since it changes names. The current name goes
    // through the stored list so that it follows its device.
    if (version <= 4) {
        stored.MergeSingleMulti();
        m_strCurrentName = stored.m_strCurrentName;
    }
    const std::vector<CODevice*> storedDevices = stored.Devices();
    const int storedCount = static_cast<int>(storedDevices.size());
    // An empty stored list removes nothing, so the whole catalogue stays.
    if (storedCount >= 1 && storedCount <= kMaxKeepingListSize) {
        for (CODevice* d : Devices()) {
            if (!stored.FindByName(d->m_strName))
                Remove(d);
        }
    }
    for (CODevice* s : storedDevices) {
        // A model the edition does not offer is dropped; a device the user made joins the list.
        if (!OffersDevice(*s))
            continue;
        // The stored setups move into the catalogue device after being clamped to its limits, and
        // its former ones go to the stored device. Apart from the setups, just routes, port,
        // printer name and the first medium's tile size carry over.
        if (CODevice* d = FindByName(s->m_strName)) {
            auto drawing = s->TakeDrawingSetup();
            auto board = s->TakeBoardSetup();
            s->SetDrawingSetup(d->TakeDrawingSetup());
            s->SetBoardSetup(d->TakeBoardSetup());
            if (drawing)
                drawing->ClampToDevice(*d);
            if (board)
                board->ClampToDevice(*d);
            d->SetDrawingSetup(std::move(drawing));
            d->SetBoardSetup(std::move(board));
            d->m_nRoute = s->m_nRoute;
            d->m_nSubRoute = s->m_nSubRoute;
            d->m_strPort = s->m_strPort;
            d->m_strPrinterName = s->m_strPrinterName;
            d->m_media[0].m_dTileWidth = s->m_media[0].m_dTileWidth;
            d->m_media[0].m_dTileHeight = s->m_media[0].m_dTileHeight;
        } else {
            // Detached first, so that two lists don't own and delete the same device.
            stored.m_devices.RemoveIfPresent(s);
            Append(s);
        }
    }
    // Runs last because the current name may belong to a device that was dropped above.
    Validate();
    PollAbort(abortMode, abortFlag);
}
