#pragma once
// Helpers of the settings record tests: an application with a chosen edition and save level,
// store and load through a memory archive, and a byte builder for expected records written
// field by field in the stored widths.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/kvobject.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "tests/support/mutation.h"
#include "tests/support/recordbytes.h"
#include "platform/base/codepage.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "document/settings/settingsids.h"
#include "shell/kvappbase.h"

namespace settingstest {

using Bytes = recordbytes::Bytes;

using Rec = recordbytes::Rec;

// An application of the edition the test names, saving at the level it names.
class SettingsTest : public ::testing::Test {
protected:
    void SelectEdition(int edition) { m_app.Profile.SelectEdition(edition); }
    void SetSaveLevel(int level) { m_app.Settings.m_saveAsVersion = static_cast<WORD>(level); }
    CKVProgInfo& Profile() { return m_app.Profile; }

    template <typename T>
    Bytes Store(T& object, int level)
    {
        SetSaveLevel(level);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            int flag = 0;
            object.SerializeEx(ar, 0, &flag);
            ar.Close();
        }
        SetSaveLevel(2);
        return file.Data();
    }

    // Loads the object and checks that every byte was taken.
    template <typename T>
    void Load(T& object, const Bytes& bytes)
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
        EXPECT_EQ(ar.GetBytesRemaining(), 0u) << "record not read to its end";
    }

    // TRUE when loading was refused with 20150 and the user exception.
    template <typename T>
    bool RefusedAsTooNew(T& object, const Bytes& bytes)
    {
        CScriptedAnswerer answers;
        try {
            Load(object, bytes);
        } catch (CUserException&) {
            const auto ids = answers.ShownIds();
            return ids.size() == 1 && ids[0] == IDS_SETTINGS_TOO_NEW;
        }
        return false;
    }

    // TRUE when loading was refused as a malformed archive.
    template <typename T>
    bool RefusedAsMalformed(T& object, const Bytes& bytes)
    {
        try {
            CMemFile file(bytes);
            CArchive ar(&file, CArchive::load);
            int flag = 0;
            object.SerializeEx(ar, 0, &flag);
        } catch (CArchiveException&) {
            return true;
        }
        return false;
    }

    CKVAppBase m_app;
};

// Every prefix of a record shorter than the whole is refused as a malformed archive.
template <typename Make>
void ExpectEveryCutRefused(const Bytes& record, Make make)
{
    for (std::size_t n = 0; n < record.size(); ++n) {
        Bytes cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n));
        auto object = make();
        bool refused = false;
        try {
            CMemFile file(cut);
            CArchive ar(&file, CArchive::load);
            int flag = 0;
            object->SerializeEx(ar, 0, &flag);
        } catch (CArchiveException&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << "a record cut to " << n << " bytes was accepted";
    }
}

// Damaged copies of a record: loading may refuse them in any way the program reports, but never
// crashes or hangs.
template <typename T>
void LoadEveryMutation(const Bytes& record, int rounds)
{
    testsupport::ForEachMutation(record, rounds, [](const testsupport::Bytes& bytes) {
        CScriptedAnswerer answers;
        T object;
        try {
            CMemFile file(bytes);
            CArchive ar(&file, CArchive::load);
            int flag = 0;
            object.SerializeEx(ar, 0, &flag);
        } catch (CException&) {
        }
    });
}

}  // namespace settingstest
