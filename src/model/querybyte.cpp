/*
 * Repeats a one-byte command through exchangeBytes and compares the first bytes of the latest two
 * replies, so that a single garbled answer is not taken as the result. Answers and failures have
 * separate budgets, and result stays 0 unless the call succeeds.
 */
#include "link/linkresult.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

namespace {
constexpr uint8_t kNotReady = 0xFF;
constexpr int kFailuresAbsorbed = 5;
constexpr size_t kQueryReplySize = 115;
}  // namespace

bool QWDriverInterface::queryByte(uint8_t command, uint8_t &result, int tries,
                                  bool acceptNotReady) {
    result = 0;
    // Two different presets, so that only two real answers can agree.
    uint8_t lastAnswers[2] = {0xCC, 0xCD};
    int answers = 0;
    int failures = 0;
    // With tries 3 the limit is 4 answers; a match first reached on the fourth is refused.
    const int limit = tries + 1;
    for (;;) {
        uint8_t reply[kQueryReplySize] = {};
        size_t capacity = sizeof reply;
        const int32_t exchanged = exchangeBytes(&command, 1, reply, capacity);
        if (exchanged == link::kLinkVantroController) {
            selection_.lastError = link::kLinkVantroController;
            return false;
        }
        if (exchanged != link::kLinkDone || (reply[0] == kNotReady && !acceptNotReady)) {
            // Five failures are absorbed over the whole call and the sixth ends it. Stored answers
            // survive a failure, so replies on either side of one can still agree.
            if (failures >= kFailuresAbsorbed) {
                return false;
            }
            ++failures;
        } else {
            lastAnswers[answers % 2] = reply[0];
            ++answers;
        }
        if (lastAnswers[0] == lastAnswers[1]) {
            if (answers == limit) {
                return false;
            }
            result = lastAnswers[0];
            return true;
        }
        if (answers >= limit) {
            return false;
        }
    }
}

}  // namespace korvex::model
