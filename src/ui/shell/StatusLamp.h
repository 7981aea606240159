#pragma once
// A round status lamp of the download panel: a back colour and a border colour.

#include <QColor>
#include <QWidget>

class StatusLamp : public QWidget {
    Q_OBJECT
public:
    explicit StatusLamp(QWidget *parent = nullptr) : QWidget(parent) {}
    void setColors(const QColor &back, const QColor &border);
    QColor BackColor() const { return m_back; }
    QColor BorderColor() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_back{160, 160, 160}, m_border{128, 128, 128};
};
