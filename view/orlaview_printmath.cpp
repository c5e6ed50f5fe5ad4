// The arithmetic of printing and device output: mapping, tiles, marks and the walk plan.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "view/orlaview_print.h"

namespace {
// Letters and digits only, in lower case: spoolers spell a driver's name with their own spaces,
// dashes and slashes.
std::string DriverKey(const CString& text)
{
    std::string plain;
    // The casts to unsigned char matter for letters outside ASCII: a negative char passed to
    // isalnum or tolower is undefined behaviour.
    for (const char c : std::string_view(text.c_str()))
        if (std::isalnum(static_cast<unsigned char>(c)))
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return plain;
}
}  // namespace

BOOL IsTextOnlyDriver(const CString& makeAndModel, const CString& driverName)
{
    const std::string driver = DriverKey(driverName);
    // An empty key would count as a prefix of every name, so a blank driver name must answer FALSE
    // first. Otherwise only the first driver.size() characters are compared: "Generic Text-Only
    // Printer" becomes "generictextonlyprinter", and a driver key "generictextonly" matches its
    // first 15.
    return !driver.empty() && DriverKey(makeAndModel).compare(0, driver.size(), driver) == 0 ? TRUE : FALSE;
}

CPrintMapping ComputePrintMapping(const CPrintValues& v, const CDRect& media, const CDRect& extent, double k)
{
    CPrintMapping out;
    // The scale as a factor, 50 percent giving 0.5. It is divided by below, as are k and the unit
    // factor, so all three must be non-zero on entry.
    const double s = v.percent / 100.0;
    const double u = v.unitFactor;
    out.scale = s;
    const double usableWidth = v.pageWidth - v.marginLeft - v.marginRight;
    double ox = 0.0;
    double oy = 0.0;
    // Offsets are kept in page units before scaling, hence the division by s. With a usable width
    // of 200, s 0.5, k 1 and the extent's centre 50 right of the media's left, ox is 200 - 50 =
    // 150; scaled, the centre lands at (150 + 50) * 0.5 = 100, the middle. Down the page the full
    // height is used, without margins.
    if (v.centre) {
        const double cx = (extent.left + extent.right) / 2.0;
        const double cy = (extent.top + extent.bottom) / 2.0;
        ox = usableWidth / (2.0 * s) - (cx - media.left) / k;
        oy = v.pageHeight / (2.0 * s) - (media.top - cy) / k;
    } else {
        ox = v.pageOffsetX;
        oy = v.pageOffsetY;
    }
    if (v.laserDriver && v.laserOffsetOption)
        ox += v.laserOffset;
    // Dividing by s cancels the later scaling, so the printer's own offset shifts the page by the
    // same amount at any scale: 5 at 50 percent is added as 10 and prints as 5. The document's
    // page offsets above are not divided and so shrink or grow with the drawing.
    ox += v.printerOffsetX / s;
    oy += v.printerOffsetY / s;
    out.offsetX = ox;
    out.offsetY = oy;
    out.map.worldOriginX = media.left - k * ox;
    // Device y runs upwards from the page's top edge, so the origin lies above the media by
    // the offset down the page.
    out.map.worldOriginY = media.top + k * oy;
    // Drawing units covered by one device unit. With k 1, s 0.5 and u 10 this is 0.2, and the
    // inverse below is 5 device units for each drawing unit.
    out.map.deviceToWorldX = k / (s * u);
    out.map.deviceToWorldY = k / (s * u);
    out.map.worldToDeviceX = 1.0 / out.map.deviceToWorldX;
    out.map.worldToDeviceY = 1.0 / out.map.deviceToWorldY;
    out.map.deviceMin = std::numeric_limits<int>::min();
    out.map.deviceMax = std::numeric_limits<int>::max();
    return out;
}

double FitToPageScale(const CPrintValues& v, const CDRect& media, double k)
{
    const double usableWidth = v.pageWidth - v.marginLeft - v.marginRight;
    const double w = std::fabs(media.right - media.left) / k;
    const double h = std::fabs(media.top - media.bottom) / k;
    // Media without width or height would divide by zero, so it gets full size. The result is a
    // factor, not a percentage: a usable 180 by 270 page over 360 by 270 media at k 1 gives
    // min(0.5, 1.0) = 0.5.
    if (w <= 0.0 || h <= 0.0)
        return 1.0;
    return std::min(usableWidth / w, v.pageHeight / h);
}

