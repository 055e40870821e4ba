#include "modelfixture.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "link/usbids.h"

namespace korvex::test {

ModelFixture::ModelFixture() : hive_(folder_.file("registry.reg")) {
    char directory[PATH_MAX];
    previousDirectory_ = getcwd(directory, sizeof directory) != nullptr ? directory : "/";
    const char *programFiles = std::getenv("KORVEX_PROGRAM_FILES");
    hadProgramFiles_ = programFiles != nullptr;
    previousProgramFiles_ = programFiles != nullptr ? programFiles : "";
    setenv("KORVEX_PROGRAM_FILES", folder_.path().c_str(), 1);
    EXPECT_EQ(0, chdir(folder_.path().c_str()));
}

ModelFixture::~ModelFixture() {
    model_.reset();
    if (chdir(previousDirectory_.c_str()) != 0) {
        ADD_FAILURE() << "cannot return to " << previousDirectory_;
    }
    if (hadProgramFiles_) {
        setenv("KORVEX_PROGRAM_FILES", previousProgramFiles_.c_str(), 1);
    } else {
        unsetenv("KORVEX_PROGRAM_FILES");
    }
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
    deviceModel.controllerLink().setControllerHidPath(kControllerPath);
    deviceModel.selectController(0, false, false);
    return controller;
}

}  // namespace korvex::test
