/*
 * Converts instrument text between bytes and QString, asking for the text language on each call,
 * so a language switch applies from the next conversion.
 */
#include "shared/InstrumentText.h"

#include "shared/modMainTexts.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char *codePage()
{
    return modMain::CurrentTextLanguage() == modMain::TextLanguage::Japanese ? "Shift_JIS" : "windows-1252";
}
} // namespace

namespace InstrumentText {

QString decode(const QByteArray &bytes)
{
    // Invalid when Qt has no converter for that name; Latin-1 then stands in.
    QStringDecoder dec(codePage());
    return dec.isValid() ? dec.decode(bytes) : QString::fromLatin1(bytes);
}

QByteArray encode(const QString &text)
{
    QStringEncoder enc(codePage());
    return enc.isValid() ? QByteArray(enc.encode(text)) : text.toLatin1();
}

} // namespace InstrumentText
