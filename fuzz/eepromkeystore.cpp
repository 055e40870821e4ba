// The key store over an EEPROM image that a controller could hold: byte 0 and 1
// are the user area's bounds, the next 256 the image, the rest a list of
// operations. Every walk must end and stay inside the image, and no operation may
// write outside the user area.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/eepromkeystore.h"

namespace {

class FuzzedEeprom : public korvex::script::EepromAccess {
public:
    FuzzedEeprom(uint8_t start, uint8_t end, const uint8_t *image, size_t size)
        : start_(start), end_(end) {
        image_.fill(0xFF);
        for (size_t index = 0; index < size && index < image_.size(); ++index) {
            image_[index] = image[index];
        }
    }
    uint8_t read(uint8_t address) override {
        countAccess();
        return image_[address];
    }
    void write(uint8_t address, uint8_t value) override {
        countAccess();
        if (address < start_ || address > end_) {
            __builtin_trap();
        }
        image_[address] = value;
    }
    uint8_t userAreaStart() override { return start_; }
    uint8_t userAreaEnd() override { return end_; }

private:
    void countAccess() {
        // A walk is bounded by 256 records of two reads each, a copy or a fill by
        // the 256 addresses: far below this for one operation.
        if (++accesses_ > 1000000) {
            __builtin_trap();
        }
    }

    std::array<uint8_t, 256> image_{};
    uint8_t start_;
    uint8_t end_;
    size_t accesses_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t imageSize = size - 2 < 256 ? size - 2 : 256;
    FuzzedEeprom eeprom(data[0], data[1], data + 2, imageSize);
    korvex::script::EepromKeyStore store(eeprom);
    for (size_t at = 2 + imageSize; at + 1 < size; at += 2) {
        const uint8_t key = data[at + 1];
        switch (data[at] % 4) {
            case 0:
                store.findKey(key);
                break;
            case 1:
                store.readKey(key);
                break;
            case 2:
                store.createKey(key, std::vector<uint8_t>(data[at] % 37 + 1, key));
                break;
            default:
                store.deleteKey(key);
                break;
        }
    }
    return 0;
}
