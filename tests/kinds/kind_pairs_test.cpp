// Which pairs of registered kinds meet through written intersection code, which through the
// members of a compound, and which answer no points. The report is printed on every run; a pair
// that should meet and answers no points fails.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>

#include "shapes/core/intersecttable.h"
#include "shapes/core/kinddescriptor.h"

namespace {

// The kinds that meet no other kind by design, and whom they meet nonetheless. Texts and their
// characters have no intersections of their own; a swatch outline is only ever crossed by the
// construction lines of its hatch; a picture has no edges to meet. Every pair not covered here
// must meet.
const std::map<std::string, std::set<std::string>> kMeetsOnly = {
    {"CText", {}},
    {"CChar", {}},
    {"CKVFontChar", {}},
    {"CSwatchOutline", {"CFreeLine"}},
    {"COSBitmap", {}},
};

bool AnswersNoPointsByDesign(const std::string& kind, const std::string& other)
{
    const auto it = kMeetsOnly.find(kind);
    return it != kMeetsOnly.end() && !it->second.count(other);
}

}  // namespace

TEST(KindPairs, EveryPairThatShouldMeetHasAnIntersection)
{
    const std::vector<CKindDescriptor>& kinds = RegisteredKinds();
    ASSERT_GE(kinds.size(), 2u);
    int written = 0, throughMembers = 0, none = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (std::size_t j = i; j < kinds.size(); ++j) {
            const CKindDescriptor& a = kinds[i];
            const CKindDescriptor& b = kinds[j];
            const std::string first = a.kind->m_lpszClassName, second = b.kind->m_lpszClassName;
            const char* answer = nullptr;
            if (HasIntersector(a.kind, b.kind)) {
                answer = "written";
                ++written;
            } else if (a.members || b.members) {
                answer = "through members";
                ++throughMembers;
            } else {
                answer = "no points";
                ++none;
                EXPECT_TRUE(AnswersNoPointsByDesign(first, second) || AnswersNoPointsByDesign(second, first))
                    << first << " and " << second << " should meet but have no intersection";
            }
            std::cout << first << " x " << second << ": " << answer << "\n";
        }
    }
    std::cout << written << " written, " << throughMembers << " through members, " << none << " no points\n";
}
