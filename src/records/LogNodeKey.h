#pragma once
// Keys of the log navigator: every node of the log tree and every entry of the
// log list is named by "<payload> <letter>". The letter says what the node is
// (model root, serial/station/user group, month, kind folder, or a single
// log's kind); the payload says which one. The letter is always the text after
// the last blank and the payload the key less its last two characters, since
// a payload may itself hold blanks (an ID with inner blanks).
//
// Tree payloads only have to be unique: the root's is its 0-based model index,
// the first level's "<model number>." and the node text, each deeper level
// appends its own text to its parent's. Every text goes in as "<length>:" and
// the text, so joined texts can never run into each other (serial "A1" with
// station "23" against serial "A12" with station "3"). List entries of single
// logs carry the log's Log_head SeqNo as payload.

#include <QList>
#include <QString>

namespace LogNodeKey {

// Letters of the tree's root and group levels.
constexpr QChar RootLetter = u'#';
constexpr QChar SerialLetter = u'S';
constexpr QChar StationLetter = u'T';
constexpr QChar UserLetter = u'U';
constexpr QChar MonthLetter = u'M';

// One log kind: its kind folder in the tree and its entries in the list.
struct KindInfo {
    QChar folderLetter;
    QChar itemLetter;
    int types;        // Log_head Types code
    int folderText;   // numbered text of the folder's caption
    bool hiddenOnly;  // folder shown only in the hidden service mode
    const char *icon; // list icon (trend kinds choose theirs by Sampling)
};

// The kinds in the order their folders stand under a month.
const QList<KindInfo> &Kinds();
// Lookups; nullptr when the letter or code names no kind. Letters are
// compared case-sensitively ("E" alarm-events folder, "e" benzene entry).
const KindInfo *KindByFolderLetter(QChar letter);
const KindInfo *KindByItemLetter(QChar letter);
const KindInfo *KindByTypes(int types);

enum class LetterClass { None, Root, Group, KindFolder, Item };
LetterClass Classify(QChar letter);
// The letter of a key (the character after the last blank), or a null QChar
// when the key does not end in "<blank><one character>".
QChar Letter(const QString &key);
// The key less its last two characters.
QString Payload(const QString &key);

// "<index> #", index 0-based.
QString RootKey(int modelIndex);
// Payload of a first-level group node of the model at 1-based position.
QString FirstLevelPayload(int modelNumber, const QString &text);
// Payload of a deeper group node below parentPayload.
QString ChildPayload(const QString &parentPayload, const QString &text);
QString Make(const QString &payload, QChar letter);
// List entry of one stored log.
QString ItemKey(qint64 seqNo, QChar itemLetter);

} // namespace LogNodeKey
