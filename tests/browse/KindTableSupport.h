#pragma once
// A fresh log database for the browse tables of the event, history and
// snapshot kinds, with hand-made Log_head and detail rows: each row is given
// as column names and values, so a test names exactly what it stores.

#include "BrowseRecords.h"
#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"
#include "support/LocaleScope.h"
#include "support/LogStoreFixture.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseTableParts.h"

#include <QFont>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace kindtables {

inline const QString kModel = QStringLiteral("MOR'VEX"); // a quote reaches SQL only bound

using Columns = std::initializer_list<std::pair<const char *, QVariant>>;

inline QVariant at(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    return DbValue::date(OaDate::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s))));
}

inline QString dateText(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    return browsetest::dateText(OaDate::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s))));
}

// Back colour of a cell as the grid keeps it (invalid: no colour of its own).
inline QColor back(const VsGrid &g, int r, int c)
{
    return g.gridModel()->Style(r, c).back.value_or(QColor());
}
inline bool bold(const VsGrid &g, int r, int c)
{
    const auto f = g.gridModel()->Style(r, c).font;
    return f && f->bold();
}
inline QStringList rowTexts(const VsGrid &g, int r)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(r, c);
    return out;
}

class KindTableFixture : public LogStoreFixture {
protected:
    KindTableFixture() : LogStoreFixture(77) {}
    void SetUp() override
    {
        LogStoreFixture::SetUp();
        modMain::SetTextLanguage(modMain::TextLanguage::English);
    }
    void TearDown() override
    {
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        LogStoreFixture::TearDown();
    }

    void insert(const char *table, Columns columns)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto &[name, value] : columns) {
            names << QString::fromLatin1(name);
            marks << QStringLiteral("?");
            values << value;
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")),
                      marks.join(QStringLiteral(", "))),
             values);
    }
    // A Log_head row of the model with the usual identity.
    void head(qint64 seqNo, int types, Columns more = {})
    {
        insert("Log_head", {{"SeqNo", seqNo},
                            {"Types", types},
                            {"Model", kModel},
                            {"SerialNo", "SN-7"},
                            {"UserID", "Ann"},
                            {"StationID", "Tank 3"},
                            {"Dates", at(2024, 5, 6, 7, 8, 9)}});
        if (more.size() == 0)
            return;
        QStringList sets;
        QVariantList values;
        for (const auto &[name, value] : more) {
            sets << QString::fromLatin1(name) + QStringLiteral(" = ?");
            values << value;
        }
        values << seqNo;
        exec(QStringLiteral("UPDATE Log_head SET %1 WHERE SeqNo = ?").arg(sets.join(QStringLiteral(", "))),
             values);
    }

    VsGrid table, summary;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};

} // namespace kindtables
