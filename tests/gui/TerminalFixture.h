#pragma once

// The terminal's window over a shell on fakes, for the tests of its screens.

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "GuiTestSupport.h"
#include "ShellFixture.h"
#include "app/BalanceReportModel.h"
#include "app/ui/TerminalWindow.h"
#include "ui/ScreenView.h"

namespace velmora::test {

// The terminal's window over a shell on fakes, shown at the design size.
struct TerminalFixture : ShellFixture {
    std::unique_ptr<TerminalWindow> window;

    TerminalFixture() {
        window = std::make_unique<TerminalWindow>(*shell, presentations(), Stage::Mode::Windowed);
        start();
        if (!QTest::qWaitForWindowExposed(&stage()))
            qWarning("the stage was not exposed");
    }
    Stage& stage() { return window->stage(); }
    QGraphicsItem* current() { return window->currentView(); }
    template <typename T>
    T* item(const QString& name) {
        return findItem<T>(current(), name);
    }
    void click(QGraphicsItem* target) {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        clickOn(stage(), target);
    }

    QImage render(const QString& name) {
        const QImage image = grabStage(stage(), name);
        return image;
    }

    BalanceReportModel& report() { return lobby().balanceReport(); }
};

// A transaction list reply holding these rows (date, from, type, amount, balance).
inline QJsonObject transactionsReply(const QList<QStringList>& rows, int page, int pages,
                                     int total) {
    QJsonArray columns[5];
    for (const QStringList& row : rows) {
        for (int column = 0; column < 5; ++column)
            columns[column].append(row.value(column));
    }
    return QJsonObject{{QStringLiteral("status"), true},
                       {QStringLiteral("credit_dt"), columns[0]},
                       {QStringLiteral("credit_from"), columns[1]},
                       {QStringLiteral("type"), columns[2]},
                       {QStringLiteral("credit_amount"), columns[3]},
                       {QStringLiteral("balance"), columns[4]},
                       {QStringLiteral("current_page"), page},
                       {QStringLiteral("total_pages"), pages},
                       {QStringLiteral("total_transc_act"), total}};
}

// A reply of rows made up rows: credits and debits from the head office.
inline QJsonObject transactions(int rows, int page, int pages, int total) {
    QList<QStringList> made;
    for (int i = 0; i < rows; ++i) {
        made.append({QStringLiteral("2026-03-0%1 09:1%1:00").arg(i + 1),
                     QStringLiteral("Head office"),
                     i % 2 ? QStringLiteral("debit") : QStringLiteral("credit"),
                     QString::number(100 * (i + 1)), QString::number(1500 + 100 * (i + 1))});
    }
    return transactionsReply(made, page, pages, total);
}

}  // namespace velmora::test
