// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/configuration_document.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <optional>

#include "app/closed_file.h"
#include "app/page_host.h"
#include "app/problem_message.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "model/defaults.h"
#include "model/fields.h"

namespace kvx {

namespace {

QString SaveCaption() {
    return QCoreApplication::translate("kvx::ConfigurationDocument", "Сохранение конфигурации");
}
QString OpenCaption() {
    return QCoreApplication::translate("kvx::ConfigurationDocument", "Открытие файла конфигурации");
}
QString CannotSave() {
    return QCoreApplication::translate("kvx::ConfigurationDocument", "Невозможно сохранить файл");
}
const QString kDefaultFileName = QString::fromLatin1(kDefaultConfigFile);

// The program and compare jobs clear this byte of the main image: not an edit of the user's.
constexpr std::size_t kJobClearedByte = fields::kJobsClearedByte.offset;

// Names of files and folders go to the system in its own encoding.
std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

ConfigurationDocument::ConfigurationDocument(std::unique_ptr<WindowPrompts> prompts)
    : prompts_(std::move(prompts)), path_(kDefaultFileName) {}

ConfigurationDocument::~ConfigurationDocument() = default;

void ConfigurationDocument::SetPrompts(std::unique_ptr<WindowPrompts> prompts) {
    if (prompts) prompts_ = std::move(prompts);
}

void ConfigurationDocument::Tell() {
    if (Changed) Changed();
}

void ConfigurationDocument::SetPath(const QString& path) {
    path_ = path;
    Tell();
}

bool ConfigurationDocument::InBackupFolder(const QString& path) {
    QString backups;
    try {
        backups = QFileInfo(QFile::decodeName(BackupFolder().c_str())).canonicalFilePath();
    } catch (const std::exception&) {
        return false;
    }
    if (backups.isEmpty()) return false;  // no such folder: nothing is in it
    const QString folder = QFileInfo(path).absoluteDir().canonicalPath();
    return folder == backups || folder.startsWith(backups + QLatin1Char('/'));
}

void ConfigurationDocument::Start() {
    const bool read = ReadConfigFile(kDefaultConfigFile, images_).ok();
    if (!read) ApplyAllDefaults(images_);
    path_ = kDefaultFileName;
    MarkSaved();
    // A note about a "default.cnt" that could not be read describes nothing here.
    if (!read) return;
    const std::optional<ClosedFile> closed = RecallClosedFile(kDefaultFileName);
    if (!closed) return;
    if (!closed->name.isEmpty()) path_ = closed->name;
    inNoFile_ = closed->unsaved;
    Tell();
}

Problem ConfigurationDocument::Close() {
    // "default.cnt" is where the images wait, not their file: the note keeps the file's name and
    // its unsaved state for the next start. Its own name needs no note.
    const QString name = copy_ || path_ == kDefaultFileName ? QString() : path_;
    const bool unsaved = !name.isEmpty() && HasUnsavedEdits();
    if (Problem problem = WriteConfigFile(kDefaultConfigFile, images_); !problem.ok())
        return problem;
    RememberClosedFile(kDefaultFileName, {name, unsaved});
    return {};
}

bool ConfigurationDocument::HasUnsavedEdits() {
    if (inNoFile_) return true;
    // Looking must not change the images: the page on screen goes into a copy.
    Images now = images_;
    if (pages_ != nullptr) pages_->StoreScreenEdits(now);
    now.main[kJobClearedByte] = saved_.main[kJobClearedByte];
    return !CompareImages(now, saved_);
}

void ConfigurationDocument::MarkSaved() {
    inNoFile_ = false;
    saved_ = images_;
    if (pages_ != nullptr) pages_->StoreScreenEdits(saved_);
    Tell();
}

bool ConfigurationDocument::ConfirmDiscard() {
    // A cell editor made after the last look at the controls tells of its text only when closed.
    if (pages_ != nullptr) pages_->CommitEdits();
    if (!HasUnsavedEdits()) return true;
    switch (prompts_->AskSaveChanges(parent_)) {
        case WindowPrompts::SaveChoice::Save:
            Save();
            return !HasUnsavedEdits();
        case WindowPrompts::SaveChoice::Discard:
            return true;
        case WindowPrompts::SaveChoice::Cancel:
            break;
    }
    return false;
}

void ConfigurationDocument::New() {
    if (!ConfirmDiscard()) return;
    // Over the current main image: spare bits and bytes 140-256 keep their values.
    ApplyAllDefaults(images_);
    // Edits on screen are discarded: the page is loaded, not stored.
    if (pages_ != nullptr) pages_->LoadPage(pages_->CurrentPage());
    copy_ = false;
    path_ = kDefaultFileName;
    MarkSaved();
}

void ConfigurationDocument::OpenChosen() {
    if (!ConfirmDiscard()) return;
    const QString path = prompts_->OpenFileName(parent_, lastOpenName_);
    if (!path.isEmpty()) Open(path);
}

bool ConfigurationDocument::Open(const QString& path) {
    lastOpenName_ = path;
    // The reader changes the images only when the whole file is good, so a bad file leaves the
    // configuration being edited exactly as it was.
    const Problem problem = ReadConfigFile(FsPath(path), images_, FileAccess::ReadWrite);
    if (problem.ok()) {
        if (pages_ != nullptr) pages_->LoadPage(pages_->CurrentPage());
        copy_ = InBackupFolder(path);
        path_ = path;
        if (FileUsed) FileUsed(path);
        MarkSaved();
        return true;
    }
    const QString lead =
        problem.code == ProblemCode::BadChecksum
            ? QCoreApplication::translate("kvx::ConfigurationDocument", "Неизвестный формат файла")
            : QCoreApplication::translate("kvx::ConfigurationDocument", "Невозможно открыть файл");
    prompts_->Warn(parent_, OpenCaption(), ProblemMessage(lead, problem));
    return false;
}

void ConfigurationDocument::Save() {
    // A copy offers its name alone: the folder is the user's to pick.
    const QString initial = copy_ ? QFileInfo(path_).fileName() : path_;
    // The page then shows exactly what is saved.
    if (pages_ != nullptr) {
        pages_->StorePage(pages_->CurrentPage());
        pages_->LoadPage(pages_->CurrentPage());
    }
    QString path = prompts_->SaveFileName(parent_, initial);
    while (!path.isEmpty() && InBackupFolder(path)) {
        prompts_->Warn(parent_, SaveCaption(),
                       QCoreApplication::translate("kvx::ConfigurationDocument",
                                                   "В папке резервных копий файл не сохраняется, "
                                                   "выберите другую папку"));
        path = prompts_->SaveFileName(parent_, QFileInfo(path).fileName());
    }
    if (path.isEmpty()) return;
    if (QFileInfo::exists(path) &&
        !prompts_->AskYesNo(parent_, SaveCaption(),
                            QCoreApplication::translate("kvx::ConfigurationDocument",
                                                        "Файл уже существует, заменить?"))) {
        return;
    }
    if (const Problem problem = WriteConfigFile(FsPath(path), images_); !problem.ok()) {
        prompts_->Warn(parent_, SaveCaption(), ProblemMessage(CannotSave(), problem));
        return;
    }
    copy_ = false;
    path_ = path;
    if (FileUsed) FileUsed(path);
    MarkSaved();
}

void ConfigurationDocument::NameAfterRead(const std::string& imeiLine) {
    const std::string digits = ImeiDigits(imeiLine);
    const QString stem =
        digits.empty() ? QStringLiteral("kvx3180") : QString::fromStdString(digits);
    // A copy has no folder of its own: it goes beside "default.cnt", never among the backups.
    const QString folder = QFileInfo(copy_ ? kDefaultFileName : path_).absolutePath();
    copy_ = false;
    path_ =
        QDir(folder).filePath(stem + QDate::currentDate().toString(QStringLiteral("_yyyy-MM-dd")) +
                              QStringLiteral(".cnt"));
    MarkSaved();
    // That file does not exist: what was read is unsaved until the user saves it.
    inNoFile_ = true;
    Tell();
}

}  // namespace kvx
