/*
 * Converts between the packed settings word and separate mode and sound values. The decoders
 * reduce a word to one of three modes or three sounds, and the encoder edits an existing word. The
 * encoder writes the mode first, because the bit that turns sound on depends on the mode bits.
 */
#include "model/touchsettingsword.h"

namespace korvex::model {

namespace {
constexpr uint32_t kModeMask = 0x3F3F7F7F;

// Leaves one of bits 7 and 31 set: bit 7 when the up mode's bit 4 is present, otherwise bit 31.
uint32_t switchSoundOn(uint32_t word) {
    if (word & 0x10) {
        return (word & 0x7FFFFF7F) | 0x80;
    }
    return (word & 0xFFFFFF7F) | 0x80000000;
}
}  // namespace

uint32_t decodeTouchMode(uint32_t word) {
    const uint32_t mode = word & kModeMask;
    if (mode == kTouchModeUp || mode == kTouchModeDown) {
        return mode;
    }
    return kTouchModeNormal;
}

uint32_t decodeTouchSound(uint32_t word) {
    // Sound needs a kind bit (22 or 30) and the top bit of at least one byte. With both kind bits
    // set, the system event wins.
    if ((word & 0x40400000) == 0 || (word & 0x80808080) == 0) {
        return kTouchSoundOff;
    }
    if (word & 0x40000000) {
        return kTouchSoundSystemEvent;
    }
    return kTouchSoundLegacyBeep;
}

uint32_t encodeTouchSettings(uint32_t word, uint32_t mode, uint32_t sound) {
    // A driver that answers all ones gives no word to build the mode on.
    if (word != kLeaveUnchanged) {
        // kLeaveUnchanged masked this way matches no case, so the mode bits stay as they were.
        switch (mode & kModeMask) {
            case kTouchModeNormal:
                word = (word & 0xC1480802) | 0x81080802;
                break;
            case kTouchModeUp:
                word = (word & 0x40400000) | 0x90;
                break;
            case kTouchModeDown:
                word = (word & 0xD0400000) | 0x90000000;
                break;
            default:
                break;
        }
    }
    switch (sound) {
        case kLeaveUnchanged:
            return word;
        case kTouchSoundOff:
            return word & 0x7F7F7F7F;
        case kTouchSoundLegacyBeep:
            return switchSoundOn((word & 0xBFFFFFFF) | 0x400000);
        case kTouchSoundSystemEvent:
            return switchSoundOn((word & 0xFFBFFFFF) | 0xC0000000);
        default:
            return switchSoundOn(word);
    }
}

}  // namespace korvex::model
