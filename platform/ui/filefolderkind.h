#pragma once
// The kinds of file whose dialogs each keep the folder last used for them: loading a set-up
// must not move the next drawing's Save As into the set-ups' folder.
#include <cstddef>

enum class FileFolderKind { Drawings, Setups, Transfers, Fills, Pictures };
inline constexpr std::size_t kFileFolderKinds = 5;
