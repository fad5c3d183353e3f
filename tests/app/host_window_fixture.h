#pragma once
// A main window on a library file in a temporary per-user folder, with the dialogs answered by
// the test: each question takes the next prepared answer, and what the window told is kept.

#include "host_window.h"
#include "snippet_library.h"

#include <glyphrun/codec.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

struct ScriptedPrompts final : app::HostPrompts {
    std::deque<app::UnsavedChoice> unsaved_answers;
    std::deque<bool> delete_answers;
    std::deque<QString> text_answers; // an empty text stands for Cancel
    QStringList offered;              // the text each text question started with
    QStringList asked;                // every question and message, in order
    QStringList delete_titles;        // the title of each question before a deletion
    QStringList problems;
    QStringList infos;                  // the messages of tell_info
    std::function<void()> while_asking; // what happens while a question is open, before the answer

    app::UnsavedChoice ask_unsaved(QWidget *, const QString &name) override
    {
        asked << "unsaved " + name;
        if (while_asking)
            while_asking();
        if (unsaved_answers.empty())
            return app::UnsavedChoice::Cancel;
        const app::UnsavedChoice answer = unsaved_answers.front();
        unsaved_answers.pop_front();
        return answer;
    }
    bool confirm_delete(QWidget *, const QString &title, const QString &message) override
    {
        asked << message;
        delete_titles << title;
        if (while_asking)
            while_asking();
        const bool answer = !delete_answers.empty() && delete_answers.front();
        if (!delete_answers.empty())
            delete_answers.pop_front();
        return answer;
    }
    bool ask_text(QWidget *, const QString &title, const QString &, QString &text) override
    {
        asked << title;
        offered << text;
        if (text_answers.empty() || text_answers.front().isEmpty()) {
            if (!text_answers.empty())
                text_answers.pop_front();
            return false;
        }
        text = text_answers.front();
        text_answers.pop_front();
        return true;
    }
    void tell_problem(QWidget *, const QString &, const QString &message) override { problems << message; }
    void tell_info(QWidget *, const QString &title, const QString &message) override
    {
        asked << title;
        infos << message;
    }
};

inline QJsonObject snippet_record(const QString &name, const QString &group, const QString &command,
                                  const QString &text, qint64 uses = 0)
{
    return {{"name", name},
            {"description", QString()},
            {"group", group},
            {"command", command},
            {"encoded_text", text},
            {"font_runs", QJsonArray()},
            {"size_runs", QJsonArray()},
            {"link_runs", QJsonArray()},
            {"para_runs", QJsonArray()},
            {"uses", uses}};
}

// A change someone else makes to the stored snippets.
using OutsideChange = std::function<void(QJsonArray &snippets)>;
Q_DECLARE_METATYPE(OutsideChange)

// The stored snippet at index with one field replaced.
inline OutsideChange with_field(qsizetype index, const QString &key, const QString &value)
{
    return [=](QJsonArray &snippets) {
        QJsonObject snippet = snippets[index].toObject();
        snippet[key] = value;
        snippets[index] = snippet;
    };
}

// Mail: Signature (+sig), Thanks (+thanks); Contact: Address (+addr).
inline QJsonObject sample_library()
{
    return {{"snippets",
             QJsonArray{snippet_record("Signature", "Mail", "+sig", "Best regards"),
                        snippet_record("Thanks", "Mail", "+thanks", "Thank you!"),
                        snippet_record("Address", "Contact", "+addr", "Zub Street 1")}}};
}

// Mail: Sig (+siga, "Best regards, A"), Sig (+sigb, "Cheers, B"), Thanks (+thx): two snippets of
// one name.
inline QJsonObject namesakes_library()
{
    return {{"snippets",
             QJsonArray{snippet_record("Sig", "Mail", "+siga", "Best regards, A"),
                        snippet_record("Sig", "Mail", "+sigb", "Cheers, B"),
                        snippet_record("Thanks", "Mail", "+thx", "Thank you!")}}};
}

class HostWindowFixture {
public:
    QTemporaryDir data_home;
    std::unique_ptr<app::SnippetLibrary> library;
    std::unique_ptr<app::HostWindow> window;
    ScriptedPrompts *prompts = nullptr;

    QString library_path() const { return data_home.filePath("ZubDesk/library.json"); }

    void write_file(const QByteArray &content)
    {
        QDir().mkpath(data_home.filePath("ZubDesk"));
        QFile file(library_path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The file once the window's edits are written.
    QJsonObject read_file() const
    {
        if (library && !QTest::qWaitFor([this] { return !library->edits_unwritten(); }, 10000))
            qWarning("the window's edits were not written within 10 s");
        QFile file(library_path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QJsonArray stored_snippets() const { return read_file().value("snippets").toArray(); }

    // Changes the stored snippets as someone else writing the file would (by hand, a sync tool),
    // and waits until the program has read the file again.
    void rewrite_outside(const OutsideChange &change)
    {
        QSignalSpy read_again(library.get(), &app::SnippetLibrary::snippets_changed);
        QJsonObject content = read_file();
        QJsonArray snippets = content["snippets"].toArray();
        change(snippets);
        content["snippets"] = snippets;
        QSaveFile file(library_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(content).toJson());
        QVERIFY(file.commit());
        QTRY_VERIFY_WITH_TIMEOUT(read_again.count() > 0, 10000);
    }

    // A window on the library written as given.
    void open(const QJsonObject &content = sample_library())
    {
        qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
        window.reset();
        library.reset();
        write_file(QJsonDocument(content).toJson());
        library = std::make_unique<app::SnippetLibrary>(library_path());
        QVERIFY2(library->load(), qPrintable(library->error()));
        auto scripted = std::make_unique<ScriptedPrompts>();
        prompts = scripted.get();
        window = std::make_unique<app::HostWindow>(*library, false, std::move(scripted));
    }

    QStringList rows(const QListWidget *list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    QListWidgetItem *row(QListWidget *list, const QString &text) const
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Clicks a row, as the user would: the window reacts to the current row changing.
    void pick(QListWidget *list, const QString &text)
    {
        QListWidgetItem *item = row(list, text);
        QVERIFY2(item, qPrintable(text));
        list->setCurrentItem(item);
    }

    QString body_text() const { return glyphrun::decode_runs(window->_encode_body_field().encoded_text).plain; }
};
