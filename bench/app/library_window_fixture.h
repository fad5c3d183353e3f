#pragma once
// The real main window on a real library file of a given size, for the benchmarks of what a user
// does in it. Every question is answered at once, as a user in a hurry would; nothing is shown.

#include "host_window.h"
#include "large_library.h"
#include "snippet_library.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

// What the window's questions are answered: unsaved changes discarded or kept, a deletion
// confirmed or not, the text typed into a name question (none cancels it).
struct QuickAnswers final : app::HostPrompts {
    app::UnsavedChoice unsaved = app::UnsavedChoice::Discard;
    bool confirm = false;
    QString text;

    app::UnsavedChoice ask_unsaved(QWidget *, const QString &) override { return unsaved; }
    bool confirm_delete(QWidget *, const QString &, const QString &) override { return confirm; }
    bool ask_text(QWidget *, const QString &, const QString &, QString &answer) override
    {
        answer = text;
        return !text.isEmpty();
    }
    void tell_problem(QWidget *, const QString &, const QString &) override {}
    void tell_info(QWidget *, const QString &, const QString &) override {}
};

struct WindowOnLibrary {
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<app::SnippetLibrary> library;
    std::unique_ptr<app::HostWindow> window;
    QuickAnswers *answers = nullptr; // owned by the window

    explicit WindowOnLibrary(int snippets, int groups = LIBRARY_GROUPS)
        : WindowOnLibrary(large_library(snippets, groups))
    {
    }
    // A window on the library file's content as given.
    explicit WindowOnLibrary(const QByteArray &content)
    {
        qputenv("XDG_DATA_HOME", folder.path().toUtf8());
        path = folder.filePath("library.json");
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0 || !file.commit())
            return;
        library = std::make_unique<app::SnippetLibrary>(path);
        if (!library->load())
            return;
        auto prompts = std::make_unique<QuickAnswers>();
        answers = prompts.get();
        window = std::make_unique<app::HostWindow>(*library, false, std::move(prompts));
        window->show();
        QCoreApplication::processEvents();
    }
    ~WindowOnLibrary()
    {
        window.reset();
        library.reset();
    }
    bool ready() const { return window != nullptr; }
};
