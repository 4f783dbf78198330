// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "app/about_box.h"
#include "app/action_icons.h"
#include "app/backups_dialog.h"
#include "app/closed_file.h"
#include "app/controller_actions.h"
#include "app/dialog_prompts.h"
#include "app/edit_watcher.h"
#include "app/live_panel.h"
#include "app/page_tree.h"
#include "app/pages/page_factory.h"
#include "app/pages/page_widget.h"
#include "app/picture_page.h"
#include "app/recent_files.h"
#include "app/screen_fit.h"
#include "app/status_bar_panel.h"
#include "app/trace_switch.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/program_settings.h"
#include "model/defaults.h"
#include "panel/panel_state.h"

namespace kvx {

namespace {

constexpr int kToolBarHeight = 33;
constexpr int kStatusBarHeight = 19;
constexpr int kTreeWidth = 209;
constexpr int kDividerWidth = 3;
constexpr int kPanelWidths[MainWindow::kStatusPanelCount] = {220, 60, 70, 250};
constexpr int kPanelMargin = 2;  // between a panel's frame and its text
constexpr int kPanelFrame = 1;
// How often a handed-over file looks again whether the window is free to open it.
constexpr int kHandedFileRetryMs = 200;

const QString kSaveCaption = QStringLiteral("Сохранение конфигурации");
const QString kOpenCaption = QStringLiteral("Открытие файла конфигурации");
const QString kDefaultFileName = QString::fromLatin1(kDefaultConfigFile);

// The program and compare jobs clear this byte of the main image: not an edit of the user's.
constexpr std::size_t kJobClearedByte = 138;

bool Storable(int pageType) {
    const PageKind kind = PageKindOf(pageType);
    return kind != PageKind::None && kind != PageKind::Picture;
}

// Names of files and folders go to the system in its own encoding.
std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The backups folder keeps only what controllers held: what the user edits is saved elsewhere.
bool InBackupFolder(const QString& path) {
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

}  // namespace

QString MainWindow::Title() {
    return QStringLiteral("Программатор GSM/GPS контроллера KVX3180");
}

MainWindow::MainWindow(PageFactory factory, QWidget* parent)
    : QMainWindow(parent), prompts_(std::make_unique<DialogPrompts>()) {
    if (!factory) factory = CreatePageWidget;
    setWindowTitle(Title());
    setWindowIcon(ProgramIcon());
    // Fixed single border with system menu and minimise: no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The 8-point dialog font the pages are laid out for.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    actions_ = new ControllerActions(*this);
    traceSwitch_ = new TraceSwitch(this);
    CreateActions();
    CreateMenus();
    CreateStatusBar();
    connect(traceSwitch_, &TraceSwitch::fileChanged, statusPanels_[3], &StatusBarPanel::SetNote);
    connect(traceSwitch_, &TraceSwitch::openFailed, this,
            [this](const QString& path, const QString& reason) {
                prompts_->Warn(this, QStringLiteral("Журнал обмена"),
                               QStringLiteral("Невозможно открыть файл журнала ") + path +
                                   QStringLiteral(": ") + reason);
            });
    connect(traceSwitch_, &TraceSwitch::folderTightened, this, [this](const QString& folder) {
        prompts_->Warn(this, QStringLiteral("Журнал обмена"),
                       QStringLiteral("Папка журнала была открыта другим пользователям; теперь "
                                      "она доступна только вам: ") +
                           folder);
    });
    setCentralWidget(CreateCentre(factory));

    const QScreen* screen = QGuiApplication::primaryScreen();
    FitToScreen(screen != nullptr ? screen->availableGeometry() : QRect());

    const bool readDefaultFile = StartUp();
    MarkSaved();
    if (readDefaultFile) RestoreClosedFile();
    // A changed control may mean unsaved edits: look once the event has been handled.
    WatchEdits(stack_, this, [this] {
        screenTouched_ = true;
        if (titlePending_) return;
        titlePending_ = true;
        QTimer::singleShot(0, this, [this] {
            titlePending_ = false;
            UpdateTitle();
        });
    });
    live_ = std::make_unique<LivePanel>(*this);
    live_->poller().Trace = traceSwitch_->trace().Recorder();
    tree_->setFocus();
    tree_->SelectPage(0);
    QTimer::singleShot(100, this, &MainWindow::StartPoller);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateActions() {
    auto make = [this](const char* name, const QString& text, const QString& hint, int icon,
                       QKeySequence key, void (MainWindow::*slot)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) action->setToolTip(hint);
        if (icon >= 0) action->setIcon(ActionIcon(icon));
        if (!key.isEmpty()) action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The three file actions have no caption of their own: the menu items carry the texts.
    fileNew1_ =
        make("FileNew1", QStringLiteral("Установить стандартную конфигурацию"),
             QStringLiteral("Установить стандартную конфигурацию"), 0, {}, &MainWindow::FileNew);
    fileOpen1_ = make("FileOpen1", QStringLiteral("Открыть файл конфигурации..."),
                      QStringLiteral("Открыть файл конфигурации"), 1, {}, &MainWindow::FileOpen);
    fileSave1_ =
        make("FileSave1", QStringLiteral("Сохранить текущую конфигурацию в файл..."),
             QStringLiteral("Сохранить текущую конфигурацию в файл"), 2, {}, &MainWindow::FileSave);
    // Menu items show text(), tool-bar buttons iconText(): "Считать конфигурацию" in the menu,
    // "Считать" on the button, as one action.
    programm_ = make("Programm", QStringLiteral("Программировать"),
                     QStringLiteral("Загрузить конфигурацию в контроллер"), 4, Qt::Key_F5,
                     &MainWindow::Programm);
    programm_->setIconText(QStringLiteral("Программировать"));
    readConf_ = make("ReadConf", QStringLiteral("Считать конфигурацию"),
                     QStringLiteral("Считать конфигурацию контроллера"), 5, Qt::Key_F6,
                     &MainWindow::ReadConf);
    readConf_->setIconText(QStringLiteral("Считать"));
    compareConf_ = make("CompareConf", QStringLiteral("Сравнить конфигурацию"),
                        QStringLiteral("Сравнить текущую конфигурацию с конфигурацией контроллера"),
                        6, Qt::Key_F7, &MainWindow::CompareConf);
    compareConf_->setIconText(QStringLiteral("Сравнить"));
    readImei_ = make("ReadIMEI", QStringLiteral("Показать IMEI"), {}, -1, Qt::Key_F10,
                     &MainWindow::ReadImei);
    programChanges_ = make("ProgramChanges", QStringLiteral("Программировать изменения"),
                           QStringLiteral("Загрузить в контроллер только изменённые данные"), 8,
                           QKeySequence(Qt::SHIFT | Qt::Key_F5), &MainWindow::ProgramChanges);
    backups_ =
        make("Backups", QStringLiteral("Резервные копии…"), {}, -1, {}, &MainWindow::Backups);
    comPortConfig_ = make("ComPortConfig", QStringLiteral("COM порт..."),
                          QStringLiteral("Настройка COM порта"), 7, {}, &MainWindow::ComPortConfig);
    abaut_ = make("Abaut", QStringLiteral("О программе..."), {}, -1, {}, &MainWindow::About);
    // The shortcut text is part of the caption; the window manager owns Alt+F4 itself.
    close_ = new QAction(QStringLiteral("Закрыть          Alt+F4"), this);
    connect(close_, &QAction::triggered, this, &QWidget::close);

    const QList<QAction*> all = {fileNew1_, fileOpen1_,   fileSave1_,      programm_,
                                 readConf_, compareConf_, readImei_,       comPortConfig_,
                                 abaut_,    close_,       programChanges_, backups_};
    for (QAction* action : all) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

void MainWindow::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->addAction(fileNew1_);
    file->addAction(fileOpen1_);
    file->addAction(fileSave1_);
    file->addSeparator();
    file->addAction(close_);
    recent_ = new RecentFiles(file, close_, this);
    // A recent file that can no longer be read leaves the list.
    connect(recent_, &RecentFiles::openRequested, this, [this](const QString& path) {
        if (ConfirmDiscard() && !OpenFile(path)) recent_->Remove(path);
    });
    QMenu* setup = menuBar()->addMenu(QStringLiteral("Настройка"));
    setup->addAction(comPortConfig_);
    setup->addAction(traceSwitch_->action());
    QMenu* controller = menuBar()->addMenu(QStringLiteral("Контроллер"));
    controller->addAction(programm_);
    controller->addAction(programChanges_);
    controller->addAction(readConf_);
    controller->addAction(compareConf_);
    controller->addAction(readImei_);
    controller->addSeparator();
    controller->addAction(backups_);
    menuBar()->addMenu(QStringLiteral("?"))->addAction(abaut_);
}

QToolBar* MainWindow::CreateToolBar(QWidget* parent) {
    // Part of the client area rather than a dockable main-window bar, so it keeps its height.
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->toggleViewAction()->setVisible(false);
    bar->addAction(fileNew1_);
    bar->addAction(fileOpen1_);
    bar->addAction(fileSave1_);
    bar->addSeparator();
    const std::pair<QAction*, int> wide[] = {
        {programm_, 150}, {readConf_, 148}, {compareConf_, 148}};
    for (const auto& [action, width] : wide) {
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);  // the tree comes first in the tab order
        button->setFixedWidth(width);
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        bar->addWidget(button);
    }
    bar->addAction(programChanges_);
    // Set last: the tool bar's own layout resets its size limits while buttons are added.
    bar->setFixedHeight(kToolBarHeight);
    return bar;
}

void MainWindow::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    bar->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment alignment[kStatusPanelCount] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                        Qt::AlignHCenter, Qt::AlignLeft};
    // The window is narrower than the four widths. The poller's state lines show whole, so the
    // last panel is at least as wide as the longest of them; the file name panel gives way and
    // shortens its path instead, down to the width of "default.cnt".
    const QFontMetrics metrics(font());
    const int padding = 2 * (kPanelMargin + kPanelFrame);
    int stateLine = 0;
    // Codes 0 to 6 have texts of their own; 7 stands for every other code.
    for (int code = 0; code <= 7; ++code) {
        stateLine =
            std::max(stateLine, metrics.horizontalAdvance(QString::fromStdString(StateText(code))));
    }
    const int minimum[kStatusPanelCount] = {metrics.horizontalAdvance(kDefaultFileName) + padding,
                                            kPanelWidths[1], kPanelWidths[2], stateLine + padding};
    for (int i = 0; i < kStatusPanelCount; ++i) {
        const bool last = i + 1 == kStatusPanelCount;
        auto* panel = new StatusBarPanel(last ? minimum[i] : kPanelWidths[i], minimum[i], bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(kPanelFrame);
        panel->setAlignment(alignment[i] | Qt::AlignVCenter);
        panel->setContentsMargins(kPanelMargin, 0, kPanelMargin, 0);
        if (i == 1 || i == 2) panel->setFixedWidth(kPanelWidths[i]);
        // The last panel takes whatever is left over.
        bar->addWidget(panel, last ? 1 : 0);
        statusPanels_[i] = panel;
    }
    statusPanels_[1]->SetFullText(QStringLiteral("NC"));
}

QWidget* MainWindow::CreateCentre(const PageFactory& factory) {
    auto* centre = new QWidget(this);
    auto* rows = new QVBoxLayout(centre);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(CreateToolBar(centre));
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rows->addLayout(layout, 1);

    tree_ = new PageTree(centre);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setFixedWidth(kTreeWidth);
    layout->addWidget(tree_);

    // The divider is a fixed strip, so the tree keeps its width.
    auto* divider = new QFrame(centre);
    divider->setObjectName(QStringLiteral("Splitter1"));
    divider->setFixedWidth(kDividerWidth);
    layout->addWidget(divider);

    // On a screen too low for the window the page area scrolls (FitToScreen); where the window
    // has its own size, the scroll area is exactly the page area and shows no bars.
    auto* scroll = new QScrollArea(centre);
    scroll->setObjectName(QStringLiteral("PageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("PageArea"));
    stack_->setMinimumSize(kClientWidth - kTreeWidth - kDividerWidth,
                           kClientHeight - kToolBarHeight - kStatusBarHeight);
    scroll->setWidget(stack_);

    blankPage_ = new QWidget(stack_);
    stack_->addWidget(blankPage_);
    for (const int type : {0, 14, 23}) {
        QWidget* page = PicturePage::ForPageType(type, stack_);
        stack_->addWidget(page);
        pictures_[type] = page;
    }
    for (const PageKind kind :
         {PageKind::General, PageKind::Connection, PageKind::Clock, PageKind::Power, PageKind::Gps,
          PageKind::Arming, PageKind::Input, PageKind::Output}) {
        if (PageWidget* page = factory(kind, stack_)) {
            stack_->addWidget(page);
            editors_[kind] = page;
        }
    }
    stack_->setCurrentWidget(blankPage_);

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                OnSelectionChanged(PageTree::PageTypeOf(current));
            });
    return centre;
}

void MainWindow::FitToScreen(const QRect& available) {
    // The client area is 572 x 704 below the menu bar.
    const QSize natural(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (available.isEmpty()) {
        setFixedSize(natural);
        return;
    }
    const QMargins frame = WindowFrame(*this);
    const QSize size = FittedWindowSize(natural, available, frame,
                                        style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setFixedSize(size);
    move(FittedWindowPosition(size, available, frame));
}

bool MainWindow::StartUp() {
    // The window's port starts as COM2: a file that cannot be read, or one whose port number
    // names no port (0, 9), leaves it so.
    std::string portName = kDefaultPortName;
    ReadProgramSettings(kProgramSettingsFile, portName);
    port_.SetPort(portName);

    const bool read = ReadConfigFile(kDefaultConfigFile, images_) == ConfigFileOk;
    if (!read) ApplyAllDefaults(images_);
    SetStatusPanel(0, kDefaultFileName);

    // No controller attached is the usual case at start-up: the poller reports it later.
    try {
        port_.Open();
    } catch (const std::exception&) {
    }
    ShowPortState();
    return read;
}

void MainWindow::RestoreClosedFile() {
    const std::optional<ClosedFile> closed = RecallClosedFile(kDefaultFileName);
    if (!closed) return;
    if (!closed->name.isEmpty()) SetStatusPanel(0, closed->name);
    inNoFile_ = closed->unsaved;
    UpdateTitle();
}

PageWidget* MainWindow::EditorOf(int pageType) const {
    if (!Storable(pageType)) return nullptr;
    const auto found = editors_.find(PageKindOf(pageType));
    return found == editors_.end() ? nullptr : found->second;
}

QWidget* MainWindow::PageWidgetOf(int pageType) const {
    if (const auto found = pictures_.find(pageType); found != pictures_.end()) return found->second;
    return EditorOf(pageType);
}

QWidget* MainWindow::VisiblePage() const {
    return stack_->currentWidget();
}

void MainWindow::StorePage(int pageType) {
    if (PageWidget* page = EditorOf(pageType)) page->StorePage(images_, pageType);
}

void MainWindow::LoadPage(int pageType) {
    if (PageWidget* page = EditorOf(pageType)) page->LoadPage(images_, pageType);
    // The controls now show the images: what they signalled while loading was no edit.
    screenTouched_ = false;
}

void MainWindow::ShowPage(int pageType) {
    QWidget* page = PageWidgetOf(pageType);
    stack_->setCurrentWidget(page != nullptr ? page : blankPage_);
}

void MainWindow::OnSelectionChanged(int pageType) {
    // The page being left goes into the images first; picture pages hold nothing.
    StorePage(currentPage_);
    if (pageType >= 0 && pageType <= kLastPageType) {
        // The arming page prepares its key grid inside its own LoadPage.
        LoadPage(pageType);
        ShowPage(pageType);
    }
    currentPage_ = pageType;
    UpdateTitle();  // the page left may have brought an edit into the images
    emit pageSelected(pageType);
}

void MainWindow::SelectPage(int pageType) {
    tree_->SelectPage(pageType);
}

void MainWindow::SetStatusPanel(int index, const QString& text) {
    if (index >= 0 && index < kStatusPanelCount) statusPanels_[index]->SetFullText(text);
    if (index == 0) UpdateTitle();
}

bool MainWindow::HasUnsavedEdits() {
    if (inNoFile_) return true;
    // A page whose controls were touched since it was loaded goes into a copy: looking must not
    // change the images.
    Images now = images_;
    if (PageWidget* page = EditorOf(currentPage_); page != nullptr && screenTouched_)
        page->StorePage(now, currentPage_);
    now.main[kJobClearedByte] = saved_.main[kJobClearedByte];
    return !CompareImages(now, saved_);
}

void MainWindow::MarkSaved() {
    inNoFile_ = false;
    saved_ = images_;
    if (PageWidget* page = EditorOf(currentPage_); page != nullptr && screenTouched_)
        page->StorePage(saved_, currentPage_);
    UpdateTitle();
}

void MainWindow::UpdateTitle() {
    // The worker owns the images while a job runs; the dialog's end brings a fresh look.
    if (actions_ != nullptr && actions_->Busy()) return;
    const QString name = QFileInfo(StatusPanel(0)).fileName();
    setWindowTitle(name + QStringLiteral("[*] - ") + Title());
    setWindowModified(HasUnsavedEdits());
}

bool MainWindow::ConfirmDiscard() {
    // The cell editor was made after the edit watcher looked, so only its commit tells of it.
    if (PageWidget* page = EditorOf(currentPage_)) page->CommitEdits();
    if (!HasUnsavedEdits()) return true;
    switch (prompts_->AskSaveChanges(this)) {
        case WindowPrompts::SaveChoice::Save:
            FileSave();
            return !HasUnsavedEdits();
        case WindowPrompts::SaveChoice::Discard:
            return true;
        case WindowPrompts::SaveChoice::Cancel:
            break;
    }
    return false;
}

void MainWindow::ConfigurationRead(const std::string& imeiLine) {
    const std::string digits = ImeiDigits(imeiLine);
    const QString stem =
        digits.empty() ? QStringLiteral("kvx3180") : QString::fromStdString(digits);
    // A copy has no folder of its own: it goes beside "default.cnt", never among the backups.
    const QString folder = QFileInfo(copy_ ? kDefaultFileName : StatusPanel(0)).absolutePath();
    copy_ = false;
    SetStatusPanel(0, QDir(folder).filePath(
                          stem + QDate::currentDate().toString(QStringLiteral("_yyyy-MM-dd")) +
                          QStringLiteral(".cnt")));
    MarkSaved();
    // That file does not exist: what was read is unsaved until the user saves it.
    inNoFile_ = true;
    UpdateTitle();
}

QString MainWindow::StatusPanel(int index) const {
    return index >= 0 && index < kStatusPanelCount ? statusPanels_[index]->FullText() : QString();
}

void MainWindow::ShowPortState() {
    SetStatusPanel(1,
                   port_.Connected() ? QString::fromStdString(port_.Port()) : QStringLiteral("NC"));
}

void MainWindow::SetPrompts(std::unique_ptr<WindowPrompts> prompts) {
    if (prompts) prompts_ = std::move(prompts);
}

void MainWindow::FileNew() {
    if (!ConfirmDiscard()) return;
    // Over the current main image: spare bits and bytes 140-256 keep their values.
    ApplyAllDefaults(images_);
    // Edits on screen are discarded: the page is loaded, not stored.
    LoadPage(currentPage_);
    copy_ = false;
    SetStatusPanel(0, kDefaultFileName);
    MarkSaved();
}

void MainWindow::FileSave() {
    // A copy offers its name alone: the folder is the user's to pick.
    const QString initial = copy_ ? QFileInfo(StatusPanel(0)).fileName() : StatusPanel(0);
    // The page then shows exactly what is saved.
    StorePage(currentPage_);
    LoadPage(currentPage_);
    QString path = prompts_->SaveFileName(this, initial);
    while (!path.isEmpty() && InBackupFolder(path)) {
        prompts_->Warn(this, kSaveCaption,
                       QStringLiteral("В папке резервных копий файл не сохраняется, "
                                      "выберите другую папку"));
        path = prompts_->SaveFileName(this, QFileInfo(path).fileName());
    }
    if (path.isEmpty()) return;
    if (QFileInfo::exists(path) &&
        !prompts_->AskYesNo(this, kSaveCaption, QStringLiteral("Файл уже существует, заменить?"))) {
        return;
    }
    if (WriteConfigFile(FsPath(path), images_) != ConfigFileOk) {
        prompts_->Warn(this, kSaveCaption, QStringLiteral("Невозможно сохранить файл"));
        return;
    }
    copy_ = false;
    SetStatusPanel(0, path);
    recent_->Add(path);
    MarkSaved();
}

void MainWindow::FileOpen() {
    if (!ConfirmDiscard()) return;
    const QString path = prompts_->OpenFileName(this, lastOpenName_);
    if (!path.isEmpty()) OpenFile(path);
}

void MainWindow::Backups() {
    BackupsDialog dialog(ListBackups(BackupFolder()), this);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().isEmpty()) return;
    if (!ConfirmDiscard()) return;
    OpenFile(dialog.ChosenPath());
}

bool MainWindow::OpenFile(const QString& path) {
    lastOpenName_ = path;
    // The reader changes the images only when the whole file is good, so a bad file leaves the
    // configuration being edited exactly as it was.
    switch (ReadConfigFile(FsPath(path), images_)) {
        case ConfigFileOk:
            LoadPage(currentPage_);
            copy_ = InBackupFolder(path);
            SetStatusPanel(0, path);
            recent_->Add(path);
            MarkSaved();
            return true;
        case ConfigFileBadChecksum:
            prompts_->Warn(this, kOpenCaption, QStringLiteral("Неизвестный формат файла"));
            return false;
        default:
            prompts_->Warn(this, kOpenCaption, QStringLiteral("Невозможно открыть файл"));
            return false;
    }
    return false;
}

void MainWindow::OpenHandedFile(const QString& path) {
    if (closed_) return;
    if (QApplication::activeModalWidget() != nullptr || actions_->Busy()) {
        QTimer::singleShot(kHandedFileRetryMs, this, [this, path] { OpenHandedFile(path); });
        return;
    }
    // The user asked for this from elsewhere: the window comes forward to ask and show it.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (ConfirmDiscard()) OpenFile(path);
}

void MainWindow::About() {
    AboutBox box(this);
    box.exec();
}

void MainWindow::Programm() {
    actions_->Programm();
}
void MainWindow::ReadConf() {
    actions_->ReadConf();
}
void MainWindow::CompareConf() {
    actions_->CompareConf();
}
void MainWindow::ReadImei() {
    actions_->ReadImei();
}
void MainWindow::ProgramChanges() {
    actions_->ProgramChanges();
}
void MainWindow::ComPortConfig() {
    actions_->ComPortConfig();
}
void MainWindow::StartPoller() {
    live_->Start();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // However the close was asked for, and only once: nothing here asks or reports.
    if (!closed_) {
        closed_ = true;
        WriteProgramSettings(kProgramSettingsFile, port_.Port());
        StorePage(tree_->SelectedPage());
        // "default.cnt" is where the images wait, not their file: the note keeps the file's name
        // and its unsaved state for the next start. Its own name needs no note.
        const QString name =
            copy_ || StatusPanel(0) == kDefaultFileName ? QString() : StatusPanel(0);
        const bool unsaved = !name.isEmpty() && HasUnsavedEdits();
        if (WriteConfigFile(kDefaultConfigFile, images_) == ConfigFileOk)
            RememberClosedFile(kDefaultFileName, {name, unsaved});
    }
    event->accept();
}

}  // namespace kvx
