#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

#include "browser/navigator.h"
#include "browserfixture.h"
#include "dialogs/contactform.h"
#include "dialogs/contactquery.h"
#include "inputprobe.h"
#include "recordingmessages.h"

namespace {
const QString faqPath = QStringLiteral("/faq/index.php");
const QString sentText = QStringLiteral("Message sent...");
const QString notSentText = QStringLiteral("Message not sent...Please verify your internet connection.");

// Returns the pairs in the order they were sent, duplicates included, so comparing with
// expectedItems also catches an added, missing or moved key.
QList<QPair<QString, QString>> decodedItems(const QString& encodedQuery) {
    return QUrlQuery(encodedQuery).queryItems(QUrl::FullyDecoded);
}

// The action and rubrik values are fixed by the program; the other three come from the form's
// fields.
QList<QPair<QString, QString>> expectedItems(const QString& name, const QString& mail,
                                             const QString& message) {
    return {{"action", "savequestion"},
            {"username", name},
            {"usermail", mail},
            {"rubrik", "1"},
            {"content", message}};
}
} // namespace

class TestContactForm : public QObject {
    Q_OBJECT
private slots:
    void queryKeepsKeysAndValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("all empty") << "" << "" << "";
        QTest::newRow("plain words") << "Ann" << "ann@example.org" << "Hello";
        // Left unencoded, this name would end at "Tom " and the rest would be read as further
        // keys, among them a second rubrik with the value 9. The comparison expects exactly five
        // pairs.
        QTest::newRow("ampersand and equals cannot add keys") << "Tom & Jerry=cats&rubrik=9" << "a=b@example.org" << "x&content=y";
        QTest::newRow("line breaks") << "Ann" << "ann@example.org" << "first line\nsecond line\r\nthird";
        QTest::newRow("non-ASCII letters") << "Zoë Ångström" << "zoë@exemple.fr" << "Merci ! Ça marche — 東京";
        QTest::newRow("plus, hash, percent and spaces") << "a+b" << "c#d" << "100% sure + more #tag ?x";
        // clang-format on
    }
    void queryKeepsKeysAndValues() {
        QFETCH(QString, name);
        QFETCH(QString, mail);
        QFETCH(QString, message);
        const QUrl url = contactQueryUrl(SiteAddress(QUrl("http://127.0.0.1:8080")), name, mail, message);
        QCOMPARE(url.path(), faqPath);
        QCOMPARE(url.host(), QString("127.0.0.1"));
        QCOMPARE(decodedItems(url.query(QUrl::FullyEncoded)), expectedItems(name, mail, message));
        // Nothing typed survives unencoded into the request line.
        const QByteArray wire = url.toEncoded();
        // A raw space would end the address in the request line, a line break would end the line
        // itself, and a '#' would turn the rest into a fragment, which is not sent.
        QVERIFY(!wire.contains(' ') && !wire.contains('\n') && !wire.contains('#'));
    }

    void emptyFieldsStillSendEveryKey() {
        const QUrl url = contactQueryUrl(SiteAddress(QUrl("http://127.0.0.1:8080")), "", "", "");
        // Compared as raw text, so the order of the keys and the "=" after an empty value are
        // fixed too.
        QCOMPARE(url.query(QUrl::FullyEncoded),
                 QString("action=savequestion&username=&usermail=&rubrik=1&content="));
    }

    // What the user typed reaches the site whole, and the answer decides the message.
    void sendReportsTheAnswer_data() {
        QTest::addColumn<int>("status"); // 0: the site is not reachable at all
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("closeEarly");
        QTest::addColumn<bool>("sent");
        // clang-format off
        QTest::newRow("the site's own page") << -1 << QByteArray() << false << true;
        QTest::newRow("any non-empty body") << 200 << QByteArray("ok") << false << true;
        // Success takes both a good status and a non-empty body: this row has the status without a
        // body, the two after it have a body with an error status.
        QTest::newRow("empty answer") << 200 << QByteArray() << false << false;
        QTest::newRow("server error page") << 500 << QByteArray("Database error") << false << false;
        QTest::newRow("not found page") << 404 << QByteArray("<h1>Not found</h1>") << false << false;
        QTest::newRow("connection dropped") << 200 << QByteArray("late") << true << false;
        QTest::newRow("site unreachable") << 0 << QByteArray() << false << false;
        // clang-format on
    }
    void sendReportsTheAnswer() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, closeEarly);
        QFETCH(bool, sent);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        if (status > 0) {
            SiteServer::Answer answer;
            answer.status = status;
            answer.body = body;
            answer.closeEarly = closeEarly;
            f.site.setAnswer(faqPath, answer);
        } else if (status == 0) {
            f.context.site = SiteAddress(QUrl("http://127.0.0.1:1")); // nothing listens there
        }

        w->action(Navigator::Command::Contact)->trigger();
        // A QPointer turns null when the form is deleted, which is how the test later sees that
        // the form is gone.
        QPointer<ContactForm> form = qobject_cast<ContactForm*>(f.context.contactForm.data());
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QString("Contact Us"));
        const QString name = "Zoë & Co=1";
        const QString mail = "zoë+tag@exemple.fr";
        const QString message = "Bonjour,\nça ne marche pas & rubrik=2\r\nMerci — 東京";
        form->nameField->setText(name);
        form->emailField->setText(mail);
        form->messageField->setPlainText(message);
        form->sendButton->click();
        QVERIFY(f.messages->shown.isEmpty()); // the send runs on; nothing waits for it

        // Waiting here runs the event loop, which the send needs in order to finish. The limit is
        // 20 seconds instead of the default 5.
        QTRY_COMPARE_WITH_TIMEOUT(f.messages->shown.size(), 1, 20000);
        const RecordingMessages::Shown shown = f.messages->shown.first();
        if (sent) {
            QCOMPARE(shown.text, sentText);
            QCOMPARE(shown.title, Messages::applicationTitle());
            QCOMPARE(shown.icon, Messages::Icon::None);
        } else {
            QCOMPARE(shown.text, notSentText);
            QCOMPARE(shown.title, QString("erreur..."));
            QCOMPARE(shown.icon, Messages::Icon::Critical);
        }
        QTRY_VERIFY(!form);
        QVERIFY(!f.context.contactForm);

        // An unreachable site must have seen nothing; in the other rows at least one request must
        // have arrived, even when the user is told that sending failed.
        const auto requests = f.site.requestsFor(faqPath);
        // The network layer may retry a GET once when the connection drops before any answer.
        QCOMPARE(requests.isEmpty(), status == 0);
        QVERIFY(requests.size() <= (closeEarly ? 2 : 1));
        if (status != 0) {
            QCOMPARE(requests.first().method, QByteArray("GET"));
            // QPlainTextEdit hands line breaks over as "\n".
            QString typedMessage = message;
            // The "\r\n" before "Merci" was typed as one line break, so the site receives
            // "rubrik=2\nMerci" inside the content value.
            typedMessage.replace("\r\n", "\n");
            QCOMPARE(decodedItems(requests.first().query), expectedItems(name, mail, typedMessage));
        }
    }

    // The program may end while a send runs: File > Quit closes every window, the form among them, and
    // the late answer finds no one (no message, no crash). Meanwhile the browser takes input.
    void quitWhileSending() {
        BrowserFixture f;
        SiteServer::Answer slow = SiteServer::text("late");
        // Timing of this test: the request arrives, 300 ms pass under the probe, then Quit is
        // triggered. The answer is due 1500 ms after the request, so the program's windows close
        // while it is still pending, and the final 2000 ms wait reaches past it.
        slow.delayMs = 1500;
        f.site.setAnswer(faqPath, slow);
        Navigator* w = f.openSettledWindow(); // the probe times the send, not the window's first page
        QVERIFY(w);
        w->action(Navigator::Command::Contact)->trigger();
        QPointer<ContactForm> form = qobject_cast<ContactForm*>(f.context.contactForm.data());
        QVERIFY(form);
        InputProbe probe;
        probe.start();
        form->sendButton->click();
        // Quit must come while the request is under way, so the test goes on once the site has it.
        QTRY_COMPARE(f.site.requestsFor(faqPath).size(), 1);
        QTest::qWait(300);
        probe.stop();
        // A send that blocked the window's thread would hold input back until the delayed answer,
        // about 1500 ms, far over this limit.
        QVERIFY2(probe.longestWaitMs() < 100, qPrintable(QString::number(probe.longestWaitMs())));
        QPointer<Navigator> main = w;
        w->action(Navigator::Command::Quit)->trigger();
        QTRY_VERIFY(!form);
        QTRY_VERIFY(!main);
        QTest::qWait(2000); // past the answer
        QVERIFY(f.messages->shown.isEmpty());
    }

    void cancelAndCloseSendNothing_data() {
        QTest::addColumn<QString>("how");
        // clang-format off
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("menu Close") << "menu";
        QTest::newRow("Escape") << "escape";
        // clang-format on
    }
    void cancelAndCloseSendNothing() {
        QFETCH(QString, how);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->action(Navigator::Command::Contact)->trigger();
        QPointer<ContactForm> form = qobject_cast<ContactForm*>(f.context.contactForm.data());
        QVERIFY(form);
        // Something has to be typed first, or the empty name field checked after reopening would
        // prove nothing.
        form->nameField->setText("Ann");
        if (how == "cancel")
            form->cancelButton->click();
        else if (how == "menu")
            form->closeAction->trigger();
        else
            QTest::keyClick(form->nameField, Qt::Key_Escape);
        // The form must be gone before the Contact command is triggered again, since a form still
        // open would be brought forward with its text.
        QTRY_VERIFY(!form);
        QVERIFY(f.site.requestsFor(faqPath).isEmpty());
        QVERIFY(f.messages->shown.isEmpty());

        // The next opening starts with empty fields.
        w->action(Navigator::Command::Contact)->trigger();
        auto* again = qobject_cast<ContactForm*>(f.context.contactForm.data());
        QVERIFY(again);
        QVERIFY(again->nameField->text().isEmpty());
    }

    void openingAgainBringsTheSameWindowForward() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->action(Navigator::Command::Contact)->trigger();
        QWidget* first = f.context.contactForm;
        // The text marks this form: finding it again shows that the second command neither
        // replaced the form nor cleared its fields, unlike reopening after a cancel.
        qobject_cast<ContactForm*>(first)->nameField->setText("kept");
        w->action(Navigator::Command::Contact)->trigger();
        QCOMPARE(f.context.contactForm.data(), first);
        QCOMPARE(qobject_cast<ContactForm*>(first)->nameField->text(), QString("kept"));
    }
};

QTEST_MAIN(TestContactForm)
#include "tst_contactform.moc"
