#include "ui/report/CertificatePage.h"

#include "ui/print/ReportSurface.h"
#include "ui/report/CertificateFields.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace CertificatePage {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Line widths in printer dots: the frame, the label column divider, the rule
// under the observations and the signature divider are heavy.
constexpr int kHeavy = 10;
constexpr int kThin = 1;
constexpr double kMargin = 1200;
constexpr double kGap = 50;    // from a row's top to its text
constexpr double kIndent = 40; // from a column's edge to its text
// The smallest size a text is made to fit its cell with.
constexpr double kSmallestPoints = 4;

// The page's geometry from the printable width and the row height.
struct Geometry {
    double L = kMargin, W = 0, R = 0, T = 0, G = 0;
    double labelCentre() const { return L + 0.15 * W; }
    // Room for a text in a cell of the given width: an indent on either side.
    static double room(double cellWidth) { return cellWidth - 2 * kIndent; }
    double labelRoom() const { return room(0.3 * W); }
    double valueRoom() const { return room(0.7 * W); }
    double itemRoom() const { return room(itemEnd() - valueLeft()); }
    double detectorCaptionRoom() const { return room(detectorValue() - valueLeft()); }
    double detectorValueRoom() const { return room(right() - detectorValue()); }
    double gasRoom() const { return room(G); }
    double valueLeft() const { return L + 0.3 * W; }
    double valueCentre() const { return L + 0.65 * W; }
    double detectorValue() const { return L + 0.45 * W; }
    double itemEnd() const { return L + 0.525 * W; }
    double gasLeft(int j) const { return itemEnd() + j * G; }
    double right() const { return L + W; }
};

class Page {
public:
    Page(ReportSurface &s, const CertificateFields &f, const QString &face) : s(s), f(f), face(face) {}

    void run();

private:
    void font(double size, bool bold)
    {
        QFont font = s.Font();
        font.setFamily(face);
        font.setPointSizeF(size);
        font.setBold(bold);
        s.SetFont(font);
    }
    void labelFont() { font(8, true); }
    void itemFont() { font(8, false); }
    void valueFont() { font(9, false); }
    void gasFont() { font(7, false); }

    // A text that does not fit its cell is printed smaller (the page's
    // columns stay where they are): a range with its unit, a long caption or
    // another language's text no longer runs into the cell beside it. The
    // next font() call puts the size back.
    void fitTo(const QString &text, double room) { s.FitFontTo(text, room, kSmallestPoints); }
    // A text left at x in a cell whose room for it is `room`.
    void fittedAt(double x, double y, const QString &text, double room)
    {
        fitTo(text, room);
        at(x, y, text);
    }
    void fittedCentredAt(double cx, double y, const QString &text, double room)
    {
        fitTo(text, room);
        centredAt(cx, y, text);
    }

    void at(double x, double y, const QString &text)
    {
        s.CurrentX = x;
        s.CurrentY = y;
        s.Print(text);
    }
    void centredAt(double cx, double y, const QString &text) { at(cx - s.TextWidth(text) / 2, y, text); }
    // Centred on the point (cx, cy).
    void centredOn(double cx, double cy, const QString &text)
    {
        centredAt(cx, cy - s.TextHeight(text) / 2, text);
    }
    void rowLabel(const QString &text, double y) { fittedCentredAt(g.labelCentre(), y, text, g.labelRoom()); }
    void rowLabelOn(const QString &text, double cy)
    {
        fitTo(text, g.labelRoom());
        centredOn(g.labelCentre(), cy, text);
    }

    void line(double x1, double y1, double x2, double y2, int width)
    {
        s.DrawWidth = width;
        s.Line(x1, y1, x2, y2, Qt::black);
    }
    void fullRule(double y, int width = kThin) { line(g.L, y, g.right(), y, width); }
    void valueRule(double y) { line(g.valueLeft(), y, g.right(), y, kThin); }

    // One line of a text box at its top y, left or centred as the option says.
    void boxLine(const QString &text, double y)
    {
        valueFont();
        if (f.optLeft)
            fittedAt(g.valueLeft() + kIndent, y, text, g.valueRoom());
        else
            fittedCentredAt(g.valueCentre(), y, text, g.valueRoom());
    }
    // A text box of its row: a single line at its place (top, or centre when
    // singleCentred), else its lines at the box's line places.
    void box(const QString &text, int boxLines, double top, double singleY, bool singleCentred)
    {
        const Segments seg = Split(text, boxLines);
        if (seg.single) {
            fitTo(text, g.valueRoom());
            const double y = singleCentred ? singleY - s.TextHeight(text) / 2 : singleY;
            boxLine(text, y);
            return;
        }
        for (int k = 0; k < seg.lines.size(); ++k) {
            const double y = boxLines == 2 ? (k == 0 ? top + 100 : top + g.R) : top + 150 + k * (g.R - 100);
            boxLine(seg.lines.at(k), y);
        }
    }

