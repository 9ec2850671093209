// The program speaks the desktop's language: French for French desktops, English (with no French
// word left among its menus, messages and tool tips) for the others, and under the C locale its own
// texts exactly as they stand. Read through the accessibility tree, as a screen reader reads them.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>

#include "app/uilanguage.h"
#include "browser/addressbar.h"
#include "browser/navigator.h"
#include "browserfixture.h"
#include "recordingmessages.h"

namespace {
// The titles of the window's menus, as the menu bar's accessible children name them.
__attribute__((no_sanitize("vptr"))) QStringList spokenMenuTitles(Navigator* w) {
    QStringList titles;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w->findChild<QMenuBar*>());
    for (int i = 0; bar && i < bar->childCount() && i < 20; ++i)
        if (QAccessibleInterface* item = bar->child(i))
            titles << item->text(QAccessible::Name);
    return titles;
}
} // namespace

class TestUiLanguage : public QObject {
    Q_OBJECT
private slots:
    void languageOfTheDesktop_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << QStringList{"fr-FR", "fr"} << "fr";
        QTest::newRow("French of Canada, then English") << QStringList{"fr-CA", "en-US"} << "fr";
        QTest::newRow("English") << QStringList{"en-US"} << "en";
        QTest::newRow("English first, French next") << QStringList{"en-GB", "fr-FR"} << "en";
        QTest::newRow("a language without a translation") << QStringList{"de-DE"} << "en";
        QTest::newRow("C locale") << QStringList{"C"} << "";
        QTest::newRow("nothing known") << QStringList{} << "";
    }
    void languageOfTheDesktop() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, language);
        QCOMPARE(UiLanguage::forLanguages(uiLanguages), language);
    }

    void windowSpeaksTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("noPreviousPage");
        QTest::addColumn<QString>("addressTip");
        QTest::addColumn<QString>("mode");
        QTest::newRow("the program's own texts (C)")
            << "" << QStringList{"File", "Edit", "Tools", "?"} << "Pas de page précédente"
            << "Tapez ici l'adresse du site que vous voulez visiter"
            << "Normal Surf";
        QTest::newRow("English") << "en" << QStringList{"File", "Edit", "Tools", "?"} << "No previous page"
                                 << "Type here the address of the site you want to visit"
                                 << "Normal Surf";
        QTest::newRow("French") << "fr" << QStringList{"Fichier", "Édition", "Outils", "?"}
                                << "Pas de page précédente"
                                << "Tapez ici l'adresse du site que vous voulez visiter"
                                << "Surf normal";
    }
    void windowSpeaksTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QStringList, menus);
        QFETCH(QString, noPreviousPage);
        QFETCH(QString, addressTip);
        QFETCH(QString, mode);
        QVERIFY(UiLanguage::install(*qApp, language));
        BrowserFixture f;
        Navigator* w = f.openWindow();
        const QStringList titles = spokenMenuTitles(w);
        QVERIFY2(titles.mid(0, 4) == menus, qPrintable(titles.join(", ")));
        QCOMPARE(w->normalButton()->text(), mode);
        QCOMPARE(w->addressBar()->box()->toolTip(), addressTip);
        w->action(Navigator::Command::Back)->trigger();
        QCOMPARE(f.messages->texts(), QStringList{noPreviousPage});
        f.closeAll();
        QVERIFY(UiLanguage::install(*qApp, QString()));
    }

    // In English no French word is left in the menus and the toolbar's tips.
    void englishHasNoFrenchWords() {
        QVERIFY(UiLanguage::install(*qApp, "en"));
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QStringList texts;
        for (QAction* action : w->findChildren<QAction*>())
            texts << action->text() << action->toolTip();
        texts << w->addressBar()->box()->toolTip();
        for (const QString& text : texts)
            for (const char* french : {"Pas ", "Erreur", "Historique", "Tapez", "Télécharger", "merci"})
                QVERIFY2(!text.contains(QLatin1String(french)), qPrintable(text));
        f.closeAll();
        QVERIFY(UiLanguage::install(*qApp, QString()));
    }
};

QTEST_MAIN(TestUiLanguage)
#include "tst_uilanguage.moc"
