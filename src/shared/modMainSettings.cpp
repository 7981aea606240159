#include "shared/modMainSettings.h"

#include "shared/AppGlobals.h"
#include "shared/AtomicFile.h"
#include "shared/CommLog.h"
#include "shared/SystemWords.h"
#include "shared/clsToken.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modPassword.h"
#include "shared/modSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr float kNoSetPoint = -10000.0f; // a STEL or TWA of -1 in the file
// A gas's "Enabled" and an older file's "Cal Disp" as the instrument keeps them.
constexpr qint16 kOn = -1;
constexpr qint16 kOff = 0;

// The values of one data line, token 1 onwards. Every getter records a value
// that does not fit its field, so a line is applied only when all its values
// are sound.
class LineValues {
public:
    explicit LineValues(const clsToken &tokens) : m_tokens(tokens) {}

    QString text(int i) const { return i < m_tokens.TokenCount() ? m_tokens.Tokens(i) : QString(); }
    bool isNumber(int i) const
    {
        bool ok = false;
        modMain::ParseNumberText(text(i), &ok);
        return ok;
    }
    // Whole numbers round halves to the even neighbour; a non-number takes the default.
    qint16 int16(int i, qint16 def) { return qint16(whole(i, def, -32768.0, 32767.0)); }
    qint32 int32(int i, qint32 def) { return qint32(whole(i, def, -2147483648.0, 2147483647.0)); }
    float single(int i, float def)
    {
        bool ok = false;
        const double v = modMain::ParseNumberText(text(i), &ok);
        if (!ok)
            return def;
        if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
            return bad(QStringLiteral("value %1 out of range").arg(i), def);
        return float(v);
    }
    // A whole number held as a single.
    float wholeSingle(int i, float def)
    {
        const double limit = double(std::numeric_limits<float>::max());
        return float(whole(i, def, -limit, limit));
    }
    // STEL and TWA: -1 stands for "no set point".
    float setPoint(int i)
    {
        const float v = single(i, 0);
        return v == -1.0f ? kNoSetPoint : v;
    }
    bool flag(int i) const { return text(i).toUpper() == QLatin1String("TRUE"); }

    bool ok() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    template <typename T>
    T bad(const QString &why, T value)
    {
        if (m_problem.isEmpty())
            m_problem = why;
        return value;
    }

private:
    double whole(int i, double def, double lo, double hi)
    {
        bool ok = false;
        const double v = modMain::ParseNumberText(text(i), &ok);
        if (!ok)
            return def;
        const double r = std::nearbyint(v);
        if (!(r >= lo && r <= hi))
            return bad(QStringLiteral("value %1 out of range").arg(i), def);
        return r;
    }

    const clsToken &m_tokens;
    QString m_problem;
};

using Handler = bool (*)(LineValues &v);

bool readGasInst(LineValues &v)
{
    if (!v.isNumber(1))
        return v.bad(QStringLiteral("gas number is not a number"), false);
    const qint16 no = v.int16(1, 0);
    if (no < 1 || no > 7)
        return v.bad(QStringLiteral("gas number outside 1 to 7"), false);
    const QString name = v.text(2);
    const bool enabled = v.flag(3);
    const bool locked = v.flag(4);
    const qint16 points = v.int16(5, 0);
    const QString unit = v.text(6);
    const float warning = v.single(7, 0), alarm = v.single(8, 0), stel = v.setPoint(9), twa = v.setPoint(10),
                digit = v.single(11, 0), fullScale = v.single(12, 0), autoCal = v.single(13, 0),
                factAutoCal = v.single(14, 0);
    const qint32 color = v.int32(15, 0);
    if (!v.ok())
        return false;
    const int slot = no - 1;
    modSettings::DefaultGasSetting &d = modSettings::DefaultInstrument.Gases[size_t(slot)];
    d.Name = name;
    d.Enabled = enabled ? kOn : kOff;
    d.Points = points;
    d.Unit = unit;
    d.Warning = warning;
    d.Alarm = alarm;
    d.Stel = stel;
    d.Twa = twa;
    d.Digit = digit;
    d.FullScale = fullScale;
    d.AutoCal = autoCal;
    modSettings::GasLocked[size_t(slot)] = locked;
    modSettings::FactAutoCal[size_t(slot)] = factAutoCal;
    modSettings::GraphColors[size_t(slot)] = color;
    return true;
}

