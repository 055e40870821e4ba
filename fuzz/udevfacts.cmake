# The kernel's texts about a HID device and its input devices, as the Linux driver reads
# them from udev to find its controllers.
korvex_add_fuzzer(udevfacts SOURCES ${PROJECT_SOURCE_DIR}/src/platform/input/controllerdevice.cpp)
