#pragma once
// The print surface every report routine draws on: a page measured in twips
// from the top left of the printable area, a print position that text output
// moves, the current font and colour, lines and boxes, and new pages.
// PainterSurface serves a printer (or a PDF file) through a QPainter;
// tests use a recording surface of the same interface.

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

class ReportSurface {
public:
    virtual ~ReportSurface() = default;

    // The printable area, twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // False for a surface that is not a printer (the row printers draw only on printers).
    virtual bool IsPrinter() const { return true; }
    // The page's orientation: 1 portrait, 2 landscape.
    virtual int Orientation() const = 0;

    double CurrentX = 0, CurrentY = 0;
    QColor ForeColor = Qt::black;
    // Line width in printer dots (1 thin, 4 thick rule).
    int DrawWidth = 1;
    // Pages begun so far.
    int PageCount = 1;
    // Called as each new page is begun, with the pages begun so far (a long
    // print shows its progress by it).
    std::function<void(int pages)> PageBegun;

    virtual QFont Font() const = 0;
    virtual void SetFont(const QFont &font) = 0;
    void SetFontName(const QString &name);
    void SetFontSize(double points);
    void SetFontBold(bool bold);

    virtual double TextWidth(const QString &text) const = 0;
    virtual double TextHeight(const QString &text) const = 0;
    // Makes the current font smaller, a quarter point at a time and not
    // below `smallestPoints`, until the text is at most `room` twips wide, so
    // that a long text stays inside a column of fixed width instead of
    // running into its neighbour. The caller sets the font back afterwards.
    // A surface whose text widths do not follow the font keeps its size.
    void FitFontTo(const QString &text, double room, double smallestPoints = 4);

    // Draws the text with its top left corner at the print position; CurrentX
    // then stands at the text's end. With a line end CurrentX returns to 0 and
    // CurrentY moves down one line of the current font.
    void Print(const QString &text, bool lineEnd = false);
    // A line in a colour at DrawWidth; the print position moves to its end.
    void Line(double x1, double y1, double x2, double y2, const QColor &color);
    // An unfilled rectangle between two corners at DrawWidth.
    void Box(double x1, double y1, double x2, double y2, const QColor &color);
    // A new page; the print position returns to the top left.
    void NewPage();

    // The painter of the surface, in device units from the top left of the
    // printable area, for the graph's paint routine; null on a recording surface.
    virtual QPainter *Painter() { return nullptr; }

protected:
    virtual void DrawText(double x, double y, const QString &text) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2, const QColor &color, int width) = 0;
    virtual void DrawBox(double x1, double y1, double x2, double y2, const QColor &color, int width) = 0;
    // False when the device refused the page (the job then fails).
    virtual bool StartPage() = 0;

public:
    // The first failure of the device (a refused page), empty while all went well.
    QString Failure;
    // What the operator should know of a document that was finished all the
    // same (a PDF file saved without its searchable text), empty when nothing.
    QString Notice;
};

// A surface on a QPainter that is active on a paged device (a QPrinter). The
// painter keeps the device's own units (as the graph's paint routine expects);
// the surface converts twips of the printable area to them.
class PainterSurface : public ReportSurface {
public:
    // Begins painting on the device; check Active() and Failure afterwards.
    explicit PainterSurface(QPagedPaintDevice &device);
    ~PainterSurface() override;
    bool Active() const;
    // Ends the document (EndDoc); false with Failure set when the device reports an error.
    // A PDF file the device wrote has its text maps mended (PdfTextMap) unless
    // MendsPdfFile is false: a print to a PDF file mends what it drew itself.
    bool EndDoc();
    bool MendsPdfFile = true;

    double ScaleWidth() const override { return m_width; }
    double ScaleHeight() const override { return m_height; }
    int Orientation() const override;
    QFont Font() const override { return m_font; }
    void SetFont(const QFont &font) override;
    double TextWidth(const QString &text) const override;
    double TextHeight(const QString &text) const override;
    QPainter *Painter() override;

protected:
    void DrawText(double x, double y, const QString &text) override;
    void DrawLine(double x1, double y1, double x2, double y2, const QColor &color, int width) override;
    void DrawBox(double x1, double y1, double x2, double y2, const QColor &color, int width) override;
    bool StartPage() override;

private:
    QPagedPaintDevice &m_device;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    double m_width = 0, m_height = 0;
    double m_dotX = 1, m_dotY = 1; // twips per device dot
};
