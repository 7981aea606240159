#pragma once
// The system's words for an error, in the language of the text table in
// force (not the process locale's), for a cause told to the operator. Every
// cause from the system that reaches a box, a line or a page goes through
// here, so that one sentence never mixes two languages and the Japanese
// never strays from the glossary's terms (glibc's Japanese says ディレクトリ
// where the program says フォルダ).

#include <QString>

class QIODevice;

namespace SystemWords {

// The words for an error number. The errors a file, a folder, a disk or a
// lock meets are worded by the text table; for any other the English table
// gives the C locale's words and the Japanese one a sentence that names the
// number. Never empty, but for 0 (no error), which gives nothing.
QString Of(int error);

// The words for why a file failed, from what the file itself recorded (Qt
// keeps the system's words of the failing call, not its number): the number
// behind those words, else a folder where a file was asked for, else that
// the system gave no reason. Never empty.
QString OfFile(const QIODevice &file);

// The C locale's words for an error number, whatever the texts' language:
// for lines of the communication log, which is written in English.
QString InEnglish(int error);

} // namespace SystemWords
