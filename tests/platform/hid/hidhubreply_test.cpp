#include "platform/hid/hidhubreply.h"

#include <gtest/gtest.h>

#include "platform/system/wire.h"

namespace korvex::platform::hub {
namespace {

std::vector<uint8_t> deviceList(uint32_t count, int entries, const std::string &product) {
    WireWriter writer;
    writer.u32(count);
    for (int entry = 0; entry < entries; ++entry) {
        writer.text("\\\\?\\hid#vid_2b6f&pid_0001#" + std::to_string(entry));
        writer.u16(0x2B6F);
        writer.u16(0x0001);
        writer.u16(0x0100);
        writer.text(product);
    }
    return writer.take();
}

TEST(ParseReply, SplitsStatusFromResultsOrErrorText) {
    WireWriter success;
    success.i32(2);
    success.u8(0xAB);
    const Reply good = parseReply(success.bytes());
    EXPECT_EQ(good.kind, Reply::Kind::Success);
    EXPECT_EQ(good.status, 2);
    EXPECT_EQ(good.results, std::vector<uint8_t>{0xAB});

    WireWriter refused;
    refused.i32(-1);
    refused.text("busy");
    EXPECT_EQ(parseReply(refused.bytes()).kind, Reply::Kind::Failure);
    EXPECT_EQ(parseReply(refused.bytes()).errorText, "busy");

    // A failure whose text is cut off still reads as a failure with some reason.
    const Reply cut = parseReply({0xFF, 0xFF, 0xFF, 0xFF, 10, 0, 'b'});
    EXPECT_EQ(cut.kind, Reply::Kind::Failure);
    EXPECT_FALSE(cut.errorText.empty());

    EXPECT_EQ(parseReply({1, 0}).kind, Reply::Kind::Broken);
}

struct ListCase {
    const char *name;
    std::vector<uint8_t> results;
    bool parses;
    size_t devices;
};

class ParseDeviceList : public testing::TestWithParam<ListCase> {};

TEST_P(ParseDeviceList, TakesOnlyCompleteLists) {
    std::vector<HidDeviceInfo> devices(3);
    EXPECT_EQ(parseDeviceList(GetParam().results, devices), GetParam().parses);
    EXPECT_EQ(devices.size(), GetParam().devices);
}

std::vector<uint8_t> cutShort(std::vector<uint8_t> bytes, size_t missing) {
    bytes.resize(bytes.size() - missing);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ParseDeviceList,
    testing::Values(ListCase{"empty", deviceList(0, 0, ""), true, 0},
                    ListCase{"two", deviceList(2, 2, "Touch"), true, 2},
                    ListCase{"countBeyondData", deviceList(0xFFFFFFFF, 1, "Touch"), false, 0},
                    ListCase{"lastEntryCut", cutShort(deviceList(2, 2, "Touch"), 1), false, 0},
                    ListCase{"noCount", {1, 0}, false, 0}),
    [](const testing::TestParamInfo<ListCase> &parameter) { return parameter.param.name; });

TEST(ParseDeviceList, ProductStringsAreDecodedFromUtf8) {
    std::vector<HidDeviceInfo> devices;
    ASSERT_TRUE(parseDeviceList(deviceList(1, 1, "Caf\xC3\xA9 \xF0\x9F\x96\x90"), devices));
    EXPECT_EQ(devices[0].productString, L"Caf\u00E9 \U0001F590");
    // Broken UTF-8 is replaced, not passed on as garbage.
    ASSERT_TRUE(parseDeviceList(deviceList(1, 1, "bad\xC3"), devices));
    EXPECT_EQ(devices[0].productString, L"bad\uFFFD");
}

TEST(ParseAttributes, NeedsAllThreeFields) {
    HidAttributes attributes;
    EXPECT_TRUE(parseAttributes({0x6F, 0x2B, 0x01, 0x00, 0x23, 0x81}, attributes));
    EXPECT_EQ(attributes.vendorId, 0x2B6F);
    EXPECT_EQ(attributes.versionNumber, 0x8123);
    HidAttributes untouched;
    EXPECT_FALSE(parseAttributes({0x6F, 0x2B, 0x01, 0x00, 0x23}, untouched));
    EXPECT_EQ(untouched.vendorId, 0);
}

}  // namespace
}  // namespace korvex::platform::hub
