// SPDX-License-Identifier: MIT
// The input window: one circuit described by lists and text boxes; "Result" opens form2.
#pragma once

#include <QWidget>

#include "shell/appcontext.h"

namespace velmora {

class Velmoramain : public QWidget {
    Q_OBJECT
  public:
    explicit Velmoramain(AppContext& app, QWidget* parent = nullptr);

  private:
    AppContext& app_;
};

}  // namespace velmora
