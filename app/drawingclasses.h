#pragma once
// The drawing template's document and view classes, kept in a file of their own so that the
// document's headers and the frame's headers never meet in one translation unit.
struct CRuntimeClass;

const CRuntimeClass* DrawingDocumentClass();
const CRuntimeClass* DrawingViewClass();
