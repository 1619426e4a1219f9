// A measuring aid for benchmarks (TAVRIN_STALL_PROBE=FILE): a 5 ms timer on
// the event loop whose worst lateness while reports go to the mouse shows how
// long the loop was held up. One line per send is appended to FILE: the
// worst lateness in milliseconds.
#pragma once

#include "mainwindow/ZorvexDlg.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>

class CStallProbe : public QObject, public ISendObserver {
public:
    explicit CStallProbe(std::string strPath);
    // From the start of a pass that sent something until its reports have left.
    void BeginSend() override;
    void EndSend() override;

private:
    void Tick();

    std::string m_strPath;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nLastTickNs = 0;
    qint64 m_nWorstNs = 0;
    int m_nOpenSends = 0;
};
