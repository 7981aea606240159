/*
 * Merges the numbered lines of several text files into one hash, and keeps beside each number the
 * file and line that defined it, so that a later duplicate can name the first place. A file or
 * line that cannot be used is listed in m_problems and skipped, and loading goes on.
 */
#include "shared/ResTextTable.h"

#include <QDir>
#include <QFile>

#include <algorithm>

ResTextTable ResTextTable::fromFolder(const QString &folder)
{
    ResTextTable table;
    const QDir dir(folder);
    // Name order decides which file's definition wins when two define the same number.
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            table.m_problems << QStringLiteral("%1: cannot be read").arg(f.fileName());
            continue;
        }
        table.addText(QString::fromUtf8(f.readAll()), f.fileName());
    }
    return table;
}

void ResTextTable::addText(const QString &text, const QString &origin)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A byte order mark left in front would hide a "#" or keep the number from being read.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(origin).arg(i + 1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        // With no tab, or one at the very start, ok stays false and the line is reported below.
        const int number = tab > 0 ? line.left(tab).trimmed().toInt(&ok) : 0;
        // Text numbers are 16-bit signed in the tables' original form.
        if (!ok || number < -32768 || number > 32767) {
            m_problems << QStringLiteral("%1: not NUMBER<TAB>TEXT").arg(where);
            continue;
        }
        if (m_texts.contains(number)) {
            m_problems << QStringLiteral("%1: text %2 already defined at %3")
                              .arg(where)
                              .arg(number)
                              .arg(m_origin.value(number));
            continue;
        }
        // Only the first tab separates; later tabs and outer blanks stay in the text.
        m_texts.insert(number, line.mid(tab + 1));
        m_origin.insert(number, where);
    }
}

QList<int> ResTextTable::numbers() const
{
    QList<int> list = m_texts.keys();
    std::sort(list.begin(), list.end());
    return list;
}
