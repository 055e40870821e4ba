#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/littleendian.h"

// The layouts of the driver requests' buffers that carry numbers: runs of
// little-endian u32 fields. The requests fill them in place.
namespace korvex::link {

template <size_t FieldCount>
class U32FieldBuffer {
public:
    static constexpr uint32_t kSize = 4 * FieldCount;

    uint8_t *data() { return bytes_.data(); }

protected:
    U32FieldBuffer() = default;
    explicit U32FieldBuffer(const std::array<uint32_t, FieldCount> &values) {
        for (size_t index = 0; index < FieldCount; ++index) {
            setField(index, values[index]);
        }
    }

    uint32_t field(size_t index) const { return loadU32(bytes_.data() + 4 * index); }
    void setField(size_t index, uint32_t value) { storeU32(bytes_.data() + 4 * index, value); }

private:
    std::array<uint8_t, kSize> bytes_{};
};

// One u32: the touch settings word (IOCTL_GET/SET_TOUCH_SETTINGS), the unit number
// (IOCTL_GET_UNIT_NUMBER), a controller's activity (IOCTL_GET_ACTIVITY).
class WordBuffer : public U32FieldBuffer<1> {
public:
    WordBuffer() = default;
    explicit WordBuffer(uint32_t value) : U32FieldBuffer({value}) {}
    uint32_t value() const { return field(0); }
};

// IOCTL_GET/SET_RIGHT_CLICK: the delay, then the area.
class RightClickBuffer : public U32FieldBuffer<2> {
public:
    RightClickBuffer() = default;
    RightClickBuffer(uint32_t delay, uint32_t area) : U32FieldBuffer({delay, area}) {}
    uint32_t delay() const { return field(0); }
    uint32_t area() const { return field(1); }
};

// IOCTL_CONVERT_POINT: x, then y, converted in place.
class PointBuffer : public U32FieldBuffer<2> {
public:
    PointBuffer(uint32_t x, uint32_t y) : U32FieldBuffer({x, y}) {}
    uint32_t x() const { return field(0); }
    uint32_t y() const { return field(1); }
};

// IOCTL_READ_TOUCH_RAW, IOCTL_READ_TOUCH_LINEARIZED: the position (x in the high
// half, y in the low half), then the state bits.
class TouchReportBuffer : public U32FieldBuffer<2> {
public:
    uint32_t position() const { return field(0); }
    uint32_t state() const { return field(1); }
};

// IOCTL_SET_DISPLAY_AREA: the six values of the driver area, in their order.
class DisplayAreaBuffer : public U32FieldBuffer<6> {
public:
    static constexpr size_t kValueCount = 6;
    void setValue(size_t index, uint32_t value) { setField(index, value); }
};

}  // namespace korvex::link
