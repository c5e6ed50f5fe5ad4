#include "text/textkinds.h"

#include "text/char.h"
#include "text/kvfont.h"
#include "text/text.h"

CKindDescriptor TextDescriptor() { return {RUNTIME_CLASS(CText), kTypeCodeText}; }

CKindDescriptor CharDescriptor() { return {RUNTIME_CLASS(CChar), kTypeCodeChar}; }

// Glyphs are read by type code from font files.
CKindDescriptor FontCharDescriptor() { return {RUNTIME_CLASS(CKVFontChar), kTypeCodeKVFontChar}; }