    ReportSurface &s;
    const CertificateFields &f;
    const QString face;
    Geometry g;
};

void Page::run()
{
    font(8, false);
    g.R = s.TextHeight(QStringLiteral("DUMMY")) + 150;
    s.ForeColor = Qt::black;
    s.DrawWidth = kHeavy;
    s.CurrentX = 0;
    s.CurrentY = 0;
    g.W = s.ScaleWidth() - kMargin - kMargin;
    g.T = kMargin + 2 * g.R;
    g.G = (0.7 * g.W - (1.75 * 0.3 * g.W - 0.3 * g.W)) / 6;
    const double R = g.R;
    const double bottom = g.T + 33.5 * R;

    s.Box(g.L, g.T, g.right(), bottom, Qt::black);
    line(g.valueLeft(), g.T, g.valueLeft(), bottom, kHeavy);

    double top = g.T;
    // 1: issue date.
    labelFont();
    rowLabel(f.Label2[0], top + kGap);
    valueFont();
    fittedCentredAt(g.valueCentre(), top + kGap, f.lblDate_val, g.valueRoom());
    top += R;
    fullRule(top);

    // 2: laboratory name.
    labelFont();
    rowLabelOn(f.Label2[1], top + R);
    valueFont();
    box(f.txtLABO_NAME, 2, top, top + R, true);
    top += 2 * R;
    fullRule(top);

    // 3: laboratory address.
    labelFont();
    rowLabel(f.Label2[2], top + kGap + R / 2);
    valueFont();
    box(f.txtLABO_ADR, 2, top, top + kGap + R / 2, false);
    top += 2 * R;
    fullRule(top);

    // 4: report number.
    labelFont();
    rowLabel(f.Label2[3], top + kGap + R / 2);
    valueFont();
    fittedCentredAt(g.valueCentre(), top + kGap + R / 2, f.lblNumber_val, g.valueRoom());
    top += 2 * R;
    fullRule(top);

    // 5: gas detector data, five sub-rows.
    labelFont();
    rowLabelOn(f.Label2[4], top + 2.5 * R);
    line(g.detectorValue(), top, g.detectorValue(), top + 5 * R, kThin);
    const QString values[5] = {f.lblSerial_val, f.lblManu_val, f.lblModel_val, f.lblStation_val,
                               f.lblUser_val};
    for (int i = 0; i < 5; ++i) {
        itemFont();
        fittedAt(g.valueLeft() + kIndent, top + kGap, f.Label3[size_t(i)], g.detectorCaptionRoom());
        valueFont();
        fittedAt(g.detectorValue() + kIndent, top + kGap, values[i], g.detectorValueRoom());
        top += R;
        if (i < 4)
            valueRule(top);
        else
            fullRule(top);
    }

    // 6: standard; its caption always in two fixed lines.
    labelFont();
    rowLabel(QStringLiteral("STANDARD OR REGULATION"), top + 100);
    rowLabel(QStringLiteral("USED"), top + R + kGap);
    valueFont();
    box(f.txtSTD, 2, top, top + R, true);
    top += 2 * R;
    fullRule(top);

    // 7: traceability.
    labelFont();
    rowLabelOn(f.Label2[6], top + 1.5 * R);
    valueFont();
    box(f.txtTRACE, 3, top, top + 1.5 * R, true);
    top += 3 * R;
    fullRule(top);

    // 8: calibration result, six item rows by six gas columns.
    labelFont();
    rowLabelOn(f.Label2[7], top + 2.5 * R);
    for (int j = 0; j < CertificateFields::kGasColumns; ++j)
        line(g.gasLeft(j), top, g.gasLeft(j), top + 6 * R, kThin);
    itemFont();
    fittedCentredAt(g.valueLeft() + 0.225 * g.W / 2, top + kGap, f.Label4[0], g.itemRoom());
    for (int i = 1; i < 6; ++i) {
        itemFont();
        fittedAt(g.valueLeft() + kIndent, top + i * R + kGap, f.Label4[size_t(i)], g.itemRoom());
    }
    const CertificateFields::GasRow *items[6] = {&f.lblGas,       &f.lblGasRange, &f.lblGasCons,
                                                 &f.lblGasBefore, &f.lblGasAfter, &f.lblResult};
    for (int j = 0; j < CertificateFields::kGasColumns; ++j) {
        const size_t k = size_t(j);
        gasFont();
        fittedCentredAt(g.gasLeft(j) + g.G / 2, top + kGap, (*items[0])[k], g.gasRoom());
        for (int i = 1; i < 6; ++i) {
            gasFont();
            fittedAt(g.gasLeft(j) + kIndent, top + i * R + kGap, (*items[i])[k], g.gasRoom());
        }
    }
    for (int i = 1; i < 6; ++i)
        valueRule(top + i * R);
    top += 6 * R;
    fullRule(top);

    // 9: environmental conditions.
    labelFont();
    rowLabelOn(f.Label2[8], top + 1.5 * R);
    valueFont();
    box(f.txtENV, 3, top, top + 1.5 * R, true);
    top += 3 * R;
    fullRule(top);

    // 10: observations, closed by a heavy rule.
    labelFont();
    rowLabelOn(f.Label2[9], top + 2 * R);
    valueFont();
    box(f.txtOBSERV, 5, top, top + 2 * R, true);
    top += 4.4 * R;
    fullRule(top, kHeavy);

    // 11: executor: the signature area above, the name below it.
    labelFont();
    rowLabel(f.Label2[10], top + R + kGap);
    const double divider = g.gasLeft(1);
    line(divider, top, divider, top + 3 * R, kHeavy);
    line(divider, top + 2 * R, g.right(), top + 2 * R, kThin);
    valueFont();
    const double executorRoom = Geometry::room(g.right() - divider);
    if (f.optLeft)
        fittedAt(divider + kIndent, top + 2 * R + kGap, f.txtEXEC, executorRoom);
    else
        fittedCentredAt(divider + 2.5 * g.G, top + 2 * R + kGap, f.txtEXEC, executorRoom);

    // The page number just below the executor row.
    valueFont();
    centredAt(g.L + g.W / 2, g.T + 33.4 * R + kGap, QStringLiteral("1/1"));
}

} // namespace

