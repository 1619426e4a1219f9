// The on-screen display: a small translucent box in the bottom-right corner
// of the screen with the DPI level, its DPI value and the polling rate, shown
// when the mouse reports that its own buttons changed them.
#pragma once

#include <QString>
#include <QWidget>

class COSDDialog : public QWidget {
public:
    COSDDialog();
    void SetTexts(const QString& strLine1, const QString& strLine2, const QString& strLine3);
    // x of line 2 (design pixels) by font face and the number of characters.
    static int Line2X(const QString& strFace, qsizetype nCharacters);
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QString m_strLine1;
    QString m_strLine2;
    QString m_strLine3;
};
