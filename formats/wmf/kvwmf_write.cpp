// The metafile writer: the drawing draws itself with its ordinary drawing code into a metafile
// device context set up for the file.
#include <cmath>

#include "formats/wmf/kvwmf.h"
#include "platform/base/codepage.h"
#include "platform/gdi/metafilerecorder.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"

namespace {
constexpr int kPlaceableUnitsPerInch = 1000;
// The description of an enhanced metafile: the program, then the drawing's title.
constexpr char16_t kDescriptionProgram[] = u"Ostrela Plenara";
constexpr std::size_t kExtensionLength = 4;   // ".emf"

struct FileSetup {
    CDrawParams ctx;
    int width = 0, height = 0;
    CPoint origin;
    BOOL reduced = FALSE;
};

// The frame of a whole drawing's metafile: what its layers show, as the screen draws it; the
// drawing's stored extent is brought up to date on the way.
CDRect ShownRect(CDrawing* drawing)
{
    drawing->RecalcExtent();
    CDRect rect;
    drawing->m_shapes.GetShownExtent(&rect, &drawing->m_layers, FALSE);
    return rect;
}

void Setup(FileSetup& s, CDrawing* drawing, const CDRect& rect, double scale, int kind)
{
    RECT device{};
    SIZE size{};
    s.reduced = s.ctx.SetupForFile(rect, scale, drawing, FALSE, kind, &s.width, &s.height, &s.origin, &device, &size,
                                   0, TRUE);
}
}  // namespace

double CKVWMF::ReductionFactor(CDrawing* drawing, double scale, int kind)
{
    if (!drawing)
        return 1.0;
    FileSetup s;
    Setup(s, drawing, ShownRect(drawing), scale, kind);
    if (!s.reduced)
        return 1.0;
    // The units an empty rectangle gets are the kind's own, never reduced.
    FileSetup plain;
    Setup(plain, drawing, CDRect(), scale, kind);
    const double factor = s.ctx.m_map.deviceToWorldX / plain.ctx.m_map.deviceToWorldX;
    return std::isfinite(factor) && factor > 1.0 ? std::round(factor) : 1.0;
}

int CKVWMF::ExportMetafile(std::vector<BYTE>* out, int kind, CDrawing* drawing, double scale, const CString& title,
                           BOOL keepText)
{
    if (!drawing)
        return kWmfCannotCreate;
    std::string name = title.str();
    if (name.size() >= kExtensionLength)
        name.resize(name.size() - kExtensionLength);
    std::u16string description = kDescriptionProgram;
    description.push_back(u'\0');
    description += Utf8ToUtf16(name);
    description.push_back(u'\0');
    description.push_back(u'\0');
    return ExportMetafileRect(out, kind, drawing, ShownRect(drawing), scale, description, keepText);
}

int CKVWMF::ExportMetafileRect(std::vector<BYTE>* out, int kind, CDrawing* drawing, const CDRect& rect, double scale,
                               const std::u16string& description, BOOL keepText)
{
    if (!out || !drawing || (kind != kExportWindows && kind != kExportPlaceable && kind != kExportEnhanced))
        return kWmfCannotCreate;
    FileSetup s;
    Setup(s, drawing, rect, scale, kind);
    // The tightness is the whole rule, as for the other exports: a tolerance relative to the
    // curve's size would otherwise overrule it.
    if (m_useTightness && m_tightness > 0.0) {
        s.ctx.m_tolerances.m_absTolA = (scale > 0.0 ? scale : 1.0) * m_tightness;
        s.ctx.m_tolerances.m_relative = 0;
    }
    s.ctx.m_keepText = keepText ? 1 : 0;
    s.ctx.m_exactArcs = m_useArcs ? 1 : 0;
    s.ctx.m_vectorFillGraduated = m_graduatedMode == 1 ? 1 : 0;
    s.ctx.m_vectorFillPattern = m_patternMode == 0 ? 1 : 0;
    s.ctx.m_widePen = m_widePaths ? 1 : 0;
    s.ctx.CalculateClippedVectors(m_clipVectors);
    if (m_endPoints)
        s.ctx.m_endPixel = 1;
    CMetafileRecording recording;
    // Millimetres of paper per logical unit, the reduction included.
    const double unitsPerMm = std::fabs(s.ctx.m_map.worldToDeviceX) * s.ctx.m_scale;
    if (m_pictureDpi > 0.0 && unitsPerMm > 0.0)
        recording.SetPictureResolution(m_pictureDpi / kMmPerInch / unitsPerMm);
    std::unique_ptr<CDC> dc = CreateMetafileDC(&recording);
    if (!dc)
        return kWmfCannotCreate;
    const double hundredths = unitsPerMm > 0.0 ? kHundredthsPerMm / unitsPerMm : 1.0;
    const RECT frame{0, 0, static_cast<LONG>(std::lround(s.width * hundredths)),
                     static_cast<LONG>(std::lround(s.height * hundredths))};
    if (kind != kExportPlaceable)
        dc->SetMapMode(MM_ANISOTROPIC);
    if (kind == kExportEnhanced) {
        // The viewport in pixels of a 96-per-inch reference device.
        constexpr double kPixelsPerHundredth = 96.0 / 2540.0;
        dc->SetViewportExt(static_cast<int>(std::lround(frame.right * kPixelsPerHundredth)),
                           static_cast<int>(std::lround(frame.bottom * kPixelsPerHundredth)));
    }
    dc->SetWindowExt(s.width, s.height);
    dc->SetWindowOrg(s.origin.x, s.origin.y);
    s.ctx.m_pDC = dc.get();
    drawing->Draw(&s.ctx);
    s.ctx.m_pDC = nullptr;
    dc.reset();

    if (kind == kExportEnhanced) {
        *out = recording.EnhancedBytes(frame, description);
        return 0;
    }
    out->clear();
    if (kind == kExportPlaceable) {
        const RECT box{s.origin.x, s.origin.y, s.origin.x + s.width, s.origin.y + s.height};
        *out = CMetafileRecording::PlaceableHeader(box, kPlaceableUnitsPerInch);
    }
    // The Windows form has no curves: it cuts them to the same tightness, in its own units.
    if (m_useTightness && m_tightness > 0.0)
        recording.SetCurveTolerance(m_tightness * unitsPerMm);
    const std::vector<BYTE> bits = recording.WindowsBytes();
    out->insert(out->end(), bits.begin(), bits.end());
    return 0;
}
