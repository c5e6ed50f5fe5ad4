#pragma once
// Registers the picture shape's runtime class.
void RegisterBitmapKind();
