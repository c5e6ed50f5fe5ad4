/*
 * Supplies the runtime classes that the start-up puts into the application's parts.
 */
#include "app/drawingclasses.h"

#include "document/core/orladoc.h"
#include "view/orlaview.h"

const CRuntimeClass* DrawingDocumentClass() { return RUNTIME_CLASS(COrlaDoc); }
const CRuntimeClass* DrawingViewClass() { return RUNTIME_CLASS(COrlaView); }
