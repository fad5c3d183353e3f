/*
 * Stands in for Word under the fake automation layer: constructing a FakeWord registers a factory
 * for "Word.Application", and each creation builds a new scripted tree of Word, Documents,
 * Document and Content objects. Open records the path and the file's bytes and counts one more
 * open document, Content.Copy replaces the application clipboard, and Close counts the document
 * down. Quit sets dead, after which reading Visible throws. The counters and the dead flag live on
 * the FakeWord, so every instance it creates shares them, and a test reads them after a
 * conversion.
 */
#pragma once
// A scripted hidden Word for the RTF conversion: Open reads the RTF file, Content.Copy puts
// Word's HTML on the application clipboard, and it counts running instances and open documents.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <platform_fakes/fake_automation.h>

#include <memory>

struct FakeWord {
    using FakeObject = platform::fake::FakeObject;
    using Args = FakeObject::Args;

    // Passed both to the automation and to every FakeObject::make and make_child below, so every
    // object of every instance shares this one recorder.
    std::shared_ptr<platform::fake::Recorder> recorder = std::make_shared<platform::fake::Recorder>();
    platform::fake::FakeAutomation automation{recorder};
    int started = 0;
    int quit = 0;
    int open_documents = 0;
    bool dead = false;                // ended from outside: every call fails
    QString copied_html = QStringLiteral("<html><body><p><b>Converted</b> text</p></body></html>");
    QByteArray opened_bytes;          // what the RTF file held when Word opened it
    QString opened_path;

    FakeWord()
    {
        automation.set_creatable(u"Word.Application", [this] { return make_word(); });
    }

    // Creations minus Quit calls, so two creations and one Quit give 1.
    int running() const { return started - quit; }

private:
    platform::Object make_word()
    {
        ++started;
        // The flag is shared, so creating a new instance after a Quit lets Visible answer again.
        dead = false;
        auto word = FakeObject::make(recorder, "Word");
        word->on_get(u"Visible", [this](Args) {
            if (dead)
                throw platform::AutomationError("Word is gone");
            return platform::Value(false);
        });
        word->on_put(u"Visible", [](const platform::Value &) {});
        word->set(u"DisplayAlerts", -1);
        word->set(u"AutomationSecurity", 1);
        auto documents = word->make_child("Documents");
        word->set(u"Documents", documents->object());
        FakeObject *docs = documents.get();  // no cycle through the object's own method
        documents->on_call(u"Open", [this, docs](Args args) {
            opened_path = QString::fromStdU16String(args[0].as_string());
            QFile file(opened_path);
            // A marker instead of bytes when the path cannot be read, so a test can tell a missing
            // file from an empty one.
            opened_bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
            ++open_documents;
            // Each Open makes its own Document with its own Content child.
            auto doc = docs->make_child("Document");
            auto content = doc->make_child("Content");
            doc->set(u"Content", content->object());
            content->on_call(u"Copy", [this](Args) {
                // The clipboard takes ownership of the QMimeData. An empty copied_html leaves only
                // the plain text.
                auto *md = new QMimeData;
                if (!copied_html.isEmpty())
                    md->setHtml(copied_html);
                md->setText(QStringLiteral("Converted text"));
                QGuiApplication::clipboard()->setMimeData(md);
                return platform::Value();
            });
            doc->on_call(u"Close", [this](Args) {
                --open_documents;
                return platform::Value();
            });
            return platform::Value(doc->object());
        });
        word->on_call(u"Quit", [this](Args) {
            ++quit;
            // Only the flag changes here; started and the document count are left as they are.
            dead = true;
            return platform::Value();
        });
        return word->object();
    }
};