bool readChgGas(LineValues &v)
{
    if (!v.isNumber(1) || !v.isNumber(2))
        return v.bad(QStringLiteral("gas or entry number is not a number"), false);
    const qint16 gas = v.int16(1, 0), no = v.int16(2, 0);
    if (gas < 1 || gas > modSettings::kChangedGasCount || no < 1 || no > modSettings::kChangedGasEntries)
        return v.bad(QStringLiteral("gas or entry number out of range"), false);
    modSettings::GasListEntry e = modSettings::ChangedGasLists[size_t(gas - 1)][size_t(no - 1)];
    e.Name = v.text(3);
    e.Enabled = v.flag(4);
    e.Locked = v.flag(5);
    e.Points = v.int16(6, 0);
    e.Unit = v.text(7);
    e.Warning = v.single(8, 0);
    e.Alarm = v.single(9, 0);
    e.STEL = v.setPoint(10);
    e.TWA = v.setPoint(11);
    e.Digit = v.single(12, 0);
    e.FullScale = v.single(13, 0);
    e.AutoCal = v.single(14, 0);
    if (!v.ok())
        return false;
    modSettings::ChangedGasLists[size_t(gas - 1)][size_t(no - 1)] = e;
    return true;
}

bool readPassword(LineValues &v)
{
    const QString value = v.text(1);
    if (modPassword::IsPasswordHash(value)) {
        modSettings::ProgramPassword = value;
        return true;
    }
    // A hash whose iteration count is out of bounds (a hand-edited file)
    // counts as no password set: the default stays, and the line is noted.
    if (modPassword::HasHashScheme(value))
        return v.bad(
            QStringLiteral("password hash not usable (iteration count outside 1 to %1); no password set")
                .arg(modPassword::MaxIterations),
            false);
    // Files of older releases hold the password scrambled twice.
    bool ok1 = false, ok2 = false;
    const QString plain = modMain::DecodeSettingText(modMain::DecodeSettingText(value, &ok1), &ok2);
    if (!ok1 || !ok2 || plain.isEmpty())
        return v.bad(QStringLiteral("password value cannot be read"), false);
    modPassword::SetProgramPassword(plain);
    return true;
}

bool readDefaultValue1(LineValues &v)
{
    const qint16 calLimit = v.int16(1, 90), backLight = v.int16(2, 30), alarmMode = v.int16(3, 1),
                 interval = v.int16(4, 5);
    // "Cal Disp" is written as its number; older files may hold TRUE.
    const qint16 calDisp = v.isNumber(5) ? v.int16(5, 0) : (v.flag(5) ? kOn : kOff);
    const qint16 calCheck = v.int16(6, 0);
    if (!v.ok())
        return false;
    modSettings::DefaultInstrumentSetting &d = modSettings::DefaultInstrument;
    d.CalLimit = calLimit;
    d.LcdBackLight = backLight;
    d.AlarmMode = alarmMode;
    d.Intervals = interval;
    d.DispCalLimit = calDisp;
    d.CalCheck = calCheck;
    return true;
}

bool readDefaultValue2(LineValues &v)
{
    const qint16 overwrite = v.int16(1, 1), flow = v.int16(2, 128), oxy = v.int16(3, 1),
                 autoZero = v.int16(4, 0), demandZero = v.int16(5, 1);
    if (!v.ok())
        return false;
    modSettings::DefaultInstrumentSetting &d = modSettings::DefaultInstrument;
    d.LogOverWrite = overwrite;
    d.FlowValue = flow;
    d.AlarmO2 = oxy;
    d.AutoZero = autoZero;
    d.DemandZero = demandZero;
    return true;
}

// Applies `values` to the settings only when the whole line was sound.
template <typename F>
bool applyIfSound(LineValues &v, F apply)
{
    if (!v.ok())
        return false;
    apply();
    return true;
}

struct KeyHandler {
    const char *key;
    Handler handler;
};

