// Direct control of Conect mills: every command echoed, every motion confirmed by the
// machine's position reply.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "output/odevice.h"
#include "output/odevicesetup.h"
#include "output/plotterlanguage.h"
#include "platform/base/messageservice.h"

using namespace writer;

namespace {

// A whole reply field as a number; FALSE for anything else (empty, trailing text, overflow).
BOOL ParseNumber(const CString& text, double& out)
{
    if (text.IsEmpty())
        return FALSE;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno only when it fails, so a stale ERANGE from an earlier call would otherwise
    // reject a good number.
    errno = 0;
    const double v = std::strtod(begin, &end);
    // Nothing read leaves end at begin, and "12.5G" stops at the G, so both fail; isfinite is
    // needed because strtod also accepts "inf" and "nan".
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        return FALSE;
    out = v;
    return TRUE;
}

BOOL StartsWith(const CString& s, const char* prefix) { return s.str().rfind(prefix, 0) == 0; }

}  // namespace

void CPlotterLanguage::RestartSpindleAfterClear()
{
    // The record is set to off first so that SetSpindle is asked for a state that differs from the
    // stored one. A spindle recorded as off stays off.
    if (m_nSpindle == 1) {
        m_nSpindle = 0;
        SetSpindle(1, m_dSpindleSpeed);
    }
}

// Asks until a usable position arrives. Returns 1 if no clear was needed and 0 once a clear has
// been sent, which tells SendConectCommand to repeat its command. When output has failed or
// another pass is due it returns early and leaves x, y and z as the caller set them.
int CPlotterLanguage::QueryPosition(double& x, double& y, double& z)
{
    int result = 1;
    for (;;) {
        if (HasOutputFailed() || NeedsAnotherPass())
            return result;
        m_bCountCommands = FALSE;
        try {
            WriteChecked("xz?" + m_strTerminator);
        } catch (...) {
            // Counting is switched back on along this path too, or an exception would leave later
            // commands uncounted.
            m_bCountCommands = TRUE;
            throw;
        }
        m_bCountCommands = TRUE;
        CString reply;
        ReadReply(reply);
        if (reply.IsEmpty())
            Abandon(IDS_CONECT_BAD_REPLY);
        // Searching from the end skips any x or z in front of the position. In "xz?x10y20z30" the
        // letters are found at 3, 6 and 9, so the fields are 10, 20 and 30.
        const int px = reply.ReverseFind('x');
        const int py = reply.ReverseFind('y');
        const int pz = reply.ReverseFind('z');
        const int last = reply.GetLength() - 1;
        const BOOL wellFormed = px >= 0 && py >= 0 && pz >= 0 && px < py && py < pz && pz < last;
        // Without a z the whole reply is examined, so a bare status text is still recognised.
        const CString rest = pz >= 0 ? reply.Mid(pz + 1) : reply;
        if (StartsWith(rest, "G")) {
            if (!wellFormed)
                Abandon(IDS_CONECT_BAD_REPLY);
            continue;
        }
        // Must be tested before "go", which is a prefix of "goes?" and would turn a stop into the
        // guard question.
        if (StartsWith(rest, "goes?") || StartsWith(rest, "es?"))
            Abandon(IDS_CONECT_EMERGENCY_STOP);
        BOOL clear = FALSE;
        if (StartsWith(rest, "go")) {
            MessageBeep(MB_OK);
            if (AfxMessageBox(IDS_CONECT_CLOSE_GUARD, MB_OKCANCEL) != IDOK)
                Abandon(kOutputCancelled);
            clear = TRUE;
        } else if (StartsWith(rest, "?")) {
            clear = TRUE;
        }
        if (clear) {
            WriteChecked("clear" + m_strTerminator);
            RestartSpindleAfterClear();
            // Stays 0 for the rest of the call, even if the next reply is a good position.
            result = 0;
            // Checked only after the clear, so the machine has been cleared even when the
            // malformed reply then ends the job.
            if (!wellFormed)
                Abandon(IDS_CONECT_BAD_REPLY);
            continue;
        }
        if (!wellFormed)
            Abandon(IDS_CONECT_BAD_REPLY);
        double vx = 0, vy = 0, vz = 0;
        if (!ParseNumber(reply.Mid(px + 1, py - px - 1), vx) || !ParseNumber(reply.Mid(py + 1, pz - py - 1), vy) ||
            !ParseNumber(rest, vz))
            Abandon(IDS_CONECT_BAD_REPLY);
        x = vx;
        y = vy;
        z = vz;
        return result;
    }
}

// Repeats the command until a position query gets through without a clear, since a clear means the
// command may not have been carried out. Without a direct port there is no reply to wait for, so
// it is written once.
void CPlotterLanguage::SendConectCommand(const CString& command)
{
    for (;;) {
        if (HasOutputFailed() || NeedsAnotherPass())
            return;
        WriteChecked(command);
        if (!HasDirectPort() || HasOutputFailed())
            return;
        double x = 0, y = 0, z = 0;
        if (QueryPosition(x, y, z) == 1)
            return;
        RestartSpindleAfterClear();
    }
}

