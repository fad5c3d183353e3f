// A stand-in for the start program, for the logout test: it records the arguments each run was
// started with, then (in its first run only) opens the profile window and logs out through its
// logout label, recording the host's hooks as they are called. The test reads the record file.
//
// PROFILE_LOGOUT_RECORD: the record file; one line per event, each run's arguments as a JSON list.
// PROFILE_LOGOUT_HOST: "refuse" makes the host refuse the logout, as after Cancel on its
// unsaved-changes question; anything else lets it go on.
// PROFILE_LOGOUT_GONE: set, the child removes its own executable first, so the new run cannot
// start (as after the program was uninstalled while it ran).
//
// Each alert shown is recorded ("told: " and its text) and closed. The child ends with 3 when the
// logout returns and leaves the program running, with the program's own exit code when it ends
// the run, and not at all when it is replaced.
#include <gatehouse/session.h>
#include <profile/profile_window.h>
#include <relaunch/relaunch.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

void record(const QByteArray &line)
{
    QFile file(qEnvironmentVariable("PROFILE_LOGOUT_RECORD"));
    if (!file.open(QIODevice::Append))
        qFatal("cannot write the record file");
    file.write(line + '\n');
}

bool first_run()
{
    QFile file(qEnvironmentVariable("PROFILE_LOGOUT_RECORD"));
    return !file.exists() || file.size() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool first = first_run();
    QJsonArray arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    record(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    if (!first)
        return 0;

    QApplication app(argc, argv);
    relaunch::set_single_instance_release([] { record("released"); });
    QWidget host;
    profile::ProfileWindow window({QStringLiteral("ana@example.test"),
                                   QStringLiteral("Ana Lima"),
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   QStringLiteral("DK"),
                                   {},
                                   {}},
                                  &host);
    // The host forgets what it kept of the user here: the session must already be gone.
    QObject::connect(&window, &profile::ProfileWindow::signed_out, [] {
        record(QFile::exists(gatehouse::session_file()) ? "signed out, session still there" : "signed out");
    });
    window.set_logout_guard([] {
        record("asked host");
        return qEnvironmentVariable("PROFILE_LOGOUT_HOST") != QStringLiteral("refuse");
    });
    if (qEnvironmentVariableIsSet("PROFILE_LOGOUT_GONE") && !QFile::remove(QCoreApplication::applicationFilePath()))
        qFatal("cannot remove the child's executable");

    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget *alert = QApplication::activeModalWidget()) {
            QStringList texts;
            for (const QLabel *label : alert->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts << label->text();
            record("told: " + texts.join(u'|').toUtf8());
            alert->close();
        }
    });
    answer.start(20);
    QTimer::singleShot(0, &app, [&window] {
        QTest::mousePress(window.findChild<QLabel *>(QStringLiteral("LogoutLabel")), Qt::LeftButton);
        record("returned");
        // Queued: an end the logout asked for comes first.
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
    });
    return app.exec();
}
