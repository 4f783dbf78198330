// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "app/about_box.h"
#include "app/action_icons.h"
#include "app/backups_dialog.h"
#include "app/close_report.h"
#include "app/configuration_document.h"
#include "app/controller_actions.h"
#include "app/dialog_prompts.h"
#include "app/file_drop.h"
#include "app/help_dialog.h"
#include "app/language_menu.h"
#include "app/live_panel.h"
#include "app/page_area.h"
#include "app/page_tree.h"
#include "app/pages/page_factory.h"
#include "app/recent_files.h"
#include "app/screen_fit.h"
#include "app/sheet_actions.h"
#include "app/status_bar_panel.h"
#include "app/status_panels.h"
#include "app/system_check_dialog.h"
#include "app/termination_signals.h"
#include "app/trace_switch.h"
#include "files/backups.h"
#include "files/program_settings.h"

namespace kvx {

namespace {

constexpr int kToolBarHeight = 33;
constexpr int kStatusBarHeight = 19;
constexpr int kTreeWidth = 209;
constexpr int kDividerWidth = 3;
// How often a handed-over file looks again whether the window is free to open it.
constexpr int kHandedFileRetryMs = 200;

}  // namespace

QString MainWindow::Title() {
    return tr("Программатор GSM/GPS контроллера KVX3180");
}

MainWindow::MainWindow(PageFactory factory, QWidget* parent)
    : QMainWindow(parent),
      document_(std::make_unique<ConfigurationDocument>(std::make_unique<DialogPrompts>())) {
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

    traceSwitch_ = new TraceSwitch(
        this, [this](const QString& text) { prompts().Warn(this, tr("Журнал обмена"), text); });
    CreateActions();
    CreateMenus();
    CreateStatusBar();
    connect(traceSwitch_, &TraceSwitch::fileChanged, statusPanels_[3], &StatusBarPanel::SetNote);
    setCentralWidget(CreateCentre(factory));
    actions_ = new ControllerActions(
        {port_, traceSwitch_->trace(), *this,
         [this](int panel, const QString& text) { SetStatusPanel(panel, text); },
         [this] { ShowPortState(); }, programAction_, readAction_, compareAction_, readImeiAction_,
         programChangesAction_, portAction_, stationAction_},
        *pages_, *document_);

    const QScreen* screen = QGuiApplication::primaryScreen();
    FitToScreen(screen != nullptr ? screen->availableGeometry() : QRect());

    document_->SetDialogParent(this);
    document_->SetPages(pages_);
    document_->Changed = [this] { ShowDocument(); };
    document_->FileUsed = [this](const QString& path) { recent_->Add(path); };
    document_->Start();
    OpenPort();
    // A dropped file waits, as a handed one does, for a transfer or a dialog to end.
    new FileDrop(this, [this](const QString& path) { OpenHandedFile(path); });
    // A changed control may mean unsaved edits: look once the event has been handled.
    connect(pages_, &PageArea::edited, this, [this] {
        if (titlePending_) return;
        titlePending_ = true;
        QTimer::singleShot(0, this, [this] {
            titlePending_ = false;
            UpdateTitle();
        });
    });
    connect(pages_, &PageArea::pageSelected, this, [this](int pageType) {
        UpdateTitle();  // the page left may have brought an edit into the images
        emit pageSelected(pageType);
    });
    live_ = std::make_unique<LivePanel>(panelHost(), actions_);
    live_->SetTrace(traceSwitch_->trace());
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
        // The controller operations are connected once their handler exists.
        if (slot != nullptr) connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The three file actions have no caption of their own: the menu items carry the texts.
    newAction_ =
        make("FileNew1", tr("Установить стандартную конфигурацию"),
             tr("Установить стандартную конфигурацию"), 0, QKeySequence::New, &MainWindow::FileNew);
    openAction_ =
        make("FileOpen1", tr("Открыть файл конфигурации..."), tr("Открыть файл конфигурации"), 1,
             QKeySequence::Open, &MainWindow::FileOpen);
    saveAction_ = make("FileSave1", tr("Сохранить текущую конфигурацию в файл..."),
                       tr("Сохранить текущую конфигурацию в файл"), 2, QKeySequence::Save,
                       &MainWindow::FileSave);
    // Menu items show text(), tool-bar buttons iconText(): "Считать конфигурацию" in the menu,
    // "Считать" on the button, as one action.
    programAction_ = make("Programm", tr("Программировать"),
                          tr("Загрузить конфигурацию в контроллер"), 4, Qt::Key_F5, nullptr);
    programAction_->setIconText(tr("Программировать"));
    readAction_ = make("ReadConf", tr("Считать конфигурацию"),
                       tr("Считать конфигурацию контроллера"), 5, Qt::Key_F6, nullptr);
    readAction_->setIconText(tr("Считать"));
    compareAction_ = make("CompareConf", tr("Сравнить конфигурацию"),
                          tr("Сравнить текущую конфигурацию с конфигурацией контроллера"), 6,
                          Qt::Key_F7, nullptr);
    compareAction_->setIconText(tr("Сравнить"));
    readImeiAction_ = make("ReadIMEI", tr("Показать IMEI"), {}, -1, Qt::Key_F10, nullptr);
    programChangesAction_ = make("ProgramChanges", tr("Программировать изменения"),
                                 tr("Загрузить в контроллер только изменённые данные"), 8,
                                 QKeySequence(Qt::SHIFT | Qt::Key_F5), nullptr);
    backupsAction_ = make("Backups", tr("Резервные копии…"), {}, -1, {}, &MainWindow::Backups);
    stationAction_ =
        make("BatchProgramming", tr("Пакетное программирование…"), {}, -1, {}, nullptr);
    portAction_ =
        make("ComPortConfig", tr("COM порт..."), tr("Настройка COM порта"), 7, {}, nullptr);
    aboutAction_ = make("Abaut", tr("О программе..."), {}, -1, {}, &MainWindow::About);
    systemCheckAction_ =
        make("SystemCheckAction", tr("Проверка системы…"), {}, -1, {}, &MainWindow::CheckSystem);
    helpAction_ =
        make("HelpAction", tr("Справка"), {}, -1, QKeySequence::HelpContents, &MainWindow::Help);
    // The shortcut text is part of the caption; the window manager owns Alt+F4 itself.
    closeAction_ = new QAction(tr("Закрыть          Alt+F4"), this);
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);
    // The desktop's Quit key closes too; kept off the menu, whose caption already names a key.
    quitAction_ = make("QuitAction", closeAction_->text(), {}, -1, {}, nullptr);
    // Not every platform theme names a Quit key: Ctrl+Q, as on most desktops, where none does.
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    quitAction_->setShortcuts(quitKeys.isEmpty() ? QList{QKeySequence(Qt::CTRL | Qt::Key_Q)}
                                                 : quitKeys);
    connect(quitAction_, &QAction::triggered, this, &QWidget::close);

