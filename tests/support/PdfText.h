#pragma once
// Text read back from printed PDFs.

#include <QString>

// pdftotext writes "ff", "fi", "fl" ... as one ligature character where the
// font has one; tests compare the letters.
inline QString foldLigatures(QString s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s[i].unicode() >= 0xFB00 && s[i].unicode() <= 0xFB06)
            s.replace(i, 1, QString(s[i]).normalized(QString::NormalizationForm_KC));
    }
    return s;
}
