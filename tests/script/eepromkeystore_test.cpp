/*
 * Runs EepromKeyStore on a 256-byte image in memory and compares both its return values and the
 * raw bytes. Records lie one after another from the start of the user area: key, length byte,
 * check byte, data, and 0xFF after the last one. The tests create, rewrite, move and delete
 * records, then give the store full, empty and damaged areas, where its walks have to end.
 */
#include "script/eepromkeystore.h"

#include <gtest/gtest.h>

#include <array>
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

    // The area from 0x10 to 0x18 has nine bytes. Seven data bytes and three of header make ten and
    // are refused before any write; six data bytes fit exactly.
    EXPECT_EQ(store.createKey(1, std::vector<uint8_t>(7, 1)), 0U);
    EXPECT_EQ(eeprom.writes.size(), 0U);
    EXPECT_EQ(store.createKey(1, std::vector<uint8_t>(6, 1)), 6U);
    // Growing the record beyond the area keeps it and reports its length byte.
    EXPECT_EQ(store.createKey(1, std::vector<uint8_t>(8, 1)), 7U);
    EXPECT_EQ(store.readKey(1), std::vector<uint8_t>(6, 1));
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

TEST(EepromKeyStore, AWalkWithoutEndMarkerEnds) {
    ImageEeprom eeprom(0x00, 0xFE);
    // Records of key 1 and length byte 0 everywhere: each step moves two bytes on.
    for (size_t address = 0; address < 256; address += 2) {
        // Adding two to the length byte 0xFE gives 256, which is 0 in eight bits, so the walk
        // stays at the same record and has to be stopped by a limit.
        eeprom.image[address] = 1;
        eeprom.image[address + 1] = 0xFE;  // L + 2 wraps the walk back to its start
    }
    EepromKeyStore store(eeprom);

    EXPECT_EQ(store.findKey(9), 255);
    EXPECT_LE(eeprom.reads, 2 * 256);
    // No end marker can be reached, so there is no place to append and createKey() writes no
    // record.
    EXPECT_EQ(store.findKey(255), 255);
    EXPECT_EQ(store.createKey(9, {1}), 0U);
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

}  // namespace
}  // namespace korvex::script
