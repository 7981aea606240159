#pragma once
// The program's date value: days since 1899-12-30 as a double, the fraction
// being the time of day. The instrument's logs, the database and the trend
// cache files all speak in it, so every date crosses the core in this form.

#include <QDate>
#include <QDateTime>
#include <QString>

class OaDate {
public:
    constexpr OaDate() = default;
    constexpr explicit OaDate(double days) : m_days(days) {}

    static OaDate fromDateTime(const QDateTime &dt);
    static OaDate fromDate(const QDate &d);
    // Builds a date from its parts; returns the missing date on invalid parts.
    static OaDate fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Parses the database form "yyyy-MM-dd hh:mm:ss"; the missing date on failure.
    static OaDate fromIsoText(const QString &text, bool *ok = nullptr);
    static OaDate now();
    // 1900-01-01 00:00:00, which marks a missing date in logs.
    static constexpr OaDate missing() { return OaDate(2.0); }

    constexpr double days() const { return m_days; }
    constexpr bool isMissing() const { return m_days == 2.0; }

    // Whole seconds, rounded to the nearest second as the original date type does.
    QDateTime toDateTime() const;
    QDate date() const;
    // The calendar date and the time of day, without asking the time zone
    // (what a view formats: fast, and never moved by a daylight-saving gap).
    void split(QDate &date, QTime &time) const;
    // The database form "yyyy-MM-dd hh:mm:ss".
    QString toIsoText() const;

    OaDate addSeconds(double seconds) const { return OaDate(m_days + seconds / 86400.0); }
    OaDate addDays(double d) const { return OaDate(m_days + d); }

    friend constexpr bool operator==(OaDate a, OaDate b) { return a.m_days == b.m_days; }
    friend constexpr auto operator<=>(OaDate a, OaDate b) { return a.m_days <=> b.m_days; }

private:
    double m_days = 0.0;
};
