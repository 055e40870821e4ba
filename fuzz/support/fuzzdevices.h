#pragma once

// Stand-ins for the drivers and HID devices whose answers come from the fuzzer's input, so a
// target can drive the real link and model code over arbitrary answers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"

namespace korvex::fuzz {

// The input, taken from the front as the answers are asked for; zeros once it is used up.
class FuzzBytes {
public:
    FuzzBytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }
    uint8_t byte() { return empty() ? 0 : data_[position_++]; }
    uint32_t u32() {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<uint32_t>(byte()) << shift;
        }
        return value;
    }
    // Up to `most` bytes, as many as the next byte says.
    std::vector<uint8_t> chunk(size_t most) {
        const size_t length = std::min<size_t>(byte(), most);
        std::vector<uint8_t> bytes;
        for (size_t index = 0; index < length; ++index) {
            bytes.push_back(byte());
        }
        return bytes;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t position_ = 0;
};

// The USB driver's device: each request's answer is a status byte (odd: refused), then a
// chunk that replaces the start of the buffer.
class FuzzDriverDevice : public platform::DriverDevice {
public:
    explicit FuzzDriverDevice(FuzzBytes &input) : input_(input) {}
    Result request(uint32_t, uint8_t *buffer, uint32_t &size) override {
        if ((input_.byte() & 1) != 0) {
            return Result::Failed;
        }
        const std::vector<uint8_t> answer = input_.chunk(buffer == nullptr ? 0 : size);
        if (!answer.empty()) {
            std::memcpy(buffer, answer.data(), answer.size());
        }
        size = static_cast<uint32_t>(answer.size());
        return Result::Done;
    }

private:
    FuzzBytes &input_;
};

// A HID device whose feature and input reports come from the input.
class FuzzHidDevice : public platform::HidDevice {
public:
    explicit FuzzHidDevice(FuzzBytes &input) : input_(input) {}
    int sendFeatureReport(const uint8_t *, size_t length) override {
        return (input_.byte() & 1) != 0 ? -1 : static_cast<int>(length);
    }
    int getFeatureReport(uint8_t *data, size_t length) override { return fill(data, length, 1); }
    int writeOutputReport(const uint8_t *, size_t length) override {
        return (input_.byte() & 1) != 0 ? -1 : static_cast<int>(length);
    }
    int readInputReport(uint8_t *data, size_t length) override { return fill(data, length, 0); }
    bool setNonBlocking(bool) override { return true; }
    std::wstring productString() override {
        std::wstring text;
        for (const uint8_t byte : input_.chunk(64)) {
            text.push_back(static_cast<wchar_t>(byte));
        }
        return text;
    }
    bool attributes(platform::HidAttributes &attributes) override {
        attributes.vendorId = 0x2B6F;
        attributes.productId = static_cast<uint16_t>(input_.u32());
        attributes.versionNumber = static_cast<uint16_t>(input_.u32());
        return (input_.byte() & 1) == 0;
    }
    std::string lastError() const override { return "fuzzed"; }

private:
    // A length byte (0xFF: the call fails), then that many bytes behind the kept ones.
    int fill(uint8_t *data, size_t length, size_t kept) {
        const uint8_t told = input_.byte();
        if (told == 0xFF) {
            return -1;
        }
        const size_t count = std::min<size_t>(told, length - std::min(kept, length));
        for (size_t index = 0; index < count; ++index) {
            data[kept + index] = input_.byte();
        }
        return static_cast<int>(kept + count);
    }

    FuzzBytes &input_;
};

// Every vendor's device is there, once, and opens on the input.
class FuzzHid : public platform::Hid {
public:
    explicit FuzzHid(FuzzBytes &input) : input_(input) {}
    std::vector<platform::HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override {
        if ((input_.byte() & 1) != 0) {
            return {};
        }
        const std::vector<uint8_t> path = input_.chunk(255);
        return {platform::HidDeviceInfo{std::string(path.begin(), path.end()), vendorId, productId,
                                        0, L""}};
    }
    std::unique_ptr<platform::HidDevice> openPath(const std::string &,
                                                  platform::HidOpenMode) override {
        return open();
    }
    std::unique_ptr<platform::HidDevice> openFirst(uint16_t, uint16_t,
                                                   platform::HidOpenMode) override {
        return open();
    }

private:
    std::unique_ptr<platform::HidDevice> open() {
        if ((input_.byte() & 1) != 0) {
            return nullptr;
        }
        return std::make_unique<FuzzHidDevice>(input_);
    }

    FuzzBytes &input_;
};

class NoSleeper : public platform::Sleeper {
public:
    void sleepMs(unsigned) override {}
};

// The platform services a link or device model is built on, all answering from one input;
// the hive is absent, as on a machine without the drivers' keys.
struct FuzzedPlatform {
    FuzzedPlatform(const uint8_t *data, size_t size) : input(data, size) {}

    FuzzBytes input;
    FuzzDriverDevice driver{input};
    FuzzHid hid{input};
    NoSleeper sleeper;
    platform::RegistryHive hive{"/nonexistent/korvex-fuzz/registry.reg"};
};

}  // namespace korvex::fuzz
