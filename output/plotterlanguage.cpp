/*
 * Turns coordinates, levels, feeds and numbers into the form the current device's language needs,
 * and sends text through the open archive. Most choices depend on the language's traits row, above
 * all whether it takes real coordinates or whole steps. The error code, the datum-only flag and
 * the pass counters are shared state: they decide whether WriteString and ReadLine do anything, so
 * drawing code can run through a skipped pass without sending. ResetForPass clears what was
 * remembered as sent, and AskZDatum can end the job by throwing.
 */
#include "output/plotterlanguage.h"

#include <cmath>
#include <cstdint>

#include "output/languagetraits.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/plottersetup.h"
#include "platform/base/codepage.h"
#include "platform/base/exceptions.h"

using namespace writer;

IMPLEMENT_DYNAMIC(CPlotterLanguage, CKVFileType)

namespace {

double RoundClampInt32(double v)
{
    const double r = std::round(v);
    if (!(r >= -2147483648.0))
        return -2147483648.0;
    if (r > 2147483647.0)
        return 2147483647.0;
    return r;
}

// trunc(units x v + 0.5): negative values are not rounded half away from zero.
double TruncHalfUp(double v) { return std::trunc(v + 0.5); }

// The remainder of a negative number is negative in C++, so 256 is added before the second
// remainder: -1 gives 255.
int Mod256(long long v) { return static_cast<int>(((v % 256) + 256) % 256); }

}  // namespace

// The writer is created on the first call and shared by all callers, so its members keep their
// values from one job to the next until something resets them.
CPlotterLanguage& ThePlotterLanguage()
{
    static CPlotterLanguage writer;
    return writer;
}

CPlotterLanguage::CPlotterLanguage()
{
    // ResetForPass does not touch this flag or m_bRapidFeed, so the constructor has to set both.
    m_bSkipTool = FALSE;
    ResetForPass(0);
    m_bRapidFeed = TRUE;
}

CPlotterLanguage::~CPlotterLanguage() = default;

// ---- helpers ----

int CPlotterLanguage::Language() const { return m_pDevice ? m_pDevice->GetLanguage() : kLangDxyGl; }

// Units taken from the drawing setup come before the device's own; 0 means that none were taken.
double CPlotterLanguage::Units() const
{
    if (m_dJobUnitsPerMm > 0)
        return m_dJobUnitsPerMm;
    return m_pDevice ? m_pDevice->m_languageSetup.m_dUnitsPerMm : 1.0;
}

const LanguageTraits& CPlotterLanguage::Traits() const { return TraitsOf(Language()); }

BOOL CPlotterLanguage::IsRealLanguage() const { return Traits().realCoords; }

void CPlotterLanguage::TakeSetupUnits()
{
    // Cleared before any early return, so that units from an earlier job cannot stay in force;
    // Units then falls back to the device.
    m_dJobUnitsPerMm = 0;
    if (!IsMiller() || !IsRealLanguage() || !Traits().unitsWord)
        return;
    const CODeviceSetup* setup = DrawingSetup();
    if (!setup)
        return;
    m_dJobUnitsPerMm = setup->m_nUnits == kSetupUnitsImperial ? kInchUnitsPerMm : 1.0;
}

// 5 mm per second is 300 per minute. A whole-step language with 40 steps per mm still gets 300,
// while a real-coordinate language gets 300 times its units per mm.
double CPlotterLanguage::FeedPerMinute(double mmPerSecond) const
{
    // Whole-step languages count their feeds in millimetres whatever their steps.
    return mmPerSecond * kSecondsPerMinute * (IsRealLanguage() ? Units() : 1.0);
}

BOOL CPlotterLanguage::IsMiller() const { return m_pDevice && m_pDevice->m_nKind == kDeviceMiller; }

BOOL CPlotterLanguage::IsPlotterOrCutter() const
{
    return m_pDevice && (m_pDevice->m_nKind == kDevicePenPlotter || m_pDevice->m_nKind == kDeviceCutter);
}

BOOL CPlotterLanguage::IsConect() const { return Traits().family == LanguageFamily::Conect; }

CODeviceSetup* CPlotterLanguage::DrawingSetup() const { return m_pDevice ? m_pDevice->GetDrawingSetup() : nullptr; }

// Gives null without a device, without a setup or with a setup of another kind, so callers must
// test the result.
CPlotterSetup* CPlotterLanguage::PlotterSetupOf() const { return dynamic_cast<CPlotterSetup*>(DrawingSetup()); }

