#pragma once
// A print surface that records what a report draws, with plain metrics: every
// character is 100 twips wide and every text 200 twips high, whatever the
// font, so positions in the tests are whole numbers worked out by hand.

#include "support/QStringPrinter.h"
#include "ui/print/ReportSurface.h"

#include <QList>
#include <QString>

#include <ostream>

struct RecordedText {
    int page;
    double x, y;
    QString text;
    double size;
    bool bold;
    double right() const { return x + 100.0 * text.size(); }
};

struct RecordedLine {
    int page;
    double x1, y1, x2, y2;
    int width;
};

class RecordingSurface : public ReportSurface {
public:
    RecordingSurface(double width = 15000, double height = 11000, int orientation = 2)
        : m_width(width), m_height(height), m_orientation(orientation)
    {
    }

    double ScaleWidth() const override { return m_width; }
    double ScaleHeight() const override { return m_height; }
    int Orientation() const override { return m_orientation; }
    QFont Font() const override { return m_font; }
    void SetFont(const QFont &font) override { m_font = font; }
    double TextWidth(const QString &text) const override { return 100.0 * text.size(); }
    double TextHeight(const QString &) const override { return 200.0; }

    QList<RecordedText> texts;
    QList<RecordedLine> lines;

    // The texts of one page in drawing order.
    QStringList pageTexts(int page) const
    {
        QStringList out;
        for (const RecordedText &t : texts)
            if (t.page == page)
                out << t.text;
        return out;
    }
    // The first recorded text equal to `text` (from `from` on); null when none.
    const RecordedText *find(const QString &text, int from = 0) const
    {
        for (int i = from; i < texts.size(); ++i)
            if (texts[i].text == text)
                return &texts[i];
        return nullptr;
    }
    int indexOf(const QString &text, int from = 0) const
    {
        for (int i = from; i < texts.size(); ++i)
            if (texts[i].text == text)
                return i;
        return -1;
    }
    // The texts printed on one row (same page and top), left to right as drawn.
    QStringList rowAt(int page, double y) const
    {
        QStringList out;
        for (const RecordedText &t : texts)
            if (t.page == page && std::abs(t.y - y) < 0.5)
                out << t.text;
        return out;
    }

protected:
    void DrawText(double x, double y, const QString &text) override
    {
        texts.append({PageCount, x, y, text, m_font.pointSizeF(), m_font.bold()});
    }
    void DrawLine(double x1, double y1, double x2, double y2, const QColor &, int width) override
    {
        lines.append({PageCount, x1, y1, x2, y2, width});
    }
    void DrawBox(double, double, double, double, const QColor &, int) override {}
    bool StartPage() override { return true; }

private:
    double m_width, m_height;
    int m_orientation;
    QFont m_font;
};
