/*
 * Checks how string values written under registry-style key paths land in one machine-wide INI
 * file, and how the browser's button entry is registered there. Before each data row, init points
 * XDG_CONFIG_DIRS at a new temporary folder, so the path from registryFilePath leads into it. A
 * test then writes through Registry or BrowserButton and reads the result back through a separate
 * QSettings object or as raw bytes. Refusals count as much as successes: many rows check that a
 * failed write left no file, no folder and no changed byte. Cleanup restores permissions before
 * the temporary folder is deleted.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "settings/browserbutton.h"
#include "settings/registry.h"
#include "testprofile.h"

using Registry::HKEY_LOCAL_MACHINE;

namespace {
// The order matters: buttonValues compares this list directly with the names browserButtonValues
// returns, and pairs its expected data by the same positions.
const QStringList kButtonValueNames = {"ButtonText", "CLSID", "Default Visible", "Exec",
                                       "HotIcon",    "Icon",  "MenuStatusBar",   "MenuText"};

// The key as QSettings sees it: key names joined by "/".
QString groupOf(const QString& keyPath) {
    // Trimming has to come first, while the separators are still backslashes, because trimKeyPath
    // leaves slashes alone. "\Software\Varlo\" becomes "Software\Varlo" and then "Software/Varlo".
    return Registry::trimKeyPath(keyPath).replace(QLatin1Char('\\'), '/');
}

// Lists the values directly under one key; childKeys leaves out those of nested keys. The expected
// lists in the tests are in sorted order, whatever the order of writing. An empty path leaves the
// group at the root of the store.
QStringList valueNames(const QString& keyPath) {
    QSettings store(Registry::registryFilePath(), QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    return store.childKeys();
}

// A missing value comes back as an invalid QVariant, which lets setValue tell "not stored" from
// "stored as an empty string".
QVariant valueOf(const QString& keyPath, const QString& name) {
    QSettings store(Registry::registryFilePath(), QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    return store.value(name);
}

// QSettings writes a nested key as a backslash inside the section, so the last line is the value V
// with "data" under Software\Varlo. That is exactly what unwritable tries to write, so its
// read-only row asks for a value that is already there.
const QByteArray kKeptContent("[Software]\nKept=1\nVarlo\\V=data\n");

// A file that cannot be opened gives an empty array, just like an empty file. Comparing with
// non-empty content therefore also fails when the file has gone.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs init and cleanup around each data row as well as around each plain test, so no row
// sees what another one wrote.
class TestRegistry : public QObject {
    Q_OBJECT
private:
    // Held by pointer so that each row can have a new folder; dropping the object deletes the
    // folder and its contents.
    std::unique_ptr<QTemporaryDir> m_configDirs;
    QString m_savedConfigDirs;

    // A path below the temporary folder rather than the folder itself, so its mere existence shows
    // that a write created something. The refused rows rely on that.
    QString firstConfigDir() const { return m_configDirs->filePath(QStringLiteral("xdg")); }

private slots:
    void initTestCase() { m_savedConfigDirs = qEnvironmentVariable("XDG_CONFIG_DIRS"); }
    void cleanupTestCase() { qputenv("XDG_CONFIG_DIRS", m_savedConfigDirs.toLocal8Bit()); }

    // Every test gets a machine-wide folder of its own, which does not exist yet.
    void init() {
        m_configDirs = std::make_unique<QTemporaryDir>();
        QVERIFY(m_configDirs->isValid());
        // The second entry shows that the first folder is the one used: a path built from the last
        // entry or from the whole list would miss the file the tests look for.
        qputenv("XDG_CONFIG_DIRS", (firstConfigDir() + QStringLiteral(":/nonexistent/second")).toLocal8Bit());
    }
    void cleanup() {
        // Read-only rows leave folders that the temporary folder could not remove otherwise.
        QFile::setPermissions(firstConfigDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The outer folder comes first, since a folder inside it can be reached only once the
        // outer one may be entered. The results are ignored because in rows such as the refused
        // ones neither path exists.
        QFile::setPermissions(firstConfigDir() + QStringLiteral("/Varlo"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This must follow the permission changes, as the destructor deletes the tree here.
        m_configDirs.reset();
    }

    void registryFilePath_data() {
        QTest::addColumn<QString>("configDirs");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("first folder") << "/opt/a:/opt/b" << "/opt/a/Varlo/registry.ini";
        // The list splits into "rel/dir", an empty entry and "/opt/c/". The first absolute entry
        // wins, and its trailing slash is not doubled in the result.
        QTest::newRow("relative entries skipped") << "rel/dir::/opt/c/" << "/opt/c/Varlo/registry.ini";
        QTest::newRow("empty gives /etc/xdg") << "" << "/etc/xdg/Varlo/registry.ini";
        // With no absolute entry left after skipping, the result is the same as for an empty
        // variable.
        QTest::newRow("only relative gives /etc/xdg") << "a:b" << "/etc/xdg/Varlo/registry.ini";
        // clang-format on
    }
    // Replaces the variable that init set and compares the path alone, so the folders named in the
    // rows need not exist. The next init points the variable at a temporary folder again.
    void registryFilePath() {
        QFETCH(QString, configDirs);
        QFETCH(QString, expected);
        qputenv("XDG_CONFIG_DIRS", configDirs.toLocal8Bit());
        QCOMPARE(Registry::registryFilePath(), expected);
    }

    // The rule is at most one backslash removed from each end. A doubled one therefore keeps its
    // second, which is how setRegistryString can still see and refuse such a path.
    void trimKeyPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("leading and trailing") << "\\Software\\Varlo\\" << "Software\\Varlo";
        QTest::newRow("none") << "Software\\Varlo" << "Software\\Varlo";
        QTest::newRow("two leading keep one") << "\\\\Software" << "\\Software";
        QTest::newRow("two trailing keep one") << "Software\\\\" << "Software\\";
        QTest::newRow("single key") << "Software" << "Software";
        // The same character is both leading and trailing here, so trimming one end must cope with
        // nothing being left for the other.
        QTest::newRow("a lone backslash") << "\\" << "";
        QTest::newRow("two backslashes") << "\\\\" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("slashes are not backslashes") << "/a/" << "/a/";
        // clang-format on
    }
    void trimKeyPath() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(Registry::trimKeyPath(path), expected);
    }

    // storedName is the name expected in the file, which differs from the given name only for the
    // two spellings of the unnamed value.
    void setValue_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("storedName");
        // clang-format off
        QTest::newRow("named value") << "Software\\Varlo\\Test" << "Exec" << "/opt/varlo/varlo" << "Exec";
        QTest::newRow("star is the unnamed value") << "Software\\Varlo" << "*" << "default data" << Registry::unnamedValueName;
        QTest::newRow("empty name is the unnamed value") << "Software\\Varlo" << "" << "default data" << Registry::unnamedValueName;
        QTest::newRow("empty data is an empty string") << "Software\\Varlo" << "Empty" << "" << "Empty";
        QTest::newRow("name with a space") << "Software\\A Key {X}" << "Default Visible" << "Yes" << "Default Visible";
        // QSettings gives meaning to a leading @, to commas, semicolons, backslashes and quotes in
        // an INI value. The text has to be escaped on writing to come back unchanged, line break
        // included.
        QTest::newRow("data the INI format treats specially") << "Software\\Varlo" << "Tricky" << "@at, comma; semi=eq \\back \"quote\"\nline" << "Tricky";
        QTest::newRow("non-ASCII data") << "Software\\Varlo" << "MenuStatusBar" << "Démarrer Varlo Navigator" << "MenuStatusBar";
        QTest::newRow("leading and trailing backslash") << "\\Software\\Varlo\\" << "V" << "1" << "V";
        // An empty path addresses no key at all, so the value sits at the top of the store, and
        // groupOf gives an empty group to match.
        QTest::newRow("value at the root") << "" << "Top" << "t" << "Top";
        // clang-format on
    }
    void setValue() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, data);
        QFETCH(QString, storedName);
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, path, name, data));
        QVERIFY(QFileInfo::exists(firstConfigDir() + QStringLiteral("/Varlo/registry.ini")));
        // Comparing the whole list, not just looking for the name, also catches a stray second
        // value under the key.
        QCOMPARE(valueNames(path), QStringList{storedName});
        const QVariant stored = valueOf(path, storedName);
        QVERIFY(stored.isValid());
        // An unescaped comma would make QSettings read the data back as a string list, so the type
        // is checked before the text.
        QCOMPARE(stored.typeId(), QMetaType::QString);
        QCOMPARE(stored.toString(), data);
    }

    void trimmedPathAddressesTheSameKey() {
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "\\Software\\Varlo\\", "V", "first"));
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\Varlo", "V", "second"));
        // One name in the list shows that both spellings of the path met in the same key; "second"
        // below shows that the later write replaced the earlier one.
        QCOMPARE(valueNames("Software\\Varlo"), QStringList{"V"});
        QCOMPARE(valueOf("Software\\Varlo", "V").toString(), QString("second"));
    }

    // "*" and the empty name share one stored entry, so the later write wins instead of adding a
    // second value.
    void starAndEmptyNameAreOneValue() {
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\Varlo", "*", "from star"));
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\Varlo", "", "from empty"));
        QCOMPARE(valueNames("Software\\Varlo"), QStringList{Registry::unnamedValueName});
        QCOMPARE(valueOf("Software\\Varlo", Registry::unnamedValueName).toString(), QString("from empty"));
    }

    void overwriteLeavesOneValue() {
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\Varlo", "Exec", "old"));
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\Varlo", "Exec", "new"));
        QCOMPARE(valueNames("Software\\Varlo"), QStringList{"Exec"});
        QCOMPARE(valueOf("Software\\Varlo", "Exec").toString(), QString("new"));
    }

    // Each call writes into a file that already holds earlier values, so this fails if a write
    // replaces the file's contents instead of adding to them.
    void otherKeysAndValuesKept() {
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\One", "A", "a"));
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\One", "B", "b"));
        QVERIFY(Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\Two", "C", "c"));
        QCOMPARE(valueNames("Software\\One"), (QStringList{"A", "B"}));
        QCOMPARE(valueNames("Software\\Two"), QStringList{"C"});
        QCOMPARE(valueOf("Software\\One", "A").toString(), QString("a"));
    }

    // Paths and names this store cannot keep apart are refused rather than written elsewhere.
    void refused_data() {
        // The column is uint, and Qt Test insists that each row supplies exactly that type, hence
        // the casts below.
        QTest::addColumn<uint>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("another root") << uint(0x80000001u) << "Software\\Varlo" << "V";
        // Trimming takes one backslash and leaves "\Software\Varlo", whose first key name is
        // empty.
        QTest::newRow("two leading backslashes") << uint(HKEY_LOCAL_MACHINE) << "\\\\Software\\Varlo" << "V";
        QTest::newRow("empty key name inside") << uint(HKEY_LOCAL_MACHINE) << "Software\\\\Varlo" << "V";
        // Slash is the separator inside QSettings, so "Software\A/B" would end up in the same
        // group as "Software\A\B".
        QTest::newRow("slash in a key name") << uint(HKEY_LOCAL_MACHINE) << "Software\\A/B" << "V";
        QTest::newRow("slash in the value name") << uint(HKEY_LOCAL_MACHINE) << "Software" << "a/b";
        QTest::newRow("backslash in the value name") << uint(HKEY_LOCAL_MACHINE) << "Software" << "a\\b";
        // The unnamed value is itself stored as "@", so accepting that name from a caller would
        // overwrite it.
        QTest::newRow("name of the unnamed value") << uint(HKEY_LOCAL_MACHINE) << "Software" << "@";
        // clang-format on
    }
    void refused() {
        QFETCH(uint, root);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QVERIFY(!Registry::setRegistryString(root, path, name, "data"));
        // Checks the folder rather than the file: a refused call must not even create the
        // directories on the way.
        QVERIFY(!QFileInfo::exists(firstConfigDir()));
    }

    // Several values in one write: a refused name is skipped, the others land; values that already
    // hold their data leave the file untouched.
    void severalValuesInOneWrite() {
        // Four pairs, of which "a/b" is refused for its slash, so three are expected to land: A, B
        // and the unnamed value.
        const QList<QPair<QString, QString>> values = {
            {"A", "a"}, {"a/b", "x"}, {"*", "unnamed"}, {"B", "b"}};
        QCOMPARE(Registry::setRegistryStrings(HKEY_LOCAL_MACHINE, "Software\\Varlo", values), 3);
        QCOMPARE(valueNames("Software\\Varlo"), (QStringList{"@", "A", "B"}));
        QCOMPARE(valueOf("Software\\Varlo", "B").toString(), QString("b"));
        // Dated back a minute: a rewrite would date it now.
        const QDateTime earlier = QDateTime::currentDateTime().addSecs(-60);
        {
            QFile file(Registry::registryFilePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The file must be open for its time to be set. The surrounding block closes it again
            // before the next write.
            QVERIFY(file.setFileTime(earlier, QFileDevice::FileModificationTime));
        }
        // Still 3 although nothing needs writing: the count covers values that hold their data
        // afterwards, not values changed by this call.
        QCOMPARE(Registry::setRegistryStrings(HKEY_LOCAL_MACHINE, "Software\\Varlo", values), 3);
        // The one-second margin allows for file systems that store times coarsely. A rewrite would
        // be dated about a minute later, far outside it.
        QVERIFY(QFileInfo(Registry::registryFilePath()).lastModified() < earlier.addSecs(1));
        // A wrong root refuses the whole batch, including the names that were accepted above.
        QCOMPARE(Registry::setRegistryStrings(0x80000001u, "Software\\Varlo", values), 0);
    }

    // Without the right to write the machine-wide folder nothing is written and nothing is made.
    // A file where a folder should be binds root as well as any other user.
    void unwritable_data() {
        QTest::addColumn<QString>("obstacle");
        // clang-format off
        QTest::newRow("file where the Varlo folder should be") << "varlo-file";
        QTest::newRow("first config folder is a file") << "config-file";
        QTest::newRow("read-only config folder") << "read-only-folder";
        QTest::newRow("read-only registry file") << "read-only-file";
        // clang-format on
    }
    // Builds one obstacle, tries both ways of writing, then checks that nothing changed. keptPath
    // names the plain file whose bytes must survive; it stays empty for the read-only folder,
    // which has no such file.
    void unwritable() {
        QFETCH(QString, obstacle);
        const QString varloPath = firstConfigDir() + QStringLiteral("/Varlo");
        const QString registryPath = varloPath + QStringLiteral("/registry.ini");
        QString keptPath;
        if (obstacle == QLatin1String("varlo-file")) {
            QVERIFY(QDir().mkpath(firstConfigDir()));
            keptPath = varloPath;
        } else if (obstacle == QLatin1String("config-file")) {
            // No mkpath here, since the parent is the temporary folder itself, which exists
            // already.
            keptPath = firstConfigDir();
        } else {
            if (TestProfile::isRoot())
                QSKIP("root writes through permission bits; the file rows cover it");
            if (obstacle == QLatin1String("read-only-file")) {
                QVERIFY(QDir().mkpath(varloPath));
                keptPath = registryPath;
            } else {
                QVERIFY(QDir().mkpath(firstConfigDir()));
                // Read and execute without write: the folder can be listed and entered, but
                // nothing can be created in it.
                QVERIFY(QFile::setPermissions(firstConfigDir(), QFile::ReadOwner | QFile::ExeOwner));
            }
        }
        if (!keptPath.isEmpty()) {
            QFile file(keptPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kKeptContent);
            file.close();
            // The permission is taken away only after the content is written and the file closed;
            // earlier, opening it for writing would fail.
            if (obstacle == QLatin1String("read-only-file"))
                QVERIFY(QFile::setPermissions(keptPath, QFile::ReadOwner));
        }

        // The read-only file already holds this very value: still no right to write, so still False.
        QVERIFY(!Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\Varlo", "V", "data"));
        // It gives no result to check, so the comparisons below judge it by what is on disk.
        BrowserButton::registerBrowserButton(QStringLiteral("/opt/varlo"), QStringLiteral("varlo"));

        if (!keptPath.isEmpty())
            QCOMPARE(fileBytes(keptPath), kKeptContent);
        if (obstacle != QLatin1String("read-only-file"))
            QVERIFY(!QFileInfo::exists(registryPath));
        // The read-only file row is the one where the test itself made this folder. In the others
        // it must be absent or, in the first row, still a plain file.
        QVERIFY(!QFileInfo(varloPath).isDir() || obstacle == QLatin1String("read-only-file"));
        QVERIFY(valueNames(BrowserButton::browserButtonKeyPath).isEmpty());
    }

    // A file that does not read back whole is left as it is, so none of its other keys is lost;
    // every later write is refused too, not only the first.
    void unreadableFileLeftAlone_data() {
        QTest::addColumn<QByteArray>("content"); // empty: a folder in place of the file
        // clang-format off
        QTest::newRow("section without closing bracket") << QByteArray("[Software\nKept=1\n");
        QTest::newRow("line without equals sign") << QByteArray("[Software]\nKept=1\nnot a value\n");
        QTest::newRow("folder in place of the file") << QByteArray();
        // clang-format on
    }
    void unreadableFileLeftAlone() {
        QFETCH(QByteArray, content);
        const QString registryPath = Registry::registryFilePath();
        if (content.isEmpty()) {
            // mkpath is given the file's own path, so a folder named registry.ini stands where the
            // file belongs.
            QVERIFY(QDir().mkpath(registryPath));
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(registryPath).absolutePath()));
            QFile file(registryPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            // Reading it once here puts it in QSettings' cache, as an earlier write would.
            QSettings reader(registryPath, QSettings::IniFormat);
            reader.allKeys();
            // Confirms that QSettings really rejects this content; if it parsed, the refusal
            // expected below would have no cause.
            QCOMPARE(reader.status(), QSettings::FormatError);
        }
        QVERIFY(!Registry::setRegistryString(HKEY_LOCAL_MACHINE, "Software\\Varlo", "V", "data"));
        // A second attempt after the refused one, through the other entry point. Had the first
        // failure been forgotten, this write could replace the content compared below.
        BrowserButton::registerBrowserButton(QStringLiteral("/opt/varlo"), QStringLiteral("varlo"));
        if (content.isEmpty())
            QVERIFY(QFileInfo(registryPath).isDir());
        else
            QCOMPARE(fileBytes(registryPath), content);
    }

    // Looks at the computed list alone, without writing it. The names are compared first, which
    // fixes the length at eight and makes the lookups by index in the loop valid.
    void buttonValues() {
        const auto values =
            BrowserButton::browserButtonValues(QStringLiteral("/opt/varlo/bin"), QStringLiteral("varlo"));
        QStringList names;
        for (const auto& value : values)
            names << value.first;
        QCOMPARE(names, kButtonValueNames);
        const QStringList expected = {"Varlo Navigator",
                                      "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}",
                                      "Yes",
                                      "/opt/varlo/bin/varlo",
                                      "/opt/varlo/bin/hoticon.ico",
                                      "/opt/varlo/bin/Icon.ico",
                                      QString::fromUtf8("Démarrer Varlo Navigator"),
                                      "Varlo Navigator"};
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(values.at(i).second, expected.at(i));
    }

    void registerWritesExactlyTheEightValues() {
        const QString key = BrowserButton::browserButtonKeyPath;
        BrowserButton::registerBrowserButton(QStringLiteral("/opt/varlo/bin"), QStringLiteral("varlo"));
        QStringList sorted = kButtonValueNames;
        sorted.sort();
        QCOMPARE(valueNames(key), sorted);
        QSettings store(Registry::registryFilePath(), QSettings::IniFormat);
        // allKeys covers the whole file, nested groups included, so 8 here rules out values
        // written outside the button's key.
        QCOMPARE(store.allKeys().size(), 8);
        for (const auto& [name, data] : BrowserButton::browserButtonValues("/opt/varlo/bin", "varlo"))
            QCOMPARE(valueOf(key, name).toString(), data);

        // Registering again with the same arguments must reproduce the file byte for byte, not
        // merely the same values.
        const QByteArray first = fileBytes(Registry::registryFilePath());
        BrowserButton::registerBrowserButton(QStringLiteral("/opt/varlo/bin"), QStringLiteral("varlo"));
        QCOMPARE(valueNames(key), sorted);
        QCOMPARE(fileBytes(Registry::registryFilePath()), first);
    }

    // Registers twice with different folders and compares against a snapshot from the first time,
    // so that exactly the values containing a path may differ. The second folder has spaces in its
    // name, which must come through unquoted.
    void registerFromAnotherFolderMovesThePaths() {
        const QString key = BrowserButton::browserButtonKeyPath;
        BrowserButton::registerBrowserButton(QStringLiteral("/opt/varlo/bin"), QStringLiteral("varlo"));
        QHash<QString, QString> before;
        for (const QString& name : kButtonValueNames)
            before.insert(name, valueOf(key, name).toString());

        BrowserButton::registerBrowserButton(QStringLiteral("/home/u/copy of varlo"),
                                             QStringLiteral("varlo"));
        QCOMPARE(valueNames(key).size(), 8);
        QStringList changed;
        for (const QString& name : kButtonValueNames) {
            if (valueOf(key, name).toString() != before.value(name))
                changed << name;
        }
        // The order follows kButtonValueNames, over which the loop runs, not the order in which
        // values were written.
        QCOMPARE(changed, (QStringList{"Exec", "HotIcon", "Icon"}));
        QCOMPARE(valueOf(key, "Exec").toString(), QString("/home/u/copy of varlo/varlo"));
        QCOMPARE(valueOf(key, "Icon").toString(), QString("/home/u/copy of varlo/Icon.ico"));
        QCOMPARE(valueOf(key, "HotIcon").toString(), QString("/home/u/copy of varlo/hoticon.ico"));
    }

    // Without arguments the folder and name come from the running program, which here is the test
    // executable itself. The application object must exist for these paths to be known.
    void registerUsesTheRunningExecutable() {
        BrowserButton::registerBrowserButton();
        QCOMPARE(valueOf(BrowserButton::browserButtonKeyPath, "Exec").toString(),
                 QCoreApplication::applicationFilePath());
        QCOMPARE(valueOf(BrowserButton::browserButtonKeyPath, "Icon").toString(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/Icon.ico"));
    }

    // The build draws both pictures and puts them beside the browser.
    void iconsBesideTheExecutable_data() {
        QTest::addColumn<QString>("fileName");
        // clang-format off
        QTest::newRow("Icon.ico") << "Icon.ico";
        QTest::newRow("hoticon.ico") << "hoticon.ico";
        // clang-format on
    }
    void iconsBesideTheExecutable() {
        QFETCH(QString, fileName);
        QImageReader reader(QDir(TestProfile::buildDir()).filePath(fileName));
        QCOMPARE(reader.format(), QByteArray("ico"));
        const QImage image = reader.read();
        // Tested before size and alpha, so that an unreadable picture is reported with the
        // reader's own reason instead of a size mismatch.
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(32, 32));
        QVERIFY(image.hasAlphaChannel());
    }

    void iconsDiffer() {
        const QDir build(TestProfile::buildDir());
        const QImage icon(build.filePath("Icon.ico"));
        const QImage hot(build.filePath("hoticon.ico"));
        // A picture that failed to load is null and would count as different from a good one, so
        // both must have loaded before the comparison means anything.
        QVERIFY(!icon.isNull() && !hot.isNull());
        QVERIFY(icon != hot);
    }
};

// Creates a QCoreApplication without a GUI. That is enough for the application paths and for
// reading images, and the test can run without a display.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
