// The protection of a secret for the current user without a system service: AES-256-GCM under a
// per-user key file that only its owner can read.

#include <platform/data_protection.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

namespace {

platform::Bytes bytes_of(const QByteArray &data)
{
    return platform::Bytes(data.begin(), data.end());
}

QByteArray array_of(const platform::Bytes &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
}

int mode_of(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The text of the ProtectionError that action throws, or a null string when it throws none.
QString error_of(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::ProtectionError &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(platform::Bytes &)>)

class TestDataProtection : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString key_file_;

    std::filesystem::path key() const { return key_file_.toStdString(); }

private slots:
    void init()
    {
        key_file_ = folder_.filePath(QStringLiteral("session.key"));
        QFile::remove(key_file_);
    }

    void round_trip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("password") << QByteArray("correct horse battery staple");
        QTest::newRow("UTF-8") << QStringLiteral("p\u00e4ss\u00f8rd \U0001F511").toUtf8();
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 7);
        QTest::newRow("binary, 4 KiB") << binary;
    }

    void round_trip()
    {
        QFETCH(QByteArray, plain);
        const platform::Bytes sealed = platform::protect_for_user(bytes_of(plain), key());
        if (plain.size() >= 4)
            QVERIFY(!array_of(sealed).contains(plain));
        QCOMPARE(array_of(platform::unprotect_for_user(sealed, key())), plain);
    }

    void key_is_made_once_for_its_owner_only()
    {
        const platform::Bytes first = platform::protect_for_user(bytes_of("secret"), key());
        QCOMPARE(mode_of(key_file_), 0600);
        QFile file(key_file_);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray key_bytes = file.readAll();
        QCOMPARE(key_bytes.size(), 32);
        file.close();

        // The same secret twice gives different data (a fresh nonce), under the same key.
        const platform::Bytes second = platform::protect_for_user(bytes_of("secret"), key());
        QVERIFY(first != second);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), key_bytes);
        QCOMPARE(array_of(platform::unprotect_for_user(first, key())), QByteArray("secret"));
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("session.key")});
    }

    void changed_data_is_refused_data()
    {
        QTest::addColumn<std::function<void(platform::Bytes &)>>("change");
        using Change = std::function<void(platform::Bytes &)>;
        QTest::newRow("form byte") << Change([](platform::Bytes &b) { b[0] ^= 1; });
        QTest::newRow("nonce") << Change([](platform::Bytes &b) { b[5] ^= 1; });
        QTest::newRow("ciphertext") << Change([](platform::Bytes &b) { b[14] ^= 0x80; });
        QTest::newRow("tag") << Change([](platform::Bytes &b) { b.back() ^= 1; });
        QTest::newRow("cut short") << Change([](platform::Bytes &b) { b.resize(b.size() - 1); });
        QTest::newRow("only the header") << Change([](platform::Bytes &b) { b.resize(13); });
        QTest::newRow("empty") << Change([](platform::Bytes &b) { b.clear(); });
        QTest::newRow("byte added") << Change([](platform::Bytes &b) { b.push_back(0); });
    }

    void changed_data_is_refused()
    {
        QFETCH(std::function<void(platform::Bytes &)>, change);
        platform::Bytes sealed = platform::protect_for_user(bytes_of("secret"), key());
        change(sealed);
        QVERIFY(!error_of([&] { platform::unprotect_for_user(sealed, key()); }).isEmpty());
    }

    void another_key_cannot_read_it()
    {
        const platform::Bytes sealed = platform::protect_for_user(bytes_of("secret"), key());
        const std::filesystem::path other = folder_.filePath(QStringLiteral("other.key")).toStdString();
        platform::protect_for_user(bytes_of("x"), other);
        QVERIFY(!error_of([&] { platform::unprotect_for_user(sealed, other); }).isEmpty());
    }

    void reading_never_makes_a_key()
    {
        const platform::Bytes sealed = platform::protect_for_user(bytes_of("secret"), key());
        QVERIFY(QFile::remove(key_file_));
        const QString error = error_of([&] { platform::unprotect_for_user(sealed, key()); });
        QVERIFY2(error.contains(QStringLiteral("missing")), qPrintable(error));
        QVERIFY(!QFile::exists(key_file_));
    }

    void damaged_key_is_replaced_when_protecting()
    {
        const platform::Bytes old = platform::protect_for_user(bytes_of("secret"), key());
        QFile file(key_file_);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("short");
        file.close();
        QVERIFY(!error_of([&] { platform::unprotect_for_user(old, key()); }).isEmpty());

        const platform::Bytes fresh = platform::protect_for_user(bytes_of("new"), key());
        QCOMPARE(QFileInfo(key_file_).size(), 32);
        QCOMPARE(mode_of(key_file_), 0600);
        QCOMPARE(array_of(platform::unprotect_for_user(fresh, key())), QByteArray("new"));
    }

    void key_in_a_missing_folder_fails_cleanly()
    {
        const std::filesystem::path nowhere = folder_.filePath(QStringLiteral("no/such/folder/k")).toStdString();
        const QString error = error_of([&] { platform::protect_for_user(bytes_of("secret"), nowhere); });
        QVERIFY2(error.contains(QStringLiteral("cannot be created")), qPrintable(error));
    }
};

QTEST_APPLESS_MAIN(TestDataProtection)
#include "tst_data_protection.moc"
