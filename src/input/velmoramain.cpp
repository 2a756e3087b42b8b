// SPDX-License-Identifier: MIT
#include "input/velmoramain.h"

#include "shell/chrome.h"

namespace velmora {

Velmoramain::Velmoramain(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("Velmoramain"));
    setWindowTitle(QStringLiteral("Velmora"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::px(12015), ui::px(7680));
}

}  // namespace velmora
