// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the window's tests: a working folder of its own, page widgets that record
// what the window asks of them, and prompts answered by the test.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/pages/page_widget.h"
#include "app/window_prompts.h"
#include "model/images.h"
#include "model/page_type.h"

namespace kvx::test {

inline std::filesystem::path FsPathForTest(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The window reads and writes "default.cnt" and "DODIrev.cfg" in the working folder, and its
// program settings (the recent files) under the folder given to QSettings: both in here.
class WorkFolder {
  public:
    WorkFolder() : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    ~WorkFolder() { QDir::setCurrent(previous_); }
    QString path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// A page of any kind that logs "store T" / "load T" and moves one byte per page type: store
// writes mark into text[T], load reads text[T] back into mark.
class RecordingPage : public PageWidget {
  public:
    RecordingPage(QStringList* log, QWidget* parent) : PageWidget(parent), log_(log) {}
    void StorePage(Images& images, int pageType) override {
        log_->append(QStringLiteral("store %1").arg(pageType));
        images.text[static_cast<std::size_t>(pageType)] = mark;
    }
    void LoadPage(Images& images, int pageType) override {
        log_->append(QStringLiteral("load %1").arg(pageType));
        mark = images.text[static_cast<std::size_t>(pageType)];
    }
    std::uint8_t mark = 0;

  private:
    QStringList* log_;
};

inline MainWindow::PageFactory RecordingFactory(QStringList* log) {
    return [log](PageKind kind, QWidget* parent) -> PageWidget* {
        if (kind == PageKind::Picture || kind == PageKind::None) return nullptr;
        return new RecordingPage(log, parent);
    };
}

// Answers the window's questions from queues and keeps what was asked.
class ScriptedPrompts : public WindowPrompts {
  public:
    struct Asked {
        QString kind;  // "save", "open", "ask", "noBackup", "warn"
        QString caption;
        QString text;  // the message, or the initial file name of a dialog
    };
    QString SaveFileName(QWidget*, const QString& initial) override {
        asked->push_back({QStringLiteral("save"), {}, initial});
        return Next(paths);
    }
    QString OpenFileName(QWidget*, const QString& initial) override {
        asked->push_back({QStringLiteral("open"), {}, initial});
        return Next(paths);
    }
    bool AskYesNo(QWidget*, const QString& caption, const QString& text) override {
        asked->push_back({QStringLiteral("ask"), caption, text});
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return yes;
    }
    // Answered from saveChoices (Нет once they run out); each question is counted.
    SaveChoice AskSaveChanges(QWidget*) override {
        ++*saveAsked;
        if (saveChoices.empty()) return SaveChoice::Discard;
        const SaveChoice choice = saveChoices.front();
        saveChoices.pop_front();
        return choice;
    }
    // Answered from answers (Нет once they run out), like AskYesNo.
    bool AskProgramWithoutBackup(QWidget*, const QString& reason) override {
        asked->push_back({QStringLiteral("noBackup"), {}, reason});
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return yes;
    }
    void Warn(QWidget*, const QString& caption, const QString& text) override {
        asked->push_back({QStringLiteral("warn"), caption, text});
    }

    std::deque<QString> paths;  // dialog results; empty string = cancelled
    std::deque<bool> answers;   // Yes/No answers
    std::deque<SaveChoice> saveChoices;
    std::shared_ptr<int> saveAsked = std::make_shared<int>(0);
    // Shared with the test, which keeps it after the window has taken the prompts.
    std::shared_ptr<std::vector<Asked>> asked = std::make_shared<std::vector<Asked>>();

  private:
    static QString Next(std::deque<QString>& queue) {
        if (queue.empty()) return {};
        QString value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace kvx::test
