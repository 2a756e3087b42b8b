// SPDX-License-Identifier: MIT
// The visible result table: four labels per accepted conductor size.
#pragma once

#include <vector>

#include "shell/records.h"

class QLabel;
class QWidget;

namespace velmora::results {

// Creates the labels of the first rowcount rows of results on form, column by column, named
// Lblsize<i>, Lbl<i>, Lblm<i> and Lblr<i>, and coloured by the row's marks.
std::vector<QLabel*> buildrows(QWidget& form, const ResultTable& results, int rowcount);

}  // namespace velmora::results
