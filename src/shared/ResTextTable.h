#pragma once
// One language's table of numbered texts, merged from every "NUMBER<TAB>TEXT"
// file of a folder (the compiled-in ":/texts/EN" and ":/texts/JP"). Each area
// of the program keeps its texts in a file of its own, so the loader has to
// notice a number defined twice or a line it cannot read: it keeps the first
// definition and lists the problem, and the table test fails on any problem.

#include <QHash>
#include <QString>
#include <QStringList>

class ResTextTable {
public:
    // Reads every "*.txt" file of the folder, in name order.
    static ResTextTable fromFolder(const QString &folder);
    // Adds the lines of one file's text; `origin` names it in problem reports.
    void addText(const QString &text, const QString &origin);

    bool contains(int number) const { return m_texts.contains(number); }
    // The raw text (placeholders not expanded); empty when missing.
    QString text(int number) const { return m_texts.value(number); }
    QList<int> numbers() const;
    int size() const { return int(m_texts.size()); }
    // Duplicates, malformed lines, unreadable files: empty when all is well.
    const QStringList &problems() const { return m_problems; }

private:
    QHash<int, QString> m_texts;
    QHash<int, QString> m_origin;
    QStringList m_problems;
};
