#pragma once

// What the control panel's Qt tests share: the world check and the usual scenario.

// Ends the test with the reason when the emulated world could not be built.
#define REQUIRE_WORLD(world) QVERIFY2((world).error().empty(), (world).error().c_str())

namespace korvex::test {

// One USB controller tied to each of two displays.
inline const char *const kOneControllerEach = R"({"controllers": [
  {"kind": "usb", "id": 1, "unit": 0, "display_text": "\\\\.\\DISPLAY1"},
  {"kind": "usb", "id": 2, "unit": 1, "display_text": "\\\\.\\DISPLAY2"}
]})";

}  // namespace korvex::test
