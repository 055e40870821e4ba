#pragma once

#include <QWidget>

namespace korvex::panel {

// A square whose side shows an area setting: 100 percent draws 60 pixels.
class clickAreaBoxWidget : public QWidget {
    Q_OBJECT

public:
    explicit clickAreaBoxWidget(QWidget *parent = nullptr);

    void setAreaPercent(int percent);
    int areaPercent() const { return areaPercent_; }
    // The square's side in pixels for a percentage; never below one pixel.
    static int sideFor(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int areaPercent_ = 100;
};

}  // namespace korvex::panel