int CPlotterLanguage::CurrentPlotterPass() const
{
    const CPlotterSetup* setup = PlotterSetupOf();
    if (!setup)
        return kPlotterPassPens;
    // Outside the walks of one kind of line a cutter in cutter mode cuts every line: that walk
    // is its cutting pass, whatever the set-up draws with pens besides.
    if (setup->m_nCurrentPass == kPlotterPassPens && m_pDevice && m_pDevice->m_nKind == kDeviceCutter &&
        setup->m_nOutputMode != kOutputPensOnly)
        return kPlotterPassCutting;
    return setup->m_nCurrentPass;
}

CMillerMultiSetup* CPlotterLanguage::MillerSetupOf() const { return dynamic_cast<CMillerMultiSetup*>(DrawingSetup()); }

BOOL CPlotterLanguage::IsBoardCutterSetup() const
{
    const CPlotterSetup* setup = PlotterSetupOf();
    return setup && setup->m_bBoardCutter;
}

CString CPlotterLanguage::DeviceNameForPrompt() const { return m_pDevice ? m_pDevice->m_strName : CString(); }

// The error is set before the throw, so whoever catches the exception can read the reason, and
// later writes stay silent.
void CPlotterLanguage::Abandon(int error)
{
    m_nError = error;
    AfxThrowUserException();
}

// ---- channel ----

void CPlotterLanguage::WriteString(const CString& text)
{
    // Text is dropped without an error while output has failed or the current pass is being
    // skipped.
    if (HasOutputFailed() || NeedsAnotherPass())
        return;
    Send(text, FALSE, m_pArchive, m_nError);
}

void CPlotterLanguage::WriteStringWithEcho(const CString& text)
{
    if (HasOutputFailed() || NeedsAnotherPass())
        return;
    Send(text, TRUE, m_pArchive, m_nError);
}

void CPlotterLanguage::ReadLine(CString& text)
{
    // Emptied first, so a call that receives nothing does not leave the caller with an old answer.
    text.Empty();
    if (HasOutputFailed() || NeedsAnotherPass())
        return;
    Receive(text, m_pArchive, m_nError);
}

// ---- slots ----

int CPlotterLanguage::HasOutputFailed() { return m_bPassPending || m_bDatumOnly || m_nError != 0; }

int CPlotterLanguage::NeedsAnotherPass()
{
    // With target 2, passes 0 and 1 are silent and pass 2 writes. With m_bSkipTool set, pass 2 is
    // silent too and writing starts at pass 3.
    return m_nPass < m_nPassTarget || (m_bSkipTool && m_nPassTarget >= m_nPass);
}

int CPlotterLanguage::GetToolSize(double scale, double& width, double& second) const
{
    width = 0;
    second = 0;
    if (m_pDevice)
        m_pDevice->GetCurrentPenSize(width, second);
    width *= scale;
    second *= scale;
    return 1;
}

// ---- numbers and coordinates ----

void CPlotterLanguage::FormatNumber(double value, CString& text, int realFlag) const
{
    text.Empty();
    const LanguageTraits& row = Traits();
    if (row.family == LanguageFamily::Qen) {
        // Two characters, base 64 offset by '@'. The bytes are built one by one because a
        // zero byte is a valid character of this form.
        const double v = value / kQenUnitsPerChar;
        // With 64 units per character, 130 splits into 2 and 2 and is sent as "BB". For -1 the
        // parts are 0 and -1, which gives "@?": the sign stays in the second part, and Mod256
        // keeps the result within a byte.
        const long long first = static_cast<long long>(std::trunc(v));
        const long long second = static_cast<long long>(std::trunc((v - static_cast<double>(first)) * kQenUnitsPerChar));
        text += static_cast<char>(Mod256(kQenCharBase + first));
        text += static_cast<char>(Mod256(kQenCharBase + second));
        return;
    }
    // A scaled drawing gets a fourth decimal. A nonzero realFlag skips the fixed form, and %g then
    // keeps six significant digits: 1234.5678 becomes 1234.57.
    if (row.fixedDecimals && realFlag == 0) {
        text = FormatC(m_dScale != 1.0 ? "%.4f" : "%.3f", value);
    } else {
        // Rounding remnants become a plain 0, since %g would print them with an exponent or as a
        // negative zero.
        const double v = std::fabs(value) < kSmallestNonZero ? 0.0 : value;
        text = FormatC("%g", v);
    }
    if (text.GetLength() > kMaxNumberText)
        text = text.Left(kMaxNumberText);
}

