/*
 * Checks how LogCollection files items, finds them and lets them go, using a small fake item in
 * place of a real record. Add creates an item under a key and passes the collection's model name
 * and instrument on to it; Item and Remove then take a position or a key. The key an item is filed
 * under and the key the item itself carries are separate, and the last test clears the second to
 * tell them apart.
 */
#include "records/LogCollection.h"

#include <gtest/gtest.h>

namespace {
// The least an item must offer the wrapper.
struct FakeItem {
    QString key;
    qint64 seqNo = -1;
    QString model;
    // Starts as true so that a reset by Add can be seen.
    bool error = true;
    clsInstrument *instrument = nullptr;
    QString Key() const { return key; }
    void setKey(const QString &k) { key = k; }
    void setSeqNo(qint64 s) { seqNo = s; }
    void setModelName(const QString &m) { model = m; }
    void setError(bool e) { error = e; }
    void setInstrument(clsInstrument *i) { instrument = i; }
};
clsInstrument *fakeInstrument()
{
    // The address is only stored and compared, never followed, so no instrument has to exist.
    return reinterpret_cast<clsInstrument *>(0x1000);
}
} // namespace

TEST(LogCollection, AddCopiesCollectionStateAndRefusesDuplicateKeys)
{
    LogCollection<FakeItem> c({.addResetsError = true, .clearOnlyOwnKeyed = true});
    c.setModelName(QStringLiteral("MX-6"));
    FakeItem *a = c.Add(QStringLiteral(" L1048576"), 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->key, QStringLiteral(" L1048576"));
    EXPECT_EQ(a->seqNo, 0);
    EXPECT_EQ(a->model, QStringLiteral("MX-6"));
    EXPECT_FALSE(a->error);
    // No instrument was set when this item was added; the next one, added after setInstruments,
    // receives it.
    EXPECT_EQ(a->instrument, nullptr);
    c.setInstruments(fakeInstrument());
    FakeItem *b = c.Add(QStringLiteral(" L1048832"), 7);
    EXPECT_EQ(b->instrument, fakeInstrument());
    // A key already in use gives null and leaves the count alone, so callers must check the
    // result.
    EXPECT_EQ(c.Add(QStringLiteral(" L1048576"), 1), nullptr);
    EXPECT_EQ(c.Count(), 2);

    // A kind that keeps Error as the item made it.
    LogCollection<FakeItem> other;
    EXPECT_TRUE(other.Add(QStringLiteral("k"), 0)->error);
}

TEST(LogCollection, ItemByPositionOrKeyAndEnumerationOrder)
{
    LogCollection<FakeItem> c;
    EXPECT_EQ(c.Count(), 0);
    // Deliberately unsorted, so insertion order cannot be mistaken for key order.
    for (const char *k : {" L3", " L1", " L2"})
        c.Add(QString::fromLatin1(k), 0);
    EXPECT_EQ(c.Item(1)->key, QStringLiteral(" L3"));
    EXPECT_EQ(c.Item(3)->key, QStringLiteral(" L2"));
    EXPECT_EQ(c.Item(0), nullptr);
    EXPECT_EQ(c.Item(4), nullptr);
    EXPECT_EQ(c.Item(" L1")->key, QStringLiteral(" L1"));
    EXPECT_EQ(c.Item(" L9"), nullptr);
    QStringList order;
    for (FakeItem *it : c)
        order << it->key;
    EXPECT_EQ(order, QStringList({" L3", " L1", " L2"}));

    // Position 1 is L3, so removing that key next fails. Once L2 is gone too, L1 has moved up to
    // position 1.
    EXPECT_TRUE(c.Remove(1));
    EXPECT_FALSE(c.Remove(" L3"));
    EXPECT_TRUE(c.Remove(" L2"));
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Item(" L1"), c.Item(1));
}

TEST(LogCollection, ClearAndSelectedItemFollowOwnKeys)
{
    LogCollection<FakeItem> intervals({.addResetsError = true, .clearOnlyOwnKeyed = true});
    intervals.Add(" L1", 0);
    intervals.Add(" L2", 0)->key.clear(); // a scan clears the item's own key
    intervals.Add(" L3", 0);
    intervals.setSelectedItem(intervals.Item(" L2"));
    // Selection goes by the item's own key, which is blank here although the collection still
    // finds the item under L2.
    EXPECT_EQ(intervals.SelectedItem(), nullptr);
    intervals.setSelectedItem(intervals.Item(" L3"));
    EXPECT_EQ(intervals.SelectedItem(), intervals.Item(" L3"));
    // With clearOnlyOwnKeyed, L1 and L3 go and the item with the blank key stays. The selected L3
    // went with them.
    intervals.Clear();
    ASSERT_EQ(intervals.Count(), 1);
    EXPECT_NE(intervals.Item(" L2"), nullptr);
    EXPECT_EQ(intervals.SelectedItem(), nullptr);
    intervals.setSelectedItem(nullptr);
    EXPECT_EQ(intervals.SelectedItem(), nullptr);

    LogCollection<FakeItem> alarms;
    alarms.Add(" L1", 0)->key.clear();
    alarms.Add(" L2", 0);
    // Without the option, a blank own key does not save an item.
    alarms.Clear();
    EXPECT_EQ(alarms.Count(), 0);
}
