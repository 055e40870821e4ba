#include "modelfixture.h"

#include "link/usbids.h"

namespace korvex::test {

ModelFixture::ModelFixture() : hive_(folder_.file("registry.reg")) {
    EXPECT_TRUE(currentFolder_.entered());
}

void ModelFixture::seedHive(const std::string &regText) {
    ASSERT_EQ(0, hive_.importText("Windows Registry Editor Version 5.00\n\n" + regText));
}

model::QWDriverInterface &ModelFixture::build() {
    model_ = std::make_unique<model::QWDriverInterface>(
        model::PlatformServices{hive_, driverDevice_, hid_, displays_, sleeper_});
    return *model_;
}

std::shared_ptr<FakeHidDeviceState> ModelFixture::currentHidController() {
    auto controller = hid_.addDevice(kControllerPath, link::kControllerProductId);
    model::QWDriverInterface &deviceModel = model_ ? *model_ : build();
    EXPECT_FALSE(deviceModel.isDriverPresent());
    deviceModel.selectHidController(0);
    deviceModel.selectController(0, false, false);
    return controller;
}

}  // namespace korvex::test
