#include "document/tools/pastemetafile.h"

#include <vector>

#include "formats/wmf/kvwmf.h"
#include "platform/ui/clipboard.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"

CMetafilePaste PasteClipboardMetafile(CDrawing& target, int layerId, const CShapePen& pen, const CShapeBrush& brush)
{
    // Every shape the reading makes looks up its layer and line type: read as File/Import reads,
    // beside the target's own, and not into a drawing emptied of them, where each search failed
    // slowly.
    CLayerListD layers;
    layers.CopyFrom(target.m_layers);
    CLineTypeList lineTypes;
    lineTypes.CopyFrom(target.m_lineTypes);
    // The enhanced form first: it carries more than the placeable Windows metafile beside it.
    for (const UINT format : {static_cast<UINT>(CF_ENHMETAFILE), static_cast<UINT>(CF_METAFILEPICT)}) {
        if (!::IsClipboardFormatAvailable(format))
            continue;
        const std::vector<BYTE> bytes = ::GetClipboardData(format);
        if (bytes.empty())
            continue;
        target.DeleteContents();
        target.m_layers.CopyFrom(layers);
        target.m_lineTypes.CopyFrom(lineTypes);
        const int result = ImportMetafileShapes(bytes.data(), bytes.size(), &target, layerId, pen, brush);
        if (result == kWmfNoObject) {
            // Memory ran out: the other form would fare no better, and the user is told why.
            target.DeleteContents();
            return {false, kWmfNoObject};
        }
        if ((result == 0 || result == kWmfInvalidData) && target.m_shapes.HasShapes())
            return {true, result};
        // A metafile that gave nothing (or was damaged) leaves nothing behind.
        target.DeleteContents();
    }
    return {};
}