CTileCell TileCellOf(int index, int tilesPerColumn, double stepWidth, double stepHeight, const CDRect& media, double k)
{
    CTileCell cell;
    // Tiles run down a column before moving right, so with 3 in each column index 5 is column 1,
    // row 2. Raising the count to at least 1 keeps the division defined.
    const int perColumn = std::max(1, tilesPerColumn);
    cell.column = index / perColumn;
    cell.row = index % perColumn;
    cell.rect.left = media.left + cell.column * stepWidth * k;
    // The last column and row are cut off at the media's edge: with steps of 100 over media from 0
    // to 250, column 2 covers 200 to 250. Rows go downwards by subtracting, since y runs up.
    cell.rect.right = std::min(cell.rect.left + stepWidth * k, media.right);
    cell.rect.top = media.top - cell.row * stepHeight * k;
    cell.rect.bottom = std::max(cell.rect.top - stepHeight * k, media.bottom);
    return cell;
}

std::vector<CMarkStroke> CornerMarkStrokes(const CDRect& r, double length)
{
    // Each stroke continues one edge beyond its corner, so the marks never cross the tile.
    return {
        {{r.left, r.top}, {r.left - length, r.top}},          {{r.left, r.top}, {r.left, r.top + length}},
        {{r.right, r.top}, {r.right + length, r.top}},        {{r.right, r.top}, {r.right, r.top + length}},
        {{r.right, r.bottom}, {r.right + length, r.bottom}},  {{r.right, r.bottom}, {r.right, r.bottom - length}},
        {{r.left, r.bottom}, {r.left - length, r.bottom}},    {{r.left, r.bottom}, {r.left, r.bottom - length}},
    };
}

std::vector<CMarkStroke> OutlineMarkStrokes(const CDRect& r)
{
    // Each stroke starts where the previous one ended, so the four form one closed run from the
    // bottom-left corner and back to it.
    return {
        {{r.left, r.bottom}, {r.right, r.bottom}},
        {{r.right, r.bottom}, {r.right, r.top}},
        {{r.right, r.top}, {r.left, r.top}},
        {{r.left, r.top}, {r.left, r.bottom}},
    };
}

std::vector<int> OutputStyleWalks(int outputStyle, int displayMode)
{
    // Every branch returns at least one mode, and outlines come after fills; RunDeviceWalks relies
    // on both when it takes the last entry.
    switch (outputStyle) {
    case 0:
        if (displayMode == kPrintOutlinesOnly)
            return {kPrintPassOutlines};
        return {kPrintPassFills, kPrintPassOutlines};
    case 1:
        return {displayMode == kPrintOutlinesOnly ? kPrintPassOutlines : kPrintPassWhole};
    default:
        return {kPrintPassOutlines};
    }
}

std::vector<double> ToolDepths(const CToolDepths& tool)
{
    // A step that does not lead from the start towards the final depth would never arrive:
    // such a tool cuts once, at its final depth.
    const double span = tool.startDepth - tool.finalDepth;
    // The negated comparisons are also true for NaN, and an infinite span, which the loop could
    // not step through, is turned away too.
    if (!(tool.step > 0.0) || !(span > kDepthReached) || !std::isfinite(span))
        return {tool.finalDepth};
    std::vector<double> depths;
    double depth = tool.startDepth;
    for (;;) {
        depth -= tool.step;
        // The last step is shortened to end exactly on the final depth: from 0 to -2.5 by 1 gives
        // -1, -2, -2.5. The tolerance stops rounding errors from adding an extra, almost empty cut
        // at the end.
        if (depth < tool.finalDepth || std::fabs(depth - tool.finalDepth) <= kDepthReached) {
            depths.push_back(tool.finalDepth);
            break;
        }
        depths.push_back(depth);
    }
    return depths;
}

