#include "devmgmt/devicetemplate.h"

#include <gtest/gtest.h>

namespace korvex::devmgmt {
namespace {

struct TemplateCase {
    const char *word;
    const char *text;
    bool matches;
};

class TemplateMatching : public testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateMatching, FollowsTheRunsBetweenStars) {
    const TemplateCase &c = GetParam();
    EXPECT_EQ(matchesTemplate(c.text, makeDeviceTemplate(c.word)), c.matches)
        << c.word << " against " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateMatching,
    testing::Values(
        // Exact templates: the whole text, any case.
        TemplateCase{"HID\\VID_2B6F&PID_0001", "HID\\VID_2B6F&PID_0001", true},
        TemplateCase{"hid\\vid_2b6f&pid_0001", "HID\\VID_2B6F&PID_0001", true},
        TemplateCase{"HID\\VID_2B6F&PID_0001", "HID\\VID_2B6F&PID_0001&REV_0100", false},
        TemplateCase{"HID\\VID_2B6F&PID_0001", "HID\\VID_2B6F&PID_00010", false},
        TemplateCase{"HID\\VID_2B6F&PID_0001", "HID\\VID_2B6F&PID_000", false},
        // A prefix before the first star, any rest after a final star.
        TemplateCase{"HID\\VID_2B6F*", "HID\\VID_2B6F&PID_0001&REV_0100", true},
        TemplateCase{"HID\\VID_2B6F*", "HID\\VID_2B6F&PID_B007", true},
        TemplateCase{"HID\\VID_2B6F*", "HID\\VID_2B6F", true},
        TemplateCase{"HID\\VID_2B6F*", "USB\\VID_2B6F&PID_0001", false},
        TemplateCase{"*", "", true}, TemplateCase{"**", "anything", true},
        // The last run must end the text, and not overlap a run found before it.
        TemplateCase{"*PID_0001", "USB\\VID_2B6F&PID_0001", true},
        TemplateCase{"*pid_0001", "USB\\VID_2B6F&PID_0001&REV_0100", false},
        TemplateCase{"USB*0001", "USB\\VID_2B6F&PID_0001", true},
        TemplateCase{"A*B*B", "AB", false}, TemplateCase{"A*B*B", "ABB", true},
        TemplateCase{"AB*B", "AB", false},
        // Middle runs: searched for from the current place, moving on after a
        // mismatch at a place where the first character fits.
        TemplateCase{"USB*PID_*&REV_0100", "USB\\VID_2B6F&PID_0001&REV_0100", true},
        TemplateCase{"*&P*1", "USB\\VID_2B6F&PID_0001", true},
        TemplateCase{"*VID_2B6F&*", "HID\\VID_1234&VID_2B6F&PID_0001", true},
        TemplateCase{"*vid_2b6f&pid*", "HID\\VID_2B6F&PID_0001", true},
        TemplateCase{"*_2B6F&*", "HID\\VID_2B6X&PID_2B6F", false},
        TemplateCase{"*\\*", "USB\\VID", true}, TemplateCase{"*9*", "USB\\VID_2B6F", false},
        // A leading ' makes stars literal; "@" names an instance ID.
        TemplateCase{"'HID\\VID_2B6F*", "HID\\VID_2B6F&PID_0001", false},
        TemplateCase{"'HID\\VID_2B6F*", "hid\\vid_2b6f*", true},
        TemplateCase{"@USB\\VID_2B6F&PID_0001\\*", "USB\\VID_2B6F&PID_0001\\6&1A2B3C4D&0&1", true},
        TemplateCase{"@'USB\\*", "USB\\*", true}, TemplateCase{"@'USB\\*", "USB\\VID", false}));

TEST(DeviceTemplate, ReadsTheMarksOfAWord) {
    const DeviceTemplate hardware = makeDeviceTemplate("HID\\VID_2B6F*");
    EXPECT_FALSE(hardware.instanceId);
    EXPECT_EQ(hardware.wildcard, 12u);
    const DeviceTemplate instance = makeDeviceTemplate("@USB\\VID_2B6F&PID_0001\\6&1&0&1");
    EXPECT_TRUE(instance.instanceId);
    EXPECT_EQ(instance.text, "USB\\VID_2B6F&PID_0001\\6&1&0&1");
    EXPECT_EQ(instance.wildcard, std::string::npos);
    const DeviceTemplate literal = makeDeviceTemplate("@'A*B");
    EXPECT_TRUE(literal.instanceId);
    EXPECT_EQ(literal.text, "A*B");
    EXPECT_EQ(literal.wildcard, std::string::npos);
}

}  // namespace
}  // namespace korvex::devmgmt
