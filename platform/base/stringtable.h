#pragma once
// The string table compiled from resources/strings.txt: one line per entry, the id, a tab,
// and the text with \n, \t and \\ escapes.
#include <string>
#include <string_view>

#include "platform/base/cstring.h"

inline constexpr const char* kMissingStringText = "MESSAGE MISSING FROM STRINGTABLE";

// The text of an id as it stands in the table (UK spelling), or nullptr.
const std::string* FindStringResource(UINT id);

// The text of an id as the user sees it: with the US substitutions applied when the US
// option is on. FALSE (and an empty text) when the id has no entry.
BOOL LoadResourceString(UINT id, CString& text);

// As LoadResourceString, but a missing id gives kMissingStringText.
CString LoadStringOrMissing(UINT id);

// The US option of the application: resource texts are turned into US English on loading.
void SetUSEnglishTexts(bool on);
bool USEnglishTexts();

// The UK-to-US substitutions ("colour" -> "color", "centre" -> "center", "CM Lock" ->
// "Grid Lock", "MM Lock" -> "Step Lock").
CString ToUSEnglish(const CString& text);

// Parses a string-table text; exposed for tests and tools. Lines that are not "id<TAB>text"
// are skipped.
void ParseStringTable(std::string_view data, void (*sink)(void* ctx, UINT id, std::string text), void* ctx);
