// The language files and the language the user chose at sign-in.
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "resources/language.h"
#include "stdout_capture.h"

// Every test points the resource root at root_ and empties its data folder first, so no file
// carries over between rows.
class TestLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

    // Creates data/ first, so paths under it can be written; existing content is replaced.
    void write(const QString &relative_path, const QByteArray &content)
    {
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("data")));
        QFile file(QDir(root_.path()).filePath(relative_path));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void init()
    {
        qputenv("ZUB_RESOURCE_ROOT", root_.path().toUtf8());
        QDir(QDir(root_.path()).filePath(QStringLiteral("data"))).removeRecursively();
    }

    // Only five codes have files, and Danish is "dk", not "da". Any other code, including the
    // empty one, falls back to the English file.
    void language_files_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << "en" << "data/en.json";
        QTest::newRow("Spanish") << "es" << "data/es.json";
        QTest::newRow("Danish is dk") << "dk" << "data/dk.json";
        QTest::newRow("French") << "fr" << "data/fr.json";
        QTest::newRow("Italian") << "it" << "data/it.json";
        QTest::newRow("unknown code") << "de" << "data/en.json";
        QTest::newRow("ISO Danish is unknown") << "da" << "data/en.json";
        QTest::newRow("empty") << "" << "data/en.json";
    }

    void language_files()
    {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QCOMPARE(resources::language_file(code), file);
    }

    void unloadable_file_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("syntax error") << QByteArray(R"({"titles": )") << true;
        QTest::newRow("not an object") << QByteArray(R"(["titles"])") << true;
    }

    // For a missing, broken or non-object file, load_language gives nothing and prints exactly one
    // line beginning "Error loading language file <path>: ". The output is read right after the
    // call.
    void unloadable_file()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        if (present)
            write(QStringLiteral("data/en.json"), content);
        const QString path = QDir(root_.path()).filePath(QStringLiteral("data/en.json"));
        StdoutCapture output;
        const std::optional<QJsonObject> lang = resources::load_language(path);
        const QByteArray printed = output.text();
        QVERIFY(!lang);
        QVERIFY2(printed.startsWith("Error loading language file " + path.toUtf8() + ": "), printed.constData());
        QCOMPARE(printed.count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
