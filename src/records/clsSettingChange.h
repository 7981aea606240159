#pragma once
// The setting change decoder: compares two settings image texts of a
// setting-change log (the previous record's and this record's SettingData)
// and lists the settings that differ, each with its display name and the new
// value. A pure computation: no database, file or setting is read, and
// nothing is kept from one call to the next.
//
// Texts are two hexadecimal digits per byte from record offset 11 on, either
// case. Fields are compared as raw bytes, so a change is listed even where
// the old and new value print alike (a 0 byte against a blank in a name).
// A text that is short, odd or holds a non-hexadecimal pair is read as far
// as both texts are readable; the first setting beyond that ends the list
// with one entry saying that the rest could not be read.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Passwords in a settings image are shown in clear only in hidden (service)
// mode; exports and prints always take the masked form. A view that shows
// them in clear keeps each row's `secret` flag, so that what is copied from
// it to a file or a page is shownValue(PasswordView::Masked).
enum class PasswordView { Masked, Clear };

struct SettingChange {
    QString name;
    QString value;           // the new value as text, a password in clear
    bool secret = false;     // value is a password
    bool unreadable = false; // the entry that ends a list at unreadable bytes

    QString shownValue(PasswordView view) const;
    // name, TAB, the value as shown
    QString text(PasswordView view) const;
};

class clsSettingChange {
public:
    enum class Layout {
        Items,         // the layout of the instrument's setting-change records
        ChannelBlocks, // six channel blocks of 41 bytes, then instrument-wide settings
    };

    // The changes in walk order.
    static QList<SettingChange> Changes(const QString &oldText, const QString &newText,
                                        Layout layout = Layout::Items);

    // The item layout as entry texts (name, TAB, value) in chgDat[0 .. cnt - 1];
    // with no change cnt is 0 and chgDat holds one empty text.
    static void getChangeData(const QString &oDat, const QString &dat, QStringList &chgDat, qint16 &cnt,
                              PasswordView view = PasswordView::Masked);
    // The same for the channel-block layout.
    static void getChangeData_(const QString &oDat, const QString &dat, QStringList &chgDat, qint16 &cnt,
                               PasswordView view = PasswordView::Masked);

    // "#0.0", "#0.00", "#0.000" for 1 to 3 decimals, "#0" for any other count,
    // halves away from zero, the locale's decimal separator.
    static QString FormatByPoint(float value, qint16 decimals);
    // Binary digits without leading zeros ("101" for 5); empty for 0 and below.
    static QString Dec2Bin(qint16 hexNum);
    // Reads "1" as a one digit and any other character as a zero digit, most
    // significant first; no value (overflow) above 32767.
    static std::optional<qint16> Bin2Dec(const QString &binStr);

    static constexpr char kMaskedPassword[] = "****";
};
