// SPDX-License-Identifier: MIT
#include "shell/navigation.h"

namespace velmora {

void endprogram() {
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

}  // namespace velmora
