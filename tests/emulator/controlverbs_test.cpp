/*
 * Drives a running emulator through its control verbs, partly with the test helper and partly by
 * starting the command-line program, and checks what the state and log then show. Each test starts
 * its own emulator, either from a scenario file or from an empty scenario that still has one
 * controller at position 0. The verbs address controllers by position, and one that names a
 * missing controller must fail.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <filesystem>
#include <memory>

#include "support/emulatorprocess.h"

namespace korvex::emu {
namespace {

TEST(ControlVerbs, StateListsTheDemoControllers) {
    auto emulator = test::EmulatorProcess::fromFile("demo.json");
    ASSERT_TRUE(emulator->isRunning()) << emulator->error();
    const QJsonArray controllers = emulator->state().value("controllers").toArray();
    // Fatal on purpose, because the lines below index into the array.
    ASSERT_EQ(controllers.size(), 3);
    EXPECT_EQ(controllers[0].toObject().value("kind").toString(), "serial");
    EXPECT_EQ(controllers[1].toObject().value("kind").toString(), "usb");
    const QJsonObject capacitive = controllers[2].toObject();
    EXPECT_EQ(capacitive.value("firmware").toObject().value("identification").toInt(), 0x87);
    for (const char *field : {"id", "unit", "display_text", "calibration_mode", "sent", "stored"}) {
        EXPECT_TRUE(capacitive.contains(field)) << field;
    }
}

TEST(ControlVerbs, TouchLeavesTheLatestReport) {
    test::EmulatorProcess emulator("{}");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    ASSERT_TRUE(emulator.press(0, 100, 200));
    ASSERT_TRUE(emulator.move(0, 150, 250));
    QJsonObject touch = emulator.controllerState(0).value("touch").toObject();
    EXPECT_EQ(touch.value("x").toInt(), 150);
    EXPECT_TRUE(touch.value("down").toBool());
    ASSERT_TRUE(emulator.release(0));
    // The touch was already lifted, so there is nothing left to release and the verb fails.
    EXPECT_FALSE(emulator.release(0));
    ASSERT_TRUE(emulator.touch(0, 7, 8, 50));
    touch = emulator.controllerState(0).value("touch").toObject();
    EXPECT_EQ(touch.value("y").toInt(), 8);
    EXPECT_FALSE(touch.value("down").toBool());
    // Press, move and release give one report each and the full touch at least two, so the count
    // passes 4. It runs on across touches.
    EXPECT_GT(touch.value("reports").toInt(), 4);
    EXPECT_FALSE(emulator.touch(5, 1, 1));
}

TEST(ControlVerbs, CommandLineLogAndClear) {
    test::EmulatorProcess emulator("{}");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    // Empties position 0 first. The controller plugged in below still gets position 1, so a freed
    // position is not handed out again.
    ASSERT_TRUE(emulator.unplug(0));
    const QString program = qEnvironmentVariable("KORVEX_EMU");
    QProcess touch;
    touch.start(program, {"touch", "--controller", "9", "--raw", "1", "2"});
    ASSERT_TRUE(touch.waitForFinished(20000));
    EXPECT_NE(touch.exitCode(), 0);
    QProcess plug;
    plug.start(program, {"plug", "--json", R"({"kind":"serial","id":6})"});
    ASSERT_TRUE(plug.waitForFinished(20000));
    EXPECT_EQ(plug.readAllStandardOutput().trimmed(), "1");
    QProcess state;
    state.start(program, {"state"});
    ASSERT_TRUE(state.waitForFinished(20000));
    // Matches the printed JSON text, including the space after the colon, so a change of output
    // format would break it.
    EXPECT_TRUE(state.readAllStandardOutput().contains("\"id\": 6"));
    QProcess log;
    log.start(program, {"log", "--clear"});
    ASSERT_TRUE(log.waitForFinished(20000));
    EXPECT_EQ(log.exitCode(), 0);
    EXPECT_TRUE(emulator.log().empty());
}

TEST(ControlVerbs, StopRemovesTheSockets) {
    test::EmulatorProcess emulator("{}");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    // Stops the emulator before the helper is destroyed, so that the runtime directory can still
    // be inspected for leftover sockets.
    EXPECT_TRUE(emulator.stop());
    EXPECT_FALSE(std::filesystem::exists(emulator.runtimeDir() + "/USBQmr"));
    EXPECT_FALSE(std::filesystem::exists(emulator.runtimeDir() + "/emu"));
}

}  // namespace
}  // namespace korvex::emu