// Writes the line once per round and polls the position several times in each, returning as soon
// as all three axes are within tolerance. Only when every round is used up is the operator asked;
// OK starts the rounds afresh, anything else cancels the job. The result of QueryPosition is not
// needed, because a move lost to a clear shows up as a wrong position and is resent in the next
// round.
void CPlotterLanguage::SendConectLine(const CString& line, double x, double y, double z)
{
    auto within = [](double a, double b) { return std::fabs(a - b) <= kConectTolerance; };
    for (;;) {
        if (HasOutputFailed() || NeedsAnotherPass())
            return;
        WriteChecked(line);
        if (!HasDirectPort() || HasOutputFailed())
            return;
        double rx = 0, ry = 0, rz = 0;
        for (int round = 0; round < kConectRounds; ++round) {
            if (round > 0)
                WriteChecked(line);
            for (int query = 0; query < kConectQueriesPerRound; ++query) {
                if (HasOutputFailed())
                    return;
                QueryPosition(rx, ry, rz);
                if (within(rx, x) && within(ry, y) && within(rz, z))
                    return;
            }
        }
        const CString wanted = N(x) + ", " + N(y) + ", " + N(z);
        const CString reached = N(rx) + ", " + N(ry) + ", " + N(rz);
        CString templ;
        // The fallback keeps both positions visible when the text cannot be loaded.
        if (!templ.LoadString(IDS_CONECT_NOT_MOVED))
            templ = "(%1) (%2)";
        if (AfxMessageBox(FormatPlaceholders(templ, {wanted, reached}), MB_OKCANCEL) != IDOK)
            Abandon(kOutputCancelled);
    }
}

void CPlotterLanguage::InitConectMill()
{
    if (!m_pDevice)
        return;
    const ConectHome& home = Language() == kLangConectR1 ? kConectHomeR1 : kConectHomeM;
    const CString t = m_strTerminator;
    m_ptPark = CDPoint(home.x, home.y);
    m_dZPark = home.z;
    m_dZOffset = kConectZOffset;
    const COMedium& medium = m_pDevice->CurrentMedium();
    // These offsets hold for output without a direct port. With one, the z offset is replaced
    // after the datum prompt, and x and y only when m_bFlag is FALSE.
    m_dOffsetX = home.x - (medium.m_dWorkWidth - kConectMediumMargin) * kConectUnitsPerMm;
    m_dOffsetY = home.y - (medium.m_dWorkHeight - kConectMediumMargin) * kConectUnitsPerMm;

    if (HasDirectPort()) {
        SendConectCommand("mill" + t);
        m_dSpindleSpeed = m_pDevice->m_dMaxSpindleSpeed;
        SetSpindle(1, m_dSpindleSpeed);
        struct Axis {
            const char* park;
            const char* set;
            const char* text;
            double value;
            int index;
        };
        // The array order is the parking order: z is parked before y and x travel, and index picks
        // the matching entry of pos.
        const Axis axes[3] = {{"park-z", "zdZ", home.zText, home.z, 2},
                              {"park-y", "ydY", home.yText, home.y, 1},
                              {"park-x", "xdX", home.xText, home.x, 0}};
        for (const Axis& axis : axes) {
            SendConectCommand(axis.park + t);
            SendConectCommand(axis.set + CString(axis.text) + t);
            double pos[3] = {0, 0, 0};
            QueryPosition(pos[0], pos[1], pos[2]);
            // Only the axis just parked is compared, as the later ones have not been homed yet.
            if (std::fabs(pos[axis.index] - axis.value) > kConectHomeTolerance)
                Abandon(IDS_CONECT_INIT_FAILED);
        }
        SetSpindle(0, m_dSpindleSpeed);
        SendConectCommand("man" + t);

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
        exchange.m_dHomeX = home.x;
        exchange.m_dHomeY = home.y;
        exchange.m_dHomeZ = home.z;
        // While this is TRUE only the z datum is taken back from the prompt; x and y keep their
        // offsets and stored datum.
        exchange.m_bFlag = m_pDevice->m_nOriginKind != kOriginKindMarkedRight;
        if (!m_pZDatumPrompt || !m_pZDatumPrompt->Run(*this, exchange))
            Abandon(kOutputCancelled);
        const double units = Units();
        // With home.z 500, 40 units and a datum of 5, the offset is 500 - 200 = 300.
        m_dZOffset = home.z - units * exchange.m_dDatumZ;
        if (!exchange.m_bFlag) {
            m_dOffsetX = home.x - units * exchange.m_dDatumX;
            m_dOffsetY = home.y - units * exchange.m_dDatumY;
        }
        double x = 0, y = 0, z = 0;
        // Read again after the prompt, so that the stored position matches where the machine now
        // stands.
        QueryPosition(x, y, z);
        m_ptPos = CDPoint(x, y);
        m_dZ = z;
        for (CODeviceSetup* s : {setup, m_pDevice->GetBoardSetup()}) {
            if (!s)
                continue;
            s->m_dDatumZ = exchange.m_dDatumZ;
            if (!exchange.m_bFlag)
                s->m_datumPoint = CDPoint(exchange.m_dDatumX, exchange.m_dDatumY);
            s->m_nUnits = exchange.m_nUnits;
        }
        SendConectCommand("auto" + t);
    }
    m_ptToolChange = m_ptPark;
    m_dZToolChange = m_dZPark;
}