// The keys, matched upper-case, in the order of their handling.
const KeyHandler kKeys[] = {
    {"FACTORY RECORD SUFFIX",
     [](LineValues &v) {
         modSettings::FactoryRecordSuffix = v.text(1);
         return true;
     }},
    {"EXECUTE COUNT",
     [](LineValues &v) {
         const qint32 n = v.int32(1, 0);
         return applyIfSound(v, [&] { modSettings::ExecuteCount = n; });
     }},
    {"SERIAL LOG FILE",
     [](LineValues &v) {
         modSettings::SerialLogOn = v.text(1).toUpper() == QLatin1String("ON");
         return true;
     }},
    {"DELAY",
     [](LineValues &v) {
         const qint16 n = v.int16(1, 100);
         return applyIfSound(v, [&] { modSettings::ClearPollDelay = n; });
     }},
    // The port is kept as a device name.
    {"IRCOMM NUM",
     [](LineValues &v) {
         modSettings::CommPortNo = v.text(1);
         return true;
     }},
    {"COMM SETTINGS",
     [](LineValues &v) {
         modSettings::CommSettings = v.text(1);
         return true;
     }},
    {"TIMEOUT",
     [](LineValues &v) {
         const qint16 n = v.int16(1, 3);
         return applyIfSound(v, [&] { modSettings::LinkTimeout = n; });
     }},
    {"RETRY",
     [](LineValues &v) {
         const qint16 n = v.int16(1, 3);
         return applyIfSound(v, [&] { modSettings::LinkRetry = n; });
     }},
    {"AUTO LOAD MODE",
     [](LineValues &v) {
         modSettings::AutoLoad = v.flag(1);
         modSettings::AutoRemoveData = v.flag(2);
         modSettings::AutoTerminate = v.flag(3);
         return true;
     }},
    {"FONT",
     [](LineValues &v) {
         modSettings::FontSetting f{
             v.text(1),
             std::clamp(v.single(2, 9), modSettings::kSmallestFontSize, modSettings::kLargestFontSize),
             v.flag(3), v.flag(4), v.flag(5)};
         return applyIfSound(v, [&] { modSettings::AppFont = f; });
     }},
    {"GRAPH COLOR",
     [](LineValues &v) {
         const qint32 scale = v.int32(1, 1), back = v.int32(2, 15790320), cursor = v.int32(3, 16728128);
         std::array<qint32, 6> gas{};
         for (int i = 0; i < 6; ++i)
             gas[size_t(i)] = v.int32(4 + i, 0);
         return applyIfSound(v, [&] {
             modSettings::GraphScaleColor = scale;
             modSettings::GraphBackColor = back;
             modSettings::GraphCursorColor = cursor;
             std::copy(gas.begin(), gas.end(), modSettings::GraphColors.begin());
         });
     }},
    {"LIMITDAYS",
     [](LineValues &v) {
         const qint16 n = v.int16(1, 0);
         return applyIfSound(v, [&] { modSettings::DueLimitDays = n; });
     }},
    // Each range is read as a whole number, halves to the even neighbour
    // (2.5 reads as 2, 3.5 as 4), and held as a single.
    {"CALIB. RANGE",
     [](LineValues &v) {
         std::array<float, 6> r{};
         for (int i = 0; i < 6; ++i)
             r[size_t(i)] = v.wholeSingle(1 + i, 0);
         return applyIfSound(v, [&] { std::copy(r.begin(), r.end(), modSettings::CalibRange.begin()); });
     }},
    {"DEFAULTVALUE1", readDefaultValue1},
    {"DEFAULTVALUE2", readDefaultValue2},
    {"GAS INST", readGasInst},
    {"CHGGAS", readChgGas},
    {"DATA SELECT",
     [](LineValues &v) {
         for (int i = 0; i < 3; ++i)
             modSettings::DataSelect[size_t(i)] = v.flag(1 + i) ? 1 : 0;
         return true;
     }},
    // The window state written first is not applied.
    {"SIZE VALUES",
     [](LineValues &v) {
         const float w = v.single(2, 7680), h = v.single(3, 5760);
         return applyIfSound(v, [&] {
             modSettings::WindowWidth = w;
             modSettings::WindowHeight = h;
         });
     }},
    {"PRT WIDTH",
     [](LineValues &v) {
         const float a = v.single(1, 1), b = v.single(2, 1);
         return applyIfSound(v, [&] { modSettings::PrintLineWidth = {a, b}; });
     }},
    {"MORVEX", readPassword},
    {"DATALOCATION",
     [](LineValues &v) {
         AppGlobals::DataLocation = v.text(1);
         return true;
     }},
    {"CALUNITONWAIT",
     [](LineValues &v) {
         const qint16 n = v.int16(1, 120);
         return applyIfSound(v, [&] { modSettings::CalUnitOnWait = n; });
     }},
    {"CALSPANONWAIT",
     [](LineValues &v) {
         const qint16 n = v.int16(1, 120);
         return applyIfSound(v, [&] { modSettings::CalSpanOnWait = n; });
     }},
    {"CALSPANOFFWAIT",
     [](LineValues &v) {
         const qint16 n = v.int16(1, 30);
         return applyIfSound(v, [&] { modSettings::CalSpanOffWait = n; });
     }},
    {"COMPLETELY VIEW",
     [](LineValues &v) {
         modSettings::CompletelyView = v.flag(1);
         return true;
     }},
    {"COMPLETELY READ",
     [](LineValues &v) {
         modSettings::CompletelyRead = v.flag(1);
         return true;
     }},
    {"TREND SEARCH",
     [](LineValues &v) {
         const qint16 before = v.int16(1, 0), after = v.int16(2, 0);
         return applyIfSound(v, [&] {
             modSettings::TrendSearchBefore = before;
             modSettings::TrendSearchAfter = after;
         });
     }},
};

