#pragma once
// What the device dialog tests share: the board set-up tests' run of a dialog (invalid-number
// reports answered and their limits kept, file dialogs answered with a chosen file), the
// control that holds the focus, the outcome of a typed value and a damaged copy of a file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/dialogs/board/setup/boardsetupdlgtest.h"
#include "tests/dialogs/board/setup/focusedcontrol.h"

template <class Dlg>
class DeviceDlgTest : public BoardSetupDlgTest<Dlg> {
protected:
    // After a value was typed into control id and OK pressed: with limits the value is refused,
    // the dialog stays open with one report of those limits and the focus on the control;
    // without, the dialog closed.
    void ExpectTypedOutcome(UINT id, const char* typed, const char* limits, BOOL open, UINT focus)
    {
        const bool refused = *limits != 0;
        EXPECT_EQ(open, refused) << id << " " << typed;
        if (!refused)
            return;
        ASSERT_EQ(this->reported.size(), 1u) << id << " " << typed;
        EXPECT_EQ(this->reported[0], limits) << id << " " << typed;
        EXPECT_EQ(focus, id) << typed;
    }
};

// The first half of a file, as a damaged copy at into.
inline std::filesystem::path HalfCopyOf(const std::filesystem::path& file, const std::filesystem::path& into)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(into, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    return into;
}
