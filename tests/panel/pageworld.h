#pragma once

#include <QJsonObject>
#include <QSignalSpy>
#include <QString>
#include <memory>

#include "screenmodel.h"

namespace korvex::test {

// A settings page over the real device model, the emulator behind it with one USB controller.
// The page is built when the test has set the global settings it needs.
template <typename Page>
class PageWorld {
public:
    explicit PageWorld(const char *scenario = R"({"controllers": [{"kind": "usb", "id": 1}]})")
        : world(scenario) {}

    bool ready() const { return world.error().empty(); }
    model::QWDriverInterface &model() { return world.model(); }
    model::GlobalSettings &settings() { return *world.model().globalSettings(); }
    EmulatorProcess &emulator() { return world.emulator(); }

    Page &build() {
        page = std::make_unique<Page>(nullptr, &world.model());
        changes = std::make_unique<QSignalSpy>(page.get(), &Page::settingsChanged);
        page->show();
        return *page;
    }
    template <typename Widget>
    Widget *child(const char *name) const {
        return page->template findChild<Widget *>(QString::fromLatin1(name));
    }
    // What the driver of the first controller holds in effect ("sent") or saved ("stored").
    QJsonObject driver(const char *which) {
        return world.emulator().controllerState(0).value(which).toObject();
    }

    ScreenModel world;
    std::unique_ptr<Page> page;
    std::unique_ptr<QSignalSpy> changes;
};

}  // namespace korvex::test