// The settings file of older releases is in the system code page; a file
// that is not valid UTF-8 is read as Latin-1 so that no byte is lost.
QString decodeFileText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The lines of the file's text: a line ends at CR LF, at LF or at CR alone
// (files from other systems and editors), all alike.
QStringList settingsLines(const QString &text)
{
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(begin, i - begin);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        begin = i + 1;
    }
    if (begin < text.size())
        lines << text.mid(begin);
    return lines;
}

// Reads the file at path; with apply false only tells what a read would
// take, changing no setting and writing nothing to the communication log.
modMain::SettingsReadReport readSettings(const QString &path, bool apply)
{
    modMain::SettingsReadReport report;
    QFile file(path);
    if (!file.exists())
        return report;
    report.fileFound = true;
    const auto unreadable = [&](const QString &why) {
        report.unreadable = true;
        report.skipped << QStringLiteral("the file cannot be read: %1").arg(why);
        if (apply)
            CommLog::Write(QStringLiteral("MORVEX.ini: ") + report.skipped.last());
        return report;
    };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(SystemWords::OfFile(file));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable(SystemWords::OfFile(file));

    clsToken tokens;
    tokens.ClearComments();
    tokens.ClearDelimiters();
    tokens.ClearStrings();
    tokens.AddComments(QStringLiteral(";"));
    tokens.AddDelimiters(QStringLiteral("\t"));
    tokens.AddStrings(QStringLiteral("'"));

    int contentLines = 0; // lines other than blanks and comments
    int knownLines = 0;   // lines of a key this program reads
    const QStringList lines = settingsLines(decodeFileText(bytes));
    for (int n = 0; n < lines.size(); ++n) {
        QString problem;
        if (!tokens.setSource(lines[n])) {
            ++contentLines;
            problem = QStringLiteral("too many values");
        } else if (tokens.TokenCount() >= 1) {
            ++contentLines;
            const QString key = tokens.Tokens(0).toUpper();
            for (const KeyHandler &k : kKeys) {
                if (key != QLatin1String(k.key))
                    continue;
                ++knownLines;
                if (!apply || tokens.TokenCount() < 2)
                    break;
                LineValues values(tokens);
                if (k.handler(values))
                    ++report.linesApplied;
                else
                    problem = values.problem();
                break;
            }
        }
        if (!problem.isEmpty() && apply) {
            report.skipped << QStringLiteral("line %1: %2").arg(n + 1).arg(problem);
            CommLog::Write(QStringLiteral("MORVEX.ini ") + report.skipped.last() +
                           QStringLiteral(", line skipped"));
        }
    }
    // Text of which no line is a setting (a damaged or foreign file): its
    // settings are not known, and the file must not be taken for empty.
    if (contentLines > 0 && knownLines == 0) {
        report.unreadable = true;
        report.skipped << QStringLiteral("no line of the file is a setting");
        if (apply)
            CommLog::Write(QStringLiteral("MORVEX.ini: ") + report.skipped.last());
    }
    return report;
}