BOOL CPlotterLanguage::ToDevicePoints(const CDPoint* source, CDPoint* result, int count, const CDeviceMapping& m) const
{
    // Real-coordinate languages keep the fractions and cannot fail here; for the others the caller
    // gets the result of the shared conversion.
    if (IsRealLanguage()) {
        for (int i = 0; i < count; ++i)
            result[i] = CDPoint((source[i].x - m.worldOriginX) * m.worldToDeviceX,
                                (source[i].y - m.worldOriginY) * m.worldToDeviceY);
        return TRUE;
    }
    return CIV::WorldToDeviceInPlace(source, result, count, m);
}

BOOL CPlotterLanguage::ToDeviceRect(const CDRect& source, CDRect& result, const CDeviceMapping& m) const
{
    CDPoint corners[2] = {CDPoint(source.left, source.top), CDPoint(source.right, source.bottom)};
    CDPoint out[2];
    const BOOL ok = ToDevicePoints(corners, out, 2, m);
    // The corners are not sorted, so a mapping that flips an axis gives swapped edges. The
    // rectangle is filled in even when the conversion reports failure.
    result = CDRect(out[0].x, out[0].y, out[1].x, out[1].y);
    return ok;
}

void CPlotterLanguage::TransformPoint(double& x, double& y) const
{
    // The quarter turn comes before the offset, so the offset is in the turned axes. The point 10,
    // 3 becomes -3, 10, or 3, -10 for the turned origin kind. Both old values are kept because
    // each result needs the other one.
    if (m_bRotate) {
        const double ox = x;
        const double oy = y;
        if (m_pDevice && m_pDevice->m_nOriginKind == kOriginKindTurned) {
            x = oy;
            y = -ox;
        } else {
            x = -oy;
            y = ox;
        }
    }
    x += m_dOffsetX;
    y += m_dOffsetY;
}

void CPlotterLanguage::SetStrokeStart(double x, double y)
{
    TransformPoint(x, y);
    m_ptStrokeStart = CDPoint(x, y);
}

void CPlotterLanguage::SetPassLevels(double clearance, double passTop, double cut, double levelOffset, int coolant)
{
    const double units = Units();
    const LanguageTraits& row = Traits();
    // Only real-coordinate languages with Z moves keep fractions; for others 0.126 at 40 units per
    // mm is 5.04 and becomes 5. m_dZOffset is added after the conversion, so it must already be in
    // device units.
    if (row.realCoords && row.zMoves) {
        m_dZUp = clearance * units + m_dZOffset;
        m_dZStart = passTop * units + m_dZOffset;
        m_dZDown = cut * units + m_dZOffset;
        m_dZLevelOffset = levelOffset * units + m_dZOffset;
    } else {
        m_dZUp = RoundClampInt32(clearance * units) + m_dZOffset;
        m_dZStart = RoundClampInt32(passTop * units) + m_dZOffset;
        m_dZDown = RoundClampInt32(cut * units) + m_dZOffset;
        m_dZLevelOffset = RoundClampInt32(levelOffset * units) + m_dZOffset;
    }
    m_nCoolantWanted = coolant;
}

void CPlotterLanguage::SetParkPoint(double x, double y)
{
    const double units = Units();
    m_ptPark = CDPoint(TruncHalfUp(units * x), TruncHalfUp(units * y));
}

namespace {
// The "from the machine" choice of the default park and change Z.
constexpr int kZFromMachine = 2;
}  // namespace

void CPlotterLanguage::SetParkZ(double z)
{
    // In this mode the z passed in is ignored. The park height is the top of the travel, except
    // while a required datum is still unknown; then the setup's datum height is used, if there is
    // a setup.
    if (m_pDevice && m_pDevice->m_nDefZPark == kZFromMachine) {
        const CODeviceSetup* setup = DrawingSetup();
        if (m_pDevice->m_nZDatumMode != 1 || m_bDatumKnown || !setup)
            z = m_pDevice->m_dMaxZTravel;
        else
            z = setup->m_dDatumZ;
    }
    m_dZPark = TruncHalfUp(Units() * z);
}

void CPlotterLanguage::SetToolChangePoint(double x, double y, double z)
{
    const double units = Units();
    m_ptToolChange = CDPoint(TruncHalfUp(units * x), TruncHalfUp(units * y));
    // The same rule as in SetParkZ; keep the two alike, or parking and tool changes would use
    // different heights.
    if (m_pDevice && m_pDevice->m_nDefZChange == kZFromMachine) {
        const CODeviceSetup* setup = DrawingSetup();
        if (m_pDevice->m_nZDatumMode != 1 || m_bDatumKnown || !setup)
            z = m_pDevice->m_dMaxZTravel;
        else
            z = setup->m_dDatumZ;
    }
    m_dZToolChange = TruncHalfUp(units * z);
}

// ---- pass control ----

