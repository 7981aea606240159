#pragma once
// Printed words that run into each other: on a PDF page read back with its
// word boxes, two words of one line whose boxes overlap, or a word that holds
// two texts printed without a gap between them. With MORVEX_SHOTS set to a
// folder, the PDF is kept there for a look (pdftoppm makes PNGs of it).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace pdfoverlap {

struct Box {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// "a | b" for every two words of a line (their boxes share most of their
// height) whose boxes overlap by more than `slack` points.
inline QStringList Overlaps(std::vector<Box> words, double slack = 0.3)
{
    std::sort(words.begin(), words.end(), [](const Box &a, const Box &b) { return a.xMin < b.xMin; });
    QStringList out;
    for (size_t i = 0; i < words.size(); ++i) {
        for (size_t j = i + 1; j < words.size(); ++j) {
            const Box &a = words[i], &b = words[j];
            const double shared = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            const double height = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
            if (shared < 0.5 * height)
                continue;
            if (b.xMin < a.xMax - slack)
                out << a.text + QStringLiteral(" | ") + b.text;
        }
    }
    return out;
}

// Keeps the PDF in the shots folder under `name` when MORVEX_SHOTS is set.
inline void KeepForALook(const QString &pdfPath, const QString &name)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    const QString target = QDir(shots).filePath(name);
    QFile::remove(target);
    QFile::copy(pdfPath, target);
}

} // namespace pdfoverlap
