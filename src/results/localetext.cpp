// SPDX-License-Identifier: MIT
#include "results/localetext.h"

#include <QStringList>

#include "engine/working.h"
#include "refdata/conversions.h"

namespace velmora::results {

namespace {

// Qt has no call for the date separator; the locale's short date format shows it between its
// first two fields ("dd.MM.yy", "M/d/yy", "d MMM yyyy").
QString dateseparator(const QLocale& locale) {
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('\'')) return QString(c);
    }
    return QStringLiteral("/");
}

}  // namespace

QString generalnumber(double value, const QLocale& locale) {
    return QString::fromStdString(refdata::formatgeneral(value))
        .replace(QLatin1Char('.'), locale.decimalPoint());
}

QString resultdate(QDate date, const QLocale& locale) {
    const QString separator = dateseparator(locale);
    QString month = locale.toString(date, QStringLiteral("MMM"));
    // "Dez." before a dot would read "Dez..": the separator stands for the abbreviation's dot.
    if (month.endsWith(separator)) month.chop(separator.size());
    return locale.toString(date, QStringLiteral("dd")) + separator + month + separator +
           locale.toString(date, QStringLiteral("yyyy"));
}

QString workingtip(const engine::SizingAttempt& attempt, const QLocale& locale) {
    QStringList lines;
    for (const std::string& line :
         engine::workinglines(attempt, locale.decimalPoint().toStdString())) {
        lines << QString::fromStdString(line);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace velmora::results