    const QList<QAction*> all = {
        newAction_,   openAction_,    saveAction_,           programAction_,
        readAction_,  compareAction_, readImeiAction_,       portAction_,
        aboutAction_, closeAction_,   programChangesAction_, backupsAction_,
        helpAction_,  quitAction_};
    for (QAction* action : all) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

void MainWindow::CreateMenus() {
    QMenu* file = menuBar()->addMenu(tr("Файл"));
    file->addAction(newAction_);
    file->addAction(openAction_);
    file->addAction(saveAction_);
    file->addSeparator();
    sheet_ = new SheetActions(*this, *document_);
    file->addAction(sheet_->printAction());
    file->addAction(sheet_->exportAction());
    file->addSeparator();
    file->addAction(closeAction_);
    recent_ = new RecentFiles(file, closeAction_, this);
    // A recent file that can no longer be read leaves the list.
    connect(recent_, &RecentFiles::openRequested, this, [this](const QString& path) {
        if (document_->ConfirmDiscard() && !document_->Open(path)) recent_->Remove(path);
    });
    QMenu* setup = menuBar()->addMenu(tr("Настройка"));
    setup->addAction(portAction_);
    setup->addAction(traceSwitch_->action());
    // A new language is taken up by starting again: the window closes as "Закрыть" does, keeping
    // its state in default.cnt, and the program starts itself once it has gone.
    setup->addMenu(new LanguageMenu(
        [this] {
            restartRequested_ = true;
            close();
        },
        setup));
    QMenu* controller = menuBar()->addMenu(tr("Контроллер"));
    controller->addAction(programAction_);
    controller->addAction(programChangesAction_);
    controller->addAction(readAction_);
    controller->addAction(compareAction_);
    controller->addAction(readImeiAction_);
    controller->addAction(stationAction_);
    controller->addSeparator();
    controller->addAction(backupsAction_);
    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    help->addAction(helpAction_);
    help->addAction(systemCheckAction_);
    help->addAction(aboutAction_);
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
    bar->addAction(newAction_);
    bar->addAction(openAction_);
    bar->addAction(saveAction_);
    bar->addSeparator();
    const std::pair<QAction*, int> wide[] = {
        {programAction_, 150}, {readAction_, 148}, {compareAction_, 148}};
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
    bar->addAction(programChangesAction_);
    // Set last: the tool bar's own layout resets its size limits while buttons are added.
    bar->setFixedHeight(kToolBarHeight);
    return bar;
}

void MainWindow::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    bar->setContentsMargins(0, 0, 0, 0);
    statusPanels_ = AddStatusPanels(*bar, font());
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

