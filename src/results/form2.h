// SPDX-License-Identifier: MIT
// The result window: created for one case, it runs the sizing when it loads.
#pragma once

#include <QWidget>

#include "shell/appcontext.h"

namespace velmora {

class form2 : public QWidget {
    Q_OBJECT
  public:
    explicit form2(AppContext& app, QWidget* parent = nullptr);

  private:
    AppContext& app_;
};

}  // namespace velmora
