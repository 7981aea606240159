/*
 * Joins payloads and letters into navigator keys, takes such keys apart again, and looks up log
 * kinds by letter or Types code. One static table feeds the lookups, Classify and the tree's kind
 * folders. Group payloads grow level by level: FirstLevelPayload starts one, ChildPayload extends
 * it, and Make adds the letter last.
 */
#include "records/LogNodeKey.h"

#include "records/LogHead.h"

namespace LogNodeKey {

const QList<KindInfo> &Kinds()
{
    // clang-format off
    static const QList<KindInfo> kinds = {
        {u'I', u'G', LogTypes::Interval,      5624, false, "Interval0"},
        {u'J', u'a', LogTypes::BarHole,       5677, false, "Barhole"},
        {u'N', u'b', LogTypes::BumpTest,      5678, false, "BumpTest"},
        {u'O', u'c', LogTypes::Snapshot,      5679, false, "SnapShot"},
        {u'f', u'e', LogTypes::Benzene,       5689, false, "BenzeneMode"},
        {u'Y', u'd', LogTypes::LeakCheck,     5720, false, "Leak"},
        {u'A', u'K', LogTypes::AlarmTrend,    5625, false, "Alarm0"},
        {u'D', u'H', LogTypes::Calibration,   5673, false, "History"},
        {u'E', u'V', LogTypes::AlarmEvents,   5627, false, "AEvent"},
        {u'B', u'W', LogTypes::TroubleEvents, 5628, false, "TEvent"},
        {u'R', u'P', LogTypes::PowerEvents,   5629, true,  "PEvent"},
        {u'Z', u'z', LogTypes::SettingEvents, 5688, true,  "SEvent"},
        {u'X', u'Q', LogTypes::SensorChange,  5630, false, "Change"},
    };
    // clang-format on
    return kinds;
}

// The returned pointer stays valid until the program ends, because Kinds() hands out a static list
// that is const.
template <typename Match>
static const KindInfo *findKind(Match match)
{
    for (const KindInfo &k : Kinds())
        if (match(k))
            return &k;
    return nullptr;
}

const KindInfo *KindByFolderLetter(QChar letter)
{
    return findKind([&](const KindInfo &k) { return k.folderLetter == letter; });
}

const KindInfo *KindByItemLetter(QChar letter)
{
    return findKind([&](const KindInfo &k) { return k.itemLetter == letter; });
}

const KindInfo *KindByTypes(int types)
{
    return findKind([&](const KindInfo &k) { return k.types == types; });
}

LetterClass Classify(QChar letter)
{
    if (letter.isNull())
        return LetterClass::None;
    if (letter == RootLetter)
        return LetterClass::Root;
    // The fixed letters are tested before the table, so a kind given S, T, U or M would be taken
    // for a group.
    if (letter == SerialLetter || letter == StationLetter || letter == UserLetter || letter == MonthLetter)
        return LetterClass::Group;
    if (KindByFolderLetter(letter))
        return LetterClass::KindFolder;
    if (KindByItemLetter(letter))
        return LetterClass::Item;
    return LetterClass::None;
}

QChar Letter(const QString &key)
{
    // A two-character key such as " #" passes here, with an empty payload.
    if (key.size() < 2 || key.at(key.size() - 2) != u' ' || key.back() == u' ')
        return {};
    return key.back();
}

QString Payload(const QString &key)
{
    return key.size() < 3 ? QString() : key.left(key.size() - 2);
}

QString RootKey(int modelIndex)
{
    return Make(QString::number(modelIndex), RootLetter);
}

// An empty text still leaves "0:" behind, so it keeps its own place in the payload.
static QString lengthPrefixed(const QString &text)
{
    return QString::number(text.size()) + u':' + text;
}

QString FirstLevelPayload(int modelNumber, const QString &text)
{
    // The dot ends the model number, so it cannot merge with the length: model 1 with serial "A1"
    // gives "1.2:A1", and station "23" below it "1.2:A12:23".
    return QString::number(modelNumber) + u'.' + lengthPrefixed(text);
}

QString ChildPayload(const QString &parentPayload, const QString &text)
{
    return parentPayload + lengthPrefixed(text);
}

QString Make(const QString &payload, QChar letter)
{
    return payload + u' ' + letter;
}

QString ItemKey(qint64 seqNo, QChar itemLetter)
{
    return Make(QString::number(seqNo), itemLetter);
}

} // namespace LogNodeKey
