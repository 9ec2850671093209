/*
 * Checks the pop-up switch as plain value functions, with no window involved: one table drives
 * both ways of computing a state, and a second test covers the caption suffix and its removal.
 */
#include <QtTest>

#include "popups/popupswitch.h"

class TestPopupSwitch : public QObject {
    Q_OBJECT
private slots:
    void states_data() {
        QTest::addColumn<bool>("atSetUp"); // else after a click
        QTest::addColumn<int>("input");    // stored popup (0/1) or check state after the click
        QTest::addColumn<bool>("popup");
        QTest::addColumn<int>("checkState");
        QTest::addColumn<QString>("panel");
        // clang-format off
        QTest::newRow("set-up, authorised") << true << 1 << true << 0 << "Authorize Popups";
        QTest::newRow("set-up, blocking") << true << 0 << false << 1 << "Blocking Popups";
        // The input changes meaning from here on: 1 is the check mark and so means blocking,
        // whereas 1 in the set-up rows is the stored value that allows pop-ups.
        QTest::newRow("switched on") << false << 1 << false << 1 << "Block Popups";
        QTest::newRow("switched off") << false << 0 << true << 0 << "Authorize Popups";
        // clang-format on
    }
    void states() {
        QFETCH(bool, atSetUp);
        QFETCH(int, input);
        QFETCH(bool, popup);
        QFETCH(int, checkState);
        QFETCH(QString, panel);
        const PopupSwitch::State s =
            atSetUp ? PopupSwitch::atSetUp(input == 1) : PopupSwitch::afterSwitch(input);
        QCOMPARE(s.popupsAllowed, popup);
        QCOMPARE(s.checkState, checkState);
        QCOMPARE(s.panel, panel);
        // Feeds the computed check state back in, so both directions must agree: 1 has to refuse
        // and 0 has to let through.
        QCOMPARE(PopupSwitch::refuses(s.checkState), !popup);
    }

    void caption() {
        QCOMPARE(PopupSwitch::caption("Title", true), QString("Title"));
        QCOMPARE(PopupSwitch::caption("Title", false), QString("Title  (Without Popups)"));
        // Removed wherever it stands and whatever its case.
        QCOMPARE(PopupSwitch::withoutSuffix("A  (WITHOUT popups)B  (Without Popups)"), QString("AB"));
    }
};

QTEST_GUILESS_MAIN(TestPopupSwitch)
#include "tst_popupswitch.moc"
