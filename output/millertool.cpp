/*
 * Gives milling tools and machining steps their defaults, fits them to a device and moves them to
 * and from an archive. A step knows its tool by number only, so both classes limit that number
 * with the same helper when they are fitted to a device. Neither the setters nor loading apply a
 * device's limits; that takes a call to ClampToDevice. Each record begins with its own version,
 * and its fields must be written and read in the same order.
 */
#include "output/millertool.h"

#include <algorithm>
#include <cmath>

#include "foundation/recordschema.h"
#include "output/odevice.h"

IMPLEMENT_SERIAL(CMillerTool, CKVObject, 1)
IMPLEMENT_SERIAL(CMillerStep, CKVObject, 1)

namespace {

constexpr WORD kToolVersion = 1;
constexpr WORD kStepVersion = 1;
// These values repeat the member initialisers of the value structs. The default constructors call
// SetDefaults, so the constants here are the ones that count; keep both in step.
constexpr double kWorkingWidthRatio = 0.9;
constexpr double kDefaultDepthPerPass = 0.3;
constexpr double kFineToolDiameter = 0.3;
constexpr double kRouterToolDiameter = 2.0;
constexpr double kDefaultFeed = 5;
constexpr double kSpindleWithoutDevice = 8000;
constexpr double kDefaultClearance = 2;
constexpr double kDefaultFinalDepth = -0.3;

// Languages of routers and CNC mills, whose default tool is a 2 mm cutter.
bool UsesRouterTool(int language)
{
    switch (language) {
    case 9: case 10: case 11: case 12: case 13: case 17: case 18: case 19: case 22:
        return true;
    default:
        return false;
    }
}

// The device's range is applied first and the general limit last, so the latter wins. On a device
// with tools up to 300, number 280 becomes 255.
int ClampToolRange(int number, const CODevice& device)
{
    if (number < device.m_nLowestTool)
        number = device.m_nLowestTool;
    if (number > device.m_nHighestTool)
        number = device.m_nHighestTool;
    return std::clamp(number, 0, kMaxToolNumber);
}

} // namespace

void CMillerTool::SetDefaults(const CODevice* device)
{
    m_nNumber = 1;
    m_nKind = kToolKindCutter;
    m_nSequence = 1;
    m_dMaxDepthPerPass = kDefaultDepthPerPass;
    // Without a device the fine tool is used: diameter 0.3, and through SetDiameter a working
    // width of 0.27.
    SetDiameter(device && UsesRouterTool(device->GetLanguage()) ? kRouterToolDiameter : kFineToolDiameter);
    m_dToolOffset = 0;
    m_dHorizontalFeed = kDefaultFeed;
    m_dVerticalFeed = kDefaultFeed;
    m_dSpindleSpeed = device ? device->m_dMaxSpindleSpeed : kSpindleWithoutDevice;
}

void CMillerTool::SetDiameter(double diameter)
{
    m_dDiameter = diameter;
    m_dWorkingWidth = kWorkingWidthRatio * diameter;
}

BOOL CMillerTool::SetNumber(int number)
{
    if (number < 0 || number > kMaxToolNumber)
        return FALSE;
    m_nNumber = number;
    return TRUE;
}

void CMillerTool::ClampToDevice(const CODevice& device)
{
    m_nNumber = ClampToolRange(m_nNumber, device);
    m_dHorizontalFeed = std::min(m_dHorizontalFeed, device.m_dMaxHorizSpeed);
    m_dVerticalFeed = std::min(m_dVerticalFeed, device.m_dMaxVertSpeed);
    // The minimum is applied after the maximum, so it would win if the two ever crossed. The feeds
    // above have an upper limit only.
    m_dSpindleSpeed = std::min(m_dSpindleSpeed, device.m_dMaxSpindleSpeed);
    m_dSpindleSpeed = std::max(m_dSpindleSpeed, device.m_dMinSpindleSpeed);
    // In this mode a stored tool offset is cleared.
    if (device.m_languageSetup.GetToolOffsetMode() == 2)
        m_dToolOffset = 0;
}

void CMillerTool::CopyFrom(const CMillerTool& other)
{
    // The cast copies the plain values only; the number lies outside that struct and needs its own
    // line.
    static_cast<CMillerToolValues&>(*this) = other;
    m_nNumber = other.m_nNumber;
}

