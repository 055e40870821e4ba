#include "modelfixture.h"

namespace korvex::test {
namespace {

struct QueryCase {
    const char *name;
    std::vector<int> answers;
    bool accept;
    bool succeeds;
    uint8_t result;
    size_t exchanges;
};

class QueryByteTest : public ModelFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryByteTest, NeedsTwoConsecutiveEqualAnswers) {
    const QueryCase &query = GetParam();
    auto controller = currentHidController();
    controller->scriptedReplies.assign(query.answers.begin(), query.answers.end());
    controller->replyFor = [](uint8_t) { return 0x77; };  // never reached in the table
    // One read per exchange: the transport's own polling of 0xFF is not under test.
    model_->setHidReplyBudget(0);
    uint8_t result = 0x5A;
    EXPECT_EQ(query.succeeds, model_->queryByte(0x56, result, 3, query.accept));
    if (query.succeeds) {
        EXPECT_EQ(query.result, result);
    } else {
        EXPECT_EQ(0, result);
    }
    EXPECT_EQ(query.exchanges, controller->commandsSent.size());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QueryByteTest,
    ::testing::Values(
        QueryCase{"TwoEqual", {0x47, 0x47}, false, true, 0x47, 2},
        QueryCase{"LastTwoOfThree", {0x12, 0x13, 0x13}, false, true, 0x13, 3},
        // The fourth answer is read but can never succeed.
        QueryCase{"AgreeOnlyAtTheLimit", {0x12, 0x13, 0x14, 0x14}, false, false, 0, 4},
        QueryCase{"SixNotReady", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false, false, 0, 6},
        QueryCase{"NotReadyAccepted", {0xFF, 0xFF}, true, true, 0xFF, 2},
        // 0xCD as the first good answer matches the preset pair.
        QueryCase{"PresetMatch", {0xCD}, false, true, 0xCD, 1},
        QueryCase{"FailuresAbsorbed", {0xFF, -1, 0x21, 0xFF, 0x21}, false, true, 0x21, 5}),
    [](const ::testing::TestParamInfo<QueryCase> &caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace korvex::test
