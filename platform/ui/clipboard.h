#pragma once
// The clipboard: standard formats (text, device-independent bitmaps) and formats registered
// by name, whose ids are stable for the run and shared with other programs by their names.
#include <string_view>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/uitypes.h"

class CWnd;

enum : UINT { CF_TEXT = 1, CF_BITMAP = 2, CF_METAFILEPICT = 3, CF_DIB = 8, CF_UNICODETEXT = 13, CF_ENHMETAFILE = 14 };

// The first registered format id, as the platform numbers them.
inline constexpr UINT kFirstRegisteredFormat = 0xC000;
inline constexpr std::size_t kMaxClipboardFormatName = 255;

// The id of a named format; the same name gives the same id. 0 for an empty or overlong name.
UINT RegisterClipboardFormat(const char* name);
// The name of a registered format; FALSE for standard or unknown ids.
BOOL GetClipboardFormatName(UINT format, CString& name);

BOOL OpenClipboard(CWnd* owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Stores bytes under a format. CF_TEXT and CF_UNICODETEXT take UTF-8 text (a trailing zero is
// dropped); CF_DIB takes a packed device-independent bitmap (header, colours, bits);
// CF_ENHMETAFILE an enhanced metafile and CF_METAFILEPICT a placeable Windows metafile, each as
// its file's bytes (image/x-emf and image/x-wmf on the desktop).
BOOL SetClipboardData(UINT format, std::vector<BYTE> data);
BOOL IsClipboardFormatAvailable(UINT format);
// The bytes of a format, empty when absent.
std::vector<BYTE> GetClipboardData(UINT format);