void CMillerTool::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kToolVersion << static_cast<WORD>(m_nNumber) << static_cast<WORD>(m_nKind)
           << static_cast<WORD>(m_nSequence) << m_dMaxDepthPerPass << m_dDiameter << m_dWorkingWidth
           << m_dToolOffset << m_dHorizontalFeed << m_dVerticalFeed << m_dSpindleSpeed;
    } else {
        ReadSchema(ar, kToolVersion, this);
        // The record holds 16-bit words while the members are int, so the values pass through WORD
        // variables of the stored size.
        WORD number = 0, kind = 0, sequence = 0;
        ar >> number >> kind >> sequence >> m_dMaxDepthPerPass >> m_dDiameter >> m_dWorkingWidth >> m_dToolOffset
            >> m_dHorizontalFeed >> m_dVerticalFeed >> m_dSpindleSpeed;
        m_nNumber = number;
        m_nKind = kind;
        m_nSequence = sequence;
    }
    PollAbort(abortMode, abortFlag);
}

void CMillerStep::SetDefaults(const CODevice*)
{
    m_nOrder = 1;
    m_nFlag = 0;
    m_colour = RGB(0, 0, 0);
    m_nToolNumber = 1;
    m_nCoolant = kCoolantOff;
    m_dClearance = kDefaultClearance;
    m_dStartOffset = 0;
    m_dFinalDepth = kDefaultFinalDepth;
}

BOOL CMillerStep::SetToolNumber(int number)
{
    if (number < 0 || number > kMaxToolNumber)
        return FALSE;
    m_nToolNumber = number;
    return TRUE;
}

void CMillerStep::ClampToDevice(const CODevice& device)
{
    m_nToolNumber = ClampToolRange(m_nToolNumber, device);
    const double zMax = device.m_dMaxZTravel;
    // The whole stroke from clearance height to final depth must fit the Z travel. With clearance
    // 2, final depth -12 and travel 10, the stroke of 14 is too long and the depth becomes -8.
    if (std::fabs(m_dClearance - m_dFinalDepth) > zMax)
        m_dFinalDepth = m_dClearance - zMax;
    if (std::fabs(m_dClearance - m_dStartOffset) > zMax)
        m_dStartOffset = m_dClearance - zMax;
    const int language = device.GetLanguage();
    // For these two languages a start above 0 is brought down to 0.
    if ((language == 3 || language == 4) && m_dStartOffset > 0)
        m_dStartOffset = 0;
    // A step that asks for no coolant keeps it off. One that asks for coolant gets the form the
    // device's control allows, and other control values leave the choice as it is.
    if (m_nCoolant != kCoolantOff) {
        switch (device.m_nCoolantControl) {
        case 0: m_nCoolant = kCoolantOff; break;
        case 1: m_nCoolant = kCoolantOn; break;
        case 2: m_nCoolant = kCoolantReduced; break;
        default: break;
        }
    }
}

void CMillerStep::CopyFrom(const CMillerStep& other)
{
    static_cast<CMillerStepValues&>(*this) = other;
    m_nToolNumber = other.m_nToolNumber;
}

void CMillerStep::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // The tool number takes the low byte and the coolant the high byte. Tool 101 with reduced
        // coolant is stored as 101 + 256 = 357, which loading splits into 101 and 1 again. A
        // number above 255 would lose its upper bits here.
        const WORD toolAndCoolant = static_cast<WORD>((m_nToolNumber & 0xFF) | ((m_nCoolant & 0xFF) << 8));
        ar << kStepVersion << static_cast<WORD>(m_nOrder) << static_cast<BYTE>(m_nFlag)
           << static_cast<LONG>(m_colour) << toolAndCoolant << m_dClearance << m_dStartOffset << m_dFinalDepth;
    } else {
        ReadSchema(ar, kStepVersion, this);
        WORD order = 0, toolAndCoolant = 0;
        BYTE flag = 0;
        LONG colour = 0;
        ar >> order >> flag >> colour >> toolAndCoolant >> m_dClearance >> m_dStartOffset >> m_dFinalDepth;
        m_nOrder = order;
        m_nFlag = flag;
        m_colour = static_cast<COLORREF>(colour);
        m_nToolNumber = toolAndCoolant & 0xFF;
        m_nCoolant = (toolAndCoolant >> 8) & 0xFF;
    }
    PollAbort(abortMode, abortFlag);
}
