#include "ui/report/CertificateFill.h"

#include "shared/modMainLocale.h"
#include "ui/grid/VsGridModel.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace CertificateFill {

namespace {
// The table's mark of a sensor whose life warning was set.
const QString kLifeMark = QStringLiteral(" !");

// The date part of a general date text (the short date, or the short date, a
// blank and the time), read back through the locale's own forms whatever the
// order of day, month and year and whatever blanks the date holds, given as
// the locale's short date; empty when the text does not read as one.
QString generalDatePart(const QString &generalText)
{
    const QLocale locale;
    const QString dateFormat = modMain::GetLocaleText(modMain::kLocaleShortDate);
    const QString timeFormat = modMain::GetLocaleText(modMain::kLocaleTimeFormat);
    const auto shortDate = [&](const QDate &day) { return locale.toString(day, QLocale::ShortFormat); };
    if (const QDate day = locale.toDate(generalText, dateFormat); day.isValid())
        return shortDate(day);
    // A date of some locales holds blanks itself ("11 Mar 2024"): the time
    // begins at whichever blank leaves a date before it and a time after it.
    for (qsizetype blank = generalText.indexOf(QLatin1Char(' ')); blank >= 0;
         blank = generalText.indexOf(QLatin1Char(' '), blank + 1)) {
        const QDate day = locale.toDate(generalText.left(blank), dateFormat);
        if (day.isValid() && locale.toTime(generalText.mid(blank + 1), timeFormat).isValid())
            return shortDate(day);
    }
    return {};
}
} // namespace

std::optional<qint64> RecordNumber(const VsGridModel &browse, int beforeRow)
{
    bool ok = false;
    const qint64 n = browse.TextMatrix(beforeRow, kRecordColumn).trimmed().toLongLong(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

QString IssueDate(const QString &dateCell)
{
    const QString date = generalDatePart(dateCell);
    if (!date.isEmpty())
        return date;
    const qsizetype blank = dateCell.indexOf(QLatin1Char(' '));
    return blank >= 1 ? dateCell.left(blank) : dateCell;
}

void SplitGasHeader(const QString &header, QString &gas, QString &range)
{
    QString number;
    modMain::SplitHeaderScale(header, gas, number);
    // The unit is what follows the first "(" of the header without its number,
    // less the closing parenthesis.
    const qsizetype open = gas.indexOf(QLatin1Char('('));
    QString unit = gas.mid(open + 1);
    unit.chop(1);
    range = QStringLiteral("0-") + number + unit;
}

void FromGrids(CertificateFields &f, const VsGridModel &browse, const VsGridModel &summary, int beforeRow,
               const CertificateStore::Calibration &cal)
{
    const int headerRow = beforeRow - 1;
    const int afterRow = beforeRow + 1;
    f.lblDate_val = IssueDate(browse.TextMatrix(headerRow, kDateColumn));
    f.lblNumber_val.clear();
    f.lblSerial_val = summary.TextMatrix(1, 1);
    f.lblManu_val = kManufacturer;
    f.lblModel_val = kModel;
    f.lblStation_val = summary.TextMatrix(2, 1);
    f.lblUser_val = summary.TextMatrix(3, 1);
    for (int g = 0; g < CertificateFields::kGasColumns; ++g) {
        const size_t i = size_t(g);
        const int c = kFirstGasColumn + g;
        const QString after = browse.TextMatrix(afterRow, c);
        if (after == kNoReading) {
            for (CertificateFields::GasRow *row :
                 {&f.lblGas, &f.lblGasRange, &f.lblGasCons, &f.lblGasBefore, &f.lblGasAfter, &f.lblResult})
                (*row)[i].clear();
            continue;
        }
        QString header = browse.TextMatrix(headerRow, c);
        if (!header.contains(QLatin1Char('(')) && !cal.headers[i].isEmpty())
            header = cal.headers[i] + (header.endsWith(kLifeMark) ? kLifeMark : QString());
        SplitGasHeader(header, f.lblGas[i], f.lblGasRange[i]);
        f.lblGasBefore[i] = browse.TextMatrix(beforeRow, c);
        f.lblGasAfter[i] = after;
        f.lblGasCons[i] = after;
        // A report never passes a gas the instrument failed.
        f.lblResult[i] = cal.failed[i] ? QStringLiteral("FAIL") : QStringLiteral("PASS");
    }
}

CertificateStore::Texts TextsOf(const CertificateFields &f)
{
    CertificateStore::Texts t;
    t.laboName = f.txtLABO_NAME;
    t.laboAddress = f.txtLABO_ADR;
    t.standard = f.txtSTD;
    t.traceability = f.txtTRACE;
    t.environmental = f.txtENV;
    t.observations = f.txtOBSERV;
    t.executor = f.txtEXEC;
    return t;
}

void SetTexts(CertificateFields &f, const CertificateStore::Texts &t)
{
    f.txtLABO_NAME = t.laboName;
    f.txtLABO_ADR = t.laboAddress;
    f.txtSTD = t.standard;
    f.txtTRACE = t.traceability;
    f.txtENV = t.environmental;
    f.txtOBSERV = t.observations;
    f.txtEXEC = t.executor;
}

} // namespace CertificateFill
