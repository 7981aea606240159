#pragma once
// Helpers of the download tests: an image with one log that cannot
// be stored, and the golden side of the row-by-row check of a download: each
// log kind's collection scans the image and every item stores itself by its
// own store call, as the kinds' own tests do it, without the store sequence.

#include "support/StoreImageSupport.h"

#include "model/clsInstrument.h"
#include "records/clsAlarmEvents.h"
#include "records/clsAlarms.h"
#include "records/clsHistorys.h"
#include "records/clsIntervals.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsTroubleEvents.h"
#include "support/StoreDatabase.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace autorun {

// The image with a log of every kind, its first history block's last entry
// running past the block's end: that log is found but cannot be stored.
inline QByteArray imageWithCorruptedHistory()
{
    QByteArray bytes = storeimage::image({});
    HistoryEncoder::BlockDef d = storeimage::historyBlock(0);
    d.levels.clear();
    QByteArray b = HistoryEncoder::encodeBlock(d);
    const int first = HistoryEncoder::firstEntryOffset(d);
    for (int k = 0; k < (506 - first) / 8; ++k) {
        const char e[] = {char(0xA0), 0, char(k + 1), 0, 1, 1, 0, 0};
        b.replace(first + 8 * k, 8, QByteArray(e, 8));
    }
    const char last[] = {char(0xA0), 0, 99, 0, 99, 1};
    b.replace(506, 6, QByteArray(last, 6));
    bytes.replace(int(HistoryEncoder::blockOffset(0)), b.size(), b);
    return bytes;
}

template <class C, class Store>
void storeDirectly(const QString &image, clsInstrument &instrument, Store store)
{
    C c;
    c.setModelName(QStringLiteral("MORVEX"));
    c.ReadBinaryLog(image);
    for (qsizetype i = 1; i <= c.Count(); ++i) {
        c.Item(i)->setInstrument(&instrument);
        EXPECT_TRUE(store(*c.Item(i)));
    }
}

// Every kind of the store sequence, in its order, into the database at
// AppGlobals::DatabasePath.
inline void storeEveryKind(const QString &image, clsInstrument &instrument)
{
    auto update = [](auto &item) {
        QString why;
        return item.Update(StoreDatabase(), &why);
    };
    storeDirectly<clsIntervals>(image, instrument, update);
    storeDirectly<clsAlarms>(image, instrument, update);
    storeDirectly<clsAlarmEvents>(image, instrument, update);
    storeDirectly<clsTroubleEvents>(image, instrument, update);
    storeDirectly<clsHistorys>(image, instrument,
                               [](clsHistory &h) { return h.HistoryUpdate(StoreDatabase()); });
    storeDirectly<clsPowerEvents>(image, instrument, update);
    storeDirectly<clsSettingEvents>(image, instrument, update);
}

} // namespace autorun
