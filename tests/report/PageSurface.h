/*
 * Drawing reaches the surface through the protected overrides, which append to two lists in
 * drawing order and paint nothing; a test then looks up a text or a line in them. The current font
 * is shared state: SetFont decides both the height TextHeight gives and the font noted with each
 * later text. StartPage agrees each time and leaves the lists alone, so the entries of several
 * pages would stand together.
 */
#pragma once
// A print surface that records what the calibration report page draws, with
// plain metrics (every character 100 twips wide, every text 10 twips per
// point high), so the page's positions are worked out by hand in the tests.

#include "ui/print/ReportSurface.h"

#include <QList>
#include <QString>

#include <cmath>

struct PageText {
    double x, y;
    QString text;
    double size;
    bool bold;
    QString family;
};
// With box set, the two points are opposite corners of a rectangle, otherwise the ends of a line.
struct PageLine {
    double x1, y1, x2, y2;
    int width;
    bool box;
};

class PageSurface : public ReportSurface {
public:
    explicit PageSurface(double width = 11000, double height = 15500) : m_width(width), m_height(height) {}

    double ScaleWidth() const override { return m_width; }
    double ScaleHeight() const override { return m_height; }
    int Orientation() const override { return 1; }
    QFont Font() const override { return m_font; }
    void SetFont(const QFont &font) override { m_font = font; }
    double TextWidth(const QString &text) const override { return 100.0 * text.size(); }
    // A 12 point font gives 120. A font sized in pixels has a pointSizeF of -1 in Qt, so tests
    // need fonts sized in points.
    double TextHeight(const QString &) const override { return 10.0 * m_font.pointSizeF(); }

    QList<PageText> texts;
    QList<PageLine> lines;

    // Gives the first exact match in drawing order, or null. The pointer goes into the list, so
    // drawing more may invalidate it.
    const PageText *find(const QString &text) const
    {
        for (const PageText &t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    int count(const QString &text) const
    {
        int n = 0;
        for (const PageText &t : texts)
            n += t.text == text;
        return n;
    }
    // The direction counts: a line drawn from right to left is not found by its left end first.
    // Boxes are passed over.
    bool hasLine(double x1, double y1, double x2, double y2, int width) const
    {
        for (const PageLine &l : lines)
            if (!l.box && near(l.x1, x1) && near(l.y1, y1) && near(l.x2, x2) && near(l.y2, y2) &&
                l.width == width)
                return true;
        return false;
    }
    static bool near(double a, double b) { return std::abs(a - b) < 0.01; }

protected:
    void DrawText(double x, double y, const QString &text) override
    {
        texts.append({x, y, text, m_font.pointSizeF(), m_font.bold(), m_font.family()});
    }
    void DrawLine(double x1, double y1, double x2, double y2, const QColor &, int width) override
    {
        lines.append({x1, y1, x2, y2, width, false});
    }
    void DrawBox(double x1, double y1, double x2, double y2, const QColor &, int width) override
    {
        lines.append({x1, y1, x2, y2, width, true});
    }
    bool StartPage() override { return true; }

private:
    double m_width, m_height;
    QFont m_font;
};
