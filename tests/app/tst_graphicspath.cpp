// The choice of the drawing path: the words of --gpu, what the machine tells, and the decision.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/graphicspath.h"

using GraphicsPath::Choice;
Q_DECLARE_METATYPE(GraphicsPath::Choice)

class TestGraphicsPath : public QObject {
    Q_OBJECT
private slots:
    void decision_data() {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<bool>("renderNode");
        QTest::addColumn<bool>("softwareGl");
        QTest::addColumn<bool>("software");
        // clang-format off
        QTest::newRow("auto, no render node (Xvfb, most virtual machines)") << Choice::Auto << false << false << true;
        QTest::newRow("auto, a GPU") << Choice::Auto << true << false << false;
        QTest::newRow("auto, a GPU but software GL forced") << Choice::Auto << true << true << true;
        QTest::newRow("on, no render node: the engine's defaults") << Choice::On << false << false << false;
        QTest::newRow("on, software GL forced") << Choice::On << false << true << false;
        QTest::newRow("off, a GPU: software anyway") << Choice::Off << true << false << true;
        // clang-format on
    }
    void decision() {
        QFETCH(Choice, choice);
        QFETCH(bool, renderNode);
        QFETCH(bool, softwareGl);
        QFETCH(bool, software);
        QCOMPARE(GraphicsPath::useSoftwarePath(choice, {renderNode, softwareGl}), software);
    }

    void words_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("choice"); // -1: refused
        // clang-format off
        QTest::newRow("auto") << "auto" << int(Choice::Auto);
        QTest::newRow("on") << "on" << int(Choice::On);
        QTest::newRow("OFF, any case") << " OFF " << int(Choice::Off);
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("other word") << "yes" << -1;
        // clang-format on
    }
    void words() {
        QFETCH(QString, word);
        QFETCH(int, choice);
        const std::optional<Choice> parsed = GraphicsPath::parseChoice(word);
        QCOMPARE(parsed ? int(*parsed) : -1, choice);
    }

    // A render node that can be opened counts; a folder without one, or none at all, does not.
    void renderNodeIsLookedForWithoutGl() {
        QTemporaryDir dri;
        QVERIFY(!GraphicsPath::probeFacts(dri.filePath("missing")).renderNodeUsable);
        QVERIFY(!GraphicsPath::probeFacts(dri.path()).renderNodeUsable);
        QFile card(dri.filePath("card0"));
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.close();
        QVERIFY(!GraphicsPath::probeFacts(dri.path()).renderNodeUsable);
        QFile node(dri.filePath("renderD128"));
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();
        QVERIFY(GraphicsPath::probeFacts(dri.path()).renderNodeUsable);
    }

    void softwareGlFromTheEnvironment() {
        qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
        QVERIFY(GraphicsPath::probeFacts().softwareGlForced);
        qunsetenv("LIBGL_ALWAYS_SOFTWARE");
        qputenv("GALLIUM_DRIVER", "llvmpipe");
        QVERIFY(GraphicsPath::probeFacts().softwareGlForced);
        qunsetenv("GALLIUM_DRIVER");
        QVERIFY(!GraphicsPath::probeFacts().softwareGlForced);
    }

    // The software path keeps flags already given and adds its own once.
    void softwarePathSetsTheEngineUp() {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-first-run --disable-gpu");
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QT_XCB_GL_INTEGRATION");
        GraphicsPath::applySoftwarePath();
        QCOMPARE(qgetenv("QT_QUICK_BACKEND"), QByteArray("software"));
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
                 QByteArray("--no-first-run --disable-gpu --disable-gpu-compositing"));
    }
};

QTEST_GUILESS_MAIN(TestGraphicsPath)
#include "tst_graphicspath.moc"