// A free name beside path for a settings file that could not be read:
// "MORVEX.ini.unread", then "MORVEX.ini.unread2" and onwards.
QString keptNameFor(const QString &path)
{
    QString name = path + QStringLiteral(".unread");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = path + QStringLiteral(".unread%1").arg(n);
    return name;
}

// The name the new settings file is written under beside path while a file
// there that could not be read is still in place: "MORVEX.ini.new", which
// the next start looks for to finish a save that was cut off (a file of that
// name that the start could not read is written over), or "MORVEX.ini.new2" and
// onwards where something else holds that name.
QString freshNameFor(const QString &path)
{
    const QString fresh = path + QStringLiteral(".new");
    const QFileInfo info(fresh);
    if (!info.isSymLink() && (!info.exists() || info.isFile()))
        return fresh;
    for (int n = 2;; ++n) {
        const QString other = path + QStringLiteral(".new%1").arg(n);
        if (!QFileInfo::exists(other) && !QFileInfo(other).isSymLink())
            return other;
    }
}

// Moves the file at path that could not be read to its kept name and the
// new file fresh into its place; afterKept runs between the two renames.
// When the new file cannot be put in place, the old one is put back where it
// was. 0, or the system's error number of the rename that failed.
int putFreshInPlace(const QString &path, const QString &kept, const QString &fresh,
                    const std::function<void()> &afterKept)
{
    const QByteArray pathName = QFile::encodeName(path), keptName = QFile::encodeName(kept),
                     freshName = QFile::encodeName(fresh);
    if (::rename(pathName.constData(), keptName.constData()) != 0)
        return errno;
    if (afterKept)
        afterKept();
    if (::rename(freshName.constData(), pathName.constData()) != 0) {
        const int error = errno;
        if (::rename(keptName.constData(), pathName.constData()) != 0)
            CommLog::Write(QStringLiteral("MORVEX.ini: the file that could not be read could not be put back "
                                          "from %1")
                               .arg(kept));
        return error;
    }
    return 0;
}

// Whether a file that could not be read is kept beside path under one of
// the names keptNameFor gives.
bool keptFileBeside(const QString &path)
{
    const QFileInfo info(path);
    const QString kept = info.fileName() + QStringLiteral(".unread");
    const QStringList names =
        QDir(info.absolutePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!name.startsWith(kept))
            continue;
        const QStringView rest = QStringView(name).mid(kept.size());
        if (std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); }))
            return true;
    }
    return false;
}

// Puts right, before the file at path is read, what a save of a file that
// could not be read left when it was cut off. That save writes the new
// settings whole as path.new, renames the old file to its kept name
// (path.unread and onwards), then renames the new one to path. Cut off after
// the first step, the old file is still at path with the new one whole
// beside it; after the second, nothing is at path and the old file is kept
// beside. In both the save is finished now, as it would have ended. A whole
// path.new beside anything else belongs to no save under way: a file put
// back at path by hand since the stop, or path removed on purpose, which
// leaves every default in force. Such a leftover is removed, so that no
// later start takes it for the settings. A path.new that cannot be read is
// never taken and is left as it is.
void finishCutSave(const QString &path)
{
    const QString fresh = path + QStringLiteral(".new");
    const QFileInfo left(fresh);
    if (!left.isFile() || left.isSymLink())
        return;
    const modMain::SettingsReadReport newFile = readSettings(fresh, false);
    if (newFile.unreadable) {
        CommLog::Write(
            QStringLiteral("MORVEX.ini: %1 cannot be read; it is not taken and is left as it is").arg(fresh));
        return;
    }
    const bool nothingAtPath = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    if (nothingAtPath && keptFileBeside(path)) {
        if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0)
            CommLog::Write(QStringLiteral("MORVEX.ini: the settings the last save wrote whole as %1 are put "
                                          "in place")
                               .arg(fresh));
        else
            CommLog::Write(QStringLiteral("MORVEX.ini: the settings the last save wrote as %1 could not be "
                                          "put in place: %2")
                               .arg(fresh, SystemWords::InEnglish(errno)));
        return;
    }
    if (readSettings(path, false).unreadable) {
        const QString kept = keptNameFor(path);
        if (const int error = putFreshInPlace(path, kept, fresh, {}); error != 0)
            CommLog::Write(QStringLiteral("MORVEX.ini: the settings the last save wrote as %1 could not be "
                                          "put in place: %2")
                               .arg(fresh, SystemWords::InEnglish(error)));
        else
            CommLog::Write(QStringLiteral("MORVEX.ini: the last save was cut off; the file that could not be "
                                          "read is kept as %1 and the settings it wrote whole as %2 are put "
                                          "in place")
                               .arg(kept, fresh));
        return;
    }
    if (::unlink(QFile::encodeName(fresh).constData()) == 0)
        CommLog::Write(QStringLiteral("MORVEX.ini: %1, left by an earlier save, is removed; it is not "
                                      "taken for the settings")
                           .arg(fresh));
    else
        CommLog::Write(QStringLiteral("MORVEX.ini: %1, left by an earlier save, could not be removed: %2")
                           .arg(fresh, SystemWords::InEnglish(errno)));
}

