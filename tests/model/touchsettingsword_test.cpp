/*
 * Checks the packing of touch mode and touch sound into one 32-bit driver word. Decoding and
 * encoding are first tested against fixed words, then encoding is run over several starting words
 * and decoded again, so that the two directions must agree whatever bits the word held before.
 */
#include "model/touchsettingsword.h"

#include <gtest/gtest.h>

namespace korvex::model {
namespace {

struct DecodeCase {
    uint32_t word;
    uint32_t mode;
    uint32_t sound;
};

// Sound needs both an on bit and a kind. Bit 30 selects the system event and bit 22 the beep, with
// bit 30 winning when both are set, as in 0xD0400000. In 0x40000010 bit 30 is set but no on bit
// is, so the sound is off.
TEST(TouchSettingsWord, DecodesModeAndSound) {
    const DecodeCase cases[] = {
        {0x81080882, kTouchModeNormal, kTouchSoundOff},  // bit 7 alone is no sound
        {0xC1080882, kTouchModeNormal, kTouchSoundSystemEvent},
        {0x00400080, kTouchModeNormal, kTouchSoundLegacyBeep},
        {0x40000090, kTouchModeUp, kTouchSoundSystemEvent},  // bit 7 switches sound on
        {0x40000010, kTouchModeUp, kTouchSoundOff},
        {0xD0400000, kTouchModeDown, kTouchSoundSystemEvent},
        {0x90000000, kTouchModeDown, kTouchSoundOff},
        {0x00000000, kTouchModeNormal, kTouchSoundOff},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        EXPECT_EQ(decodeTouchMode(c.word), c.mode);
        EXPECT_EQ(decodeTouchSound(c.word), c.sound);
    }
}

struct EncodeCase {
    uint32_t word;
    uint32_t mode;
    uint32_t sound;
    uint32_t expected;
};

TEST(TouchSettingsWord, EncodesOverTheDriversWord) {
    // Switching sound off clears the on bits and keeps the kind: 0xC1080882 becomes 0x41080802,
    // with bits 31 and 7 gone and bit 30 left.
    const EncodeCase cases[] = {
        {0xC1080882, kTouchModeUp, kLeaveUnchanged, 0x40000090},
        {0xC1080882, kLeaveUnchanged, kTouchSoundOff, 0x41080802},
        {0x00000000, kTouchModeNormal, kLeaveUnchanged, 0x81080802},
        {0x00000000, kTouchModeDown, kLeaveUnchanged, 0x90000000},
        // Sound on for Touch Up moves the on bit from 31 to 7.
        {0x00000000, kTouchModeUp, kTouchSoundSystemEvent, 0x40000090},
        {0x00000000, kTouchModeDown, kTouchSoundLegacyBeep, 0x90400000},
        // All ones from the driver: the mode step is skipped, the sound still applies.
        {0xFFFFFFFF, kTouchModeUp, kTouchSoundOff, 0x7F7F7F7F},
        {0xFFFFFFFF, kTouchModeUp, kLeaveUnchanged, 0xFFFFFFFF},
        // An unknown mode leaves the word; an unknown sound only switches sound on.
        {0x00000010, 0x12345678, 0x00000001, 0x00000090},
    };
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << " " << c.mode << " " << c.sound);
        EXPECT_EQ(encodeTouchSettings(c.word, c.mode, c.sound), c.expected);
    }
}

TEST(TouchSettingsWord, EncodedSettingsDecodeBack) {
    for (uint32_t mode : {kTouchModeNormal, kTouchModeDown, kTouchModeUp}) {
        for (uint32_t sound : {kTouchSoundOff, kTouchSoundSystemEvent, kTouchSoundLegacyBeep}) {
            // The starting words include leftovers of other modes and sounds, which must not show
            // through in the result.
            for (uint32_t word : {0x00000000u, 0x81080882u, 0xC1080882u, 0x40000090u}) {
                const uint32_t encoded = encodeTouchSettings(word, mode, sound);
                EXPECT_EQ(decodeTouchMode(encoded), mode) << std::hex << word;
                EXPECT_EQ(decodeTouchSound(encoded), sound) << std::hex << word;
            }
        }
    }
}

}  // namespace
}  // namespace korvex::model
