#pragma once

#include <QWidget>
#include <vector>

class QPaintEvent;

namespace korvex::panel {

// The column of "N Point" labels beside the point-set slider, one per point set from the top;
// in the advanced view a grey band marks the sets that linearize.
class calibrationOptionWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int linearizationPoints = 9;

    calibrationOptionWidget(QWidget *parent, bool advancedView);

    void addOption(int pointCount);
    const std::vector<int> &options() const { return options_; }
    int linearizationOptionCount() const { return linearizationCount_; }
    int firstLinearizationOption() const { return firstLinearization_; }
    // Whether the band is drawn: the advanced view with two or more linearizing sets.
    bool showsLinearizationBand() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<int> options_;
    int linearizationCount_ = 0;
    int firstLinearization_ = -1;
    int fontSize_ = 9;
    int fontHeight_ = 0;
    int labelWidth_ = 0;
    float spacing_ = 0;
    bool advancedView_;
};

}  // namespace korvex::panel