// ---- writing -------------------------------------------------------------

QString trueFalse(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}
QString upperTrueFalse(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
// Singles with up to seven significant digits, "." as decimal separator.
QString single(float f)
{
    return QString::number(double(f), 'g', 7);
}
// Fixed-point with up to four decimals ("9", "10.5").
QString fixed4(float f)
{
    QString s = QString::number(double(f), 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}
QString quoted(const QString &s)
{
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

class LineWriter {
public:
    void raw(const QString &line) { m_lines << line; }
    void raw(std::initializer_list<const char *> lines)
    {
        for (const char *l : lines)
            m_lines << QString::fromUtf8(l);
    }
    void data(const char *key, const QStringList &values)
    {
        m_lines << (QStringList{QString::fromLatin1(key)} + values).join(QLatin1Char('\t'));
    }
    QString text() const { return m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

private:
    QStringList m_lines;
};

} // namespace

namespace modMain {

QString SettingsFilePath()
{
    return AppGlobals::appFile(QStringLiteral("MORVEX.ini"));
}

SettingsReadReport ReadSettingsFile()
{
    return ReadSettingsFile(SettingsFilePath());
}

SettingsReadReport ReadSettingsFile(const QString &path)
{
    finishCutSave(path);
    return readSettings(path, true);
}

QString SettingsFileText()
{
    using namespace modSettings;
    const bool english = LoadResText(101) == QLatin1String("EN");
    LineWriter w;
    w.raw({";", ";            MORVEX Data logger program"});
    w.raw(QStringLiteral(";      Last update = ") + GeneralDateText(OaDate::now()));
    w.raw(
        {";         Delimiter is tab,comma(,) character", ";           This file is changed set menu", ";"});
    w.raw(english ? QStringLiteral(";      Settings of the MORVEX data logger management program")
                  : QStringLiteral(";      MORVEX データロガー管理プログラムの設定"));
    w.raw({";", ""});
    w.data("Execute Count", {QString::number(qint64(ExecuteCount) + 1)});
    w.data("Serial Log File", {SerialLogOn ? QStringLiteral("ON") : QStringLiteral("OFF")});
    w.data("Factory Record Suffix", {FactoryRecordSuffix});
    w.data("IrCOMM Num", {CommPortNo});
    w.data("COMM Settings", {CommSettings});
    w.data("Timeout", {QString::number(LinkTimeout ? LinkTimeout : 3)});
    w.data("Delay", {QString::number(ClearPollDelay ? ClearPollDelay : 300)});
    w.data("Retry", {QString::number(LinkRetry ? LinkRetry : 3)});
    w.raw({"", ";", "; Formats = Autoload enable, Auto remove data enable", ";"});
    w.data("Auto Load Mode", {trueFalse(AutoLoad), trueFalse(AutoRemoveData), trueFalse(AutoTerminate)});
    w.raw({"", ";", "; Formats = Name , Size , Bold , Italic , Underline (Font setting)", ";"});
    w.data("Font", {quoted(AppFont.Name), fixed4(AppFont.Size), trueFalse(AppFont.Bold),
                    trueFalse(AppFont.Italic), trueFalse(AppFont.Underline)});
    w.raw({"", ";",
           "; Formats = Scale , Back , Cursor (RGB) (Color datas), Gas1, Gas2, Gas3, Gas4, Gas5, Gas6", ";"});
    QStringList colors{QString::number(GraphScaleColor), QString::number(GraphBackColor),
                       QString::number(GraphCursorColor)};
    for (int i = 0; i < 6; ++i)
        colors << QString::number(GraphColors[size_t(i)]);
    w.data("Graph Color", colors);
    w.raw({"", ";", "; Formats = Gas1...Gas6 (Calibration Range ... Serial Value Format)", ";"});
    QStringList ranges;
    for (int i = 0; i < 6; ++i)
        ranges << single(CalibRange[size_t(i)]);
    w.data("Calib. Range", ranges);
    w.raw({"", ";", "; Gas Instrument Information.", ";"});
    const DefaultInstrumentSetting &d = DefaultInstrument;
    w.raw({"; CalibLimit, BackLightTime, AlarmPattern, IntervalCycle, Cal Disp,  Cal Proc"});
    w.data("DefaultValue1",
           {QString::number(d.CalLimit), QString::number(d.LcdBackLight), QString::number(d.AlarmMode),
            QString::number(d.Intervals), QString::number(d.DispCalLimit), QString::number(d.CalCheck)});
    w.raw({"; Overwrite, FlowDA, Oxy alarm type, Auto Zero, Demand Zero, Enabled UserPassword"});
    w.data("DefaultValue2",
           {QString::number(d.LogOverWrite), QString::number(d.FlowValue), QString::number(d.AlarmO2),
            QString::number(d.AutoZero), QString::number(d.DemandZero)});
    w.raw({";", "; Gas Instrument Information.",
           "; Format = No , Name , Enabled , Locked , Points , Unit , Warning , Alarm , STEL , TWA , Digit , "
           "FullSacle , AutoCal ,  Fact AutoCal. , GraphColor",
           ";"});
    for (int slot = 0; slot < 7; ++slot) {
        const DefaultGasSetting &g = d.Gases[size_t(slot)];
        w.data("Gas Inst", {QString::number(slot + 1), quoted(g.Name), upperTrueFalse(g.Enabled != 0),
                            trueFalse(GasLocked[size_t(slot)]), QString::number(g.Points), quoted(g.Unit),
                            single(g.Warning), single(g.Alarm), single(g.Stel), single(g.Twa),
                            single(g.Digit), single(g.FullScale), single(g.AutoCal),
                            single(FactAutoCal[size_t(slot)]), QString::number(GraphColors[size_t(slot)])});
    }
    w.raw({"", ";", ";Changed Gas Lists",
           "; Format = GasNo , No , Name , Enabled , Locked , Points , Unit , Warning , Alarm , STEL , TWA , "
           "Digit , FullSacle , AutoCal",
           ";"});
    for (int gas = 0; gas < kChangedGasCount; ++gas) {
        w.raw(QStringLiteral("; GasNo %1").arg(gas + 1));
        for (int no = 0; no < kChangedGasEntriesInFile; ++no) {
            const GasListEntry &e = ChangedGasLists[size_t(gas)][size_t(no)];
            w.data("ChgGas", {QString::number(gas + 1), QString::number(no + 1), quoted(e.Name),
                              upperTrueFalse(e.Enabled), trueFalse(e.Locked), QString::number(e.Points),
                              quoted(e.Unit), single(e.Warning), single(e.Alarm), single(e.STEL),
                              single(e.TWA), single(e.Digit), single(e.FullScale), single(e.AutoCal)});
        }
    }
    w.raw({";", "; Calibration Timer 1 : Cal.Unit On After Zero Calib, Bitween wait time."});
    w.data("CalUnitOnWait", {QString::number(CalUnitOnWait)});
    w.raw({"; Calibration Timer 2 : Span Gas valve On To Span Calib, Bitween wait time."});
    w.data("CalSpanOnWait", {QString::number(CalSpanOnWait)});
    w.raw({"; Calibration Timer 3 : Span valve Off After Cal.Unit Off, Bitween wait time."});
    w.data("CalSpanOffWait", {QString::number(CalSpanOffWait)});
    w.raw({"", "; ", "; Format = SerialNo,StationID,UserID"});
    w.data("Data Select",
           {trueFalse(DataSelect[0] != 0), trueFalse(DataSelect[1] != 0), trueFalse(DataSelect[2] != 0)});
    w.raw({"", ";", "; Formats = Form status , Form width , Form height (Twips value)", ";"});
    w.data("Size Values", {QString::number(WindowState), single(WindowWidth), single(WindowHeight)});
    w.raw({"", ";", "; Formats = Printing Data Line Width, Printing Scale Line Width", ";"});
    w.data("Prt Width", {single(PrintLineWidth[0]), single(PrintLineWidth[1])});
    w.raw({"", ";", "; Format = True or False", ";"});
    w.data("Completely View", {trueFalse(CompletelyView)});
    w.raw({"", ";", "; ; Format = Before Event , After Event", ";"});
    w.data("Trend Search", {QString::number(TrendSearchBefore), QString::number(TrendSearchAfter)});
    w.raw({"", ";"});
    w.data("Completely Read", {trueFalse(CompletelyRead)});
    w.raw({";"});
    w.data("MORVEX", {ProgramPassword});
    w.raw({";"});
    w.data("DataLocation", {AppGlobals::DataLocation});
    w.data("LIMITDAYS", {QString::number(DueLimitDays)});
    return w.text();
}

bool WriteSettingsFile(QString *error)
{
    return WriteSettingsFile(SettingsFilePath(), error);
}

QString UnreadSettingsKeptName(const QString &path)
{
    return keptNameFor(path);
}

bool WriteSettingsFile(const QString &path, QString *error)
{
    SettingsSaveFailure failure;
    if (WriteSettingsFile(path, &failure))
        return true;
    if (error)
        *error = failure.why;
    return false;
}

bool WriteSettingsFile(const QString &path, SettingsSaveFailure *failure)
{
    using Cause = SettingsSaveFailure::Cause;
    const auto fail = [failure](const QString &why, int error, bool fileRefused) {
        if (failure) {
            // Worded as every cause told to the operator is, in the
            // language of the texts in force.
            const QString words = SystemWords::Of(error);
            failure->why = words.isEmpty() ? why : words;
            if (error == ENOSPC || error == EDQUOT)
                failure->cause = Cause::DiskFull;
            else if (error == EROFS)
                failure->cause = Cause::DiskReadOnly;
            else if (error == EACCES || error == EPERM)
                failure->cause = fileRefused ? Cause::FileMode : Cause::Folder;
            else
                failure->cause = Cause::Unknown;
        }
        return false;
    };
    const QByteArray text = SettingsFileText().toUtf8();
    // The settings of a file that could not be read were never taken: writing
    // over it would replace the user's settings with the defaults.
    if (!readSettings(path, false).unreadable) {
        AtomicFile::Failure why;
        if (AtomicFile::Write(path, text, why, detail::settingsBeforeCommit))
            return true;
        return fail(why.why, why.error, why.fileRefused);
    }
    // The file that could not be read stays where it is read until the new
    // one is whole on the disk: the new text goes to a name of its own beside
    // it first (the file may be another account's, which this user may not
    // write, or a folder, which cannot be written as a file), written and
    // synced there as a temporary that takes that name only when whole. Only
    // then is the old file renamed to its kept name, and the new one put in
    // its place. A stop after the new file is whole leaves it beside the old
    // file or, between the two renames, beside no settings file; the next
    // start finishes the save either way (ReadSettingsFile). A failure puts
    // the old one back.
    const QString kept = keptNameFor(path);
    const QString fresh = freshNameFor(path);
    const auto step = [](SettingsCommitStep s) {
        if (detail::settingsCommitStep)
            detail::settingsCommitStep(s);
    };
    AtomicFile::Failure why;
    if (!AtomicFile::Write(fresh, text, why, detail::settingsBeforeCommit))
        return fail(why.why, why.error, why.fileRefused);
    step(SettingsCommitStep::NewFileWhole);
    if (const int error =
            putFreshInPlace(path, kept, fresh, [&step] { step(SettingsCommitStep::OldFileKept); });
        error != 0) {
        ::unlink(QFile::encodeName(fresh).constData());
        // A rename asks the folder, not the file.
        return fail(SystemWords::Of(error), error, false);
    }
    CommLog::Write(
        QStringLiteral("MORVEX.ini: the file could not be read; it is kept as %1 and the settings are "
                       "saved anew")
            .arg(kept));
    return true;
}

} // namespace modMain