void CPlotterLanguage::ResetForPass(int pass)
{
    // Position and offsets are forgotten only for pass 0; a later pass goes on from where the tool
    // stands. The argument decides nothing else: m_nPass becomes 0 in either case.
    if (pass == 0) {
        m_ptPos = CDPoint(kLowestDouble, kLowestDouble);
        m_dZ = kLowestDouble;
        m_dOffsetX = 0;
        m_dOffsetY = 0;
        m_dZOffset = 0;
    }
    m_ptStrokeStart = CDPoint(kLargestDouble, kLargestDouble);
    m_nLastTool = -1;
    m_nSpindle = -1;
    m_bZUnsure = TRUE;
    m_nPass = 0;
    m_bPassPending = FALSE;
    m_nError = 0;
    // The remembered feeds and levels get values that no real one equals, so nothing from the last
    // pass can be taken as already sent.
    m_dZFeedSent = kLowestDouble;
    m_dSpeedSent = kLowestDouble;
    m_dZUpSent = kLowestDouble;
    m_dZDownSent = kResetDownLevel;
    m_nToolMode = kToolModeUnset;
    m_dForce = 0;
    m_dForceSent = kNoForce;
}

// Returns 1 when there is nothing to ask and 0 after the operator has answered.
int CPlotterLanguage::AskZDatum()
{
    if (!m_pDevice || m_pDevice->m_nZDatumMode != 1 || m_bDatumKnown)
        return 1;
    CODeviceSetup* setup = DrawingSetup();
    CZDatumExchange exchange;
    exchange.m_nTemplate = m_pDevice->m_nZDatumDialog;
    exchange.m_pDevice = m_pDevice;
    exchange.m_pDrawSet = m_pDrawSet;
    if (setup) {
        exchange.m_nUnits = setup->m_nUnits;
        exchange.m_dDatumX = setup->m_datumPoint.x;
        exchange.m_dDatumY = setup->m_datumPoint.y;
        exchange.m_dDatumZ = setup->m_dDatumZ;
    }
    exchange.m_bFlag = m_nDatumMode != 0;
    // A missing prompt counts as a cancel. Abandon throws, so the setup below is changed only
    // after an accepted answer.
    if (!m_pZDatumPrompt || !m_pZDatumPrompt->Run(*this, exchange))
        Abandon(kOutputCancelled);
    if (setup) {
        setup->m_datumPoint = CDPoint(exchange.m_dDatumX, exchange.m_dDatumY);
        setup->m_dDatumZ = exchange.m_dDatumZ;
        setup->m_nUnits = exchange.m_nUnits;
    }
    if (CODeviceSetup* board = m_pDevice->GetBoardSetup())
        board->m_nUnits = exchange.m_nUnits;
    // Choice 0 lets the job go on. Choices 1 and 2 set m_bDatumOnly, which makes HasOutputFailed
    // true and so silences later writes although no error is set. Any other choice leaves both
    // members as they were.
    switch (exchange.m_nChoice) {
    case 0:
        m_nDatumMode = 3;
        m_bDatumOnly = FALSE;
        break;
    case 1:
        m_nDatumMode = 1;
        m_bDatumOnly = TRUE;
        break;
    case 2:
        m_nDatumMode = 2;
        m_bDatumOnly = TRUE;
        break;
    default:
        break;
    }
    return 0;
}

double CPlotterLanguage::GetCutterOffset() const
{
    const CPlotterSetup* setup = PlotterSetupOf();
    return (m_pDevice && m_pDevice->m_nKind == kDeviceCutter && setup) ? setup->m_dCutterOffset : 0.0;
}

int CPlotterLanguage::GetCutterType() const
{
    const CPlotterSetup* setup = PlotterSetupOf();
    return (m_pDevice && m_pDevice->m_nKind == kDeviceCutter && setup) ? setup->m_nCutterType : 0;
}

// Without a fixed time each call reads the clock again, so two calls in one job can differ.
std::time_t CPlotterLanguage::JobTime() const { return m_bFixedTime ? m_jobTime : std::time(nullptr); }

CString CPlotterLanguage::FormatTime(std::time_t when, const char* pattern) const
{
    std::tm local {};
    if (!localtime_r(&when, &local))
        return {};
    char buffer[kMaxTimeText] = {};
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
    // strftime returns 0 when the text does not fit, and the buffer's content is then undefined,
    // so it must not be used.
    if (n == 0)
        return {};
    return CString(std::string(buffer, n));
}

// Accented letters shrink to one byte here: "é" takes two bytes in UTF-8 and one in code page
// 1252. Lengths must therefore be measured after the conversion.
CString CPlotterLanguage::MachineText(const CString& text) { return CString(Utf8ToCp1252(text.str())); }
