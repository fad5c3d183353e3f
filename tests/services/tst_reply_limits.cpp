// How far Qt reads a reply ahead of the program, against a real loopback server that sends as fast
// as the connection takes it.
#include "long_replies.h"
#include "loopback_http_server.h"
#include "peak_memory.h"
#include "services/json_request.h"
#include "services/reply_limits.h"
#include "test_pki.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using loopback::LoopbackHttpServer;

class TestReplyLimits : public QObject {
    Q_OBJECT

private slots:
    void a_fast_reply_read_to_its_end_takes_little_memory_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::newRow("HTTP") << false;
        QTest::newRow("HTTPS") << true;
    }

    // Qt's network thread takes a fast server's bytes far quicker than the program reads them;
    // only what the program has not read yet holds the server back, so the memory stays small
    // although all of the reply is read.
    void a_fast_reply_read_to_its_end_takes_little_memory()
    {
        QFETCH(bool, secure);
        constexpr qint64 size = 100'000'000;
        QTemporaryDir folder;
        const auto pki = secure ? loopback::make_test_pki(folder.path()) : std::nullopt;
        QVERIFY(pki || !secure);
        const auto server =
            pki ? std::make_unique<LoopbackHttpServer>(pki->server) : std::make_unique<LoopbackHttpServer>();
        server->set_reply("/long", long_replies::text(200, size));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (pki)
            tls.setCaCertificates(QSslCertificate::fromPath(pki->ca_file));
        QUrl url = server->origin();
        url.setPath(QStringLiteral("/long"));

        QNetworkAccessManager manager;
        const PeakMemory memory;
        const auto reply = services::post_with_backpressure(manager, services::json_request(url, tls), "{}");
        qint64 read = 0;
        QEventLoop loop;
        // A reply that stalls fails below; one that goes on arriving, however slowly on a loaded
        // machine under the sanitizers, is read to its end.
        QTimer stall;
        stall.setSingleShot(true);
        connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
            read += reply->readAll().size();
            stall.start(60s);
        });
        connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        stall.start(60s);
        loop.exec();
        read += reply->readAll().size();

        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(read, size);
        QVERIFY2(memory.growth() < REQUEST_MEMORY_SLACK, qPrintable(QString::number(memory.growth())));
    }
};

QTEST_GUILESS_MAIN(TestReplyLimits)
#include "tst_reply_limits.moc"
