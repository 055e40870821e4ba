#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/system/driverdevice.h"
#include "platform/system/wire.h"
#include "testsocketserver.h"

namespace korvex::platform {
namespace {

using test::TestSocketServer;
using Clock = std::chrono::steady_clock;

struct ReceivedRequest {
    uint32_t code = 0;
    std::vector<uint8_t> buffer;
};

// A driver that reads one request, then sends the given bytes as its whole
// answer and hangs up, or never answers at all.
class FakeDriver {
public:
    FakeDriver(const std::string &path, std::vector<uint8_t> answer, bool answers = true)
        : answer_(std::move(answer)),
          answers_(answers),
          server_(path, [this](int fd) { serve(fd); }) {}

    ReceivedRequest lastRequest() {
        const std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void serve(int fd) {
        uint8_t header[8];
        if (!receiveAll(fd, header, sizeof header, 5000)) {
            return;
        }
        WireReader reader(header, sizeof header);
        ReceivedRequest request;
        request.code = reader.u32();
        request.buffer.resize(reader.u32());
        if (!receiveAll(fd, request.buffer.data(), request.buffer.size(), 5000)) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            received_ = request;
        }
        if (!answers_) {
            test::waitForPeerToClose(fd);
            return;
        }
        sendAll(fd, answer_.data(), answer_.size(), 5000);
    }

    std::vector<uint8_t> answer_;
    bool answers_;
    std::mutex mutex_;
    ReceivedRequest received_;
    TestSocketServer server_;
};

std::vector<uint8_t> answer(uint32_t status, uint32_t length, std::vector<uint8_t> bytes) {
    WireWriter writer;
    writer.u32(status);
    writer.u32(length);
    writer.raw(bytes);
    return writer.take();
}

struct AnswerCase {
    const char *name;
    std::vector<uint8_t> answer;
    bool answers;
    DriverDevice::Result expected;
    uint32_t expectedSize;
    std::vector<uint8_t> expectedBuffer;
};

class DriverAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(DriverAnswerTest, ResultAndBufferFollowTheAnswer) {
    const AnswerCase &testCase = GetParam();
    QTemporaryDir folder;
    const std::string path = folder.filePath("USBQmr").toStdString();
    FakeDriver driver(path, testCase.answer, testCase.answers);
    // A limit well above what a loaded machine needs for an answer.
    SocketDriverDevice device(path, 2000);

    std::vector<uint8_t> buffer = {1, 2, 3, 4};
    uint32_t size = 4;
    const auto started = Clock::now();
    EXPECT_EQ(device.request(0x222010, buffer.data(), size), testCase.expected);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(size, testCase.expectedSize);
    EXPECT_EQ(buffer, testCase.expectedBuffer);
}

const std::vector<uint8_t> kUntouched = {1, 2, 3, 4};

INSTANTIATE_TEST_SUITE_P(
    Answers, DriverAnswerTest,
    testing::Values(
        AnswerCase{"good",
                   answer(0, 2, {0xAA, 0xBB}),
                   true,
                   DriverDevice::Result::Done,
                   2,
                   {0xAA, 0xBB, 3, 4}},
        AnswerCase{"fullBuffer",
                   answer(0, 4, {9, 8, 7, 6}),
                   true,
                   DriverDevice::Result::Done,
                   4,
                   {9, 8, 7, 6}},
        AnswerCase{"failedStatus", answer(31, 2, {0xAA, 0xBB}), true, DriverDevice::Result::Failed,
                   4, kUntouched},
        AnswerCase{"longerThanBuffer", answer(0, 5, {5, 5, 5, 5, 5}), true,
                   DriverDevice::Result::Failed, 4, kUntouched},
        AnswerCase{"shortAnswer", answer(0, 4, {0xAA, 0xBB}), true, DriverDevice::Result::Failed, 4,
                   kUntouched},
        AnswerCase{
            "headerCut", {0, 0, 0, 0, 2, 0}, true, DriverDevice::Result::Failed, 4, kUntouched},
        AnswerCase{"neverAnswers", {}, false, DriverDevice::Result::Failed, 4, kUntouched}),
    [](const testing::TestParamInfo<AnswerCase> &parameter) { return parameter.param.name; });

TEST(SocketDriverDevice, SendsTheCodeAndTheWholeBuffer) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("USBQmr").toStdString();
    FakeDriver driver(path, answer(0, 0, {}));
    SocketDriverDevice device(path);

    std::vector<uint8_t> buffer = {0x10, 0x20, 0x30};
    uint32_t size = 3;
    ASSERT_EQ(device.request(0x22200C, buffer.data(), size), DriverDevice::Result::Done);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(driver.lastRequest().code, 0x22200Cu);
    EXPECT_EQ(driver.lastRequest().buffer, (std::vector<uint8_t>{0x10, 0x20, 0x30}));
}

TEST(SocketDriverDevice, NullBufferSendsNoBytes) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("USBQmr").toStdString();
    FakeDriver driver(path, answer(0, 0, {}));
    SocketDriverDevice device(path);

    uint32_t size = 16;
    ASSERT_EQ(device.request(0x222004, nullptr, size), DriverDevice::Result::Done);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(driver.lastRequest().buffer.empty());
}

TEST(SocketDriverDevice, MissingOrRefusingSocketCannotBeOpened) {
    QTemporaryDir folder;
    uint8_t buffer[4] = {};
    uint32_t size = sizeof buffer;
    SocketDriverDevice missing(folder.filePath("USBQmr").toStdString());
    EXPECT_EQ(missing.request(1, buffer, size), DriverDevice::Result::CannotOpen);

    // A socket file left behind by a driver that is gone refuses connections.
    const std::string stalePath = folder.filePath("stale").toStdString();
    ::close(test::listenUnixSocket(stalePath));
    SocketDriverDevice stale(stalePath);
    EXPECT_EQ(stale.request(1, buffer, size), DriverDevice::Result::CannotOpen);
}

TEST(SocketDriverDevice, DriverThatNeverAcceptsDoesNotHang) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("USBQmr").toStdString();
    const int listener = test::listenUnixSocket(path, 1);
    ASSERT_GE(listener, 0);
    SocketDriverDevice device(path, 200);

    // Enough requests to fill the backlog; each must still come back.
    const auto started = Clock::now();
    for (int attempt = 0; attempt < 4; ++attempt) {
        uint8_t buffer[4] = {};
        uint32_t size = sizeof buffer;
        EXPECT_NE(device.request(1, buffer, size), DriverDevice::Result::Done);
    }
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(20));
    ::close(listener);
}

}  // namespace
}  // namespace korvex::platform
