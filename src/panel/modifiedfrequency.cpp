/*
 * Counts down once a second and reverts at zero unless a button ends it first; the revert button
 * and the expired countdown emit the same signal, while keeping closes the dialog without one.
 */
#include "panel/modifiedfrequency.h"

#include <QCoreApplication>

#include "ui_modifiedfrequency.h"

namespace korvex::panel {

namespace {
constexpr int countdownInterval = 1000;
}

ModifiedFrequency::ModifiedFrequency(QWidget *parent, int seconds)
    : QDialog(parent), ui_(std::make_unique<Ui::ModifiedFrequency>()), seconds_(seconds) {
    // The generated setupUi() also connects the on_..._clicked slots by name, so renaming a button
    // or its slot breaks the link silently.
    ui_->setupUi(this);
    showSecondsLeft();
    connect(&timer_, &QTimer::timeout, this, &ModifiedFrequency::timeout);
    timer_.start(countdownInterval);
}

ModifiedFrequency::~ModifiedFrequency() = default;

void ModifiedFrequency::showSecondsLeft() {
    // A count, so that a translation can tell one second from several.
    ui_->pushButtonRevert->setText(QCoreApplication::translate(
        "ModifiedFrequency", "Revert (Selecting in %n seconds)", nullptr, seconds_));
}

void ModifiedFrequency::timeout() {
    --seconds_;
    showSecondsLeft();
    // Started with 10, the tenth tick reverts.
    if (seconds_ == 0) {
        timer_.stop();
        emit revertToCurrentConfiguration();
        close();
    }
}

void ModifiedFrequency::on_pushButtonRevert_clicked() {
    timer_.stop();
    emit revertToCurrentConfiguration();
    close();
}

void ModifiedFrequency::on_pushButtonKeep_clicked() {
    timer_.stop();
    close();
}

}  // namespace korvex::panel
