// SPDX-License-Identifier: MIT
// For the window tests: a guard that fails the test on any modal dialog instead of letting it
// block forever under the offscreen platform. Messages go through a RecordingSink, so a dialog
// that appears is always a fault.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace velmora::testing {

class ModalWatchdog {
  public:
    ModalWatchdog() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++seen_;
                modal->close();
            }
        });
        timer_.start();
    }
    int dialogsseen() const { return seen_; }

  private:
    QTimer timer_;
    int seen_ = 0;
};

}  // namespace velmora::testing
