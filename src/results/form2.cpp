// SPDX-License-Identifier: MIT
#include "results/form2.h"

#include "shell/chrome.h"

namespace velmora {

form2::form2(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("form2"));
    setWindowTitle(QStringLiteral("Velmora Result"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::px(11730), ui::px(9495));
}

}  // namespace velmora
