#pragma once
// The conversions of the selection between drawing objects and board objects (each asks for
// the layer of its results first), between single and double line paths, and Make Component.
// Each result takes the place of the shape it came from, and the whole is one undo step.
#include "document/tools/conversionids.h"

class COrlaDoc;

class CConversionTools {
public:
    explicit CConversionTools(COrlaDoc& doc) : m_doc(doc) {}

    void Convert(ConversionType type);
    void OnMakeComponent();

private:
    // The layer of the results from the conversion dialog; false when it was cancelled.
    bool ChooseLayer(ConversionType type, int* layerId);
    void EndTool();

    COrlaDoc& m_doc;
};
