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
        const auto families = profile.MachineFamilies();
        for (std::size_t i = 0; i < families.size(); ++i)
            EXPECT_EQ((device.m_families >> i) & 1u, families[i] != 0 ? 1u : 0u) << i;
    }
    EXPECT_EQ(GlobalObjects(), nullptr);
}

} // namespace
