#pragma once
// Picture files brought in by Import File and Import Bitmap: the picture is read, its size in
// the drawing chosen in the import size dialog, and the picture put in the merge drawing.
class CString;
class COrlaDoc;

// Whether the path ends in one of the picture extensions.
bool IsRasterImportPath(const CString& path);

// 1 when the dialog was accepted (the picture, or the message why not, is in hand), 0 when it
// was cancelled or the file could not be read (the reason was shown).
int ImportRasterFile(COrlaDoc& doc, const CString& path);
