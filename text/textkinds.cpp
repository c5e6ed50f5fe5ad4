#include "text/textkinds.h"

#include "shapes/core/shapekinds.h"
#include "text/char.h"
#include "text/kvfont.h"
#include "text/text.h"

void RegisterTextKinds()
{
    RegisterShapeKind(RUNTIME_CLASS(CText));
    RegisterShapeKind(RUNTIME_CLASS(CChar));
    // Glyphs are read by type code from font files.
    RegisterShapeKind(RUNTIME_CLASS(CKVFontChar));
}