Segments Split(const QString &text, int boxLines)
{
    Segments out;
    if (!text.contains(kCrLf) && text.size() <= kCutWidth) {
        out.single = true;
        out.lines << text;
        return out;
    }
    QString rest = text;
    // One segment from the front of the rest: the line before a line break
    // (two-line boxes whatever its length, the others up to kLineWidth), else
    // the first kCutWidth characters.
    auto next = [&out, &rest, boxLines]() {
        const qsizetype p = rest.indexOf(kCrLf);
        if (p >= 0 && (boxLines == 2 || p <= kLineWidth)) {
            out.lines << rest.left(p);
            rest = rest.mid(p + kCrLf.size());
        } else {
            out.lines << rest.left(kCutWidth);
            rest = rest.mid(kCutWidth);
        }
    };
    if (boxLines <= 2) {
        next();
        next();
    } else {
        for (;;) {
            next();
            if (out.lines.size() == boxLines - 1 || (!rest.contains(kCrLf) && rest.size() <= kCutWidth)) {
                next();
                break;
            }
        }
    }
    out.rest = rest;
    return out;
}

bool PrintsWhole(const QString &text, int boxLines)
{
    const Segments seg = Split(text, boxLines);
    if (!seg.rest.trimmed().isEmpty())
        return false;
    for (const QString &line : seg.lines) {
        if (line.size() > kLineWidth)
            return false;
    }
    return true;
}

QStringList Overflowing(const CertificateFields &f)
{
    struct BoxOf {
        const QString &text;
        int lines;
        const QString &caption;
    };
    const BoxOf boxes[] = {{f.txtLABO_NAME, 2, f.Label2[1]}, {f.txtLABO_ADR, 2, f.Label2[2]},
                           {f.txtSTD, 2, f.Label2[5]},       {f.txtTRACE, 3, f.Label2[6]},
                           {f.txtENV, 3, f.Label2[8]},       {f.txtOBSERV, 5, f.Label2[9]}};
    QStringList out;
    for (const BoxOf &b : boxes) {
        if (!PrintsWhole(b.text, b.lines))
            out << b.caption;
    }
    return out;
}

QString ReportFace()
{
    QString face;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        face = QFontDatabase::systemFont(QFontDatabase::TitleFont).family();
    if (face.isEmpty())
        face = QFont().family();
    return face;
}

void Print(ReportSurface &s, const CertificateFields &fields, const QString &face)
{
    Page(s, fields, face).run();
}

} // namespace CertificatePage
