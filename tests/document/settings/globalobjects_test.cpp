// The objects of the run: one set for the whole run, following the edition.
#include "document/settings/globalobjects.h"

#include <gtest/gtest.h>

#include "shell/kvproginfo.h"

namespace {

TEST(GlobalObjects, LiveForTheRunAndFollowTheEdition)
{
    EXPECT_EQ(GlobalObjects(), nullptr);
    {
        CKVProgInfo profile;
        CKVGlobalObjects objects;
        objects.ApplyProfile(profile);
        EXPECT_EQ(GlobalObjects(), &objects);
        const CDeviceProfile device = objects.Devices.GetProfile();
        EXPECT_EQ(device.m_nEdition, kEditionTracora);
        // The catalogue stays whole whatever the edition's machine-family switches say.
        EXPECT_EQ(device.m_families, CDeviceProfile{}.m_families);
        // The list the dialogs offer is built for the same edition from its first fill on.
        EXPECT_EQ(GetDeviceList().GetProfile(), device);
    }
    EXPECT_EQ(GlobalObjects(), nullptr);
}

} // namespace
