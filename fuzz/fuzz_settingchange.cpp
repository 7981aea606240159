// The setting change decoder on two arbitrary settings image texts. The low
// bit of the first input byte picks the layout; the next bit how the rest is
// read: as two texts split at the first line feed (any characters, so odd,
// short and non-hexadecimal texts), or as two byte images of equal halves
// written as hexadecimal text (so the walk sees real field values).
#include "FuzzSupport.h"

#include "records/clsSettingChange.h"

namespace {
void check(const QString &oldText, const QString &newText, clsSettingChange::Layout layout)
{
    const QList<SettingChange> changes = clsSettingChange::Changes(oldText, newText, layout);
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const SettingChange &c = changes[i];
        fuzzsupport::require(!c.name.isEmpty(), "an entry without a name");
        fuzzsupport::require(!c.unreadable || i == changes.size() - 1, "entries after the unreadable rest");
        fuzzsupport::require(!c.secret || c.shownValue(PasswordView::Masked) == QLatin1String("****"),
                             "a password shown outside hidden mode");
    }
    QStringList list;
    qint16 count = -1;
    if (layout == clsSettingChange::Layout::Items)
        clsSettingChange::getChangeData(oldText, newText, list, count);
    else
        clsSettingChange::getChangeData_(oldText, newText, list, count);
    fuzzsupport::require(count == changes.size() && list.size() == std::max<qsizetype>(count, 1),
                         "list form and changes disagree");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    if (size < 1)
        return 0;
    const auto layout =
        (data[0] & 1) ? clsSettingChange::Layout::ChannelBlocks : clsSettingChange::Layout::Items;
    const QByteArray rest = fuzzsupport::bytes(data + 1, size - 1);
    if (data[0] & 2) {
        const qsizetype half = rest.size() / 2;
        check(QString::fromLatin1(rest.left(half).toHex()), QString::fromLatin1(rest.mid(half, half).toHex()),
              layout);
    } else {
        const qsizetype cut = rest.indexOf('\n');
        const QString oldText = QString::fromUtf8(cut < 0 ? rest : rest.left(cut));
        const QString newText = cut < 0 ? QString() : QString::fromUtf8(rest.mid(cut + 1));
        check(oldText, newText, layout);
    }
    return 0;
}