namespace {

void Walks(const std::vector<int>& modes, CDeviceWalkTarget& t)
{
    for (int mode : modes)
        t.Walk(mode);
}

void Repeat(int count, int mode, CDeviceWalkTarget& t)
{
    // Stopped is asked before the first walk as well, and a count of zero or less makes no walk.
    for (int i = 0; i < count && !t.Stopped(); ++i)
        t.Walk(mode);
}

// Roughing then finishing, each its own number of walks at its own pass value.
void DepthPasses(const CDeviceWalkPlan& p, int mode, CDeviceWalkTarget& t)
{
    if (p.roughing) {
        t.SetPassKind(kPassKindRoughing);
        t.SetDepthPass(TRUE, p.roughingStep);
        Repeat(p.roughingCount, mode, t);
    }
    // Repeat does not report why it ended, so the stop is asked again here before the finishing
    // kind and value are set.
    if (!t.Stopped() && p.finishing) {
        t.SetPassKind(kPassKindFinishing);
        t.SetDepthPass(TRUE, p.finishingStep);
        Repeat(p.finishingCount, mode, t);
    }
}

}  // namespace

void RunDeviceWalks(const CDeviceWalkPlan& p, CDeviceWalkTarget& t)
{
    const std::vector<int> styleWalks = OutputStyleWalks(p.outputStyle, p.displayMode);
    switch (p.kind) {
    case kWalkPenPlotter:
        t.SetPassKind(kPassKindNone);
        Walks(styleWalks, t);
        return;
    case kWalkCutter:
        if (p.passStyle == 1 && !p.cutLines.empty()) {
            t.SetPassKind(kPassKindNone);
            for (const CCutLineWalks& lines : p.cutLines) {
                t.SetCutLines(lines);
                // The whole style sequence is repeated, so fills and outlines alternate rather
                // than all fills coming first.
                for (int i = 0; i < lines.count && !t.Stopped(); ++i)
                    Walks(styleWalks, t);
            }
            // The default value has pass 0, which ends the selection; this is reached after a stop
            // as well, so the last line kind does not stay selected.
            t.SetCutLines(CCutLineWalks{});
        } else if (p.passStyle == 1) {
            t.SetPassKind(kPassKindNone);
            Walks(styleWalks, t);
        } else if (p.passStyle == 2) {
            // The drawing is walked first with no pass kind; only then are its outlines cut, once
            // or in depth passes.
            t.SetPassKind(kPassKindNone);
            Walks(styleWalks, t);
            if (t.Stopped())
                return;
            if (!p.multipleDepths) {
                t.SetPassKind(kPassKindPlain);
                t.Walk(kPrintPassOutlines);
            } else {
                DepthPasses(p, kPrintPassOutlines, t);
            }
        } else {
            std::vector<int> rounds{kPrintPassOutlines};
            // Outlines alone are cut unless the fill option is on. Then style 0 gives fills and
            // outlines as separate rounds, and other styles their last walk, which for style 1 is
            // the whole drawing unless only outlines are displayed.
            if (p.fillPassOption)
                rounds = p.outputStyle == 0 && p.displayMode != kPrintOutlinesOnly ? styleWalks
                                                                                  : std::vector<int>{styleWalks.back()};
            // One mode finishes all its passes before the next begins: two roughing and one
            // finishing pass cut the fills three times, then the outlines three times.
            for (int mode : rounds) {
                if (t.Stopped())
                    return;
                if (!p.multipleDepths) {
                    t.SetPassKind(kPassKindPlain);
                    Repeat(p.plainCount, mode, t);
                } else {
                    DepthPasses(p, mode, t);
                }
            }
        }
        return;
    case kWalkMultiToolMiller:
        for (const CToolDepths& tool : p.tools) {
            if (t.Stopped())
                return;
            t.SelectTool(tool);
            t.SetDepthPass(TRUE, tool.step);
            // The tool and its step are set once, then each depth gets the full style sequence
            // before the tool goes deeper.
            for (double depth : ToolDepths(tool)) {
                if (t.Stopped())
                    return;
                t.SetDepth(depth);
                Walks(styleWalks, t);
            }
        }
        return;
    // The remaining kinds, kWalkMiller and kWalkDataLink among them, make no walks here.
    default:
        return;
    }
}