    pages_ = new PageArea(document_->images(), *tree_, factory,
                          QSize(kClientWidth - kTreeWidth - kDividerWidth,
                                kClientHeight - kToolBarHeight - kStatusBarHeight),
                          centre);
    layout->addWidget(pages_, 1);
    return centre;
}

void MainWindow::FitToScreen(const QRect& available) {
    // The client area is kClientWidth x kClientHeight below the menu bar.
    FitWindow(*this, QSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height()),
              available);
}

void MainWindow::OpenPort() {
    // The window's port starts as COM2: a file that cannot be read, or one whose port number
    // names no port (0, 9), leaves it so.
    std::string portName = kDefaultPortName;
    ReadProgramSettings(kProgramSettingsFile, portName);
    port_.SetPort(portName);
    // No controller attached is the usual case at start-up: the poller reports it later.
    (void)port_.Open();
    ShowPortState();
}

Images& MainWindow::images() {
    return document_->images();
}

int MainWindow::CurrentPage() const {
    return pages_->CurrentPage();
}

QWidget* MainWindow::PageWidgetOf(int pageType) const {
    return pages_->PageWidgetOf(pageType);
}

QWidget* MainWindow::VisiblePage() const {
    return pages_->VisiblePage();
}

void MainWindow::SelectPage(int pageType) {
    pages_->SelectPage(pageType);
}

PanelHost MainWindow::panelHost() {
    return {port_,
            *pages_,
            document_->images(),
            [this](int panel, const QString& text) { SetStatusPanel(panel, text); },
            this,
            [this] { ShowPortState(); }};
}

void MainWindow::SetStatusPanel(int index, const QString& text) {
    if (index == 0) {
        document_->SetPath(text);
    } else if (index > 0 && index < kStatusPanelCount) {
        statusPanels_[index]->SetFullText(text);
    }
}

QString MainWindow::StatusPanel(int index) const {
    return index >= 0 && index < kStatusPanelCount ? statusPanels_[index]->FullText() : QString();
}

void MainWindow::ShowPortState() {
    SetStatusPanel(1,
                   port_.Connected() ? QString::fromStdString(port_.Port()) : QStringLiteral("NC"));
    if (live_ != nullptr) live_->FollowPort();
}

bool MainWindow::HasUnsavedEdits() {
    return document_->HasUnsavedEdits();
}

void MainWindow::ShowDocument() {
    statusPanels_[0]->SetFullText(document_->Path());
    UpdateTitle();
}

void MainWindow::UpdateTitle() {
    // The worker owns the images while a job runs; the dialog's end brings a fresh look.
    if (actions_ != nullptr && actions_->Busy()) return;
    const QString name = QFileInfo(StatusPanel(0)).fileName();
    setWindowTitle(name + QStringLiteral("[*] - ") + Title());
    setWindowModified(HasUnsavedEdits());
}

void MainWindow::SetPrompts(std::unique_ptr<WindowPrompts> prompts) {
    document_->SetPrompts(std::move(prompts));
}

WindowPrompts& MainWindow::prompts() const {
    return document_->prompts();
}

void MainWindow::FileNew() {
    document_->New();
}

void MainWindow::FileSave() {
    document_->Save();
}

void MainWindow::FileOpen() {
    document_->OpenChosen();
}

bool MainWindow::OpenFile(const QString& path) {
    return document_->Open(path);
}

void MainWindow::Help() {
    HelpDialog(this).exec();
}

void MainWindow::Backups() {
    BackupsDialog dialog(ListBackups(BackupFolder()), this);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().isEmpty()) return;
    if (document_->ConfirmDiscard()) document_->Open(dialog.ChosenPath());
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
    if (document_->ConfirmDiscard()) document_->Open(path);
}

void MainWindow::CheckSystem() {
    SystemCheckDialog dialog(port_.Port(), this);
    dialog.exec();
}

void MainWindow::About() {
    AboutBox box(this);
    box.exec();
}

void MainWindow::StartPoller() {
    live_->Start();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // However the close was asked for, and only once. What could not be written is told, yet
    // the window goes all the same: the user could not close it otherwise.
    if (!closed_) {
        closed_ = true;
        std::vector<Problem> problems;
        if (Problem p = WriteProgramSettings(kProgramSettingsFile, port_.Port()); !p.ok())
            problems.push_back(std::move(p));
        pages_->StorePage(pages_->SelectedPage());
        if (Problem p = document_->Close(); !p.ok()) problems.push_back(std::move(p));
        ReportCloseProblems(problems, TerminationSignals::Closing(this), prompts(), this);
    }
    event->accept();
}

}  // namespace kvx
