#pragma once
// The system's words for an error number, in the language of the text table
// in force, for a cause told to the operator.

#include <QString>

namespace SystemWords {

// The errors met on a full, read-only or failing disk, a file the user may
// not use or a missing file or folder are worded by the text table (glibc
// words them in the user's language only where its messages are installed);
// any other is glibc's words when they are in the table's language, else
// nothing: never English inside a Japanese sentence. Nothing for 0.
QString Of(int error);

} // namespace SystemWords
