#include "script/eepromkeystore.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

namespace korvex::script {
namespace {

// An EEPROM image with a user area, counting the reads so that walks can be bounded.
class ImageEeprom : public EepromAccess {
public:
    // Filled with 0xFF, the area reads as an empty chain, because its first byte is already the
    // end marker.
    ImageEeprom(uint8_t start, uint8_t end) : start_(start), end_(end) { image.fill(0xFF); }

    uint8_t read(uint8_t address) override {
        ++reads;
        return image[address];
    }
    void write(uint8_t address, uint8_t value) override {
        image[address] = value;
        writes.push_back(address);
    }
    uint8_t userAreaStart() override { return start_; }
    uint8_t userAreaEnd() override { return end_; }

    // Addresses written outside the user area.
    std::vector<int> writesOutside() const {
        std::vector<int> outside;
        for (const uint8_t address : writes) {
            if (address < start_ || address > end_) {
                outside.push_back(address);
            }
        }
        return outside;
    }

    std::vector<uint8_t> bytes(uint8_t from, int count) const {
        return std::vector<uint8_t>(image.begin() + from, image.begin() + from + count);
    }

    std::array<uint8_t, 256> image{};
    // Addresses in the order they were written, so a test can check which byte went first or that
    // nothing was written.
    std::vector<uint8_t> writes;
    int reads = 0;

private:
    uint8_t start_;
    uint8_t end_;
};

TEST(EepromKeyStore, CreatesAFirstRecordWithItsHeaderEndMarkerAndCheckByte) {
    ImageEeprom eeprom(0x10, 0x40);
    EepromKeyStore store(eeprom);

    EXPECT_EQ(store.createKey(5, {1, 2, 3}), 3U);

    // The length byte is the number of data bytes plus one, here 4 for three bytes. The next
    // record starts at length byte plus two, 0x10 + 4 + 2 = 0x16, where the end marker stands now.
    EXPECT_EQ(eeprom.bytes(0x10, 7), (std::vector<uint8_t>{0x05, 0x04, 0x41, 1, 2, 3, 0xFF}));
    // The end marker goes first, so an interrupted write never leaves an open chain.
    EXPECT_EQ(eeprom.writes.front(), 0x16);
    EXPECT_EQ(store.readKey(5), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(store.findKey(5), 0x10);
    EXPECT_EQ(store.findKey(255), 0x16);
}

TEST(EepromKeyStore, RewritesInPlaceWithTheSameSizeAndMovesOtherwise) {
    ImageEeprom eeprom(0x10, 0x40);
    EepromKeyStore store(eeprom);
    store.createKey(5, {1, 2, 3});
    store.createKey(6, {9});

    EXPECT_EQ(store.createKey(5, {7, 8, 9}), 3U);
    EXPECT_EQ(store.findKey(5), 0x10);
    EXPECT_EQ(store.readKey(5), (std::vector<uint8_t>{7, 8, 9}));

    // A new size removes the old record and appends the new one. Key 6 slides down to 0x10 and
    // takes four bytes, three of header and one of data, so key 5 lands at 0x14.
    EXPECT_EQ(store.createKey(5, {4, 4}), 2U);
    EXPECT_EQ(store.findKey(6), 0x10);
    EXPECT_EQ(store.findKey(5), 0x14);
    EXPECT_EQ(store.readKey(5), (std::vector<uint8_t>{4, 4}));
    EXPECT_EQ(store.readKey(6), (std::vector<uint8_t>{9}));
}

TEST(EepromKeyStore, DeletingTheFirstOfTwoMovesTheSecondDownAndClearsTheRest) {
    ImageEeprom eeprom(0x10, 0x20);
    EepromKeyStore store(eeprom);
    eeprom.image.fill(0x00);  // stale bytes behind the chain must be cleared
    const std::vector<uint8_t> chain = {1, 3, EepromKeyStore::checkByte({0xAA, 0xBB}), 0xAA, 0xBB,
                                        2, 2, EepromKeyStore::checkByte({0xCC}),       0xCC, 0xFF};
    std::copy(chain.begin(), chain.end(), eeprom.image.begin() + 0x10);

    // The first record takes five bytes, so the second moves from 0x15 to 0x10 and its end marker
    // to 0x14. What lies behind must read 0xFF up to 0x1F.
    EXPECT_EQ(store.deleteKey(1), 0U);

    EXPECT_EQ(eeprom.bytes(0x10, 5),
              (std::vector<uint8_t>{2, 2, EepromKeyStore::checkByte({0xCC}), 0xCC, 0xFF}));
    for (int address = 0x15; address <= 0x1F; ++address) {
        EXPECT_EQ(eeprom.image[static_cast<size_t>(address)], 0xFF) << address;
    }
    EXPECT_EQ(eeprom.image[0x20], 0x00) << "the area's last byte is left as it is";
    EXPECT_EQ(store.findKey(2), 0x10);
}

TEST(EepromKeyStore, RefusesRecordsThatDoNotFit) {
    ImageEeprom eeprom(0x10, 0x18);
    EepromKeyStore store(eeprom);

    // Six bytes would fill the area to its last byte, leaving no room for the end marker.
    EXPECT_EQ(store.createKey(1, std::vector<uint8_t>(6, 1)), 0U);
    EXPECT_EQ(eeprom.writes.size(), 0U);
    EXPECT_EQ(store.createKey(1, std::vector<uint8_t>(5, 1)), 5U);
    EXPECT_EQ(store.findKey(255), 0x18);
    // Growing the record beyond the area keeps it and reports its length byte.
    EXPECT_EQ(store.createKey(1, std::vector<uint8_t>(6, 1)), 6U);
    EXPECT_EQ(store.readKey(1), std::vector<uint8_t>(5, 1));
}

TEST(EepromKeyStore, FindsNothingInAnEmptyArea) {
    ImageEeprom eeprom(0x10, 0x40);
    EepromKeyStore store(eeprom);

    // 255 stands for not found, yet as a key it asks for the end marker, which an empty area has
    // at its start.
    EXPECT_EQ(store.findKey(9), 255);
    EXPECT_EQ(store.findKey(255), 0x10);
    EXPECT_TRUE(store.readKey(9).empty());
    EXPECT_EQ(store.deleteKey(9), 0U);
}

TEST(EepromKeyStore, AZeroLengthRecordReadsNoFurtherThanTheUserArea) {
    ImageEeprom eeprom(0x10, 0x20);
    eeprom.image[0x10] = 4;
    eeprom.image[0x11] = 0;  // 255 data bytes by its own account
    EepromKeyStore store(eeprom);

    const std::vector<uint8_t> data = store.readKey(4);

    // Length byte 0 less one wraps to 255 data bytes. The data starts at 0x13 behind the header,
    // and reading stops at 0x20, which leaves 14 bytes.
    EXPECT_EQ(data.size(), 0x20U - 0x13U + 1U);
}

TEST(EepromKeyStore, AWalkWithoutEndMarkerEnds) {
    ImageEeprom eeprom(0x00, 0xFE);
    // Records of key 1 whose length byte takes the walk back to its start.
    for (size_t address = 0; address < 256; address += 2) {
        eeprom.image[address] = 1;
        eeprom.image[address + 1] = 0xFE;
    }
    EepromKeyStore store(eeprom);

    EXPECT_EQ(store.findKey(9), 255);
    EXPECT_LE(eeprom.reads, 2 * 256);
    EXPECT_EQ(store.findKey(255), 255);
    EXPECT_EQ(store.createKey(9, {1}), 0U);
    EXPECT_TRUE(eeprom.writes.empty());
}

TEST(EepromKeyStore, TheEndMarkerIsNoKey) {
    ImageEeprom eeprom(0x10, 0x40);
    EepromKeyStore store(eeprom);
    store.createKey(5, {1, 2, 3});
    const std::vector<uint8_t> before = eeprom.bytes(0x10, 0x31);

    EXPECT_EQ(store.createKey(255, {7}), 0U);
    EXPECT_EQ(store.deleteKey(255), 0U);
    EXPECT_TRUE(store.readKey(255).empty());

    EXPECT_EQ(eeprom.bytes(0x10, 0x31), before);
    EXPECT_EQ(store.findKey(255), 0x16);
}

// Whatever the area holds, no operation writes outside it, and the chain it leaves
// finds exactly the keys it should.
struct AreaCase {
    const char *name;
    uint8_t start;
    uint8_t end;
    std::vector<uint8_t> chain;  // written from start on, over 0xFF
    uint8_t outsideFill;         // every byte outside the area
    uint8_t createdKey;          // a key created after a deletion
    std::vector<uint8_t> createdData;
};

void PrintTo(const AreaCase &area, std::ostream *stream) {
    *stream << area.name;
}

class EepromKeyStoreAreas : public ::testing::TestWithParam<AreaCase> {};

std::vector<uint8_t> record(uint8_t key, const std::vector<uint8_t> &data) {
    std::vector<uint8_t> bytes = {key, static_cast<uint8_t>(data.size() + 1),
                                  EepromKeyStore::checkByte(data)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<uint8_t> joined(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto &part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

TEST_P(EepromKeyStoreAreas, NeverWritesOutsideTheUserArea) {
    const AreaCase &area = GetParam();
    ImageEeprom eeprom(area.start, area.end);
    eeprom.image.fill(area.outsideFill);
    std::fill(eeprom.image.begin() + area.start, eeprom.image.begin() + area.end + 1, 0xFF);
    std::copy(area.chain.begin(), area.chain.end(), eeprom.image.begin() + area.start);
    // Outside the area lies what looks like a record of key 9.
    const uint8_t beyond = static_cast<uint8_t>(area.end + 1);
    if (beyond != area.start) {
        eeprom.image[beyond] = 9;
    }
    EepromKeyStore store(eeprom);

    // An area without room for a record and its end marker takes no new key.
    EXPECT_EQ(store.createKey(7, std::vector<uint8_t>(3, 7)), 0U);
    EXPECT_EQ(store.findKey(1), area.start);
    EXPECT_EQ(store.deleteKey(1), 0U);
    EXPECT_EQ(store.findKey(1), 255);
    EXPECT_EQ(store.findKey(9), 255) << "a key from beyond the area moved in";
    EXPECT_EQ(store.createKey(area.createdKey, area.createdData), area.createdData.size());
    EXPECT_EQ(store.readKey(area.createdKey), area.createdData);
    // Emptied, the area takes one record that leaves just its last byte to the end marker.
    for (const uint8_t key : {area.createdKey, uint8_t{2}, uint8_t{4}, uint8_t{5}}) {
        EXPECT_EQ(store.deleteKey(key), 0U);
    }
    EXPECT_EQ(store.findKey(255), area.start);
    const int room = area.end - area.start - 3;
    EXPECT_EQ(store.createKey(8, std::vector<uint8_t>(static_cast<size_t>(room) + 1, 2)), 0U);
    EXPECT_EQ(store.createKey(8, std::vector<uint8_t>(static_cast<size_t>(room), 2)),
              static_cast<uint32_t>(room));
    EXPECT_EQ(store.findKey(255), area.end);

    EXPECT_EQ(eeprom.writesOutside(), std::vector<int>{});
    for (int address = 0; address < 256; ++address) {
        if (address < area.start || address > area.end) {
            const uint8_t expected = address == beyond ? 9 : area.outsideFill;
            EXPECT_EQ(eeprom.image[static_cast<size_t>(address)], expected) << address;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, EepromKeyStoreAreas,
    ::testing::Values(
        // One record fills 0x10 to 0x7F exactly; its end marker would lie at 0x80.
        AreaCase{"FilledToItsLastByte",
                 0x10,
                 0x7F,
                 record(1, std::vector<uint8_t>(109, 1)),
                 0x00,
                 3,
                 {4, 5}},
        // Two records and no end marker anywhere in the area.
        AreaCase{"WithoutEndMarker",
                 0x10,
                 0x2F,
                 joined({record(1, std::vector<uint8_t>(10, 1)), record(2, {8}),
                         record(4, std::vector<uint8_t>(12, 4))}),
                 0x00,
                 3,
                 {6}},
        // The area's end is the last address: an end marker past it would wrap to 0.
        AreaCase{
            "EndingAt0xFF", 0xE0, 0xFF, record(1, std::vector<uint8_t>(29, 1)), 0x00, 3, {6, 7, 8}},
        AreaCase{"EndingAt0xFFWithoutEndMarker",
                 0xF0,
                 0xFF,
                 joined({record(1, {1, 1}), record(5, std::vector<uint8_t>(8, 5))}),
                 0x11,
                 3,
                 {6}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(EepromKeyStore, DeletingFromAnAreaWithoutEndMarkerKeepsTheOtherRecords) {
    ImageEeprom eeprom(0x10, 0x2F);
    eeprom.image.fill(0x00);
    const std::vector<uint8_t> chain =
        joined({record(1, std::vector<uint8_t>(10, 1)), record(2, {8}),
                record(4, std::vector<uint8_t>(12, 4))});
    std::copy(chain.begin(), chain.end(), eeprom.image.begin() + 0x10);
    EepromKeyStore store(eeprom);

    store.deleteKey(1);

    EXPECT_EQ(store.readKey(2), std::vector<uint8_t>{8});
    EXPECT_EQ(store.readKey(4), std::vector<uint8_t>(12, 4));
    EXPECT_EQ(store.findKey(255), 0x10 + 4 + 15);
}

}  // namespace
}  // namespace korvex::script
