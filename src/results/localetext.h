// SPDX-License-Identifier: MIT
// Numbers and dates as the user's locale writes them in the result window.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include "engine/sizing.h"

namespace velmora::results {

// The general number format (shortest text of up to 15 significant digits, no grouping, no
// trailing zeros) with the locale's decimal separator.
QString generalnumber(double value, const QLocale& locale = QLocale());

// The date by the pattern dd/MMM/yyyy: two-digit day, the locale's abbreviated month name and
// four-digit year, with the locale's date separator in place of each slash.
QString resultdate(QDate date, const QLocale& locale = QLocale());

// The working of a result row in a few lines, with the locale's decimal separator.
QString workingtip(const engine::SizingAttempt& attempt, const QLocale& locale = QLocale());

}  // namespace velmora::results
