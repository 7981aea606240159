#pragma once
// The keyed collection that every log kind's collection class wraps
// (clsIntervals, clsAlarms, clsAlarmEvents, ...): the items in the order they
// were added, each under a key " L<offset>" naming where its block lay in the
// memory image, plus the few plain properties the download panel reads.
//
// The item class T must offer: QString Key() const; setKey(QString);
// setSeqNo(qint64); setModelName(QString); setInstrument(clsInstrument *);
// and, when the collection resets Error on Add, setError(bool).
//
// Failures are results, never exceptions: a duplicate key makes Add return
// nullptr, an absent key or position makes Item return nullptr and Remove
// return false.

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class clsInstrument;

// How one log kind's collection differs from the common wrapper.
struct LogCollectionPolicy {
    // clsIntervals resets a new item's Error flag in Add; the others leave it.
    bool addResetsError = false;
    // clsIntervals' Clear removes only the items whose own Key is not empty;
    // the others remove every item.
    bool clearOnlyOwnKeyed = false;
};

template <class T>
class LogCollection {
    struct Entry {
        QString key;
        std::unique_ptr<T> item;
    };

public:
    explicit LogCollection(LogCollectionPolicy policy = {}) : m_policy(policy) {}
    LogCollection(const LogCollection &) = delete;
    LogCollection &operator=(const LogCollection &) = delete;
    virtual ~LogCollection() = default;

    // The instrument model name, copied into every item that Add creates.
    QString ModelName() const { return m_modelName; }
    void setModelName(const QString &v) { m_modelName = v; }

    // Text naming a failed step, for the caller.
    QString FailLine() const { return m_failLine; }
    void setFailLine(const QString &v) { m_failLine = v; }

    QString MessageString() const { return m_messageString; }
    void setMessageString(const QString &v) { m_messageString = v; }

    // The connected instrument (not owned), handed to every new item.
    clsInstrument *Instruments() const { return m_instruments; }
    void setInstruments(clsInstrument *v) { m_instruments = v; }

    // The selected item: remembered by its own Key; nullptr when none or when
    // no item stands under that key any more.
    T *SelectedItem() const { return m_selectedKey.isEmpty() ? nullptr : Item(m_selectedKey); }
    void setSelectedItem(const T *item) { m_selectedKey = item ? item->Key() : QString(); }

    // Creates an item under key; nullptr when the key is already taken.
    T *Add(const QString &key, qint64 seqNo)
    {
        if (m_index.contains(key))
            return nullptr;
        auto item = std::make_unique<T>();
        item->setKey(key);
        item->setSeqNo(seqNo);
        item->setModelName(m_modelName);
        if constexpr (requires(T & t) { t.setError(false); }) {
            if (m_policy.addResetsError)
                item->setError(false);
        }
        if (m_instruments)
            item->setInstrument(m_instruments);
        T *raw = item.get();
        m_index.insert(key, int(m_items.size()));
        m_items.push_back({key, std::move(item)});
        return raw;
    }

    // By 1-based position.
    T *Item(qsizetype position) const
    {
        if (position < 1 || position > qsizetype(m_items.size()))
            return nullptr;
        return m_items[size_t(position - 1)].item.get();
    }
    // By the key the item was added under.
    T *Item(const QString &key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : m_items[size_t(*it)].item.get();
    }

    qsizetype Count() const { return qsizetype(m_items.size()); }

    bool Remove(qsizetype position)
    {
        if (position < 1 || position > qsizetype(m_items.size()))
            return false;
        eraseAt(size_t(position - 1));
        return true;
    }
    bool Remove(const QString &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return false;
        eraseAt(size_t(*it));
        return true;
    }

    // From the last item to the first, removes each item by its own Key (or,
    // for the kinds that clear everything, every item).
    void Clear()
    {
        for (size_t i = m_items.size(); i-- > 0;) {
            if (m_policy.clearOnlyOwnKeyed) {
                const QString own = m_items[i].item->Key();
                if (own.isEmpty())
                    continue;
                Remove(own);
                if (i > m_items.size())
                    i = m_items.size();
            } else {
                eraseAt(i);
            }
        }
    }

    // Enumeration in insertion order (range-for over the items).
    class const_iterator {
    public:
        using Inner = typename std::vector<Entry>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        T *operator*() const { return m_it->item.get(); }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

private:
    void eraseAt(size_t i)
    {
        m_items.erase(m_items.begin() + std::ptrdiff_t(i));
        m_index.clear();
        for (size_t k = 0; k < m_items.size(); ++k)
            m_index.insert(m_items[k].key, int(k));
    }

    LogCollectionPolicy m_policy;
    std::vector<Entry> m_items;
    QHash<QString, int> m_index;
    QString m_modelName;
    QString m_failLine;
    QString m_messageString;
    QString m_selectedKey;
    clsInstrument *m_instruments = nullptr;
};
