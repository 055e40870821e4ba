// The driver socket's framing, the hub protocol and the hive's .reg text are written
// and read by the same code in the system and in the emulator, so a fault in that code
// would agree with itself on both sides. These tests hold each format against bytes
// written out by hand.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QTemporaryDir>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hid/hidhub.h"
#include "platform/hive/registry.h"
#include "platform/system/driverdevice.h"
#include "testsocketserver.h"

namespace korvex::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// A peer that reads exactly as many bytes as the expected request holds, keeps them and
// answers with the given bytes.
class RawPeer {
public:
    RawPeer(const std::string &path, size_t requestLength, Bytes answer)
        : server_(path, [this, requestLength, answer](int connection) {
              Bytes received(requestLength);
              size_t got = 0;
              while (got < requestLength) {
                  const ssize_t n =
                      ::recv(connection, received.data() + got, requestLength - got, 0);
                  if (n <= 0) {
                      break;
                  }
                  got += static_cast<size_t>(n);
              }
              received.resize(got);
              {
                  const std::lock_guard<std::mutex> lock(mutex_);
                  received_ = received;
              }
              ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
              test::waitForPeerToClose(connection);
          }) {}

    Bytes received() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    std::mutex mutex_;
    Bytes received_;
    test::TestSocketServer server_;
};

TEST(SharedFormats, DriverRequestAndAnswerFrames) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("USBQmr").toStdString();
    // code 0x0022200C, length 3, the buffer; then status 0, length 2, the answer.
    const Bytes request = {0x0C, 0x20, 0x22, 0x00, 0x03, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30};
    RawPeer driver(path, request.size(),
                   {0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB});
    SocketDriverDevice device(path);

    Bytes buffer = {0x10, 0x20, 0x30};
    uint32_t size = 3;
    ASSERT_EQ(device.request(0x22200C, buffer.data(), size), DriverDevice::Result::Done);
    EXPECT_EQ(driver.received(), request);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(buffer, (Bytes{0xAA, 0xBB, 0x30}));
}

TEST(SharedFormats, HubEnumerationFrames) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("hid").toStdString();
    // Message length 5; kEnumerate, vendor 0x2B6F, product 0x0001.
    const Bytes request = {0x05, 0x00, 0x00, 0x00, 0x01, 0x6F, 0x2B, 0x01, 0x00};
    // Message length 25; status 0, one device: path "p1" (text: u16 length, then the
    // bytes), vendor, product, version 0x0215, product string "Touch".
    const Bytes reply = {0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                         0x00, 0x00, 0x02, 0x00, 'p',  '1',  0x6F, 0x2B, 0x01, 0x00,
                         0x15, 0x02, 0x05, 0x00, 'T',  'o',  'u',  'c',  'h'};
    RawPeer hub(path, request.size(), reply);
    HubHid hid(path, 1000);

    const std::vector<HidDeviceInfo> devices = hid.enumerate(0x2B6F, 0x0001);
    EXPECT_EQ(hub.received(), request);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].path, "p1");
    EXPECT_EQ(devices[0].vendorId, 0x2B6F);
    EXPECT_EQ(devices[0].productId, 0x0001);
    EXPECT_EQ(devices[0].versionNumber, 0x0215);
    EXPECT_EQ(devices[0].productString, L"Touch");
}

TEST(SharedFormats, HiveFileText) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("registry.reg").toStdString();
    const std::string text =
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor]\n"
        "\"Count\"=dword:0000002a\n"
        "\"Name\"=\"say \\\"hi\\\"\"\n"
        "\"Packet\"=hex:01,ab,ff\n"
        "\n";
    {
        const RegistryHive hive(path);
        RegistryKey key;
        ASSERT_EQ(hive.createKey("SOFTWARE\\Quillmoor", key), 0);
        ASSERT_EQ(key.setValue("Count", RegistryValue::dword(42)), 0);
        ASSERT_EQ(key.setValue("Name", RegistryValue::string("say \"hi\"")), 0);
        ASSERT_EQ(key.setValue("Packet", RegistryValue::binary({0x01, 0xAB, 0xFF})), 0);
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), text);

    // Read back from the text alone.
    const std::string copyPath = folder.filePath("copy.reg").toStdString();
    std::ofstream(copyPath, std::ios::binary) << text;
    const RegistryHive copy(copyPath);
    RegistryKey key;
    ASSERT_EQ(copy.openKey("SOFTWARE\\Quillmoor", RegistryAccess::Read, key), 0);
    EXPECT_EQ(key.value("Count")->data, (Bytes{42, 0, 0, 0}));
    EXPECT_EQ(key.value("Packet")->data, (Bytes{0x01, 0xAB, 0xFF}));
    EXPECT_EQ(key.value("Name")->type, registry_type::kString);
}

}  // namespace
}  // namespace korvex::platform
