/*
 * Checks the text the device model builds to name a controller, using a fake HID device that
 * answers command bytes from a table or lambda. All but the last test make that device current,
 * run the identification and compare the text. Several also look at the bytes sent, because the
 * number of exchanges shows when a query ended or that it was never made. Here 0x56 asks for the
 * controller code, 0x76 for the version and 0x99 for the custom number.
 */
#include <algorithm>
#include <map>

#include "modelfixture.h"

namespace korvex::test {
namespace {

struct IdentificationCase {
    const char *name;
    std::map<uint8_t, uint8_t> answers;  // per command byte
    std::string text;
    // Custom configuration queries (0x99) sent: two agreeing answers end the query, so a
    // not-ready answer that is refused shows as the retries that follow it.
    long customQueries;
};

// The plain TEST_F cases below share this fixture but carry no parameter, so they must not call
// GetParam().
class IdentificationTest : public ModelFixture,
                           public ::testing::WithParamInterface<IdentificationCase> {};

TEST_P(IdentificationTest, NamesTheController) {
    const IdentificationCase &identification = GetParam();
    auto controller = currentHidController();
    // A command byte without a table entry is answered with 0x00, so a case lists just the bytes
    // that matter to it.
    controller->replyFor = [answers = identification.answers](uint8_t command) {
        const auto answer = answers.find(command);
        return answer != answers.end() ? answer->second : 0x00;
    };
    std::string text;
    uint32_t length = 0;
    model_->identifyController(text, length);
    EXPECT_EQ(identification.text, text);
    const auto &sent = controller->commandsSent;
    EXPECT_EQ(identification.customQueries, std::count(sent.begin(), sent.end(), 0x99));
}

// The version byte counts tenths: 21 is shown as 2.1 and 85 as 8.5, while 254 puts ER in place of
// a version. A custom number of 0 adds nothing to the text, but 3 adds "Custom 3".
INSTANTIATE_TEST_SUITE_P(
    Models, IdentificationTest,
    ::testing::Values(
        IdentificationCase{"Capacitive",
                           {{0x56, 0x87}, {0x76, 21}, {0x99, 0}},
                           "KORVEX 12 Capacitive, Version 2.1",
                           2},
        IdentificationCase{"CustomNumber",
                           {{0x56, 0x04}, {0x76, 85}, {0x99, 3}},
                           "KORVEX 10s, Version 8.5, Custom 3",
                           2},
        // Firmware 8.5 reports its custom number as 0xFF.
        IdentificationCase{"NotReadyCustomAtEightFive",
                           {{0x56, 0x04}, {0x76, 85}, {0x99, 0xFF}},
                           "KORVEX 10s, Version 8.5, Custom 255",
                           2},
        IdentificationCase{
            "ErrorState", {{0x56, 0x01}, {0x76, 254}, {0x99, 0}}, "KORVEX 12, ER", 2},
        IdentificationCase{
            "ClassWithoutPrefix", {{0x56, 0xD6}, {0x76, 10}, {0x99, 0}}, "Vantro, Version 1.0", 2},
        IdentificationCase{
            "UnknownCode", {{0x56, 0x09}, {0x76, 21}}, "Controller information unavailable", 0}),
    [](const ::testing::TestParamInfo<IdentificationCase> &caseInfo) {
        return caseInfo.param.name;
    });

TEST_F(IdentificationTest, UnknownCodeSendsNoFurtherQuery) {
    auto controller = currentHidController();
    controller->replyFor = [](uint8_t) { return 0x09; };
    std::string text;
    uint32_t length = 0;
    model_->identifyController(text, length);
    // Two equal answers settle the code. As 0x09 is unknown, neither 0x76 nor 0x99 follows.
    EXPECT_EQ(std::vector<uint8_t>(2, 0x56), controller->commandsSent);
    // One more than the 34 characters of the unavailable text, which leaves room for a terminator.
    EXPECT_EQ(35u, length);
}

TEST_F(IdentificationTest, NotReadyCustomAnswerCountsAsNoneBelowEightFive) {
    auto controller = currentHidController();
    controller->replyFor = [](uint8_t command) {
        return command == 0x56 ? 0x04 : command == 0x76 ? 21 : 0xFF;
    };
    std::string text;
    uint32_t length = 0;
    model_->identifyController(text, length);
    // The custom query fails after its retries, and its marker 0xFF is what the text
    // shows.
    EXPECT_EQ("KORVEX 10s, Version 2.1, Custom 255", text);
    const auto &sent = controller->commandsSent;
    EXPECT_EQ(6, std::count(sent.begin(), sent.end(), 0x99));
    uint8_t version = 0, identification = 0, custom = 0;
    model_->identificationBytes(version, identification, custom);
    EXPECT_EQ(21, version);
    EXPECT_EQ(0x04, identification);
    EXPECT_EQ(0xFF, custom);
}

TEST_F(IdentificationTest, VantroWithoutTheByteProtocolShowsItsVersion) {
    auto controller = currentHidController();
    // Name and version both come from the device info here: 21 reads as 2.1, as it does for a
    // version byte.
    controller->info.productString = L"Vantro Touch";
    controller->info.versionNumber = 21;
    std::string text;
    uint32_t length = 0;
    model_->identifyController(text, length);
    EXPECT_EQ("Vantro 10, Version 2.1", text);
    EXPECT_EQ(0, model_->lastError());
    EXPECT_TRUE(controller->commandsSent.empty());
}

TEST_F(IdentificationTest, DescriptionBeforeAnyIdentification) {
    build();
    std::string text;
    uint32_t length = 0;
    model_->controllerDescription(text, length);
    EXPECT_EQ("No controller attached.", text);
    // The length is not taken from the text, which has 23 characters.
    EXPECT_EQ(200u, length);
}

}  // namespace
}  // namespace korvex::test
