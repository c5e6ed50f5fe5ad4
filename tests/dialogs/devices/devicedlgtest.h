#pragma once
// What the device dialog tests share: the board set-up tests' run of a dialog (invalid-number
// reports answered and their limits kept, file dialogs answered with a chosen file) and the
// control that holds the focus.
#include "tests/dialogs/board/setup/boardsetupdlgtest.h"
#include "tests/dialogs/board/setup/focusedcontrol.h"

template <class Dlg>
using DeviceDlgTest = BoardSetupDlgTest<Dlg>;
